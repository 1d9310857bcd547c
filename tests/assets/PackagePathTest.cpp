/*
 * Checks how an asset path turns into a file, a package and at last live objects. The first tests
 * compare plain values for path mapping, file kinds and the hash list; the later ones write
 * content folders or zips into the fixture's temporary directories and drive routines frame by
 * frame. A loader reads the package if there is one and otherwise the content folder, so a test
 * that wants the package writes it before creating the loader and waits until keepWaiting turns
 * false. The last test runs the packer as a separate process and reads its output back through the
 * same loader.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AssetFixture.h"
#include "engine/Template.h"
#include "engine/assets/Asset.h"
#include "framework/AssetBundleHash.h"
#include "framework/AssetBundleLoader.h"
#include "framework/AssetBundlePath.h"
#include "framework/NetworkManager.h"

using Kelvo::AssetBundleHashList;
using Kelvo::AssetBundleLoader;
using Kelvo::AssetBundlePath;

namespace {

// Local locations drop the AssetBundles folder, lower-case the rest and put Android in front; an
// empty text means the path has no such location. Of these cases only the InApp paths have a
// streaming one, and the Server path has just a persistent one. AssetBundles/InAppMessage counts
// as InApp too, so the start of the path is compared as text, not folder by folder.
TEST(AssetBundlePathTest, LocationsOfAPackagePath) {
    struct Case {
        std::string path, streaming, persistent, server;
    };
    const std::vector<Case> cases = {
        {"AssetBundles/InApp/Part/Logo", "/d/Android/inapp/part/logo", "/p/Android/inapp/part/logo",
         "Android/inapp/part/logo"},
        {"AssetBundles/Server/Levels", "", "/p/Android/server/levels", "Android/server/levels"},
        {"Resources/Logo", "", "", "Android/resources/logo"},
        {"AssetBundles/InAppMessage", "/d/Android/inappmessage", "/p/Android/inappmessage",
         "Android/inappmessage"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AssetBundlePath::GetStreamingLoadPath(c.path, "/d"), c.streaming) << c.path;
        EXPECT_EQ(AssetBundlePath::GetPersistentLoadPath(c.path, "/p"), c.persistent) << c.path;
        EXPECT_EQ(AssetBundlePath::GetServerLoadPath(c.path), c.server) << c.path;
    }
    EXPECT_TRUE(AssetBundlePath::IsAssetBundleResource("content/AssetBundles/InApp/Sound/SE_0001.wav"));
    EXPECT_FALSE(AssetBundlePath::IsAssetBundleResource("content/AssetBundles/InApp/Sound/SE_0001.wav.meta"));
    EXPECT_FALSE(AssetBundlePath::IsAssetBundleResource("content/Levels/Level_001.template.json"));
}

TEST(AssetBundlePathTest, EncryptedFileNamesKeepTheFixedFolders) {
    // This cipher marks what it is given: each part arrives alone, and the slash in its result
    // becomes an underscore so that a part stays one folder name. Empty parts from doubled or
    // trailing slashes vanish.
    AssetBundlePath::fileNameCipher = [](std::string_view part) { return "<" + std::string(part) + "/x>"; };
    EXPECT_EQ(AssetBundlePath::ChangeAESFileName("InApp//Part/Logo/"), "InApp/m<Part_x>/m<Logo_x>");
    EXPECT_EQ(AssetBundlePath::ChangeAESFileName("Server/a"), "Server/m<a_x>");
    // The cipher is a static member, so it is reset here or later tests in the same process would
    // use it. Without one, names pass through unchanged.
    AssetBundlePath::fileNameCipher = nullptr;
    EXPECT_EQ(AssetBundlePath::ChangeAESFileName("InApp/Part"), "InApp/Part");
}

// The longer ending decides: Canvas_Logo.template.json is a Template named Canvas_Logo, not a Text
// named Canvas_Logo.template. Folders are dropped from the name, and upper or lower case in the
// ending makes no difference. A file without a kind keeps its full name, as does a bare .json.
TEST(AssetKinds, FileNamesGiveKindAndName) {
    struct Case {
        const char* file;
        std::optional<engine::AssetKind> kind;
        const char* name;
    };
    const std::vector<Case> cases = {
        {"US_msg_game.txt", engine::AssetKind::Text, "US_msg_game"},
        {"level_data.json", engine::AssetKind::Text, "level_data"},
        {"Canvas_Logo.template.json", engine::AssetKind::Template, "Canvas_Logo"},
        {"Scenes/resource.scene.json", engine::AssetKind::Scene, "resource"},
        {"BGM_0001.WAV", engine::AssetKind::AudioClip, "BGM_0001"},
        {"icon.png", engine::AssetKind::Texture, "icon"},
        {"README.md", std::nullopt, "README.md"},
        {".json", std::nullopt, ".json"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::AssetKindOfFile(c.file), c.kind) << c.file;
        EXPECT_EQ(engine::AssetNameOfFile(c.file), c.name) << c.file;
    }
}

TEST(HashList, EntriesByNameAndDigests) {
    AssetBundleHashList list;
    EXPECT_EQ(list.Get("inapp/message"), "");
    list.Set("inapp/message", "1");
    list.Set("inapp/sound", "2");
    list.Set("inapp/message", "3");
    ASSERT_EQ(list.list.size(), 2u);
    EXPECT_EQ(list["inapp/message"], "3");
    EXPECT_EQ(AssetBundleHashList::GetMD5Hash(std::string_view("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(AssetBundleHashList::GetMD5Hash(std::vector<uint8_t>{'a', 'b', 'c'}),
              "900150983cd24fb0d6963f7d28e17f72");

    const auto again = AssetBundleHashList::FromJson(list.ToJson());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Get("inapp/sound"), "2");
    // Valid JSON of the wrong shape is turned down just like text that is no JSON.
    EXPECT_FALSE(AssetBundleHashList::FromJson("{\"list\": 3}"));
    EXPECT_FALSE(AssetBundleHashList::FromJson("not json"));
}

class HashManagerTest : public AssetFixture {};

TEST_F(HashManagerTest, ReadsTheShippedListAndIsEmptyWhenItIsBroken) {
    auto* manager = Kelvo::AssetBundleHashManager::instance();
    // The fresh data directory has no hash list, and initialising must still finish.
    ASSERT_TRUE(RunRoutine(manager->Initialize()));
    EXPECT_TRUE(manager->isInitialized());

    const fs::path file = root() / "data/Android/hashlist.json";
    WriteFile(file, R"({"list":[{"name":"inapp/message","hash":"abc"}]})");
    ASSERT_TRUE(RunRoutine(manager->LoadStreamingHashList()));
    EXPECT_EQ(manager->streamingList().Get("inapp/message"), "abc");

    // The JSON breaks off in the middle. The routine still ends, and the earlier entry "abc" must
    // go rather than linger as if it were current.
    WriteFile(file, R"({"list":[{"name":)");
    ASSERT_TRUE(RunRoutine(manager->LoadStreamingHashList()));
    EXPECT_TRUE(manager->streamingList().list.empty());
    EXPECT_NE(log().find("hash list"), std::string::npos) << log();

    fs::remove(file);
    ASSERT_TRUE(RunRoutine(manager->LoadStreamingHashList()));
    EXPECT_TRUE(manager->streamingList().list.empty());

    // The reserved managers exist once like every manager.
    EXPECT_EQ(Kelvo::NetworkManager::instance(), Kelvo::NetworkManager::instance());
    EXPECT_NE(Kelvo::NetworkServerURL::instance(), nullptr);
}

// ---------------------------------------------------------------- scenes

class SceneLoadTest : public AssetFixture {
protected:
    // The template cache is not tied to a world, so a template kept from one test could otherwise
    // answer for the same path in a later one.
    void TearDown() override {
        engine::ClearTemplateCache();
        AssetFixture::TearDown();
    }
};

TEST_F(SceneLoadTest, ABuiltInSceneIsAddedWithItsRoots) {
    WriteContent(
        "AssetBundles/InApp/Resource/resource.scene.json",
        R"({"objects":[{"name":"PoolRoot","children":[{"name":"Canvas_Title"}]},{"name":"Atlas"}]})");
    auto loader = AssetBundleLoader::Create("AssetBundles/InApp/Resource");
    ASSERT_TRUE(RunRoutine(loader->LoadScene("resource")));
    // The loader goes before the lookups: the objects of a scene must outlive it.
    loader->Dispose();
    EXPECT_NE(world().Find("PoolRoot/Canvas_Title"), nullptr);
    EXPECT_NE(world().Find("Atlas"), nullptr);
}

// "resource" matches main_resource because the end of the scene name is compared; "other" does not
// end that way and stays out.
TEST_F(SceneLoadTest, APackageSceneIsFoundByTheEndOfItsName) {
    WritePackage("AssetBundles/InApp/Resource",
                 {{"Scenes/main_resource.scene.json", R"({"objects":[{"name":"FromPackage"}]})"},
                  {"Scenes/other.scene.json", R"({"objects":[{"name":"Other"}]})"}});
    auto loader = AssetBundleLoader::Create("AssetBundles/InApp/Resource");
    ASSERT_TRUE(RunUntil([&] { return !loader->keepWaiting(); }));
    ASSERT_TRUE(loader->isAssetBundle());
    ASSERT_TRUE(RunRoutine(loader->LoadScene("resource")));
    EXPECT_NE(world().Find("FromPackage"), nullptr);
    EXPECT_EQ(world().Find("Other"), nullptr);

    // No scene of that name: nothing is added, and the log says which.
    const size_t before = world().objectCount();
    ASSERT_TRUE(RunRoutine(loader->LoadScene("missing")));
    EXPECT_EQ(world().objectCount(), before);
    EXPECT_NE(log().find("no scene 'missing'"), std::string::npos) << log();
    loader->Dispose();
}

// Canvas_Shop is in both places with a different child, so the name of the child tells which copy
// was used; Canvas_Help is only in the content directory.
TEST_F(SceneLoadTest, TemplatesAPackageSceneNamesComeFromThePackageBeforeTheBuiltInStore) {
    WritePackage(
        "AssetBundles/InApp/Resource",
        {{"resource.scene.json", R"({"objects":[{"name":"Pool","children":[
                      {"template":"Menus/Canvas_Shop"},{"template":"Menus/Canvas_Help"}]}]})"},
         {"Menus/Canvas_Shop.template.json", R"({"name":"Canvas_Shop","children":[{"name":"Packed"}]})"}});
    WriteContent("AssetBundles/InApp/Resource/Menus/Canvas_Shop.template.json",
                 R"({"name":"Canvas_Shop","children":[{"name":"BuiltIn"}]})");
    WriteContent("AssetBundles/InApp/Resource/Menus/Canvas_Help.template.json",
                 R"({"name":"Canvas_Help","children":[{"name":"BuiltIn"}]})");
    auto loader = AssetBundleLoader::Create("AssetBundles/InApp/Resource");
    ASSERT_TRUE(RunUntil([&] { return !loader->keepWaiting(); }));
    ASSERT_TRUE(loader->isAssetBundle());
    ASSERT_TRUE(RunRoutine(loader->LoadScene("resource")));
    loader->Dispose();
    EXPECT_NE(world().Find("Pool/Canvas_Shop/Packed"), nullptr);
    EXPECT_EQ(world().Find("Pool/Canvas_Shop/BuiltIn"), nullptr);
    // What the package lacks, the built-in store still gives.
    EXPECT_NE(world().Find("Pool/Canvas_Help/BuiltIn"), nullptr);
}

// ---------------------------------------------------------------- the packer

class PackerTest : public AssetFixture {
protected:
    // Runs the packer through the shell on the fixture's content and data directories. The quotes
    // keep a path with spaces in one piece. The packer's output is thrown away, so a failure shows
    // only as a result other than zero.
    int Pack() {
        const std::string packer = std::string(PIE_BINARY_DIR) + "/tools/pack-packages";
        const std::string command = "'" + packer + "' '" + (root() / "content").string() + "' '" +
                                    (root() / "data").string() + "' > /dev/null 2>&1";
        return std::system(command.c_str());
    }
};

TEST_F(PackerTest, PackagesServeTheSameAssetsAsTheContentFolders) {
    // The packer is a program of its own that may not be built, so the test is skipped rather than
    // failed.
    if (!fs::exists(std::string(PIE_BINARY_DIR) + "/tools/pack-packages")) GTEST_SKIP() << "packer not built";
    WriteContent("AssetBundles/InApp/Message/US_msg_game.txt", "1|Hello");
    WriteContent("AssetBundles/InApp/Message/README.md", "not packed");
    WriteContent("AssetBundles/InApp/Message/Extra/KO_msg_game.txt", "1|Annyeong");  // part of Message
    // Logo gets a package of its own, inapp/part/logo, whereas the folder Extra above goes into
    // the package of Message.
    WriteContent("AssetBundles/InApp/Part/Logo/Canvas_Logo.template.json", R"({"name":"Canvas_Logo"})");
    WriteContent("AssetBundles/InApp/Old/gone.txt", "x");
    ASSERT_EQ(Pack(), 0);
    const fs::path platform = root() / "data/Android";
    ASSERT_TRUE(fs::is_regular_file(platform / "inapp/message"));
    ASSERT_TRUE(fs::is_regular_file(platform / "inapp/part/logo"));
    const auto stamp = fs::last_write_time(platform / "inapp/message");

    // Repacking unchanged content leaves the package file as it was; a removed folder loses its package.
    fs::remove_all(root() / "content/AssetBundles/InApp/Old");
    ASSERT_EQ(Pack(), 0);
    EXPECT_EQ(fs::last_write_time(platform / "inapp/message"), stamp);
    EXPECT_FALSE(fs::exists(platform / "inapp/old"));

    // The hash list names every package with the digest of its file.
    std::ifstream in(platform / "hashlist.json");
    std::stringstream json;
    json << in.rdbuf();
    const auto list = AssetBundleHashList::FromJson(json.str());
    ASSERT_TRUE(list);
    std::ifstream zip(platform / "inapp/message", std::ios::binary);
    std::stringstream bytes;
    bytes << zip.rdbuf();
    EXPECT_EQ(list->Get("inapp/message"), AssetBundleHashList::GetMD5Hash(bytes.str()));
    // Message and Logo are left; Old went with its folder, and its name must not stay in the list.
    EXPECT_EQ(list->list.size(), 2u);

    // The loader now reads the package, not the folder.
    WriteContent("AssetBundles/InApp/Message/US_msg_game.txt", "1|changed after packing");
    auto loader = AssetBundleLoader::Create("AssetBundles/InApp/Message");
    ASSERT_TRUE(RunUntil([&] { return !loader->keepWaiting(); }));
    EXPECT_TRUE(loader->isAssetBundle());
    std::string text;
    ASSERT_TRUE(RunRoutine(loader->LoadAssetRoutine<engine::TextAsset>(
        "US_msg_game",
        [&](std::shared_ptr<const engine::TextAsset> t) { text = t ? t->text() : "<none>"; })));
    // The content file changed without repacking, so the old text shows that the package was read.
    EXPECT_EQ(text, "1|Hello");
    // Asked for by its bare name: the subfolder Extra plays no part in the lookup.
    ASSERT_TRUE(RunRoutine(loader->LoadAssetRoutine<engine::TextAsset>(
        "KO_msg_game",
        [&](std::shared_ptr<const engine::TextAsset> t) { text = t ? t->text() : "<none>"; })));
    EXPECT_EQ(text, "1|Annyeong");
    std::vector<std::string> names;
    ASSERT_TRUE(RunRoutine(loader->LoadAllAssetsRoutine<engine::Asset>(
        [&](std::vector<std::shared_ptr<const engine::Asset>> all) {
            for (const auto& asset : all) names.push_back(asset->name());
        })));
    EXPECT_EQ(names, (std::vector<std::string>{"KO_msg_game", "US_msg_game"}));  // README.md is no asset
    loader->Dispose();
}

}  // namespace
