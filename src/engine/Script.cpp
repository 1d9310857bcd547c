/*
 * Turns a text script into commands and plays them against a running World. ParseScript checks the
 * whole text first, so a faulty script yields an error and no commands. ScriptPlayer then works
 * through the list: Tick calls Step on the current command until it reports completion, with
 * phase_ telling a command's first call from later ones. Input goes through the same queue as a
 * player's, and waitfor reads the events that the player's listener has collected since
 * construction.
 */
#include "engine/Script.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "engine/Chars.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/platform/SafeFile.h"

namespace engine {
namespace {

// Far above any script written by hand or by a test.
constexpr size_t kMaxScriptBytes = 4 * 1024 * 1024;

// Splits on whitespace, which also drops the carriage return of a Windows line ending. There is no
// quoting, so a name containing a space becomes two tokens.
std::vector<std::string> Tokens(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    std::string token;
    while (in >> token) out.push_back(token);
    return out;
}

// A finite number: "nan" and "inf" are refused like any other word.
bool ParseFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = FromChars(text.data(), end, out);
    // Requiring ptr to reach the end refuses trailing characters: "12px" is not read as 12.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

std::optional<Key> ParseKey(const std::string& name) {
    if (name == "escape" || name == "back") return Key::Escape;
    if (name == "space") return Key::Space;
    if (name == "return" || name == "enter") return Key::Return;
    return std::nullopt;
}

}  // namespace

// A tap path names objects as a person sees them: "Canvas_Policy/Root/Panel/Button_Agree"
// also reaches a copy named "Canvas_Policy(Clone)" that sits below a manager's node.
SceneObject* FindTapTarget(const World& world, const std::string& path) {
    if (SceneObject* exact = world.Find(path)) return exact;
    const size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    // An empty path or one starting with a slash has no top object to look for.
    if (head.empty()) return nullptr;
    // For "Canvas_Policy/Root" the head is "Canvas_Policy" and the rest "Root". The plain name is
    // tried first, then "Canvas_Policy(Clone)"; an inactive match under the first does not stop
    // the search in the second.
    for (const std::string& name : {head, head + "(Clone)"}) {
        SceneObject* top = world.Find(name);
        if (!top) continue;
        if (slash == std::string::npos) return top;
        if (SceneObject* found = top->Find(std::string_view(path).substr(slash + 1)))
            if (found->activeInHierarchy()) return found;
    }
    return nullptr;
}


// Returns every command, or nothing at the first bad line with error naming it. Text without
// commands gives an empty list, which is a success.
std::optional<std::vector<ScriptCommand>> ParseScript(std::string_view text, std::string& error) {
    std::vector<ScriptCommand> commands;
    int lineNumber = 0;
    size_t start = 0;
    // The last line needs no newline. For "quit\n" (5 characters) the second pass starts at 5,
    // finds an empty line and moves start to 6, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so reported numbers match the script
        // in an editor.
        ++lineNumber;
        // A hash starts a comment even inside a word: "tap A#B" is read as "tap A".
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto tokens = Tokens(line);
        if (tokens.empty()) continue;

        ScriptCommand command;
        command.line = lineNumber;
        auto fail = [&](const std::string& why) {
            error = "script line " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        };
        const std::string& verb = tokens[0];
        const size_t args = tokens.size() - 1;
        if (verb == "tap") {
            if (args == 2 && ParseFloat(tokens[1], command.from.x) && ParseFloat(tokens[2], command.from.y)) {
                command.kind = ScriptCommand::Kind::TapPoint;
            } else if (args == 1) {
                command.kind = ScriptCommand::Kind::TapPath;
                command.text = tokens[1];
            } else {
                return fail("tap needs X Y or the path of a UI object");
            }
        } else if (verb == "drag") {
            command.kind = ScriptCommand::Kind::Drag;
            command.seconds = 0.3f;
            // The count is tested first, which keeps the token indexes below in range. A duration
            // of zero is accepted and makes the drag jump to its end on the next Tick.
            if ((args != 4 && args != 5) || !ParseFloat(tokens[1], command.from.x) ||
                !ParseFloat(tokens[2], command.from.y) || !ParseFloat(tokens[3], command.to.x) ||
                !ParseFloat(tokens[4], command.to.y) || (args == 5 && !ParseFloat(tokens[5], command.seconds)) ||
                command.seconds < 0.0f)
                return fail("drag needs X1 Y1 X2 Y2 and optionally a duration in seconds");
        } else if (verb == "key") {
            command.kind = ScriptCommand::Kind::Key;
            const auto key = args == 1 ? ParseKey(tokens[1]) : std::nullopt;
            if (!key) return fail("key needs one of escape, back, space, return");
            command.key = *key;
        } else if (verb == "wait") {
            if (args != 1) return fail("wait needs a frame count or seconds such as 1.5s");
            std::string value = tokens[1];
            // The trailing s selects the unit: "1.5s" waits 1.5 seconds, "90" waits 90 frames, and
            // "1.5" is refused as a frame count.
            if (!value.empty() && value.back() == 's') {
                value.pop_back();
                command.kind = ScriptCommand::Kind::WaitSeconds;
                if (!ParseFloat(value, command.seconds) || command.seconds < 0.0f)
                    return fail("bad number of seconds '" + tokens[1] + "'");
            } else {
                command.kind = ScriptCommand::Kind::WaitFrames;
                if (!ParseInt(value, command.frames) || command.frames < 0)
                    return fail("bad frame count '" + tokens[1] + "'");
            }
        } else if (verb == "waitfor") {
            if (args < 1) return fail("waitfor needs an event name");
            command.kind = ScriptCommand::Kind::WaitEvent;
            command.text = tokens[1];
            command.seconds = 30.0f;
            // For "waitfor loaded name=Main timeout=10s" the event is "loaded", the one condition
            // is name equal to "Main" and the limit is 10 seconds. Splitting at the first equals
            // sign leaves later ones in the value. Because timeout is taken here, an event field
            // of that name cannot be a condition.
            for (size_t i = 2; i < tokens.size(); ++i) {
                const size_t eq = tokens[i].find('=');
                if (eq == std::string::npos || eq == 0) return fail("expected key=value, got '" + tokens[i] + "'");
                std::string key = tokens[i].substr(0, eq);
                std::string value = tokens[i].substr(eq + 1);
                if (key == "timeout") {
                    if (!value.empty() && value.back() == 's') value.pop_back();
                    if (!ParseFloat(value, command.seconds) || command.seconds <= 0.0f)
                        return fail("bad time-out '" + tokens[i] + "'");
                } else {
                    command.match.emplace_back(std::move(key), std::move(value));
                }
            }
        } else if (verb == "screenshot") {
            if (args != 1) return fail("screenshot needs a file name");
            command.kind = ScriptCommand::Kind::Screenshot;
            command.text = tokens[1];
        } else if (verb == "pause" || verb == "resume") {
            if (args != 0) return fail(verb + " takes nothing");
            command.kind = verb == "pause" ? ScriptCommand::Kind::Pause : ScriptCommand::Kind::Resume;
        } else if (verb == "quit") {
            if (args != 0) return fail("quit takes nothing");
            command.kind = ScriptCommand::Kind::Quit;
        } else {
            return fail("unknown command '" + verb + "'");
        }
        commands.push_back(std::move(command));
    }
    return commands;
}

std::optional<std::vector<ScriptCommand>> LoadScript(const std::string& path, std::string& error) {
    // The path is the player's own choice, so a link to the script is followed; what it
    // leads to must be a script-sized regular file (not a directory, a FIFO or /dev/zero).
    std::error_code ec;
    const std::filesystem::path resolved = std::filesystem::canonical(path, ec);
    std::string text, why = ec.message();
    // Read is not attempted when the path could not be resolved.
    if (ec || SafeFile::Read(resolved.string(), kMaxScriptBytes, text, why) != SafeFile::eRead::Read) {
        error = "cannot read script '" + path + "': " + (why.empty() ? "no such file" : why);
        return std::nullopt;
    }
    return ParseScript(text, error);
}

ScriptPlayer::ScriptPlayer(World& world, std::vector<ScriptCommand> commands)
    : world_(world), commands_(std::move(commands)) {
    // Records are copied from construction on, so an event emitted before its waitfor begins can
    // still be found. The callback captures this, hence the destructor must remove it while the
    // World still exists.
    listener_ = world_.events().AddListener([this](const EventLog::Record& record) { seen_.push_back(record); });
}

ScriptPlayer::~ScriptPlayer() { world_.events().RemoveListener(listener_); }

// Step returns false after calling this, so Tick does not advance past the failed command.
void ScriptPlayer::Fail(const ScriptCommand& command, const std::string& why) {
    failed_ = true;
    error_ = "script line " + std::to_string(command.line) + ": " + why;
    Log::Error(error_);
}

// Values are compared as rendered text, so "1" does not match "1.0". Fields the command does not
// mention are ignored.
bool ScriptPlayer::Matches(const EventLog::Record& record, const ScriptCommand& command) const {
    if (record.event != command.text) return false;
    for (const auto& [key, value] : command.match) {
        const std::string* actual = record.Find(key);
        if (!actual || *actual != value) return false;
    }
    return true;
}

// Commands that complete at once run back to back in one call; the first that needs more time ends
// it. Resetting phase_ gives the next command a fresh first call.
void ScriptPlayer::Tick() {
    while (!finished()) {
        if (!Step(commands_[next_])) return;
        ++next_;
        phase_ = 0;
    }
}

// True means the command is complete. False means it must be called again on a later Tick, or that
// it failed.
bool ScriptPlayer::Step(const ScriptCommand& command) {
    Input& input = world_.input();
    const double now = world_.time().unscaledTime();
    using Kind = ScriptCommand::Kind;
    using Type = InputEvent::Type;
    switch (command.kind) {
        case Kind::TapPoint:
        case Kind::TapPath: {
            if (phase_ == 0) {
                Vec2 point = command.from;
                if (command.kind == Kind::TapPath) {
                    SceneObject* target = FindTapTarget(world_, command.text);
                    std::optional<Vec2> located;
                    if (target && locate_) located = locate_(*target);
                    if (!located) {
                        Fail(command, target ? "'" + command.text + "' has no place on screen"
                                             : "no active object at '" + command.text + "'");
                        return false;
                    }
                    point = *located;
                }
                startedAt_ = now;
                // Moving first is harmless to the frame: Input applies a move and the following
                // press together.
                input.Queue({Type::PointerMove, point, Key::None});
                input.Queue({Type::PointerDown, point, Key::None});
                phase_ = 1;
                // Kept so the release lands where the press did, even if the object has moved
                // meanwhile.
                tapPoint_ = point;
                return false;
            }
            input.Queue({Type::PointerUp, tapPoint_, Key::None});
            return true;
        }
        case Kind::Drag: {
            if (phase_ == 0) {
                startedAt_ = now;
                input.Queue({Type::PointerMove, command.from, Key::None});
                input.Queue({Type::PointerDown, command.from, Key::None});
                phase_ = 1;
                return false;
            }
            // Progress from the start of the drag. Halfway through 0.3 seconds t is 0.5, so a drag
            // from x 100 to 400 is at 250. The zero case avoids a division by zero.
            const float t = command.seconds <= 0.0f ? 1.0f : static_cast<float>((now - startedAt_) / command.seconds);
            if (t < 1.0f) {
                input.Queue({Type::PointerMove, command.from + (command.to - command.from) * t, Key::None});
                return false;
            }
            // Ends exactly on the target, however far the last step fell short.
            input.Queue({Type::PointerMove, command.to, Key::None});
            input.Queue({Type::PointerUp, command.to, Key::None});
            return true;
        }
        case Kind::Key:
            input.Queue({Type::KeyDown, Vec2(0.0f), command.key});
            return true;
        case Kind::Pause:
        case Kind::Resume:
            input.Queue({command.kind == Kind::Pause ? Type::Pause : Type::Resume, Vec2(0.0f), Key::None});
            return true;
        case Kind::WaitFrames:
            if (phase_ == 0) {
                framesLeft_ = command.frames;
                phase_ = 1;
            }
            // Tests before decrementing: "wait 2" returns false on two Ticks and completes on the
            // third, while "wait 0" completes immediately.
            return framesLeft_-- <= 0;
        case Kind::WaitSeconds:
            if (phase_ == 0) {
                startedAt_ = now;
                phase_ = 1;
            }
            return now - startedAt_ >= command.seconds;
        case Kind::WaitEvent: {
            if (phase_ == 0) {
                startedAt_ = now;
                phase_ = 1;
            }
            // The cursor passes each record once, including those that do not match, so successive
            // waitfor commands must follow the order of the events.
            for (; seenCursor_ < seen_.size(); ++seenCursor_)
                if (Matches(seen_[seenCursor_], command)) {
                    // Steps past the match, so an identical waitfor afterwards needs another
                    // event.
                    ++seenCursor_;
                    return true;
                }
            // Checked after the scan, so a match already collected wins over an expired limit.
            if (now - startedAt_ > command.seconds) {
                Fail(command, "timed out after " + std::to_string(command.seconds) + " s waiting for '" +
                                  command.text + "'");
            }
            return false;
        }
        case Kind::Screenshot:
            // With no screenshot callback set, the command fails rather than being skipped.
            if (!screenshot_ || !screenshot_(command.text)) {
                Fail(command, "could not write screenshot '" + command.text + "'");
                return false;
            }
            return true;
        case Kind::Quit:
            // Sets the flag directly, so quitting does not wait behind events still in the queue.
            input.RequestQuit();
            return true;
    }
    return true;
}

}  // namespace engine
