#pragma once
// World conventions: y up, +z forward, +x right (left-handed). Rotations are
// the standard ones, so a positive yaw about +y turns +z towards +x and a
// positive pitch about +x tips +z downwards. Euler angles are in degrees and
// are applied Z, then X, then Y (roll, pitch, yaw).
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

// Rotation from Euler angles in degrees (x pitch, y yaw, z roll), applied Z, X, Y.
Quat EulerToQuat(const Vec3& degrees);
// The inverse, each angle in [0, 360).
Vec3 QuatToEuler(const Quat& rotation);
// Rotation whose +z looks along forward and whose +y is as close to up as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
// Angle in degrees between two rotations.
float AngleBetween(const Quat& a, const Quat& b);

}  // namespace engine
