#pragma once
// An authored motion: key-frames of local rotations (Euler degrees, applied
// Z, X, Y), positions and scales per target, plus named events at authored
// times. Values are relative to the target's rest pose: a rotation of zero
// leaves the joint as the body was built, a position is an offset from the
// rest position, a scale multiplies the rest scale.
//
// Content form (JSON):
//   { "length": 1.0, "loop": true, "interpolation": "smooth" | "linear" | "step",
//     "keys": [ { "t": 0.0, "rot": { "Head": [10, 0, 0] }, "pos": { "Torso": [0, 0.02, 0] } }, ... ],
//     "events": [ { "t": 0.3, "name": "OnThrowTiming" } ] }
// Keys are written pose by pose; a target missing from a key simply has no key
// at that time. Targets are joint names, or "/" paths below the animated
// object, or "" for the object itself.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/KeyTrack.h"

namespace engine {

class PackageStore;

struct ClipTrack {
    std::string target;
    Vec3Track rotation;  // Euler degrees
    Vec3Track position;
    Vec3Track scale;
};

struct ClipEvent {
    float time = 0.0f;
    std::string name;
};

class AnimationClip {
public:
    std::string name;
    float length = 0.0f;
    bool loop = false;
    Interpolation interpolation = Interpolation::Smooth;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;  // sorted by time

    // None (and one line in the log naming `source`) when the text is not a clip.
    static std::shared_ptr<AnimationClip> Parse(std::string_view json, std::string_view source);
    // Reads and parses a clip file; loads are cached by path, so every body
    // shares one copy. None (logged) when missing or malformed.
    static std::shared_ptr<const AnimationClip> Load(const std::string& path);
    // A clip by its path in the content tree, from the installed package or the built-in store
    // (cached by where it was read from).
    static std::shared_ptr<const AnimationClip> Load(PackageStore& store, const std::string& relative);
    static void ClearCache();

    // Prepares the tracks for sampling once all keys are in.
    void Finish();
    const ClipTrack* FindTrack(std::string_view target) const;
    ClipTrack& TrackFor(std::string_view target);

    // Clip time of a playing time: wraps when looping, holds the end otherwise.
    float ClipTime(double playTime) const;
    // Events crossed when the playing time moves from `from` (exclusive, or
    // inclusive when `fromStart`) to `to` (inclusive), in order; a looping clip
    // repeats them every cycle.
    void CollectEvents(double from, double to, bool fromStart, std::vector<const ClipEvent*>& out) const {
        CollectEvents(events, length, loop, from, to, fromStart, out);
    }
    static void CollectEvents(const std::vector<ClipEvent>& events, float length, bool loop, double from,
                              double to, bool fromStart, std::vector<const ClipEvent*>& out);
};

}  // namespace engine
