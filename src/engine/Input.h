#pragma once
#include <deque>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class Key { None, Escape, Space, Return, Back, Left, Right, Up, Down, Other };

// One thing the player did. Windowed runs translate SDL events into these;
// scripted runs produce them directly, so both reach the game the same way.
// Positions are in window pixels with the origin at the top left.
struct InputEvent {
    // Pause and Resume: the application goes to the background (focus lost, minimised) and back.
    enum class Type { PointerDown, PointerUp, PointerMove, KeyDown, Quit, Pause, Resume };
    Type type = Type::PointerMove;
    Vec2 position{0.0f};
    Key key = Key::None;
};

// Pointer (the mouse, or the single tracked touch) and keys, as seen by the
// game during one frame. Game-side positions have their origin at the bottom
// left, y up, in screen pixels.
class Input {
public:
    void Queue(const InputEvent& event) { queue_.push_back(event); }

    // Applies queued events for this frame. A press and a release never land
    // in the same frame, and the pointer does not move on in the frame of a
    // press or release: what follows waits for the next frame.
    void BeginFrame();

    bool GetMouseButton(int button = 0) const { return button == 0 && held_; }
    bool GetMouseButtonDown(int button = 0) const { return button == 0 && pressedThisFrame_; }
    bool GetMouseButtonUp(int button = 0) const { return button == 0 && releasedThisFrame_; }
    Vec2 mousePosition() const { return position_; }
    bool GetKeyDown(Key key) const;
    bool quitRequested() const { return quit_; }
    // In the background; and whether that changed at the start of this frame.
    bool applicationPaused() const { return paused_; }
    bool pauseChanged() const { return pauseChanged_; }
    void RequestQuit() { quit_ = true; }

    // Only one touch is ever tracked; the flag is kept for the game's own switch.
    bool multiTouchEnabled() const { return multiTouch_; }
    void setMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }

    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    void SetScreenSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    // Converts window pixels (top-left origin) to game screen coordinates.
    Vec2 FromWindow(const Vec2& window) const { return {window.x, static_cast<float>(height_) - window.y}; }

private:
    std::deque<InputEvent> queue_;
    std::vector<Key> keysDown_;
    Vec2 position_{0.0f};
    int width_ = 720;
    int height_ = 1280;
    bool held_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    bool quit_ = false;
    bool paused_ = false;
    bool pauseChanged_ = false;
    bool multiTouch_ = true;
};

}  // namespace engine
