// The table of which moment plays which effect, played on the null device.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SoundFixture.h"
#include "engine/ui/Button.h"
#include "framework/Co.h"
#include "framework/MenuBase.h"
#include "framework/SoundMoments.h"
#include "menus/DialogMenu.h"

namespace {

// The trailing slash matters, because the tests append bare file names to this path.
const std::string kSoundFolder = std::string(PIE_SOURCE_DIR) + "/content/AssetBundles/InApp/Sound/";

// A file that cannot be opened gives an empty string and no error here, so a wrong path shows up
// later, when the caller parses the text.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Pads the id to four digits to match the stems of the shipped clips: 24 becomes SE_0024. Sixteen
// characters hold the prefix, the longest 32-bit int and the terminator.
std::string EffectName(int id) {
    char name[16];
    std::snprintf(name, sizeof name, "SE_%04d", id);
    return name;
}

// Every moment the code can mark.
const std::vector<const char*> kCodeMoments = {
    Kelvo::SoundMoment::ButtonClick, Kelvo::SoundMoment::ScreenIn,     Kelvo::SoundMoment::ScreenOut,
    Kelvo::SoundMoment::DialogOpen,  Kelvo::SoundMoment::DialogClose,  Kelvo::SoundMoment::Logo,
    Kelvo::SoundMoment::Throw,       Kelvo::SoundMoment::Splat,        Kelvo::SoundMoment::RagdollLand,
    Kelvo::SoundMoment::ChainPop,    Kelvo::SoundMoment::Coin,         Kelvo::SoundMoment::Key,
    Kelvo::SoundMoment::Breakable,   Kelvo::SoundMoment::ChestFlip,    Kelvo::SoundMoment::ChestPrize,
    Kelvo::SoundMoment::WheelTick,   Kelvo::SoundMoment::WheelWin,     Kelvo::SoundMoment::GiftShake,
    Kelvo::SoundMoment::GiftOpen,    Kelvo::SoundMoment::Purchase,     Kelvo::SoundMoment::LevelClear,
    Kelvo::SoundMoment::StageFail,   Kelvo::SoundMoment::ComeBackCoins};

// The shipped table on the sound manager, every effect it names registered as a short clip.
class SoundMomentsTest : public SoundTest {
protected:
    // The table is read first, since it supplies the ids to register. A constructor cannot hold
    // ASSERT macros, which return on failure, so a bad table is reported through EXPECT and the
    // set-up carries on.
    SoundMomentsTest() {
        moments = sound().sceneObject().AddComponent<Kelvo::SoundMoments>();
        std::string error;
        EXPECT_TRUE(moments->ReadTable(ReadText(kSoundFolder + "sound_moments.json"), error)) << error;
        EXPECT_EQ(error, "");
        // Two moments may name the same id, so the existence check keeps a clip from being
        // registered twice.
        for (const std::string& name : moments->MomentNames())
            for (int id : *moments->Ids(name))
                if (!sound().IsExist(Kelvo::eAudioClipType::SE, id)) Register(EffectName(id), 0.3f);
        // Logs each effect as moment=id, for example logo=24. Both fields are dereferenced
        // unchecked, so the event has to carry them.
        events = world.events().AddListener([this](const engine::EventLog::Record& r) {
            if (r.event == "se_play") played.push_back(*r.Find("moment") + "=" + *r.Find("id"));
        });
    }
    // The listener captures this and writes to played, so it is removed here, while that member
    // still exists.
    ~SoundMomentsTest() override { world.events().RemoveListener(events); }

    // Looks at each source of the effect channel, since effects that overlap can sit on different
    // sources. A result of 1 therefore also shows that nothing was doubled.
    int PlayingEffects() {
        int count = 0;
        Kelvo::SoundPlayer& effects = channel(Kelvo::eAudioClipType::SE);
        for (int i = 0; i < effects.sourceCount(); ++i) count += effects.audioSource(i)->isPlaying() ? 1 : 0;
        return count;
    }

    // Not owned here: the component belongs to the sound manager's scene object, and one test
    // destroys it through the world.
    Kelvo::SoundMoments* moments = nullptr;
    std::vector<std::string> played;
    int events = 0;
};

// Checks table and code against each other in both directions. The loop proves that each moment in
// the code is listed; the equal sizes at the end then leave no room for an extra table entry, as
// long as kCodeMoments has no duplicates.
TEST_F(SoundMomentsTest, EveryMomentOfTheTablePlaysItsEffect) {
    for (const char* moment : kCodeMoments) {
        SCOPED_TRACE(moment);
        const std::vector<int>* ids = moments->Ids(moment);
        ASSERT_NE(ids, nullptr) << "the code marks a moment the table does not list";
        ASSERT_FALSE(ids->empty());
        // No time passes between two rounds of this loop, so the clip of the moment before would
        // still be playing and the count below would be 2.
        sound().Stop(Kelvo::eAudioClipType::SE);
        played.clear();
        // A moment may list several variants, so the id that came back is first checked against
        // the list and then used to build the exact log entry.
        const int id = Kelvo::SoundMoments::Play(moment);
        EXPECT_NE(std::find(ids->begin(), ids->end(), id), ids->end());
        EXPECT_TRUE(sound().IsPlayingSE(id));
        EXPECT_EQ(PlayingEffects(), 1);
        EXPECT_EQ(played, std::vector<std::string>{std::string(moment) + "=" + std::to_string(id)});
    }
    EXPECT_EQ(moments->MomentNames().size(), kCodeMoments.size()) << "the table lists a moment no code marks";
}

TEST_F(SoundMomentsTest, SplatVariantsRotateWithoutRepeating) {
    const std::vector<int> variants = *moments->Ids(Kelvo::SoundMoment::Splat);
    // With a single variant, a repeat could not be avoided.
    ASSERT_GE(variants.size(), 2u);
    std::vector<int> heard;
    // Ten full rounds, so three variants give 30 plays. The length is a multiple of the variant
    // count, which keeps the round slices below inside the vector.
    for (int i = 0; i < 10 * static_cast<int>(variants.size()); ++i)
        heard.push_back(Kelvo::SoundMoments::Play(Kelvo::SoundMoment::Splat));
    // Compares neighbours across the whole run, including the seam between two rounds, where a
    // fresh shuffle could otherwise start with the variant just heard.
    for (size_t i = 1; i < heard.size(); ++i)
        EXPECT_NE(heard[i], heard[i - 1]) << "the same splat twice running";
    // Every round of plays hears each variant once.
    for (size_t round = 0; round < heard.size(); round += variants.size()) {
        // A multiset ignores the order within the round but still shows a repeat: for variants 1,
        // 2, 3 the round 3, 1, 2 passes and 1, 1, 3 does not.
        std::multiset<int> got(heard.begin() + static_cast<long>(round),
                               heard.begin() + static_cast<long>(round + variants.size()));
        EXPECT_EQ(got, std::multiset<int>(variants.begin(), variants.end())) << "round from play " << round;
    }
    // Shuffled, not a fixed cycle.
    std::set<std::vector<int>> orders;
    for (size_t round = 0; round < heard.size(); round += variants.size())
        orders.emplace(heard.begin() + static_cast<long>(round),
                       heard.begin() + static_cast<long>(round + variants.size()));
    // This relies on the table listing at least three splats. With two, the rule against repeats
    // fixes the order by itself: after 1, 2 the next round cannot start with 2, so it is 1, 2
    // again.
    EXPECT_GT(orders.size(), 1u);
}

TEST_F(SoundMomentsTest, SoundSwitchedOffPlaysNothing) {
    bool off = true;
    // The manager keeps a function to ask, not a value, so changing the local later is enough to
    // switch the sound back on. The same switch that is named for the music also silences effects.
    sound().setBGMOffSource([&off] { return off; });
    for (const char* moment : kCodeMoments) EXPECT_EQ(Kelvo::SoundMoments::Play(moment), -1) << moment;
    // One frame passes so that an effect which was merely put off would be caught too.
    Frame(0.05f);
    EXPECT_EQ(PlayingEffects(), 0);
    EXPECT_TRUE(played.empty());
    off = false;
    // Play gives the id it played or -1, and the table drops negative ids, so zero or more means
    // an effect started.
    EXPECT_GE(Kelvo::SoundMoments::Play(Kelvo::SoundMoment::Coin), 0);
    EXPECT_EQ(PlayingEffects(), 1);
}

TEST_F(SoundMomentsTest, UnknownOrSilentMomentsPlayNothing) {
    EXPECT_EQ(Kelvo::SoundMoments::Play("no_such_moment"), -1);
    EXPECT_EQ(Kelvo::SoundMoments::Play(""), -1);
    std::string error;
    // Replaces the shipped table with one moment that lists no ids and one whose id has no clip.
    // Both are accepted by ReadTable and stay silent at Play. Id 99 must stay out of the shipped
    // table, or the fixture would have registered it.
    ASSERT_TRUE(moments->ReadTable(R"({"moments": {"quiet": [], "gone": [99]}})", error));
    EXPECT_EQ(Kelvo::SoundMoments::Play("quiet"), -1);
    EXPECT_EQ(Kelvo::SoundMoments::Play("gone"), -1) << "an id with no registered clip";
    EXPECT_EQ(PlayingEffects(), 0);
}

// The start-up's moments wait a little for the sounds, and not for ever.
TEST_F(SoundMomentsTest, AnEarlyMomentWaitsForItsEffect) {
    // Takes away the clip behind the logo moment, id 24 in the shipped table, to stand for a
    // start-up where the sounds have not arrived yet.
    sound().UnloadSound(Kelvo::eAudioClipType::SE, 24);
    Frame(0.05f);
    ASSERT_FALSE(Kelvo::SoundMoments::IsReady(Kelvo::SoundMoment::Logo));
    Kelvo::Co::Run(Kelvo::SoundMoments::PlayWhenReady(Kelvo::SoundMoment::Logo, 1.0f));
    // Well inside the one second of patience, so the routine is still waiting when the clip is
    // registered below.
    Seconds(0.3f);
    EXPECT_TRUE(played.empty());
    Register(EffectName(24), 0.3f);
    Frame(0.05f);
    EXPECT_EQ(played, std::vector<std::string>{"logo=24"});
    // Runs past the original one second limit, to show that the end of the wait does not play the
    // moment a second time.
    Seconds(2.0f);
    EXPECT_EQ(played.size(), 1u);

    played.clear();
    sound().UnloadSound(Kelvo::eAudioClipType::SE, 24);
    Kelvo::Co::Run(Kelvo::SoundMoments::PlayWhenReady(Kelvo::SoundMoment::Logo, 1.0f));
    // Longer than the one second allowed, so the routine has given up before the clip appears.
    Seconds(1.2f);
    Register(EffectName(24), 0.3f);
    Seconds(0.5f);
    EXPECT_TRUE(played.empty()) << "played after its patience ran out";
}

TEST_F(SoundMomentsTest, WithoutATableNothingPlays) {
    world.Destroy(moments);
    // The removal is carried through before Find is asked. The fixture's moments pointer must not
    // be used from here on.
    Frame(0.05f);
    EXPECT_EQ(Kelvo::SoundMoments::Find(), nullptr);
    EXPECT_EQ(Kelvo::SoundMoments::Play(Kelvo::SoundMoment::Coin), -1);
    EXPECT_EQ(PlayingEffects(), 0);
}

TEST(SoundMomentsTable, MalformedTablesAreRefusedOrTrimmed) {
    struct Case {
        const char* json;
        bool accepted;
        // What the table holds after the second read: a refused text leaves the earlier entry in
        // place, an accepted one replaces it.
        std::map<std::string, std::vector<int>> moments;
        // A part of the error text, not the whole message.
        const char* error_mentions;
    };
    // In the long case only a survives: b is no list, c holds a negative id, d a string and e a
    // fraction. The bad entries are dropped and named in the error, yet the table as a whole is
    // accepted.
    const std::vector<Case> cases = {
        {"not json", false, {{"old", {1}}}, "object"},
        {"[1, 2]", false, {{"old", {1}}}, "object"},
        {R"({"moments": [1]})", false, {{"old", {1}}}, "object"},
        {R"({"moments": {"a": [1, 2], "b": 3, "c": [-1], "d": ["x"], "e": [1.5]}})",
         true,
         {{"a", {1, 2}}},
         "b, c, d, e"},
        {R"({"moments": {}})", true, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Kelvo::SoundMoments table;
        std::string error;
        // Each case starts from the same known table, so that "kept the old one" and "replaced it"
        // can be told apart.
        ASSERT_TRUE(table.ReadTable(R"({"moments": {"old": [1]}})", error));
        EXPECT_EQ(table.ReadTable(c.json, error), c.accepted);
        EXPECT_NE(error.find(c.error_mentions), std::string::npos) << error;
        std::map<std::string, std::vector<int>> got;
        for (const std::string& name : table.MomentNames()) got[name] = *table.Ids(name);
        EXPECT_EQ(got, c.moments);
    }
}

// Every effect the table names ships as a clip of the sound package, and the package holds
// no effect that no moment plays.
TEST(SoundMomentsTable, NamesOnlyShippedEffects) {
    Kelvo::SoundMoments table;
    std::string error;
    ASSERT_TRUE(table.ReadTable(ReadText(kSoundFolder + "sound_moments.json"), error)) << error;
    std::set<std::string> named, shipped;
    // Sets are compared, so an effect shared by several moments counts once, and a mismatch on
    // either side fails the test.
    for (const std::string& moment : table.MomentNames())
        for (int id : *table.Ids(moment)) named.insert(EffectName(id));
    for (const auto& entry : std::filesystem::directory_iterator(kSoundFolder)) {
        const std::string file = entry.path().filename().string();
        // The stem drops the extension, which makes the file name comparable with what EffectName
        // builds.
        if (file.starts_with("SE_")) shipped.insert(entry.path().stem().string());
    }
    EXPECT_EQ(named, shipped);
}

// A small menu with one button, closed, initialised.
template <typename T>
T* MakeMenu(engine::World& world, const char* name, engine::Button*& button) {
    // The root is switched off before the batch ends and before Initialize runs, so the menu
    // starts out closed.
    world.BeginBatch();
    engine::SceneObject* root = world.CreateObject(name);
    T* menu = root->AddComponent<T>();
    engine::SceneObject* child = world.CreateObject("Button", root);
    button = child->AddComponent<engine::Button>();
    root->SetActive(false);
    world.EndBatch();
    Kelvo::Co::Run(menu->Initialize());
    return menu;
}

// Nothing needs adding: the dialog moments come from the DialogMenu base.
class TestDialog : public DialogMenu {};

TEST_F(SoundMomentsTest, ScreensDialogsAndButtonsPlayTheirMoments) {
    engine::Button* screenButton = nullptr;
    engine::Button* dialogButton = nullptr;
    auto* screen = MakeMenu<Kelvo::MenuBase>(world, "Canvas_Screen", screenButton);
    auto* dialog = MakeMenu<TestDialog>(world, "Canvas_Dialog", dialogButton);
    Frame(0.05f);
    // Builds the expected log from the table instead of a fixed id. It takes the first id, so the
    // moments used below have to list a single effect each.
    auto only = [this](const char* moment) {
        const int id = moments->Ids(moment)->front();
        return std::vector<std::string>{std::string(moment) + "=" + std::to_string(id)};
    };
    struct Step {
        std::function<void()> action;
        const char* moment;
    };
    // The order counts, because each step starts from the state the one before left: a menu is
    // opened, its button clicked, and then it is closed.
    const std::vector<Step> steps = {
        {[&] { Kelvo::Co::Run(screen->Open()); }, Kelvo::SoundMoment::ScreenIn},
        {[&] { screenButton->onClick.Invoke(); }, Kelvo::SoundMoment::ButtonClick},
        {[&] { Kelvo::Co::Run(screen->Close()); }, Kelvo::SoundMoment::ScreenOut},
        {[&] { Kelvo::Co::Run(dialog->Open()); }, Kelvo::SoundMoment::DialogOpen},
        {[&] { dialogButton->onClick.Invoke(); }, Kelvo::SoundMoment::ButtonClick},
        {[&] { Kelvo::Co::Run(dialog->Close()); }, Kelvo::SoundMoment::DialogClose},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.moment);
        // Clearing before each action, with a comparison of the whole log after it, also catches a
        // step that sounds a second, unwanted moment.
        played.clear();
        step.action();
        Seconds(0.5f);
        EXPECT_EQ(played, only(step.moment));
    }
    // Asking to open an open screen runs once, and so sounds once.
    Kelvo::Co::Run(screen->Open());
    Seconds(0.5f);
    // Drops the sound of the first opening, so that just the second request is judged.
    played.clear();
    Kelvo::Co::Run(screen->Open());
    Seconds(0.5f);
    EXPECT_TRUE(played.empty());
}

TEST_F(SoundMomentsTest, AMenuCanKeepItsMomentsQuiet) {
    engine::Button* button = nullptr;
    auto* screen = MakeMenu<Kelvo::MenuBase>(world, "Canvas_Quiet", button);
    // Both fields are changed after Initialize, so the menu has to read them when it opens and
    // closes, not when it is set up.
    screen->_se_open = "";
    screen->_se_close = "";
    Frame(0.05f);
    Kelvo::Co::Run(screen->Open());
    Seconds(0.5f);
    Kelvo::Co::Run(screen->Close());
    Seconds(0.5f);
    EXPECT_TRUE(played.empty());
}

// The screens that come and go with every stage open and close without the screen whoosh;
// the ones a player opens still sound it.
TEST(SoundMomentsTable, StageScreensOpenQuietly) {
    const std::string menus = std::string(PIE_SOURCE_DIR) + "/content/AssetBundles/InApp/Resource/Menus/";
    // Looks for the first component of the given type in the template and keeps three results
    // apart: the stored field values, "(default)" for a field the template leaves out, and "(no
    // menu)" when no component has that type.
    auto moments_of = [&menus](const std::string& canvas, const std::string& menu_type) {
        const nlohmann::json tree = nlohmann::json::parse(ReadText(menus + canvas + ".template.json"), nullptr, false);
        for (const auto& component : tree.value("components", nlohmann::json::array()))
            if (component.value("type", "") == menu_type) {
                const nlohmann::json fields = component.value("fields", nlohmann::json::object());
                return std::make_pair(fields.value("_se_open", std::string("(default)")),
                                      fields.value("_se_close", std::string("(default)")));
            }
        return std::make_pair(std::string("(no menu)"), std::string("(no menu)"));
    };
    for (const auto& [canvas, type] : std::vector<std::pair<std::string, std::string>>{
             {"Canvas_Coin", "Menu_Coin"}, {"Canvas_CoinEffect", "Menu_CoinEffect"}, {"Canvas_Level", "Menu_Level"}})
        EXPECT_EQ(moments_of(canvas, type), std::make_pair(std::string(), std::string())) << canvas;
    // The title template does not set the fields at all, so the class defaults apply and it still
    // sounds.
    EXPECT_EQ(moments_of("Canvas_Title", "Menu_Title"), std::make_pair(std::string("(default)"), std::string("(default)")));
}

}  // namespace
