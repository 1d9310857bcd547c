/*
 * Opens and closes a menu with tweens, sounds and events. Initialize has to run first, because it
 * collects the tweens that Open and Close play. Each of those two runs its tween group as a
 * separate routine, kept in `_opening` or `_closing`, so either can interrupt the other. The
 * menu's object is active from the start of an opening until a closing has finished.
 */
#include "framework/MenuBase.h"

#include "framework/CameraHolder.h"

#include "engine/ComponentRegistry.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "framework/Co.h"
#include "framework/SoundMoments.h"

namespace Kelvo {

Routine MenuBase::Reset() {
    co_return;
}

Routine MenuBase::Initialize() {
    _canvas = sceneObject().GetComponentInChildren<engine::Canvas>(true);
    // A mask that was authored wins over the object named "Mask".
    if (!_input_mask)
        if (engine::SceneObject* mask = sceneObject().Find("Mask"))
            _input_mask = mask->GetComponent<engine::Graphic>();
    if (!_camera_name.empty() && _canvas) {
        if (engine::Camera* camera = FindCamera(_camera_name)) {
            _canvas->worldCamera = camera;
            // Just beyond the near plane, so that the canvas is not clipped: a near plane of 0.3
            // gives a distance of 0.4.
            if (_allocate_to_camera_nearclip) _canvas->planeDistance = camera->nearClipPlane + 0.1f;
        }
    }
    _tweens = TweenUtility::GetTweens(&sceneObject());
    TweenUtility::Pause(_tweens);
    // The flag keeps a second Initialize from adding another listener, which would play the sound
    // twice per click.
    if (!_buttons_sounded && !_se_button.empty()) {
        _buttons_sounded = true;
        std::vector<engine::Button*> buttons;
        sceneObject().GetComponentsInChildren<engine::Button>(buttons, true);
        for (engine::Button* button : buttons)
            button->onClick.AddListener([moment = _se_button] { SoundMoments::Play(moment); });
    }
    co_return;
}

Routine MenuBase::Open() {
    if (isOpenWithoutClosing() || Co::IsRun(_opening)) co_return;
    // Stopping the tween group also releases the Close that waits for it: it then finds `_closing`
    // changed and returns without hiding the menu or emitting "menu_close".
    if (_closing) Co::End(_closing);
    _closing.reset();
    SoundMoments::Play(_se_open);
    _Open();
    // The group runs as a routine of its own so that a close can stop it
    // without stopping whoever waits for this opening.
    Routine opening = Co::Run(PlayTweenGroup("in"));
    _opening = opening;
    while (Co::IsRun(opening)) co_yield nullptr;
    // A close that started meanwhile has taken over.
    if (!(_opening == opening)) co_return;
    _opening.reset();
    world().events().Emit("menu_open", {{"menu", menuName()}});
}

Routine MenuBase::Close() {
    if (!isOpen() || Co::IsRun(_closing)) co_return;
    if (_opening) Co::End(_opening);
    _opening.reset();
    SoundMoments::Play(_se_close);
    Routine closing = Co::Run(PlayTweenGroup("out"));
    _closing = closing;
    while (Co::IsRun(closing)) co_yield nullptr;
    // Not equal when an Open has reset `_closing` meanwhile; hiding the object now would undo that
    // opening.
    if (!(_closing == closing)) co_return;
    _closing.reset();
    _Close();
    world().events().Emit("menu_close", {{"menu", menuName()}});
}

bool MenuBase::isOpen() const {
    return sceneObject().activeSelf();
}

// A closing menu is still active, so isOpen alone would make Open return early and the menu could
// not be reopened midway.
bool MenuBase::isOpenWithoutClosing() const {
    return isOpen() && !Co::IsRun(_closing);
}

void MenuBase::SetBlockInput(bool is_block) {
    if (engine::Graphic* mask = _input_mask.get()) mask->raycastTarget = is_block;
}

// Without a mask this is false, whatever SetBlockInput was given.
bool MenuBase::IsBlockInput() const {
    const engine::Graphic* mask = _input_mask.get();
    return mask && mask->raycastTarget;
}

std::string MenuBase::menuName() const {
    std::string name = sceneObject().name();
    // Instances report the plain name in their events: "Shop(Clone)" becomes "Shop". One suffix is
    // removed at most.
    constexpr std::string_view kClone = "(Clone)";
    if (name.ends_with(kClone)) name.resize(name.size() - kClone.size());
    return name;
}

void MenuBase::_Open() {
    if (!isOpen()) sceneObject().SetActive(true);
}

void MenuBase::_Close() {
    if (isOpen()) sceneObject().SetActive(false);
}

Routine MenuBase::PlayTweenGroup(const std::string& group_name) {
    return TweenUtility::PlayWhileEnd(_tweens, group_name);
}

engine::Camera* MenuBase::FindCamera(const std::string& camera_name) {
    // Find does not create the registry, so Initialize leaves the canvas camera as it is when none
    // exists yet.
    return camera_name.empty() ? nullptr : CameraHolder::Find(camera_name);
}

void MenuBase::RegisterComponent() {
    engine::ComponentRegistry::Register<MenuBase>("MenuBase", [](engine::Fields<MenuBase>& f) {
        f.Field("_camera_name", &MenuBase::_camera_name);
        f.Field("_allocate_to_camera_nearclip", &MenuBase::_allocate_to_camera_nearclip);
        f.Field("_input_mask", &MenuBase::_input_mask);
        f.Field("_se_open", &MenuBase::_se_open);
        f.Field("_se_close", &MenuBase::_se_close);
        f.Field("_se_button", &MenuBase::_se_button);
    });
}

}  // namespace Kelvo
