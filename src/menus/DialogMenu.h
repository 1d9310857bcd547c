#pragma once
// What the system dialogs share: opening and closing happen behind the
// input mask (block, run the base animation, unblock), and the back key is
// watched while the dialog is up.
#include <functional>
#include <string>

#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "framework/MenuBase.h"
#include "framework/MenuManager.h"
#include "framework/SoundMoments.h"

class DialogMenu : public Kelvo::MenuBase {
public:
    // Dialogs pop up with a sound of their own rather than a screen's whoosh.
    DialogMenu() {
        _se_open = Kelvo::SoundMoment::DialogOpen;
        _se_close = Kelvo::SoundMoment::DialogClose;
    }

    Kelvo::Routine Open() override;
    Kelvo::Routine Close() override;

protected:
    // Watches the back key while `watching` holds; `on_back` runs while input is not blocked.
    void StartBackKeyWatch(std::function<bool()> watching, std::function<void()> on_back);
    void StartBackKeyWatch(std::function<void()> on_back);
    // Runs a handler when the button is clicked (a none button is skipped).
    static void Connect(const engine::Ref<engine::Button>& button, std::function<void()> handler);
    // Starts this dialog's closing on the Frame list.
    void StartClose();

private:
    Kelvo::Routine _back_key_watch;
};

// A start-up menu (common dialog, error, policy) from the menu manager, or none
// when it has not been loaded.
template <typename T>
T* FindStartupMenu(const std::string& name) {
    Kelvo::MenuManager* menus = Kelvo::MenuManager::instance();
    T* menu = nullptr;
    if (!menus || !menus->TryGet<T>(name, menu)) return nullptr;
    return menu;
}
