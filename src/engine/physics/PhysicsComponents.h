#pragma once

namespace engine {

// Registers the physics components and their template fields:
//   Rigidbody        mass, isKinematic, useGravity, drag, angularDrag,
//                    collisionDetection ("Discrete" / "Continuous")
//   SphereCollider   radius            } and for every collider: isTrigger, center,
//   BoxCollider      size              }   friction, bounciness
//   CapsuleCollider  radius, height, direction (0 x, 1 y, 2 z)
//   HingeJoint       limits [low, high] }  and for every joint: connectedBody (path of an
//   ConeTwistJoint   limits [swing1, swing2, twist]  object with a Rigidbody), anchor, axis,
//                                      enableCollision; angles in degrees
//   Ragdoll          (no fields)
// Called from RegisterEngineComponents.
void RegisterPhysicsComponents();

}  // namespace engine
