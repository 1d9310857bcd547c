#pragma once
// Scripted play (--script FILE): timed taps, drags and keys fed through the
// same input queue as the mouse, waits on frames, seconds or events, and
// screenshots. One command a line; "#" starts a comment.
//
//   tap X Y                   tap at window pixel X, Y (origin top left)
//   tap PATH                  tap the middle of a UI object, e.g. Canvas_Policy/Root/Button_Agree
//   drag X1 Y1 X2 Y2 [S]      press at X1 Y1, move to X2 Y2 over S seconds (default 0.3), release
//   key NAME                  escape (or back), space, return
//   wait N                    N frames
//   wait Ss                   S seconds of unscaled time, e.g. "wait 1.5s"
//   waitfor EVENT [k=v ...] [timeout=S]
//                             until an event with those fields is seen (default time-out 30 s)
//   screenshot FILE           the last drawn frame as PNG
//   pause, resume             the application goes to the background, and comes back
//   quit                      end the run
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/EventLog.h"
#include "engine/Input.h"
#include "engine/Math.h"

namespace engine {

class World;
class SceneObject;

struct ScriptCommand {
    enum class Kind {
        TapPoint, TapPath, Drag, Key, WaitFrames, WaitSeconds, WaitEvent, Screenshot, Pause, Resume, Quit
    };
    Kind kind = Kind::Quit;
    int line = 0;
    Vec2 from{0.0f};
    Vec2 to{0.0f};
    float seconds = 0.0f;
    int frames = 0;
    std::string text;  // path, event name or file
    std::vector<std::pair<std::string, std::string>> match;
    engine::Key key = engine::Key::None;
};

// The active object a tap path names: "Canvas_Policy/Root/Panel/Button_Agree" also
// reaches a copy named "Canvas_Policy(Clone)" below a manager's node. None when inactive.
SceneObject* FindTapTarget(const World& world, const std::string& path);

// Parses a whole script; on failure the error names the line.
std::optional<std::vector<ScriptCommand>> ParseScript(std::string_view text, std::string& error);
std::optional<std::vector<ScriptCommand>> LoadScript(const std::string& path, std::string& error);

class ScriptPlayer {
public:
    // Window-pixel point at the middle of a UI object, or none when it has no place on screen.
    using Locator = std::function<std::optional<Vec2>(SceneObject&)>;
    using Screenshot = std::function<bool(const std::string&)>;

    ScriptPlayer(World& world, std::vector<ScriptCommand> commands);
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    void SetLocator(Locator locator) { locate_ = std::move(locator); }
    void SetScreenshot(Screenshot screenshot) { screenshot_ = std::move(screenshot); }

    // Runs once per frame, before the frame's input is applied.
    void Tick();

    bool finished() const { return next_ >= commands_.size() || failed_; }
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }

private:
    bool Step(const ScriptCommand& command);  // true when the command is done
    void Fail(const ScriptCommand& command, const std::string& why);
    bool Matches(const EventLog::Record& record, const ScriptCommand& command) const;

    World& world_;
    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
    int phase_ = 0;
    double startedAt_ = 0.0;
    Vec2 tapPoint_{0.0f};
    int framesLeft_ = 0;
    std::vector<EventLog::Record> seen_;
    size_t seenCursor_ = 0;
    int listener_ = 0;
    Locator locate_;
    Screenshot screenshot_;
    bool failed_ = false;
    std::string error_;
};

}  // namespace engine
