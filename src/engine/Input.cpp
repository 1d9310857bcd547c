/*
 * Replays queued player events into the state the game reads for one frame. BeginFrame clears the
 * one-frame flags, then applies events in queue order until a pointer event has to wait. Held,
 * position, paused and quit carry over between frames, while GetKeyDown sees just the keys taken
 * in this frame.
 */
#include "engine/Input.h"

#include <algorithm>

namespace engine {

void Input::BeginFrame() {
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    keysDown_.clear();
    pauseChanged_ = false;
    bool buttonChanged = false;
    while (!queue_.empty()) {
        const InputEvent& event = queue_.front();
        const bool isPointer = event.type == InputEvent::Type::PointerDown ||
                               event.type == InputEvent::Type::PointerUp || event.type == InputEvent::Type::PointerMove;
        // After a press or release, the pointer stays where it happened until the next frame.
        if (isPointer && buttonChanged) break;
        switch (event.type) {
            case InputEvent::Type::PointerDown:
                position_ = FromWindow(event.position);
                // A second press while already held is no new press, yet it still ends pointer
                // handling for this frame.
                if (!held_) pressedThisFrame_ = true;
                held_ = true;
                buttonChanged = true;
                break;
            case InputEvent::Type::PointerUp:
                position_ = FromWindow(event.position);
                if (held_) releasedThisFrame_ = true;
                held_ = false;
                buttonChanged = true;
                break;
            case InputEvent::Type::PointerMove:
                position_ = FromWindow(event.position);
                break;
            case InputEvent::Type::KeyDown:
                keysDown_.push_back(event.key);
                break;
            case InputEvent::Type::Quit:
                quit_ = true;
                break;
            case InputEvent::Type::Pause:
            case InputEvent::Type::Resume: {
                const bool paused = event.type == InputEvent::Type::Pause;
                // Toggling lets a pause and resume within one frame cancel out, and a repeated
                // pause changes nothing.
                if (paused != paused_) pauseChanged_ = !pauseChanged_;
                paused_ = paused;
                break;
            }
        }
        // Popped last because event refers into the queue.
        queue_.pop_front();
    }
}

bool Input::GetKeyDown(Key key) const {
    return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

}  // namespace engine
