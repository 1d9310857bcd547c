// Content that other content names by path (animation clips and controllers) is read from the
// installed package file when there is one, as a phone build ships only those.
#include <sstream>

#include "AssetFixture.h"
#include "data/GameConstant.h"
#include "engine/animation/AnimatorController.h"

namespace {

const std::string kMotions = "AssetBundles/InApp/Resource/Motions/";

class ContentReadTest : public AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        engine::AnimationClip::ClearCache();
        engine::AnimatorController::ClearCache();
        world().packages().SetPackageLocator([this](std::string_view packagePath) {
            return Kelvo::AssetBundlePath::GetStreamingLoadPath(packagePath, world().paths().dataDir);
        });
    }
    static std::string Shipped(const std::string& relative) {
        std::ifstream in(std::string(PIE_SOURCE_DIR) + "/content/" + relative, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(ContentReadTest, ThePackageFileWinsAndTheBuiltInStoreFillsIn) {
    WritePackage("AssetBundles/InApp/Resource", {{"Motions/Idle.json", "from the package"}});
    WriteContent(kMotions + "Idle.json", "built in");
    WriteContent(kMotions + "Walk00.json", "only built in");
    struct Case {
        std::string path;
        const char* text;  // none: nothing is read, and the log says why
        const char* logged;
    };
    const std::vector<Case> cases = {
        {kMotions + "Idle.json", "from the package", nullptr},
        {kMotions + "Walk00.json", "only built in", nullptr},
        {kMotions + "Run00.json", nullptr, "no content file"},
        {"AssetBundles/InApp/../../outside.json", nullptr, "refused"},
        {"/etc/hostname", nullptr, "refused"},
        {"", nullptr, "refused"},
    };
    for (const Case& c : cases) {
        log().clear();
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
        const engine::AssetPtr asset = world().packages().ReadContent(c.path);
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        if (c.text) {
            ASSERT_TRUE(asset) << c.path << ": " << log();
            EXPECT_EQ(asset->text(), c.text) << c.path;
            EXPECT_EQ(log(), "") << c.path;  // looking through folders that are no packages is quiet
        } else {
            EXPECT_FALSE(asset) << c.path;
            EXPECT_NE(log().find(c.logged), std::string::npos) << c.path << ": " << log();
        }
    }
}

// A package file cut short (an interrupted copy) is said in words, and the built-in store serves.
TEST_F(ContentReadTest, ATruncatedPackageIsReportedInWords) {
    WritePackage("AssetBundles/InApp/Resource", {{"Motions/Idle.json", std::string(4096, 'x')}});
    const std::string location = Kelvo::AssetBundlePath::GetStreamingLoadPath("AssetBundles/InApp/Resource");
    fs::resize_file(location, fs::file_size(location) / 2);
    WriteContent(kMotions + "Idle.json", "built in");
    const engine::AssetPtr asset = world().packages().ReadContent(kMotions + "Idle.json");
    ASSERT_TRUE(asset) << log();
    EXPECT_EQ(asset->text(), "built in");
    EXPECT_NE(log().find("cannot open package '" + location + "': Not a zip archive"), std::string::npos) << log();
}

TEST_F(ContentReadTest, WithoutAPackageLocatorOnlyTheBuiltInStoreIsRead) {
    world().packages().SetPackageLocator(nullptr);
    WritePackage("AssetBundles/InApp/Resource", {{"Motions/Idle.json", "from the package"}});
    WriteContent(kMotions + "Idle.json", "built in");
    const engine::AssetPtr asset = world().packages().ReadContent(kMotions + "Idle.json");
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->text(), "built in");
}

TEST_F(ContentReadTest, ABodysMotionsLoadFromThePackageAlone) {
    // The shipped controller and the clips it names, in a package and nowhere else.
    const std::string controllerText = Shipped(kMotions + "Character.animator.json");
    ASSERT_FALSE(controllerText.empty());
    std::map<std::string, std::string> entries = {{"Motions/Character.animator.json", controllerText}};
    for (const char* clip : {"Idle", "ThrowWait", "Throw", "Pass", "PassWait", "Dance00", "Dance01", "Talk00",
                             "LookRight", "LookLeft", "Run00", "Walk00", "Sorry", "LookAround"})
        entries["Motions/" + std::string(clip) + ".json"] = Shipped(kMotions + clip + ".json");
    WritePackage("AssetBundles/InApp/Resource", entries);

    const auto controller =
        engine::AnimatorController::Load(world().packages(), kMotions + "Character.animator.json");
    ASSERT_TRUE(controller) << log();
    // Every state has its clip, as when the same controller is read from the content folder.
    const auto reference = engine::AnimatorController::Load(std::string(PIE_SOURCE_DIR) + "/content/" +
                                                            kMotions + "Character.animator.json");
    ASSERT_TRUE(reference);
    auto clips = [](const engine::AnimatorController& c) {
        std::vector<std::string> names;
        for (const auto& layer : c.layers)
            for (const auto& state : layer.states) names.push_back(state.clip ? state.clip->name : "-");
        return names;
    };
    EXPECT_EQ(clips(*controller), clips(*reference));
    // A second body shares the same copy.
    EXPECT_EQ(engine::AnimatorController::Load(world().packages(), kMotions + "Character.animator.json"),
              controller);
}

// The tuning settings too: a build that ships only package files has them.
TEST_F(ContentReadTest, SettingsComeFromTheirPackageFirst) {
    WritePackage("AssetBundles/InApp/Settings", {{"GameSettings.json", R"({"MaxCoinNum": 1234})"}});
    WriteContent(GameConstant::kSettingsFile, R"({"MaxCoinNum": 55})");
    GameConstant::settings.reset();
    world().CreateObject("GameConstant")->AddComponent<GameConstant>();
    ASSERT_TRUE(GameConstant::settings);
    EXPECT_EQ(GameConstant::settings->MaxCoinNum, 1234);
    GameConstant::settings.reset();
}

// An integer beyond the int range makes the file unreadable: the defaults stand, with
// one log line, instead of a wrapped value (4294967295 read as -1).
TEST_F(ContentReadTest, ASettingOutOfRangeKeepsTheDefaultsWithOneLogLine) {
    for (const char* text : {R"({"MaxCoinNum": 4294967295})", R"({"MaxCoinNum": 3000000000})"}) {
        SCOPED_TRACE(text);
        WriteContent(GameConstant::kSettingsFile, text);
        log().clear();
        GameConstant::settings.reset();
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        world().CreateObject("GameConstant")->AddComponent<GameConstant>();
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        ASSERT_TRUE(GameConstant::settings);
        EXPECT_EQ(GameConstant::settings->MaxCoinNum, GameSettings().MaxCoinNum);
        EXPECT_NE(log().find("'MaxCoinNum' is not an integer in range"), std::string::npos) << log();
        EXPECT_EQ(std::count(log().begin(), log().end(), '\n'), 1) << log();
    }
    GameConstant::settings.reset();
}

}  // namespace
