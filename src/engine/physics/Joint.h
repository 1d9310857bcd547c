#pragma once
// Joints tie the rigid body on their object to a connected body. The joint's
// frame is the anchor point with its axis, in this object's space; its limits
// are measured from the pose both bodies had when the joint was first made
// (a figure's rest pose), so they keep meaning the same after the figure has
// been animated, switched to physics and back.
#include "engine/SceneObject.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct PhysicsJoint;

class Joint : public Component {
public:
    const char* typeName() const override { return "Joint"; }

    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void setConnectedBody(Rigidbody* body);
    // Anchor and axis in this object's space.
    const Vec3& anchor() const { return anchor_; }
    void setAnchor(const Vec3& anchor);
    const Vec3& axis() const { return axis_; }
    void setAxis(const Vec3& axis);
    // Bodies joined together do not collide with each other unless asked to.
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool enable);

    void OnEnable() override;
    void OnDisable() override;

    // The joint frame as carried by this body and by the connected one, in world
    // space; the two coincide while the joint holds. False before the joint was made.
    struct Frame {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    bool GetWorldFrames(Frame& onThis, Frame& onConnected) const;
    // The frame's main axis: a hinge turns about its z, a cone twists about its x.
    virtual Vec3 frameAxis() const { return {1.0f, 0.0f, 0.0f}; }

protected:
    void Changed();

private:
    friend class PhysicsWorld;
    Ref<Rigidbody> connectedBody_;
    Vec3 anchor_{0.0f};
    Vec3 axis_{1.0f, 0.0f, 0.0f};
    bool enableCollision_ = false;
    // The joint frame in each body's space, fixed the first time the joint is made.
    bool hasFrames_ = false;
    Vec3 framePositionA_{0.0f}, framePositionB_{0.0f};
    Quat frameRotationA_{1.0f, 0.0f, 0.0f, 0.0f}, frameRotationB_{1.0f, 0.0f, 0.0f, 0.0f};
    PhysicsWorld* physics_ = nullptr;
    PhysicsJoint* joint_ = nullptr;
};

// Bends about one axis between two angles (elbows, knees).
class HingeJoint : public Joint {
public:
    const char* typeName() const override { return "HingeJoint"; }
    Vec3 frameAxis() const override { return {0.0f, 0.0f, 1.0f}; }
    float lowLimit() const { return low_; }
    float highLimit() const { return high_; }
    // Degrees about the axis, measured from the rest pose.
    void SetLimits(float low, float high);

private:
    float low_ = -90.0f;
    float high_ = 90.0f;
};

// Swings inside a cone around the axis and twists about it (shoulders, hips, neck).
class ConeTwistJoint : public Joint {
public:
    const char* typeName() const override { return "ConeTwistJoint"; }
    float swingLimit1() const { return swing1_; }
    float swingLimit2() const { return swing2_; }
    float twistLimit() const { return twist_; }
    // Degrees: half-angles of the swing cone and the twist range either way.
    void SetLimits(float swing1, float swing2, float twist);

private:
    float swing1_ = 45.0f;
    float swing2_ = 45.0f;
    float twist_ = 30.0f;
};

}  // namespace engine
