/*
 * Runs a sealed prize card and a button that a routine can wait on. A tap on the card locks its
 * button and hands the card to Menu_Chest, which reports back whether it was opened;
 * PlayProduction sets the prize, turns the card over and flies coins if coins were won. Both
 * classes keep an engine::Ref to themselves in listeners and routines, since either can outlive a
 * frame in which the object goes away. Setup returns each to its starting state for another round.
 */
#include "menus/Item_Chest.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "data/GameConstant.h"
#include "engine/ComponentRegistry.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "framework/Co.h"
#include "framework/SoundMoments.h"
#include "game/character/CharacterRagdollAnimatorController.h"
#include "menus/Menu_Chest.h"

using Kelvo::Co;
using Kelvo::Routine;
using Kelvo::TweenUtility;

namespace {
// The seal keeps its authored tint; only its opacity changes, with whatever is drawn on it.
void SetAlpha(engine::Graphic* graphic, float alpha) {
    if (!graphic) return;
    graphic->color.a = alpha;
    if (auto* group = graphic->sceneObject().GetComponent<engine::CanvasGroup>()) group->alpha = alpha;
}
}  // namespace

// References that are already set are kept, and only the unset ones are looked up by path. The
// click listener is added on each call, so call this once per card.
void Item_Chest::Initialize(Menu_SceneBase* menu) {
    engine::SceneObject& root = sceneObject();
    auto find = [&root](const char* path) { return root.Find(path); };
    if (!_button)
        if (engine::SceneObject* b = find("PrizeInfo/Button")) _button = b->GetComponent<engine::Button>();
    if (!_seal_scratch)
        if (engine::SceneObject* s = find("PrizeInfo/Button/Scratch"))
            _seal_scratch = s->GetComponent<engine::Graphic>();
    if (!_seal_scratched)
        if (engine::SceneObject* s = find("PrizeInfo/Button/Scratched"))
            _seal_scratched = s->GetComponent<engine::Graphic>();
    FindDefaults("PrizeInfo/Button/Prize", "PrizeInfo/Button/SkinPrize");
    _tweens = TweenUtility::GetTweens(&root);
    // The card gets its own copy of the material, because SetupSealScratch writes _Threshold into
    // it and a shared material would change on the other cards too.
    if (engine::Graphic* seal = _seal_scratch.get(); seal && seal->material)
        seal->material = std::make_shared<engine::Material>(*seal->material);
    if (engine::Button* button = _button.get()) {
        engine::Ref<Item_Chest> self(this);
        button->onClick.AddListener([self] {
            if (Item_Chest* card = self.get()) card->OnClick();
        });
    }
    Item_PrizeBase::Initialize(menu);
}

// Makes the card sealed and tappable again. The tweens are rewound and held here until
// DeleteRemainingProduction plays them.
void Item_Chest::Setup() {
    Item_PrizeBase::Setup();
    _is_opened = false;
    if (_button) _button->interactable = true;
    SetupSealScratch();
    if (_coin_root) _coin_root->SetActive(false);
    if (_skin_root) _skin_root->SetActive(false);
    TweenUtility::Reset(_tweens, "", true);
    TweenUtility::Pause(_tweens);
    ShowTurn(0.0f);  // sealed and full width
}

void Item_Chest::SetupSealScratch() {
    if (_seal_scratched) _seal_scratched->sceneObject().SetActive(false);
    if (engine::Graphic* seal = _seal_scratch.get()) {
        seal->sceneObject().SetActive(true);
        if (seal->material) seal->material->SetFloat("_Threshold", 1.0f);
        SetAlpha(seal, 1.0f);
    }
}

// The button is switched off before the routine starts, so a second tap cannot start another one
// for the same card. If the menu reports that the card was not opened, the button comes back;
// otherwise it stays off until Setup. Under a menu that is not a Menu_Chest a tap does nothing.
void Item_Chest::OnClick() {
    engine::Button* button = _button.get();
    if (!button || !button->interactable) return;
    auto* chest = dynamic_cast<Menu_Chest*>(_menu_chest.get());
    if (!chest || chest->IsBlockInput()) return;
    button->interactable = false;
    engine::Ref<Item_Chest> self(this);
    Co::Run(chest->PlayScratchProduction(this, [self](bool opened) {
        if (Item_Chest* card = self.get(); card && !opened && card->_button)
            card->_button->interactable = true;
    }));
}

// The prize is taken by value so that it lives in the routine across its waits. _is_opened turns
// true before the card starts to turn, so isOpened does not mean that the turn has finished.
Routine Item_Chest::PlayProduction(PrizeData data) {
    engine::Ref<Item_Chest> self(this);
    _is_opened = true;
    // The prize is put on the card while the seal still faces the player, so the opened face is
    // ready at the halfway point.
    SetPrizeData(data);
    if (engine::SceneObject* model = _skin_model.get())
        if (auto* body = model->GetComponentInChildren<CharacterRagdollAnimatorController>(true))
            body->PlayMotion(world().RandomRange(0, 2) == 0 ? GameConstant::eCharacterMotion::Dance01
                                                            : GameConstant::eCharacterMotion::Dance00,
                             true);
    Kelvo::SoundMoments::Play(Kelvo::SoundMoment::ChestFlip);
    co_yield DeleteRemainingProduction();
    if (!self) co_return;
    Kelvo::SoundMoments::Play(data.type == eRewardType::Skin ? Kelvo::SoundMoment::ChestPrize
                                                             : Kelvo::SoundMoment::Coin);
    if (data.type == eRewardType::Coin) co_yield FlyCoins(data.count);
}

// The card turns over: it narrows to an edge showing the seal, and widens again showing the
// opened face, so the two faces are never seen at once.
Routine Item_Chest::DeleteRemainingProduction() {
    engine::Ref<Item_Chest> self(this);
    TweenUtility::Reset(_tweens);
    TweenUtility::PlayForward(_tweens);
    float t = 0.0f;
    // The pose is drawn before time is added, so the first one is p = 0. With frames of 0.125
    // seconds p runs 0, 0.42, 0.83; the next time is past 0.3 and ends the loop, which is why the
    // final pose is set separately below.
    while (self && t < _DEFAULT_SCRATCH_TIME) {
        ShowTurn(t / _DEFAULT_SCRATCH_TIME);
        co_yield nullptr;
        t += world().time().deltaTime();
    }
    if (self) ShowTurn(1.0f);
}

// Sets the whole look from p alone, so it can be called in any order. At p = 0.25 half is 0.5 and
// the width is sin(45 degrees), about 0.71, with the seal showing; p = 0.75 gives the same width
// with the opened face. The faces swap at p = 0.5, where the width is 0.
void Item_Chest::ShowTurn(float p) {
    const bool back = p < 0.5f;
    if (_seal_scratched) _seal_scratched->sceneObject().SetActive(!back);
    SetAlpha(_seal_scratch.get(), back ? 1.0f : 0.0f);
    SetAlpha(_seal_scratched.get(), back ? 0.0f : 1.0f);
    if (engine::Button* button = _button.get()) {
        // Eased at both ends, through zero at the middle: each half is a quarter turn.
        const float half = back ? 1.0f - 2.0f * p : 2.0f * p - 1.0f;
        const float width = std::sin(std::clamp(half, 0.0f, 1.0f) * std::numbers::pi_v<float> * 0.5f);
        engine::Transform& face = button->transform();
        const engine::Vec3 scale = face.localScale();
        // Only the x scale is replaced; the height and depth keep the values they had.
        face.setLocalScale({width, scale.y, scale.z});
    }
}

void Item_Chest::RegisterComponent() {
    engine::ComponentRegistry::Register<Item_Chest>("Item_Chest", [](engine::Fields<Item_Chest>& f) {
        f.Inherit<Item_PrizeBase>();
        f.Field("_seal_scratch", &Item_Chest::_seal_scratch);
        f.Field("_seal_scratched", &Item_Chest::_seal_scratched);
        f.Field("_button", &Item_Chest::_button);
    });
}

// Reset comes first because Setup acts on the button and tweens that Reset finds.
void Item_ChestButton::Initialize() {
    Reset();
    Setup();
}

// Can be called repeatedly: references are looked up only while unset, and _bound keeps the click
// listener from being added twice. A child named Button is preferred over a button on this object
// itself.
void Item_ChestButton::Reset() {
    if (!_btn)
        if (engine::SceneObject* b = sceneObject().Find("Button")) _btn = b->GetComponent<engine::Button>();
    if (!_btn) _btn = sceneObject().GetComponent<engine::Button>();
    if (_tweens.empty()) _tweens = TweenUtility::GetTweens(&sceneObject());
    if (engine::Button* button = _btn.get(); button && !_bound) {
        _bound = true;
        engine::Ref<Item_ChestButton> self(this);
        button->onClick.AddListener([self] {
            if (Item_ChestButton* b = self.get()) b->OnClick();
        });
    }
}

void Item_ChestButton::Setup() {
    sceneObject().SetActive(false);
    TweenUtility::Reset(_tweens);
    TweenUtility::Pause(_tweens);
    if (_btn) _btn->interactable = false;
    _is_click = false;
}

// Setup runs first, so a tap left over from an earlier showing does not end this one. The button
// accepts taps only after its entry tweens have ended. A wait of 0 or less shows it without
// waiting a frame.
Routine Item_ChestButton::ShowButton(float wait) {
    engine::Ref<Item_ChestButton> self(this);
    Setup();
    while (self && wait > 0.0f) {
        co_yield nullptr;
        wait -= world().time().deltaTime();
    }
    if (!self) co_return;
    sceneObject().SetActive(true);
    co_yield TweenUtility::PlayWhileEnd(_tweens);
    if (!self) co_return;
    if (_btn) _btn->interactable = true;
    while (self && !_is_click) co_yield nullptr;
    if (self) HiddenButton();
}

// _is_click is left as it is; the next Setup clears it.
void Item_ChestButton::HiddenButton() {
    sceneObject().SetActive(false);
    if (_btn) _btn->interactable = false;
}

// Only records the tap. ShowButton sees the flag, hides the button and finishes, which lets
// whoever waits on that routine go on.
void Item_ChestButton::OnClick() {
    if (_btn && _btn->interactable) _is_click = true;
}

void Item_ChestButton::RegisterComponent() {
    engine::ComponentRegistry::Register<Item_ChestButton>(
        "Item_ChestButton",
        [](engine::Fields<Item_ChestButton>& f) { f.Field("_btn", &Item_ChestButton::_btn); });
}
