/*
 * Plays a clip by moving a clock forward each frame, collecting the events the clock passed,
 * writing the pose for the new time and then running the event handlers. The clip is loaded on
 * first need through Ready and bound to objects by the rig, which keeps the rest pose the values
 * go on top of. setClip, Play and Stop raise a shared generation counter, and Advance reads it to
 * notice that a handler changed the playback.
 */
#include "engine/animation/KeyframePlayer.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

void KeyframePlayer::Awake() {
    Ready();
}

void KeyframePlayer::OnEnable() {
    // On the first frame after activation, like a pooled effect coming out again.
    autoPlay_ = playAutomatically;
}

bool KeyframePlayer::Ready() {
    if (clip_) return true;
    if (clipPath.empty()) return false;
    auto loaded = AnimationClip::Load(world().packages(), clipPath);
    if (!loaded) {
        Log::Warning("KeyframePlayer on ", sceneObject().path(), ": no clip, nothing moves");
        // Clearing the path makes a failed load final: later calls stop at the empty check, so the
        // warning is not logged on every Play.
        clipPath.clear();
        return false;
    }
    setClip(std::move(loaded));
    return true;
}

void KeyframePlayer::setClip(std::shared_ptr<const AnimationClip> clip) {
    clip_ = std::move(clip);
    // The rig is kept when only the clip changes. A joint bound earlier then keeps its first rest
    // pose instead of taking the pose the last clip left behind.
    if (rig_.root() != &sceneObject()) rig_.Reset(&sceneObject());
    // binding_ runs parallel to the clip's tracks: entry k is the joint index for track k, or -1
    // when its target was not found.
    binding_ = clip_ ? rig_.BindClip(*clip_) : std::vector<int>{};
    playing_ = false;
    time_ = 0.0;
    ++generation_;
}

bool KeyframePlayer::looping() const {
    return wrapMode == KeyframeWrap::Loop || (wrapMode == KeyframeWrap::Clip && clip_ && clip_->loop);
}

void KeyframePlayer::Play() {
    autoPlay_ = false;
    if (!Ready()) return;
    time_ = 0.0;
    playing_ = true;
    fresh_ = true;
    ++generation_;
    WritePose();
}

void KeyframePlayer::Stop() {
    autoPlay_ = false;
    playing_ = false;
    ++generation_;
}

void KeyframePlayer::Update() {
    if (autoPlay_) {
        autoPlay_ = false;
        // Read again here, so code that clears playAutomatically before the first update still
        // prevents the start.
        if (playAutomatically) Play();
        return;  // the first pose shows for a whole frame
    }
    const Time& time = world().time();
    Advance((unscaledTime ? time.unscaledDeltaTime() : time.deltaTime()) * speed);
}

int KeyframePlayer::OnEvent(std::string name, std::function<void()> handler) {
    const int id = nextHandler_++;
    handlers_.push_back({id, {std::move(name), std::move(handler)}});
    return id;
}

void KeyframePlayer::RemoveEventHandler(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void KeyframePlayer::Advance(float dt) {
    if (!playing_ || !clip_) return;
    const double before = time_;
    time_ += std::max(0.0f, dt);
    const bool loop = looping();
    std::vector<const ClipEvent*> crossed;
    // The events are collected before time_ is clamped, and a looping time_ is never wrapped. With
    // length 2, a step from 1.9 to 2.2 is passed on whole.
    AnimationClip::CollectEvents(clip_->events, clip_->length, loop, before, time_, fresh_, crossed);
    fresh_ = false;
    if (!loop && time_ >= clip_->length) {
        time_ = clip_->length;
        playing_ = false;  // the last pose stays
    }
    WritePose();
    const uint32_t generation = generation_;
    for (const ClipEvent* e : crossed) {
        // This check comes before e is read: a handler may have replaced the clip whose events
        // these pointers refer to.
        if (generation != generation_) break;  // a handler stopped or restarted the clip
        // The matching handlers are copied first, so a handler may add or remove handlers while
        // the calls run. One removed by an earlier call for the same event still runs this time.
        std::vector<std::function<void()>> calls;
        for (const auto& [id, named] : handlers_)
            if (named.first == e->name) calls.push_back(named.second);
        for (const auto& call : calls)
            if (call) call();
    }
}

void KeyframePlayer::WritePose() {
    if (!clip_) return;
    const double length = clip_->length;
    float t;
    // The length check keeps fmod from dividing by zero. A looping clip of length 2 at time 5 is
    // sampled at 1.
    if (looping() && length > 0.0) {
        const double wrapped = std::fmod(time_, length);
        t = static_cast<float>(wrapped);
    } else {
        t = static_cast<float>(std::clamp(time_, 0.0, length));
    }
    for (size_t k = 0; k < binding_.size(); ++k) {
        Transform* target = rig_.GetTransform(binding_[k]);
        // Covers both a target that was never found and an object destroyed since. The index below
        // is valid only after this test.
        if (!target) continue;
        const Rig::Joint& joint = rig_.joints()[static_cast<size_t>(binding_[k])];
        const ClipTrack& track = clip_->tracks[k];
        if (!track.rotation.empty())
            target->setLocalRotation(joint.restRotation * EulerToQuat(track.rotation.Sample(t)));
        // Empty tracks leave their part of the transform alone. Position adds to the rest pose and
        // scale multiplies it: rest x 2 with a sample of 0.5 gives 2.5.
        if (!track.position.empty()) target->setLocalPosition(joint.restPosition + track.position.Sample(t));
        if (!track.scale.empty()) target->setLocalScale(joint.restScale * track.scale.Sample(t));
    }
}

}  // namespace engine
