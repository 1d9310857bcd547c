#pragma once
// A skin's model shown in a card: the thrower body or the pie, rented from the pool,
// put on the System layer under its holder, tinted dark while locked, and kept where
// the icon camera sees the holder's rectangle, sized to it: the child "SystemCamera"
// of the screen's root, else the camera registered under that name.
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace engine {
class Camera;
}
class BallSkin;
class CharacterRagdollAnimatorController;

class SkinIcon {
public:
    static constexpr const char* kCameraName = "SystemCamera";

    // Rents the model of the skin; false (with a log line) when the pool has none.
    // Sizes are in hundredths of half the holder's height: 100 fits a body of 1.8 units.
    bool Rent(int skin_id, engine::SceneObject* holder, int icon_size, int pie_magnification);
    void SetDark(bool is_dark);
    // Places the model over the holder; call once a frame after layout.
    void Follow();
    // Gives the model back to the pool.
    void Release();
    engine::SceneObject* object() const { return _model.get(); }

private:
    engine::Ref<engine::SceneObject> _model;
    engine::Ref<engine::SceneObject> _holder;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<BallSkin> _pie;
    engine::Ref<CharacterRagdollAnimatorController> _body;
    float _size = 100.0f;
};
