/*
 * Checks the text scripts that drive a run. ParseScript turns the text into a list of commands or
 * fills in an error string; a ScriptPlayer built from that list is handed to the Engine, which
 * plays it while Run() loops. The first two tests stop at the parser. The others run an engine on
 * a headless platform with maxFrames set, then look at what a component saw through the world's
 * input, at the frame count, or at the exit code.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Script.h"

using namespace engine;

TEST(Script, ParsesEveryCommand) {
    std::string error;
    const auto commands = ParseScript(
        "# start\n"
        "tap 10 20\n"
        "tap Canvas_Policy/Root/Button_Agree\n"
        "drag 1 2 3 4 0.5\n"
        "key escape   # back key\n"
        "wait 30\n"
        "wait 1.5s\n"
        "waitfor part_enter part=Main timeout=20\n"
        "screenshot out.png\n"
        "\n"
        "quit\n",
        error);
    ASSERT_TRUE(commands) << error;
    // Eleven lines of text give nine commands: the comment line and the blank line produce none,
    // so a command's index does not tell its line.
    ASSERT_EQ(commands->size(), 9u);
    using Kind = ScriptCommand::Kind;
    EXPECT_EQ((*commands)[0].kind, Kind::TapPoint);
    EXPECT_EQ((*commands)[1].kind, Kind::TapPath);
    EXPECT_EQ((*commands)[1].text, "Canvas_Policy/Root/Button_Agree");
    EXPECT_FLOAT_EQ((*commands)[2].seconds, 0.5f);
    EXPECT_EQ((*commands)[3].key, Key::Escape);
    // A bare number counts frames; the suffix s in the next command makes it seconds.
    EXPECT_EQ((*commands)[4].frames, 30);
    EXPECT_FLOAT_EQ((*commands)[5].seconds, 1.5f);
    // timeout= is taken out of the key=value fields and stored in seconds, which leaves part=Main
    // as the only field to match.
    EXPECT_EQ((*commands)[6].match.size(), 1u);
    EXPECT_FLOAT_EQ((*commands)[6].seconds, 20.0f);
    EXPECT_EQ((*commands)[6].line, 8);
    EXPECT_EQ((*commands)[8].kind, Kind::Quit);
}

TEST(Script, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"jump 1 2\n", "script line 1: unknown command 'jump'"},
        {"wait 3\ntap\n", "script line 2: tap needs"},
        {"\n\ndrag 1 2 3\n", "script line 3: drag needs"},
        {"wait many\n", "script line 1: bad frame count"},
        {"wait -2s\n", "script line 1: bad number of seconds"},
        {"key f13\n", "script line 1: key needs"},
        {"waitfor x timeout=zero\n", "script line 1: bad time-out"},
        {"waitfor x broken\n", "script line 1: expected key=value"},
        {"quit now\n", "script line 1: quit takes nothing"},
        // Numbers that are not finite would never end a wait or place a pointer.
        {"wait nans\n", "script line 1: bad number of seconds"},
        {"wait infs\n", "script line 1: bad number of seconds"},
        {"wait 1e300s\n", "script line 1: bad number of seconds"},
        {"waitfor x timeout=nan\n", "script line 1: bad time-out"},
        {"waitfor x timeout=inf\n", "script line 1: bad time-out"},
        {"tap nan nan\n", "script line 1: tap needs"},
        {"tap 10 inf\n", "script line 1: tap needs"},
        {"drag 0 0 inf 5\n", "script line 1: drag needs"},
        {"drag 0 0 5 5 nan\n", "script line 1: drag needs"},
        {"drag -inf 0 5 5\n", "script line 1: drag needs"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseScript(c.text, error)) << c.text;
        // rfind with position 0 can only match at the very start, so this is a prefix test and the
        // rest of the message is free to vary.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error;
    }
}

namespace {

// Records button and key edges in the frame they occur, with the pointer position of that same
// frame cut down to whole numbers.
struct Pointer : Component {
    std::vector<std::string> seen;
    void Update() override {
        const Input& input = world().input();
        const Vec2 p = input.mousePosition();
        if (input.GetMouseButtonDown()) seen.push_back("down " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
        if (input.GetMouseButtonUp()) seen.push_back("up " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
        if (input.GetKeyDown(Key::Escape)) seen.push_back("escape");
    }
};

}  // namespace

TEST(Script, TapsDragsAndKeysArriveThroughTheInputQueue) {
    EngineConfig config;
    config.width = 100;
    config.height = 200;
    config.maxFrames = 200;
    Engine engine(config, std::make_unique<HeadlessPlatform>());
    auto* pointer = engine.world().CreateObject("p")->AddComponent<Pointer>();
    std::string error;
    // Script points measure y from the top. With a height of 200 the tap at y 20 is seen at 200 -
    // 20 = 180, and the drag from y 0 to y 100 is seen going from 200 to 100.
    auto commands = ParseScript("tap 10 20\nkey escape\ndrag 0 0 50 100 0.1\nquit\n", error);
    ASSERT_TRUE(commands) << error;
    // The list is moved into the player, so commands must not be used after this.
    engine.setScript(std::make_unique<ScriptPlayer>(engine.world(), std::move(*commands)));
    EXPECT_EQ(engine.Run(), 0);
    // Game coordinates have their origin at the bottom left.
    EXPECT_EQ(pointer->seen,
              (std::vector<std::string>{"down 10,180", "up 10,180", "escape", "down 0,200", "up 50,100"}));
}

TEST(Script, WaitForMatchesFieldsOfEventsSeenSinceTheLastMatch) {
    EngineConfig config;
    config.maxFrames = 100;
    Engine engine(config, std::make_unique<HeadlessPlatform>());
    struct Emitter : Component {
        void Update() override {
            const int64_t frame = world().time().frameCount();
            // Right event name but wrong field value: a match on the name alone would end the run
            // two frames too early.
            if (frame == 3) world().events().Emit("part_enter", {{"part", "Logo"}});
            if (frame == 5) world().events().Emit("part_enter", {{"part", "Main"}});
        }
    };
    engine.world().CreateObject("e")->AddComponent<Emitter>();
    std::string error;
    auto commands = ParseScript("waitfor part_enter part=Main\nquit\n", error);
    ASSERT_TRUE(commands);
    engine.setScript(std::make_unique<ScriptPlayer>(engine.world(), std::move(*commands)));
    EXPECT_EQ(engine.Run(), 0);
    EXPECT_EQ(engine.world().time().frameCount(), 6) << "quits the frame after the match";
}

TEST(Script, TapOnAMissingObjectFailsTheRun) {
    EngineConfig config;
    config.maxFrames = 10;
    Engine engine(config, std::make_unique<HeadlessPlatform>());
    std::string error;
    auto commands = ParseScript("wait 2\ntap Canvas_None/Button\n", error);
    engine.setScript(std::make_unique<ScriptPlayer>(engine.world(), std::move(*commands)));
    // A script that fails while playing shows up as exit code 3, where a script that reaches quit
    // gives 0.
    EXPECT_EQ(engine.Run(), 3);
    EXPECT_EQ(engine.script()->error(), "script line 2: no active object at 'Canvas_None/Button'");
}
