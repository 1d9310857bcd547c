#pragma once
// Plays one clip on its object and the objects below it: authored movement of
// scenery, stage characters and effects. Values are applied on top of the pose
// the objects had when the clip was bound (see AnimationClip).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Rig.h"

namespace engine {

enum class KeyframeWrap { Clip, Once, Loop };  // Clip: as the clip says

class KeyframePlayer : public Component {
public:
    // Authored.
    std::string clipPath;           // relative to the content directory
    bool playAutomatically = true;  // plays from the start each time the object becomes active
    KeyframeWrap wrapMode = KeyframeWrap::Clip;
    float speed = 1.0f;
    bool unscaledTime = false;

    const char* typeName() const override { return "KeyframePlayer"; }
    int executionOrder() const override { return 100; }
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void setClip(std::shared_ptr<const AnimationClip> clip);
    const AnimationClip* clip() const { return clip_.get(); }

    // From the start; the objects take the clip's first pose at once.
    void Play();
    // Stays in the pose reached.
    void Stop();
    // Playing and, unless looping, not yet at the end.
    bool isPlaying() const { return playing_; }
    bool looping() const;
    double time() const { return time_; }

    // Clip events by name, as on the Animator.
    int OnEvent(std::string name, std::function<void()> handler);
    void RemoveEventHandler(int id);

    // Moves the playing clip on by `dt` seconds (Update does it with the frame time).
    void Advance(float dt);
    void WritePose();

private:
    bool Ready();

    std::shared_ptr<const AnimationClip> clip_;
    Rig rig_;
    std::vector<int> binding_;
    double time_ = 0.0;
    bool playing_ = false;
    bool fresh_ = false;
    bool autoPlay_ = false;
    uint32_t generation_ = 0;
    std::vector<std::pair<int, std::pair<std::string, std::function<void()>>>> handlers_;
    int nextHandler_ = 1;
};

}  // namespace engine
