/*
 * Wires the five buttons of the options panel and runs its opening and closing tweens. Awake
 * gathers the tween group and leaves it reset and paused; Open then plays it forward and Close
 * plays it back or resets it at once. The two switches are kept in the shared system record as
 * "off" flags, so a set flag means the feature is disabled, and every display of them inverts the
 * flag.
 */
#include "menus/Item_Option.h"

#include "data/GameConstant.h"
#include "data/SaveDataHolder.h"
#include "engine/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/WebPage.h"
#include "framework/Co.h"
#include "framework/SoundManager.h"
#include "menus/Menu_License.h"
#include "menus/ResourceAccess.h"
#include "menus/Vibration.h"

using Kelvo::Routine;
using Kelvo::TweenUtility;
using Flag = SystemSaveData::eOptionFlag;

void Item_Option::Awake() {
    _tweens = TweenUtility::GetTweens(&sceneObject(), kGroupName);
    TweenUtility::Reset(_tweens);
    TweenUtility::Pause(_tweens);
    // Each listener holds a Ref and tests it on every click, so a handler runs only while the Ref
    // still yields the panel.
    engine::Ref<Item_Option> self(this);
    auto connect = [self](const engine::Ref<engine::Button>& button, void (Item_Option::*handler)()) {
        if (engine::Button* b = button.get())
            b->onClick.AddListener([self, handler] {
                if (Item_Option* o = self.get()) (o->*handler)();
            });
    };
    connect(_button_bgm, &Item_Option::OnClickBGM);
    connect(_button_vibration, &Item_Option::OnClickVibration);
    connect(_button_terms, &Item_Option::OnClickTerms);
    connect(_button_privacy, &Item_Option::OnClickPrivacy);
    connect(_button_license, &Item_Option::OnClickLicense);
}

void Item_Option::ShowSwitches() {
    const SystemSaveData& record = SaveDataHolder::instance()->system_data;
    ChangeButtonSprite(_button_bgm.get(), !record.isOptionFlag(Flag::BGMOff));
    ChangeButtonSprite(_button_vibration.get(), !record.isOptionFlag(Flag::VibrationOff));
}

// The switches are read from the record on each opening, before the tweens start. The routine does
// not wait for those tweens, so isOpen is already true while the panel is still moving.
Routine Item_Option::Open() {
    if (engine::Text* version = _version.get())
        version->text = engine::Device::version();
    ShowSwitches();
    _is_open = true;
    TweenUtility::PlayForward(_tweens);
    world().events().Emit("option_open");
    co_return;
}

// isOpen turns false at once, even while the reverse tweens are still playing.
Routine Item_Option::Close(bool is_immidiate) {
    _is_open = false;
    world().events().Emit("option_close", {{"immediate", is_immidiate}});
    if (is_immidiate) {
        TweenUtility::Reset(_tweens);
        TweenUtility::Pause(_tweens);
    } else {
        TweenUtility::PlayReverse(_tweens);
    }
    co_return;
}

void Item_Option::ChangeButtonSprite(engine::Button* button, bool is_on) {
    if (!button) return;
    engine::SceneObject* on = button->sceneObject().Find("ON");
    engine::SceneObject* off = button->sceneObject().Find("OFF");
    if (on) on->SetActive(is_on);
    if (off) off->SetActive(!is_on);
    // The button's target graphic follows the visible child. If that child or its Graphic is
    // missing, the previous target stays.
    if (engine::SceneObject* shown = is_on ? on : off)
        if (auto* graphic = shown->GetComponent<engine::Graphic>()) button->targetGraphic = graphic;
}

void Item_Option::OnClickBGM() {
    SaveDataHolder* holder = SaveDataHolder::instance();
    SystemSaveData& record = holder->system_data;
    // This is the new state, the opposite of the stored one: with the flag clear, off becomes
    // true, the flag is set and the switch shows OFF.
    const bool off = !record.isOptionFlag(Flag::BGMOff);
    record.setOptionFlag(Flag::BGMOff, off);
    ChangeButtonSprite(_button_bgm.get(), !off);
    holder->SystemSave();
    // The choice is already saved here, so it is kept even when there is no sound manager to apply
    // it to.
    if (Kelvo::SoundManager::IsAvailable()) {
        Kelvo::SoundManager* sound = Kelvo::SoundManager::instance();
        if (off)
            sound->SetVolume(Kelvo::eAudioClipType::BGM, 0.0f);
        else
            sound->SetVolumeDefaultBGM();
    }
}

void Item_Option::OnClickVibration() {
    SystemSaveData& record = SaveDataHolder::instance()->system_data;
    const bool off = !record.isOptionFlag(Flag::VibrationOff);
    record.setOptionFlag(Flag::VibrationOff, off);
    ChangeButtonSprite(_button_vibration.get(), !off);
    // Felt only when vibration has just been turned on; saved with the next save of the record.
    Vibration::Peek();
}

void Item_Option::OnClickTerms() {
    engine::WebPage::Open(GameConstant::SettingsOrDefault().TermsOfUseURL);
}

void Item_Option::OnClickPrivacy() {
    engine::WebPage::Open(GameConstant::SettingsOrDefault().LisencePolicyURL);
}

void Item_Option::OnClickLicense() {
    if (Menu_License* license = RentMenu<Menu_License>(Menu_License::kMenuName))
        Kelvo::Co::Run(license->Open());
}
