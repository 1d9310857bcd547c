/*
 * Puts the base menu's opening and closing behind an input block and ties a back-key routine to
 * the dialog. The watch reads that same block as its blocked condition, so a press during either
 * animation goes unanswered.
 */
#include "menus/DialogMenu.h"

#include "engine/World.h"
#include "framework/Co.h"
#include "menus/BackKeyWatcher.h"

using Kelvo::Co;
using Kelvo::Routine;

Routine DialogMenu::Open() {
    SetBlockInput(true);
    co_yield MenuBase::Open();
    SetBlockInput(false);
}

Routine DialogMenu::Close() {
    SetBlockInput(true);
    co_yield MenuBase::Close();
    SetBlockInput(false);
}

void DialogMenu::StartBackKeyWatch(std::function<bool()> watching, std::function<void()> on_back) {
    // Opening again ends the earlier watch first; otherwise two would run and one press would call
    // both handlers.
    if (Co::IsRun(_back_key_watch)) Co::End(_back_key_watch);
    engine::Ref<DialogMenu> self(this);
    // The routine can outlive the dialog, so it checks the Ref: once that is none, watching turns
    // false and the loop ends.
    _back_key_watch =
        Co::Run(BackKeyWatcher::Watch([self, watching = std::move(watching)] { return self && watching(); },
                                      [self] { return !self || self->IsBlockInput(); }, std::move(on_back)));
}

void DialogMenu::StartBackKeyWatch(std::function<void()> on_back) {
    engine::Ref<DialogMenu> self(this);
    StartBackKeyWatch([self] { return self && self->isOpen(); }, std::move(on_back));
}

void DialogMenu::Connect(const engine::Ref<engine::Button>& button, std::function<void()> handler) {
    if (engine::Button* b = button.get()) b->onClick.AddListener(std::move(handler));
}

void DialogMenu::StartClose() {
    Co::Run(Close());
}
