#pragma once
// The visual pie: a crust with cream and a topping. In flight it rides on
// the pie object; at a hit it comes off and fires its cream pieces, which
// stick, settle or vanish.
#include <memory>
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "framework/Routine.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine
class BallBullet;

class BallSkin : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _transform;
    std::vector<engine::Ref<BallBullet>> _bullets;
    std::vector<engine::Ref<engine::MeshRenderer>> _renderers;
    std::shared_ptr<engine::Material> _decal_material;
    engine::Vec3 _ui_euler_angles{0.0f};
    engine::Vec3 _hand_position{0.0f};
    engine::Vec3 _hand_euler_angles{0.0f};
    engine::Vec3 _supporter_hand_position{0.0f};
    engine::Vec3 _supporter_hand_euler_angles{0.0f};

    const char* typeName() const override { return "BallSkin"; }
    void Awake() override;

    void Setup(engine::SceneObject* parent);
    void SetupSupporterHand(engine::SceneObject* parent);
    void SetupSkinSelectHand(engine::SceneObject* parent);
    void SetupUI(engine::SceneObject* parent, const engine::Vec3& local_position,
                 const engine::Vec3& local_euler, const engine::Vec3& local_scale, int layer);
    void LocationResetForThrow();
    void Fire(const engine::Vec3& velocity);
    void TearDown();
    void SetColoDark(bool is_dark);
    Kelvo::Routine Pass(engine::Transform* to);
    const std::shared_ptr<engine::Material>& decalMaterial() const { return _decal_material; }

    // Authoring: gathers the pieces and renderers and puts the pie on the pie layer.
    void Reset();

private:
    void Gather();
    std::optional<std::vector<engine::Vec4>> _default_material_colors;
    engine::Ref<engine::SceneObject> _supporter_hand;
    bool _gathered = false;
};
