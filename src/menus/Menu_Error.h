#pragma once
// The network error dialog: one OK button, its wording in the screen itself.
#include <functional>

#include "menus/DialogMenu.h"

class Menu_Error : public DialogMenu {
public:
    static constexpr const char* kMenuName = "Canvas_Error";

    engine::Ref<engine::Button> _ok_button;

    // Ways to the ad screen, which sits above this layer's start-up: removing the
    // banner while the dialog is up, and asking whether a network is there. Until
    // the ad screen sets them, nothing is removed and the device is asked directly.
    static inline std::function<Kelvo::Routine()> removeBanner;
    static inline std::function<bool()> isNetworkEnable;

    const char* typeName() const override { return "Menu_Error"; }

    // Opens the error dialog and completes once it has been closed; at once without one.
    static Kelvo::Routine OpenWhile();
    // Shows the dialog again and again until a network is there.
    static Kelvo::Routine CheckNetworkOpen();

    Kelvo::Routine Open() override;
    void OnClickOK();

    void Awake() override;
};
