/*
 * Consent dialog that stays up until the player agrees. Awake wires the buttons, and Open returns
 * at once when the saved flag is set. The agree button closes the screen and saves the flag, while
 * the other two buttons only open web pages.
 */
#include "menus/Menu_Policy.h"

#include "data/GameConstant.h"
#include "data/SaveDataHolder.h"
#include "engine/platform/WebPage.h"
#include "framework/TweenUtility.h"

using Kelvo::Routine;
using Kelvo::TweenUtility;

void Menu_Policy::Awake() {
    engine::Ref<Menu_Policy> self(this);
    Connect(_agree_button, [self] {
        if (self) self->OnClickOK();
    });
    Connect(_policy_button, [self] {
        if (self) self->OnClickPolicy();
    });
    Connect(_terms_button, [self] {
        if (self) self->OnClickTerms();
    });
}

Routine Menu_Policy::Open() {
    if (SaveDataHolder::instance()->system_data.isAgreePolicy) co_return;
    TweenUtility::Reset(_tweens, "on_open_menu");
    TweenUtility::Pause(_tweens, "on_open_menu");
    // Input stays blocked until the base open has finished, and only then does the paused opening
    // tween play.
    SetBlockInput(true);
    co_yield MenuBase::Open();
    SetBlockInput(false);
    TweenUtility::PlayForward(_tweens, "on_open_menu");
}

void Menu_Policy::OnClickOK() {
    // A tap during the close is ignored, so the flag is saved once per close.
    if (!isOpenWithoutClosing()) return;
    StartClose();
    SaveDataHolder* holder = SaveDataHolder::instance();
    holder->system_data.isAgreePolicy = true;
    holder->SystemSave();
}

void Menu_Policy::OnClickPolicy() {
    engine::WebPage::Open(GameConstant::SettingsOrDefault().LisencePolicyURL);
}

void Menu_Policy::OnClickTerms() {
    engine::WebPage::Open(GameConstant::SettingsOrDefault().TermsOfUseURL);
}
