#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AssetFixture.h"
#include "engine/assets/Asset.h"
#include "engine/assets/PackageStore.h"
#include "framework/AssetBundleLoader.h"
#include "framework/Co.h"

using Kelvo::AssetBundleLoader;
using Kelvo::Co;
using Kelvo::Routine;

namespace {

using TextPtr = std::shared_ptr<const engine::TextAsset>;

class LoaderTest : public AssetFixture {
protected:
    AssetBundleLoader::Ptr OpenLoader(const std::string& path) {
        auto loader = AssetBundleLoader::Create(path);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(RunUntil([&] { return !loader->keepWaiting(); })) << path;
        return loader;
    }
    // The text of one asset through the loader, "<none>" when none came back.
    std::string LoadText(const AssetBundleLoader::Ptr& loader, const std::string& name) {
        // This start value tells a callback that never ran from one that ran with a null asset.
        std::string text = "<not called>";
        const Routine load = loader->LoadAssetRoutine<engine::TextAsset>(
            name, [&](TextPtr asset) { text = asset ? asset->text() : "<none>"; });
        EXPECT_TRUE(RunRoutine(load)) << name;
        return text;
    }
};

TEST_F(LoaderTest, OnePathSharesOneLoaderUntilItIsDisposed) {
    auto first = AssetBundleLoader::Create("AssetBundles/InApp/Message");
    auto second = AssetBundleLoader::Create("AssetBundles/InApp/Message");
    EXPECT_EQ(first, second);
    EXPECT_NE(first, AssetBundleLoader::Create("AssetBundles/InApp/Sound"));

    first->Dispose();
    EXPECT_FALSE(AssetBundleLoader::IsRegistered("AssetBundles/InApp/Message"));
    auto third = AssetBundleLoader::Create("AssetBundles/InApp/Message");
    // The test still holds the first loader, so its address cannot be reused and the two pointers
    // are sure to differ.
    EXPECT_NE(first, third);
    // A late second Dispose of the old loader must not unregister the new one.
    second->Dispose();
    EXPECT_EQ(third, AssetBundleLoader::Create("AssetBundles/InApp/Message"));
}

TEST_F(LoaderTest, WithoutPackageFilesEveryLoadComesFromTheBuiltInStore) {
    WriteContent("AssetBundles/InApp/Parameter/level_data.json", R"({"levelDatas":[]})");
    WriteContent("AssetBundles/InApp/Parameter/skin_data.json", R"({"skinDatas":[]})");
    WriteContent("AssetBundles/InApp/Parameter/Canvas_Logo.template.json", R"({"name":"Canvas_Logo"})");
    WriteContent("AssetBundles/InApp/Parameter/notes.md", "not an asset");
    WriteContent("AssetBundles/InApp/Parameter/Sub/nested.json", "{}");  // sub-folders belong to the package

    auto loader = OpenLoader("AssetBundles/InApp/Parameter");
    EXPECT_FALSE(loader->isAssetBundle());
    EXPECT_EQ(LoadText(loader, "level_data"), R"({"levelDatas":[]})");
    EXPECT_EQ(LoadText(loader, "nested"), "{}");
    // Missing, and present but of another kind: none either way, with a line in the log.
    EXPECT_EQ(LoadText(loader, "no_such_table"), "<none>");
    EXPECT_EQ(LoadText(loader, "Canvas_Logo"), "<none>");
    EXPECT_NE(log().find("no_such_table"), std::string::npos) << log();

    std::vector<std::string> names;
    ASSERT_TRUE(RunRoutine(loader->LoadAllAssetsRoutine<engine::TextAsset>([&](std::vector<TextPtr> all) {
        for (const auto& asset : all) names.push_back(asset ? asset->name() : "<none>");
    })));
    // The template is left out without an empty place, unlike a load from a package. The nested
    // file comes first, which fits an ordering by path in which the capital S of Sub sorts before
    // lower-case letters.
    EXPECT_EQ(names, (std::vector<std::string>{"nested", "level_data", "skin_data"}));

    std::vector<engine::AssetKind> kinds;
    ASSERT_TRUE(RunRoutine(loader->LoadAllAssetsRoutine<engine::Asset>(
        [&](std::vector<std::shared_ptr<const engine::Asset>> all) {
            for (const auto& asset : all) kinds.push_back(asset->kind());
        })));
    // Three JSON texts and one template; the .md file is not counted.
    EXPECT_EQ(kinds.size(), 4u);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), engine::AssetKind::Template), 1);
    loader->Dispose();
}

TEST_F(LoaderTest, APackageFileIsPreferredAndUnloadedOneTickAfterDispose) {
    // The same asset name exists in the store with other text, so the text that comes back tells
    // which source answered.
    WriteContent("AssetBundles/InApp/Message/US_msg_game.txt", "1|from the built-in store");
    WritePackage("AssetBundles/InApp/Message", {{"US_msg_game.txt", "1|from the package"},
                                                {"BGM_0001.wav", "RIFF"},
                                                {"KO_msg_game.txt", "1|second table"}});
    auto loader = OpenLoader("AssetBundles/InApp/Message");
    ASSERT_TRUE(loader->isAssetBundle());
    EXPECT_EQ(LoadText(loader, "US_msg_game"), "1|from the package");
    EXPECT_EQ(LoadText(loader, "BGM_0001"), "<none>");  // an audio clip, not a text

    // From a package the array keeps one place per asset of the package.
    std::vector<TextPtr> all;
    ASSERT_TRUE(RunRoutine(
        loader->LoadAllAssetsRoutine<engine::TextAsset>([&](std::vector<TextPtr> a) { all = a; })));
    ASSERT_EQ(all.size(), 3u);
    // The audio clip keeps its place as a null pointer when texts are asked for.
    EXPECT_EQ(std::count(all.begin(), all.end(), nullptr), 1);

    // Only one of the three entries is null, so at least one of the first two is a text.
    TextPtr kept = all[0] ? all[0] : all[1];
    loader->Dispose();
    EXPECT_TRUE(loader->isAssetBundle());  // still there during this tick
    Frame();
    Frame();
    EXPECT_FALSE(AssetBundleLoader::IsRegistered("AssetBundles/InApp/Message"));
    EXPECT_FALSE(kept->text().empty());  // assets taken from it stay valid
    // Loads after the unload find nothing, and say so.
    EXPECT_EQ(LoadText(loader, "US_msg_game"), "<none>");
    EXPECT_NE(log().find("unloaded"), std::string::npos) << log();
}

TEST_F(LoaderTest, ABrokenPackageFileLeavesTheLoaderReadyWithoutAPackage) {
    const std::string location = Kelvo::AssetBundlePath::GetStreamingLoadPath("AssetBundles/InApp/Sound");
    WriteFile(location, "this is not a zip file");
    auto loader = OpenLoader("AssetBundles/InApp/Sound");
    EXPECT_FALSE(loader->isAssetBundle());
    // A failed open has to give its slot back too, or later packages would wait for a turn that
    // never comes.
    EXPECT_EQ(AssetBundleLoader::currentLoadFileCount(), 0);
    EXPECT_NE(log().find("cannot open package"), std::string::npos) << log();
    loader->Dispose();
}

// An entry that unpacks to far more than any real asset (here a text of zeros that
// compresses to a few kilobytes) is refused unread, naming the package and the entry;
// the package's other entries still load.
TEST_F(LoaderTest, AnEntryFarLargerThanAnyAssetIsRefusedUnread) {
    const uint64_t bound = engine::PackageFile::MaxEntryBytes(engine::AssetKind::Text);
    WritePackage("AssetBundles/InApp/Message", {{"Huge.txt", std::string(bound + 1, '0')},
                                                {"Edge.txt", std::string(bound, '1')},
                                                {"US_msg_game.txt", "1|fine"}});
    auto loader = OpenLoader("AssetBundles/InApp/Message");
    ASSERT_TRUE(loader->isAssetBundle());
    EXPECT_EQ(LoadText(loader, "Huge"), "<none>");
    EXPECT_NE(log().find("entry 'Huge.txt' is " + std::to_string(bound + 1) + " bytes uncompressed"),
              std::string::npos)
        << log();
    EXPECT_NE(log().find(Kelvo::AssetBundlePath::GetStreamingLoadPath("AssetBundles/InApp/Message")),
              std::string::npos);
    EXPECT_EQ(LoadText(loader, "Edge").size(), bound);
    EXPECT_EQ(LoadText(loader, "US_msg_game"), "1|fine");
    loader->Dispose();
}

// Each entry within its own bound, but together far more than any package: the package is
// refused as a whole, by name, before anything of it is read.
TEST_F(LoaderTest, APackageWhoseAssetsAddUpToMoreThanAnyPackageIsRefused) {
    const uint64_t entry = engine::PackageFile::MaxEntryBytes(engine::AssetKind::AudioClip) - 1;
    const int count = static_cast<int>(engine::PackageFile::kMaxTotalBytes / entry) + 1;
    const std::string location = Kelvo::AssetBundlePath::GetStreamingLoadPath("AssetBundles/InApp/Sound");
    {
        // One buffer of zeros behind every entry, packed fast: it only has to be large unpacked.
        const std::string zeros(entry, '\0');
        fs::create_directories(fs::path(location).parent_path());
        int error = 0;
        zip_t* archive = zip_open(location.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_TRUE(archive);
        for (int i = 0; i < count; ++i) {
            zip_source_t* source = zip_source_buffer(archive, zeros.data(), zeros.size(), 0);
            const zip_int64_t index = zip_file_add(archive, ("Loop" + std::to_string(i) + ".wav").c_str(), source, 0);
            ASSERT_GE(index, 0);
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
        }
        ASSERT_EQ(zip_close(archive), 0);
    }
    auto loader = OpenLoader("AssetBundles/InApp/Sound");
    EXPECT_FALSE(loader->isAssetBundle());
    EXPECT_NE(log().find("package '" + location + "' holds more than " +
                         std::to_string(engine::PackageFile::kMaxTotalBytes) + " bytes"),
              std::string::npos)
        << log();
    loader->Dispose();
}

TEST_F(LoaderTest, AtMostSixPackageFilesOpenAtOnce) {
    std::vector<std::string> paths;
    for (int i = 0; i < 7; ++i) {
        paths.push_back("AssetBundles/InApp/Part/Levels" + std::to_string(i));
        WritePackage(paths.back(), {{"Level_00" + std::to_string(i) + ".template.json", "{}"}});
    }
    // With the worker held no open can finish, so the number in progress stays still while it is
    // checked.
    world().packages().HoldWorker(true);
    std::vector<AssetBundleLoader::Ptr> loaders;
    for (const auto& path : paths) loaders.push_back(AssetBundleLoader::Create(path));
    EXPECT_EQ(AssetBundleLoader::currentLoadFileCount(), 6);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(AssetBundleLoader::currentLoadFileCount(), 6);  // the seventh is still waiting its turn
    for (const auto& loader : loaders) EXPECT_TRUE(loader->keepWaiting());

    world().packages().HoldWorker(false);
    int most = 0;
    ASSERT_TRUE(RunUntil([&] {
        // Sampled each time the condition is tested, so the peak is also watched while finished
        // opens make room for the seventh.
        most = std::max(most, AssetBundleLoader::currentLoadFileCount());
        return std::none_of(loaders.begin(), loaders.end(), [](const auto& l) { return l->keepWaiting(); });
    }));
    EXPECT_LE(most, 6);
    EXPECT_EQ(AssetBundleLoader::currentLoadFileCount(), 0);
    for (const auto& loader : loaders) {
        EXPECT_TRUE(loader->isAssetBundle());
        loader->Dispose();
    }
}

TEST_F(LoaderTest, TheSecondAssetRequestOfAFrameStartsInTheNextFrame) {
    WriteContent("AssetBundles/InApp/Parameter/a.json", "A");
    WriteContent("AssetBundles/InApp/Parameter/b.json", "B");
    auto loader = OpenLoader("AssetBundles/InApp/Parameter");
    std::string a, b;
    Routine first, second;
    // Stays -1 until the starter routine has reached its second part, which is what the wait below
    // looks for.
    int64_t frame = -1;
    // Both loads are asked for by a routine during one frame's tick, as the game does.
    auto starter = [&]() -> Routine {
        // Hands control back once, so the two requests are made from inside a frame's tick and not
        // straight from the test body.
        co_yield nullptr;
        frame = world().time().frameCount();
        first = Co::Run(loader->LoadAssetRoutine<engine::TextAsset>("a", [&](TextPtr t) { a = t->text(); }));
        EXPECT_EQ(AssetBundleLoader::lastAsyncFrameCount(), frame);
        second = Co::Run(loader->LoadAssetRoutine<engine::TextAsset>("b", [&](TextPtr t) { b = t->text(); }));
        EXPECT_EQ(AssetBundleLoader::lastAsyncFrameCount(), frame);  // the second is waiting
    };
    Co::Run(starter());
    ASSERT_TRUE(RunUntil([&] { return frame >= 0; }));
    EXPECT_TRUE(loader->isLoadingAsset());
    Frame();
    // The frame number moves on by exactly one, which shows that the waiting request started in
    // the very next frame.
    EXPECT_EQ(AssetBundleLoader::lastAsyncFrameCount(), frame + 1);
    ASSERT_TRUE(RunUntil([&] { return !Co::IsRun(first) && !Co::IsRun(second); }));
    EXPECT_EQ(a + b, "AB");
    EXPECT_FALSE(loader->isLoadingAsset());
    loader->Dispose();
}

TEST_F(LoaderTest, ARoutineWaitsOnTheLoaderWhileItOpens) {
    WritePackage("AssetBundles/InApp/Resource", {{"x.txt", "x"}});
    world().packages().HoldWorker(true);
    auto loader = AssetBundleLoader::Create("AssetBundles/InApp/Resource");
    int waiting = 0;
    bool passed = false;
    // The loader is passed by value, so the suspended routine keeps its own reference to it. The
    // other variables are captured by reference and have to outlive both routines.
    auto waiter = [&](AssetBundleLoader::Ptr l) -> Routine {
        ++waiting;
        co_yield *l;
        passed = true;
    };
    // Two routines waiting on the same loader both hold until it has opened.
    Co::Run(waiter(loader));
    Co::Run(waiter(loader));
    for (int i = 0; i < 3; ++i) Frame();
    // Both routines ran up to their wait, so passed is still false because they are held and not
    // because they never started.
    EXPECT_EQ(waiting, 2);
    EXPECT_FALSE(passed);
    world().packages().HoldWorker(false);
    ASSERT_TRUE(RunUntil([&] { return passed; }));
    EXPECT_TRUE(loader->isAssetBundle());
    loader->Dispose();
}

TEST_F(LoaderTest, InlineLoadsFinishInTheFrameTheyAreAskedFor) {
    // Headless runs use this, so a run takes the same frames however busy the machine is.
    world().packages().setRunInline(true);
    WritePackage("AssetBundles/InApp/Message", {{"US_msg_game.txt", "1|packed"}});
    auto loader = AssetBundleLoader::Create("AssetBundles/InApp/Message");
    EXPECT_FALSE(loader->keepWaiting());
    ASSERT_TRUE(loader->isAssetBundle());
    std::string text;
    const Routine load = Co::Run(
        loader->LoadAssetRoutine<engine::TextAsset>("US_msg_game", [&](TextPtr t) { text = t->text(); }));
    EXPECT_FALSE(Co::IsRun(load));
    EXPECT_EQ(text, "1|packed");
    loader->Dispose();
}

// Content never reads outside its directories, whatever the path says.
TEST_F(LoaderTest, PathsThatLeaveTheirDirectoryAreRefused) {
    // Real files just outside both directories, so a load that escaped would find something.
    WriteFile(root() / "secret.txt", "1|leaked");
    ASSERT_TRUE(WriteZip(root() / "outside", {{"secret.txt", "1|leaked"}}));
    fs::create_directories(root() / "content/AssetBundles/InApp");
    // The path of this link has no dots in it, so the escape only shows once the link is resolved.
    fs::create_symlink(root(), root() / "content/AssetBundles/InApp/Linked");

    struct Case {
        std::string package;
        std::string asset;
    };
    const std::vector<Case> cases = {
        {"AssetBundles/InApp/Message", "../../../../secret"},
        {"AssetBundles/InApp/../../..", "secret"},
        {"AssetBundles/InApp/../../../outside", "secret"},  // the package file location escapes
        {(root() / "content").string(), "secret"},          // absolute
        {"/etc", "passwd"},
        {"AssetBundles/InApp/Linked", "secret"},  // a link in the store that leads out of it
    };
    for (const Case& c : cases) {
        // Cleared for every case, so the word refused has to come from this one and not from an
        // earlier round.
        log().clear();
        auto loader = OpenLoader(c.package);
        EXPECT_FALSE(loader->isAssetBundle()) << c.package;
        EXPECT_EQ(LoadText(loader, c.asset), "<none>") << c.package << " " << c.asset;
        EXPECT_NE(log().find("refused"), std::string::npos) << c.package << " " << c.asset << ": " << log();
        loader->Dispose();
    }
    EXPECT_FALSE(world().packages().ResolveData(world().paths().dataDir + "/../secret.txt"));
    // This path begins with the same characters as the data directory but names a sibling of it,
    // so comparing plain text prefixes would let it through.
    EXPECT_FALSE(world().packages().ResolveData(world().paths().dataDir + "x/secret.txt"));
    EXPECT_FALSE(world().packages().PackageFileExists(world().paths().dataDir + "/../outside"));
}

}  // namespace
