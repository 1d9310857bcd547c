/*
 * Holds the stages of a level in order and glides the camera rig from one to the next. Stage
 * numbers are 1-based for callers and 0-based in _stages. MoveStage shows the stages around the
 * target, asks the target for its root pose and camera offsets, blends towards them frame by frame
 * and then sets them exactly. TearDown finishes the stages before the level object goes. Reset
 * rebuilds the list, the spacing and the level number from the scene objects.
 */
#include "game/level/LevelController.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/World.h"
#include "game/camera/SlowMotionCamera.h"
#include "game/level/StageController.h"

namespace {

using engine::Quat;
using engine::Vec3;

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}

// Shortest way between two angles in degrees, wrapping at 360.
float LerpAngle(float a, float b, float t) {
    // From 350 to 10 the raw difference is -340, which becomes +20, so halfway is 360 and not 180.
    // Results may therefore lie outside 0..360.
    float delta = std::fmod(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return a + delta * t;
}

Vec3 LerpAngles(const Vec3& a, const Vec3& b, float t) {
    return {LerpAngle(a.x, b.x, t), LerpAngle(a.y, b.y, t), LerpAngle(a.z, b.z, t)};
}

// Normalised linear interpolation the short way round.
Quat Nlerp(Quat a, const Quat& b, float t) {
    // A quaternion and its negative are the same rotation; flipping one keeps the blend on the
    // shorter arc.
    if (glm::dot(a, b) < 0.0f) a = -a;
    Quat q = a * (1.0f - t) + b * t;
    const float len = glm::length(q);
    // A blend of almost no length cannot be normalised, so the target is taken as it is.
    return len > 1e-6f ? q / len : b;
}

}  // namespace

StageController* LevelController::GetStage(int stage) const {
    if (stage <= 0 || stage > GetStageCount()) return nullptr;
    // Can still be null for a valid number, when the stage behind the reference has gone.
    return _stages[static_cast<size_t>(stage - 1)].get();
}

void LevelController::ReloadSkin() {
    for (const auto& s : _stages)
        if (StageController* stage = s.get()) stage->ReloadSkin();
}

Kelvo::Routine LevelController::MoveStage(SlowMotionCamera* camera_controller, int stage, float move_time) {
    engine::Ref<LevelController> self(this);
    engine::Ref<SlowMotionCamera> camera(camera_controller);
    // The index is one below the stage number, so the window is the previous stage, the target and
    // the next: for stage 3, indexes 1 to 3, which are stages 2, 3 and 4.
    for (int i = 0; i < GetStageCount(); ++i)
        if (StageController* s = _stages[static_cast<size_t>(i)].get()) s->Show(stage - 2 <= i && i <= stage);
    StageController* target = GetStage(stage);
    // A number outside the level sends the camera to the first stage.
    if (!target && GetStageCount() > 0) target = _stages.front().get();
    if (!target || !camera) co_return;
    engine::Ref<StageController> target_ref(target);
    engine::Transform* root = camera->GetRootTransform();
    engine::Transform* neck = camera->GetNeckTransform();
    engine::Transform* delta = camera->GetDeltaTransform();
    if (!root || !neck || !delta) co_return;
    Vec3 root_position;
    Quat root_rotation;
    // Without a root pose there is nowhere to go, and the rig has not been touched yet.
    if (!target->TryGetRootTransformData(root_position, root_rotation)) co_return;
    const Vec3 start_position = root->position();
    const Quat start_rotation = root->rotation();
    const Vec3 start_neck_position = neck->localPosition();
    const Vec3 start_neck_euler = neck->localEulerAngles();
    const Vec3 start_delta = delta->localPosition();
    Vec3 neck_position, neck_euler, delta_position;
    target->GetCameraPosition(neck_position, neck_euler, delta_position);

    float time = 0.0f;
    // A move_time of 0 skips the loop, so the division by it is never reached. With 0.5 and a
    // frame of 0.1 the first r is 0.2, applied before the first wait.
    while (time < move_time) {
        time += world().time().deltaTime();
        const float r = std::clamp(time / move_time, 0.0f, 1.0f);
        root->setPosition(Lerp(start_position, root_position, r));
        root->setRotation(Nlerp(start_rotation, root_rotation, r));
        neck->setLocalPosition(Lerp(start_neck_position, neck_position, r));
        neck->setLocalEulerAngles(LerpAngles(start_neck_euler, neck_euler, r));
        delta->setLocalPosition(Lerp(start_delta, delta_position, r));
        co_yield nullptr;
        // Level and camera can both disappear during the wait; this must come before world() or
        // the camera is used again.
        if (!self || !camera) co_return;
        // The rig's nodes belong to the camera, which is still here.
        root = camera->GetRootTransform();
        neck = camera->GetNeckTransform();
        delta = camera->GetDeltaTransform();
        if (!root || !neck || !delta) co_return;
    }
    // The previous stage stays visible until the camera has left it.
    if (stage > 1)
        if (StageController* previous = GetStage(stage - 1)) previous->Show(false);
    // Lands on the exact values, free of blending error, and does the entire move when the loop
    // was skipped.
    root->SetPositionAndRotation(root_position, root_rotation);
    neck->setLocalPosition(neck_position);
    neck->setLocalEulerAngles(neck_euler);
    delta->setLocalPosition(delta_position);
    camera->SetDefaultPosition(neck_position, neck_euler, delta_position);
}

Kelvo::Routine LevelController::TearDown() {
    engine::Ref<LevelController> self(this);
    // A copy, because each tear-down may wait and the member list could change or vanish with the
    // level meanwhile.
    const auto stages = _stages;
    for (const auto& s : stages)
        if (StageController* stage = s.get()) co_yield stage->TearDown();
    if (self) world().Destroy(&self->sceneObject());
}

bool LevelController::ParseNumberAfterUnderscore(const std::string& name, int& out) {
    const size_t underscore = name.find('_');
    const std::string_view text = underscore == std::string::npos
                                      ? std::string_view(name)
                                      : std::string_view(name).substr(underscore + 1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Everything after the first underscore must be the number: "Level_012" gives 12, while
    // "Level_12a", "Level_1_2" and "Level_" fail and leave out untouched.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return false;
    out = value;
    return true;
}

void LevelController::Reset() {
    std::vector<StageController*> found;
    sceneObject().GetComponentsInChildren(found, true);
    _stages.clear();
    // The search goes through the whole tree, but only direct children count as stages.
    for (StageController* stage : found)
        if (stage->sceneObject().parent() == &sceneObject()) _stages.emplace_back(stage);
    for (size_t i = 0; i < _stages.size(); ++i) {
        engine::Transform& t = _stages[i]->transform();
        const Vec3 p = t.localPosition();
        // Only z is rewritten: the third stage lands at 80, keeping its x and y.
        t.setLocalPosition({p.x, p.y, kStageSpacing * static_cast<float>(i)});
    }
    // The number comes from the name ("Level_012"); a name that does not parse leaves 0.
    std::string name = sceneObject().name();
    // "(Clone)" is seven characters long and would make the number fail to parse.
    if (name.ends_with("(Clone)")) name.resize(name.size() - 7);
    if (!ParseNumberAfterUnderscore(name, _level)) _level = 0;
}
