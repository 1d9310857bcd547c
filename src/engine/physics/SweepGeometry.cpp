/*
 * Works out how far a ray travels before it enters a sphere, a capsule or a rounded box. Each
 * shape is built from the simpler one: the box hands its edge and corner cases to RayCapsule,
 * which hands its round ends to RaySphere. Callers pass the best distance so far as maxT, so a
 * later candidate counts only if it is no farther.
 */
#include "engine/physics/SweepGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::sweep {

bool RaySphere(const Vec3& o, const Vec3& d, const Vec3& center, float r, float maxT, float& t) {
    const Vec3 m = o - center;
    const float b = glm::dot(m, d);
    const float c = glm::dot(m, m) - r * r;
    // With d a unit vector the entry solves t*t + 2bt + c = 0. A centre 5 ahead with r = 1 gives b
    // = -5, c = 24, disc = 1 and t = 4.
    if (c <= 0.0f || b > 0.0f) return false;
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    // Written before the range check, so t can change even when the result is false.
    t = -b - std::sqrt(disc);
    return t >= 0.0f && t <= maxT;
}

bool RayCapsule(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, float r, float maxT, float& t) {
    const Vec3 ba = b - a, oa = o - a;
    const float baba = glm::dot(ba, ba);
    // A segment of almost no length is a sphere; the division by baba below needs this exit.
    if (baba < 1e-12f) return RaySphere(o, d, a, r, maxT, t);
    const float along = std::clamp(glm::dot(oa, ba) / baba, 0.0f, 1.0f);
    const Vec3 nearest = a + ba * along - o;
    if (glm::dot(nearest, nearest) <= r * r) return false;  // starts inside
    const float bard = glm::dot(ba, d), baoa = glm::dot(ba, oa), rdoa = glm::dot(d, oa),
                oaoa = glm::dot(oa, oa);
    const float A = baba - bard * bard;
    float best = maxT;
    bool found = false;
    // A nears zero when the ray runs along the axis: only the end spheres can then be entered.
    if (A > 1e-9f) {
        const float B = baba * rdoa - baoa * bard;
        const float C = baba * oaoa - baoa * baoa - r * r * baba;
        const float h = B * B - A * C;
        if (h >= 0.0f) {
            const float side = (-B - std::sqrt(h)) / A;
            const float y = baoa + side * bard;
            // y is the hit's position along the axis scaled by baba, so between 0 and baba it lies
            // on the straight side.
            if (side >= 0.0f && side <= best && y > 0.0f && y < baba) {
                best = side;
                found = true;
            }
        }
    }
    float cap;
    if (RaySphere(o, d, a, r, best, cap)) best = cap, found = true;
    if (RaySphere(o, d, b, r, best, cap)) best = cap, found = true;
    if (found) t = best;
    return found;
}

// A moving sphere against a box, in the box's space: a ray against the box
// grown by r, with rounded edges and corners (the box's edges as capsules).
bool RayRoundedBox(const Vec3& o, const Vec3& d, const Vec3& h, float r, float maxT, float& t) {
    const Vec3 outside = glm::max(glm::abs(o) - h, Vec3(0.0f));
    if (glm::dot(outside, outside) <= r * r) return false;  // starts inside
    const Vec3 e = h + Vec3(r);
    float tmin = 0.0f, tmax = maxT;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, so it must already lie between
        // them.
        if (std::abs(d[i]) < 1e-9f) {
            if (o[i] < -e[i] || o[i] > e[i]) return false;
            continue;
        }
        float t1 = (-e[i] - o[i]) / d[i], t2 = (e[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    const Vec3 p = o + d * tmin;
    int outsideAxes = 0;
    for (int i = 0; i < 3; ++i) outsideAxes += (p[i] < -h[i] || p[i] > h[i]) ? 1 : 0;
    // Outside h on one axis at most, the entry is on a flat face, where the grown box and the
    // rounded one agree.
    if (outsideAxes <= 1) {
        t = tmin;
        return true;
    }
    // In an edge or corner region: the rounded part is a capsule along each box edge there.
    bool found = false;
    float best = maxT;
    for (int axis = 0; axis < 3; ++axis) {
        Vec3 corner;
        bool edgeRegion = true;
        for (int i = 0; i < 3; ++i) {
            // An edge along this axis matters only if p is outside on both other axes; at a corner
            // all three edges qualify.
            if (i == axis) continue;
            if (p[i] < -h[i])
                corner[i] = -h[i];
            else if (p[i] > h[i])
                corner[i] = h[i];
            else
                edgeRegion = false;
        }
        if (!edgeRegion) continue;
        Vec3 a = corner, b = corner;
        a[axis] = -h[axis];
        b[axis] = h[axis];
        float edge;
        if (RayCapsule(o, d, a, b, r, best, edge)) best = edge, found = true;
    }
    if (found) t = best;
    return found;
}

}  // namespace engine::sweep
