/*
 * Moves the visual pie between hands, menus and flight, and breaks it up at a hit. The setup
 * methods reparent the object and then write its local pose, while Fire detaches it and hands the
 * velocity to the cream pieces. Those pieces and the renderers come from one shared gathering
 * step, which fills the lists used by firing, teardown and darkening. Pass is a routine that spans
 * several frames, so it checks that its objects still exist as it goes.
 */
#include "game/pie/BallSkin.h"

#include "data/GameConstant.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/pie/BallBullet.h"

namespace {
using engine::Vec3;
constexpr int kBallLayer = static_cast<int>(GameConstant::eLayer::Ball);
}  // namespace

void BallSkin::Awake() {
    Gather();
}

// Runs its body once, guarded by _gathered, and fills just the lists that are still empty, so
// entries assigned beforehand are kept. Reset clears the flag and both lists to force a new
// search.
void BallSkin::Gather() {
    if (_gathered) return;
    _gathered = true;
    if (!_transform) _transform = &sceneObject();
    if (_bullets.empty()) {
        std::vector<BallBullet*> bullets;
        sceneObject().GetComponentsInChildren(bullets, true);
        for (BallBullet* b : bullets) _bullets.emplace_back(b);
    }
    if (_renderers.empty()) {
        std::vector<engine::MeshRenderer*> renderers;
        sceneObject().GetComponentsInChildren(renderers, true);
        for (engine::MeshRenderer* r : renderers) _renderers.emplace_back(r);
    }
}

void BallSkin::Reset() {
    _gathered = false;
    _bullets.clear();
    _renderers.clear();
    Gather();
    sceneObject().SetLayerRecursively(kBallLayer);
    for (const auto& r : _renderers)
        if (engine::MeshRenderer* renderer = r.get()) {
            renderer->castShadows = true;
            renderer->receiveShadows = false;
        }
}

void BallSkin::Setup(engine::SceneObject* parent) {
    Gather();
    // Our pies are modelled in world units, so the hand pose is used as it is.
    sceneObject().SetParent(parent, false);
    transform().setLocalPosition(_hand_position);
    transform().setLocalEulerAngles(_hand_euler_angles);
    transform().setLocalScale(Vec3(1.0f));
    sceneObject().SetLayerRecursively(kBallLayer);
    sceneObject().SetActive(true);
}

void BallSkin::SetupSupporterHand(engine::SceneObject* parent) {
    Gather();
    _supporter_hand = parent;
    sceneObject().SetParent(parent, true);
    // The local pose is written after the reparenting, because it is relative to the new parent
    // and replaces whatever offset the move left.
    transform().setLocalPosition(_supporter_hand_position);
    transform().setLocalEulerAngles(_supporter_hand_euler_angles);
    transform().setLocalScale(Vec3(1.0f));
}

void BallSkin::SetupSkinSelectHand(engine::SceneObject* parent) {
    Gather();
    sceneObject().SetParent(parent, true);
    transform().setLocalPosition(_hand_position);
    transform().setLocalEulerAngles(_hand_euler_angles);
    transform().setLocalScale(Vec3(1.0f));
}

void BallSkin::SetupUI(engine::SceneObject* parent, const Vec3& local_position, const Vec3& local_euler,
                       const Vec3& local_scale, int layer) {
    Gather();
    sceneObject().SetParent(parent, false);
    transform().setLocalPosition(local_position);
    // The skin's own UI angles are added per axis to the caller's, so one caller pose can serve
    // skins that need different turns.
    transform().setLocalEulerAngles(local_euler + _ui_euler_angles);
    transform().setLocalScale(local_scale);
    sceneObject().SetLayerRecursively(layer);
}

void BallSkin::LocationResetForThrow() {
    transform().setLocalPosition(Vec3(0.0f));
    transform().setLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void BallSkin::Fire(const Vec3& velocity) {
    // A pie hidden by itself or by a parent stays attached and fires nothing.
    if (!sceneObject().activeInHierarchy()) return;
    sceneObject().SetParent(nullptr, true);
    // The pieces get half the given velocity: (0, 2, 10) becomes (0, 1, 5).
    const Vec3 half = velocity * 0.5f;
    for (const auto& b : _bullets)
        if (BallBullet* bullet = b.get()) bullet->Fire(half);
}

void BallSkin::TearDown() {
    Gather();
    for (const auto& b : _bullets)
        if (BallBullet* bullet = b.get()) bullet->TearDown(&sceneObject());
    sceneObject().SetActive(false);
}

void BallSkin::SetColoDark(bool is_dark) {
    Gather();
    if (is_dark) {
        // The colours are recorded once, before the first darkening. Recording them again on a
        // second dark call would store the dark colour as the default.
        if (!_default_material_colors) {
            std::vector<engine::Vec4> colors;
            // A renderer without a material still adds a white entry, which keeps the indices in
            // step with _renderers for the restore below.
            for (const auto& r : _renderers)
                colors.push_back(r && r->material() ? r->material()->color() : engine::Vec4(1.0f));
            _default_material_colors = std::move(colors);
        }
        const engine::Vec4 dark = GameConstant::SettingsOrDefault().SkinDarkColor;
        for (const auto& r : _renderers)
            if (r && r->material()) r->material()->setColor(dark);
        return;
    }
    if (!_default_material_colors) return;
    for (size_t i = 0; i < _renderers.size() && i < _default_material_colors->size(); ++i)
        if (engine::MeshRenderer* r = _renderers[i].get(); r && r->material())
            r->material()->setColor((*_default_material_colors)[i]);
}

Kelvo::Routine BallSkin::Pass(engine::Transform* to) {
    // The pie or the target hand can be destroyed while the routine is suspended, so both are held
    // as references and tested again on each pass of the loop.
    engine::Ref<BallSkin> self(this);
    engine::Ref<engine::SceneObject> target(to ? &to->sceneObject() : nullptr);
    engine::World* w = &world();
    const Vec3 from = transform().position();
    constexpr float kPassTime = 0.25f;
    float t = 0.0f;
    while (t < kPassTime) {
        if (!self || !target) co_return;
        const float r = t / kPassTime;
        // The target position is read anew each frame, so the pie follows a moving hand while its
        // start point stays fixed.
        const Vec3 at = from + (target->transform().position() - from) * r;
        // Adds a hop that is zero at both ends and highest halfway: r 0.25 lifts by 0.75, r 0.5 by
        // 1.
        transform().setPosition(at + Vec3(0.0f, 4.0f * r * (1.0f - r), 0.0f));
        co_yield nullptr;
        t += w->time().deltaTime();
    }
    if (!self) co_return;
    // The supporter holds the next pie at once.
    transform().setLocalPosition(_supporter_hand_position);
    transform().setLocalEulerAngles(_supporter_hand_euler_angles);
}
