#pragma once
// Exact sweeps for the sphere cast: a sphere of radius r moving along a ray
// meets a shape where the ray meets the shape grown by r. Directions are unit
// vectors; each function gives the entry distance t in [0, maxT], and false
// when the ray misses, starts inside or enters beyond maxT.
#include "engine/Math.h"

namespace engine::sweep {

// A ray from o along d into the sphere at center with radius r.
bool RaySphere(const Vec3& o, const Vec3& d, const Vec3& center, float r, float maxT, float& t);
// The same for a capsule: the segment a-b grown by r.
bool RayCapsule(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, float r, float maxT, float& t);
// A box of half extents h centred on the origin of its own space, grown by r:
// flat faces, edges and corners rounded with radius r (o and d in the box's space).
bool RayRoundedBox(const Vec3& o, const Vec3& d, const Vec3& h, float r, float maxT, float& t);

}  // namespace engine::sweep
