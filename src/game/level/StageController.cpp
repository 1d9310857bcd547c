/*
 * Keeps the cast of one stage, passes each fall on to the others and answers whether the stage is
 * cleared. Characters and coins are gathered once, on first need, and the lists are not refreshed
 * afterwards, so the cast must be in place by then. A fall arrives from SubCharacter::OnDied
 * through the callback set here, goes out as an event, may start the finale and then reaches the
 * whole cast through OnDiedOther. The clearing answers are worked out afresh from the enabled
 * flags on each call.
 */
#include "game/level/StageController.h"

#include "data/GameConstant.h"
#include "engine/World.h"
#include "game/camera/SlowMotionCamera.h"
#include "game/character/CharacterRagdollAnimatorController.h"
#include "game/character/SubCharacter.h"
#include "game/level/LevelController.h"
#include "game/level/StageCoins.h"

namespace {

// Characters on active objects under `node`, ignoring whether the stage node
// itself is shown (a hidden stage still knows its cast).
void CollectActive(engine::SceneObject& node, std::vector<engine::Ref<SubCharacter>>& out) {
    // Components already being destroyed are left out, so they never enter the cast.
    for (const auto& c : node.components())
        if (auto* sub = dynamic_cast<SubCharacter*>(c.get()); sub && !sub->isDestroying())
            out.emplace_back(sub);
    // Only children are tested for being active, not the node passed in. An inactive child hides
    // everything beneath it from the search.
    for (engine::Transform* child : node.transform().children())
        if (child->sceneObject().activeSelf()) CollectActive(child->sceneObject(), out);
}

}  // namespace

void StageController::Start() {
    CollectCharacters();
}

void StageController::CollectCharacters() {
    // Start and characters() both come here, whichever is first. Later calls do nothing, so a
    // character added afterwards gets no callback and is not counted.
    if (_characters_collected) return;
    _characters_collected = true;
    _characters.clear();
    CollectActive(sceneObject(), _characters);
    // The callback can run after the stage has gone, so it holds a checked Ref.
    engine::Ref<StageController> self(this);
    for (const auto& ref : _characters)
        ref->SetOnDiedCallback([self](SubCharacter* sub) {
            if (self) self->OnDiedAnyInStage(sub);
        });
}

void StageController::CollectCoins() {
    if (_coins_collected) return;
    _coins_collected = true;
    StageCoins::Gather(sceneObject(), _coins);
}

const std::vector<engine::Ref<SubCharacter>>& StageController::characters() {
    CollectCharacters();
    return _characters;
}

bool StageController::TryGetRootTransformData(engine::Vec3& position, engine::Quat& rotation) const {
    position = engine::Vec3(0.0f);
    // All zeros is not a rotation, so callers must test the result before using the pose.
    rotation = engine::Quat(0.0f, 0.0f, 0.0f, 0.0f);
    engine::SceneObject* root = _transform.get();
    if (!root) return false;
    position = root->transform().position();
    rotation = root->transform().rotation();
    return true;
}

void StageController::GetCameraPosition(engine::Vec3& neck_position, engine::Vec3& neck_euler,
                                        engine::Vec3& delta_position) const {
    // The three values come together from one source, the stage or the settings, and are never
    // mixed.
    if (_use_original_camera_position) {
        neck_position = _camera_neck_position;
        neck_euler = _camera_neck_eulerangles;
        delta_position = _camera_delta_position;
        return;
    }
    const GameSettings& settings = GameConstant::SettingsOrDefault();
    neck_position = settings.CameraDefaultNeckPosition;
    neck_euler = settings.CameraDefaultNeckEulerAngles;
    delta_position = settings.CameraDefaultDeltaPosition;
}

void StageController::OnDiedAnyInStage(SubCharacter* sub) {
    // OnDied has already raised the count, so 1 means the first fall; a body knocked down again is
    // not reported twice.
    if (sub && sub->deathCount() == 1) {
        // The number stays 0 when no level holds this stage, which also rules out the finale.
        int number = 0, stages = 0;
        if (engine::SceneObject* parent = sceneObject().parent())
            if (auto* level = parent->GetComponent<LevelController>()) {
                stages = level->GetStageCount();
                for (int i = 1; i <= stages; ++i)
                    if (level->GetStage(i) == this) number = i;
            }
        world().events().Emit("character_died", {{"stage", number},
                                                 {"name", sub->sceneObject().name()},
                                                 {"target", sub->isTarget()},
                                                 {"cause", sub->cause()}});
        // The level's last target falls to a chain (or to a pie thrown while others still
        // stood): it gets the finale a pie aimed at it alone would have had, as a hit.
        if (sub->isTarget() && number > 0 && number == stages && GetAliveNum() == 0)
            if (auto* rig = world().FindObjectOfType<SlowMotionCamera>(); rig && !rig->IsInSlow()) {
                // In a level of five stages this needs stage 5 with no target left standing. The
                // fallen one is already disabled, so it is not in that count. A slow motion
                // already running is not restarted.
                rig->StartSlowMotion(&sub->transform(), 0.0f);
                rig->CallHit(true);
            }
    }
    // A copy: a death may change what the characters hold, never this list.
    const auto characters = _characters;
    // Runs for repeated falls too. The list includes the fallen character, which ignores its own
    // death.
    for (const auto& ref : characters)
        if (SubCharacter* c = ref.get()) c->OnDiedOther(sub);
}

void StageController::ReloadSkin() {
    for (const auto& ref : characters())
        if (SubCharacter* c = ref.get()) c->ReloadSkin();
}

void StageController::Show(bool is_visible) {
    // Without this test, showing a visible stage again would restart every character's default
    // motion.
    if (sceneObject().activeSelf() == is_visible) return;
    sceneObject().SetActive(is_visible);
    for (const auto& ref : characters())
        if (SubCharacter* c = ref.get()) c->Show(is_visible);
}

int StageController::GetAliveNum() {
    int alive = 0;
    // Bystanders are left out, so a stage with only bystanders counts as cleared.
    for (const auto& ref : characters())
        if (SubCharacter* c = ref.get(); c && !c->IsDied() && c->isTarget()) ++alive;
    return alive;
}

bool StageController::IsLastTarget() {
    // True with one target left, and also with none.
    return GetAliveNum() < 2;
}
bool StageController::IsCleared() {
    return GetAliveNum() == 0;
}

bool StageController::IsChainRunning() {
    // Fallen characters keep their body until tear-down, so a chain started by one of them is
    // still seen.
    for (const auto& ref : characters())
        if (SubCharacter* c = ref.get())
            if (CharacterRagdollAnimatorController* body = c->GetRagController(); body && body->IsChainHitting())
                return true;
    return false;
}

bool StageController::IsClearedAtBonus() {
    CollectCoins();
    // A coin counts as taken once it is disabled or gone; a stage without coins is cleared at
    // once.
    for (const auto& coin : _coins)
        if (engine::Component* c = coin.get(); c && c->enabled()) return false;
    return true;
}

Kelvo::Routine StageController::TearDown() {
    engine::Ref<StageController> self(this);
    // A copy, because each tear-down may wait and the stage with its list may be gone before the
    // loop ends.
    const auto characters = this->characters();
    for (const auto& ref : characters)
        if (SubCharacter* c = ref.get()) co_yield c->TearDown();
    // The stage object goes last, after its characters have handed back their pooled bodies and
    // arrows.
    if (self) world().Destroy(&self->sceneObject());
}
