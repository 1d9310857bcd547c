/*
 * Connects field names to component setters, so that a registry can fill in physics components by
 * name. Each registration gives a type name and a lambda that lists its fields, and each field
 * calls a setter on the component instead of writing a member. Sphere, box and capsule colliders
 * inherit the fields of Collider, and hinge and cone joints inherit those of Joint, so shared
 * fields are declared once. Nothing here touches the simulation itself; SyncStructure and
 * ConfigureRigid later read the values from the components.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ragdoll.h"

namespace engine {

void RegisterPhysicsComponents() {
    ComponentRegistry::RegisterEnum<CollisionDetectionMode>(
        {{"Discrete", CollisionDetectionMode::Discrete}, {"Continuous", CollisionDetectionMode::Continuous}});
    ComponentRegistry::Register<Rigidbody>("Rigidbody", [](Fields<Rigidbody>& f) {
        f.Setter<float>("mass", [](Rigidbody& b, float v) { b.setMass(v); });
        f.Setter<bool>("isKinematic", [](Rigidbody& b, bool v) { b.setIsKinematic(v); });
        f.Setter<bool>("useGravity", [](Rigidbody& b, bool v) { b.setUseGravity(v); });
        f.Setter<float>("drag", [](Rigidbody& b, float v) { b.setDrag(v); });
        f.Setter<float>("angularDrag", [](Rigidbody& b, float v) { b.setAngularDrag(v); });
        f.Setter<CollisionDetectionMode>("collisionDetection", [](Rigidbody& b, CollisionDetectionMode v) {
            b.setCollisionDetectionMode(v);
        });
    });

    ComponentRegistry::Register<Collider>("Collider", [](Fields<Collider>& f) {
        f.Setter<bool>("isTrigger", [](Collider& c, bool v) { c.setIsTrigger(v); });
        f.Setter<Vec3>("center", [](Collider& c, const Vec3& v) { c.setCenter(v); });
        f.Setter<float>("friction", [](Collider& c, float v) { c.setFriction(v); });
        f.Setter<float>("bounciness", [](Collider& c, float v) { c.setBounciness(v); });
    });
    ComponentRegistry::Register<SphereCollider>("SphereCollider", [](Fields<SphereCollider>& f) {
        f.Inherit<Collider>();
        f.Setter<float>("radius", [](SphereCollider& c, float v) { c.setRadius(v); });
    });
    ComponentRegistry::Register<BoxCollider>("BoxCollider", [](Fields<BoxCollider>& f) {
        f.Inherit<Collider>();
        f.Setter<Vec3>("size", [](BoxCollider& c, const Vec3& v) { c.setSize(v); });
    });
    ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider", [](Fields<CapsuleCollider>& f) {
        f.Inherit<Collider>();
        f.Setter<float>("radius", [](CapsuleCollider& c, float v) { c.setRadius(v); });
        // The height includes both round caps: MakeShape takes two radii off, so height 2 with
        // radius 0.5 leaves a straight part of 1.
        f.Setter<float>("height", [](CapsuleCollider& c, float v) { c.setHeight(v); });
        f.Setter<int>("direction", [](CapsuleCollider& c, int v) { c.setDirection(v); });
    });

    ComponentRegistry::Register<Joint>("Joint", [](Fields<Joint>& f) {
        // The reference may resolve to null; SyncStructure makes no constraint for a joint without
        // a connected body.
        f.Setter<Ref<Rigidbody>>("connectedBody",
                                 [](Joint& j, const Ref<Rigidbody>& v) { j.setConnectedBody(v.get()); });
        // Anchor and axis are in the space of the joint's own object. SyncStructure turns them
        // into frames when it first builds the constraint and reuses those frames afterwards.
        f.Setter<Vec3>("anchor", [](Joint& j, const Vec3& v) { j.setAnchor(v); });
        f.Setter<Vec3>("axis", [](Joint& j, const Vec3& v) { j.setAxis(v); });
        f.Setter<bool>("enableCollision", [](Joint& j, bool v) { j.setEnableCollision(v); });
    });
    ComponentRegistry::Register<HingeJoint>("HingeJoint", [](Fields<HingeJoint>& f) {
        f.Inherit<Joint>();
        // The pair is split into low (x) and high (y), and stays in degrees until SyncStructure
        // converts it for Bullet.
        f.Setter<Vec2>("limits", [](HingeJoint& j, const Vec2& v) { j.SetLimits(v.x, v.y); });
    });
    ComponentRegistry::Register<ConeTwistJoint>("ConeTwistJoint", [](Fields<ConeTwistJoint>& f) {
        f.Inherit<Joint>();
        f.Setter<Vec3>("limits", [](ConeTwistJoint& j, const Vec3& v) { j.SetLimits(v.x, v.y, v.z); });
    });

    ComponentRegistry::Register<Ragdoll>("Ragdoll");
}

}  // namespace engine
