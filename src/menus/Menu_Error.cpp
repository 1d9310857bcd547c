/*
 * Shows the network error dialog and lets other coroutines wait on it: OpenWhile opens it and
 * checks each frame until it is closed, and CheckNetworkOpen repeats that until a network is
 * found.
 */
#include "menus/Menu_Error.h"

#include "engine/platform/Device.h"
#include "framework/Co.h"
#include "framework/TweenUtility.h"

using Kelvo::Routine;
using Kelvo::TweenUtility;

void Menu_Error::Awake() {
    engine::Ref<Menu_Error> self(this);
    Connect(_ok_button, [self] {
        if (self) self->OnClickOK();
    });
}

Routine Menu_Error::OpenWhile() {
    engine::Ref<Menu_Error> menu = FindStartupMenu<Menu_Error>(kMenuName);
    if (!menu) co_return;
    co_yield menu->Open();
    while (menu && menu->isOpen()) co_yield nullptr;
}

Routine Menu_Error::CheckNetworkOpen() {
    for (;;) {
        const bool online = isNetworkEnable ? isNetworkEnable() : engine::Device::isNetworkAvailable();
        if (online) co_return;
        co_yield OpenWhile();
        // Spaces out the checks, which matters most when no dialog is found and OpenWhile returns
        // at once.
        co_yield Kelvo::Wait::Seconds(1.0f);
    }
}

Routine Menu_Error::Open() {
    if (isOpenWithoutClosing()) co_return;
    SetBlockInput(true);
    TweenUtility::PlayForward(_tweens, "on_open_menu");
    if (removeBanner) co_yield removeBanner();
    co_yield MenuBase::Open();
    SetBlockInput(false);
    engine::Ref<Menu_Error> self(this);
    // The back key takes the same path as the OK button.
    StartBackKeyWatch([self] {
        if (self) self->OnClickOK();
    });
}

void Menu_Error::OnClickOK() {
    if (isOpenWithoutClosing()) StartClose();
}
