/*
 * Runs saves and loads on real files in a DataTestWorld's save directory and checks what ends up
 * on disk, in memory, in the log and in the events. A record is turned into JSON, encrypted and
 * written as Base64 under a name that is encrypted too; loading goes the same way back. The
 * expected bytes come from the cipher_test helpers instead of from Aes. The cipher's key, the
 * SaveDataHolder and the counter behind isOnSave are shared by the process, so the fixture sets
 * the key before a test and puts the build's own back after it. The Cipher tests at the end call
 * Aes without files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <new>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../engine/FileSizeLimit.h"
#include "CipherTestUtil.h"
#include "DataTestWorld.h"
#include "data/Aes.h"
#include "data/SaveDataHolder.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are, and a file that does not exist reads as an empty
// string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The parent directories are created because an encrypted name can contain a slash. The stream is
// a temporary, so the file is closed and complete when the function returns.
void WriteFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Every test runs with a key and vector of its own, so the expected bytes can
// be computed independently of the build's settings.
class SaveStorage : public ::testing::Test {
protected:
    void SetUp() override {
        // The key comes first because it decides the file names as well: a path worked out under
        // another key would point to another file.
        ASSERT_TRUE(Aes::Configure(cipher_test::kKey, cipher_test::kIv));
        engine::Log::Capture(&log);
        // Each finished save is noted as record and outcome, for example "system:true", so tests
        // can check the number and order of saves. The returned number is kept to remove the
        // listener later.
        events = t.world.events().AddListener([this](const engine::EventLog::Record& r) {
            if (r.event == "save") saves.push_back(*r.Find("record") + ":" + *r.Find("ok"));
        });
        holder = SaveDataHolder::instance();
    }
    void TearDown() override {
        // The listener holds this and the capture holds the address of a member, so both are
        // detached while the fixture still exists.
        t.world.events().RemoveListener(events);
        engine::Log::Capture(nullptr);
        Aes::UseBuildSecrets();
    }
    // Worked out anew at each call, because the path depends on the key in use.
    fs::path SystemFile() const { return SaveDataBase::GetFilePath("system"); }

    DataTestWorld t;
    SaveDataHolder* holder = nullptr;
    std::string log;
    std::vector<std::string> saves;
    int events = 0;
};

// A record with every field away from its initial value.
SystemSaveData FilledRecord() {
    SystemSaveData d;
    d.uid = "u-1";
    d.isAgreePolicy = true;
    // The quotes need escaping in JSON, and the last two bytes are one UTF-8 character, so this
    // name checks both on the way out and back.
    d.username = "Pat \"the pie\" \xC3\xA9";
    d.firstLocalNoticed = false;
    d.andFirstLocalNoticedID = 77;
    d.language = Kelvo::MessageManager::eLanguage::KO;
    d.option_flag = 3;
    d.last_login_day = 20261223;
    d.last_spin_day = 20261222;
    d.day_later_ticks = 639000000000000000LL;
    d.attributionTrackedLevel = 12;
    // An odd number above 2^53 has no exact double, so reading this value through floating point
    // would change it.
    d.end_game_time = 639000000123456789LL;
    d.retry_count = 4;
    d.stage = 3;
    d.level = 13;
    d.bonusPlayedLevel = 10;
    d.bonusPlayCount = 3;
    d.allCleardLevel = 99;
    d.isLosed = true;
    d.coin_num = 1234;
    d.rare_coin = 2;
    d.skinList.resize(2);
    d.skinList[0].id = 1;
    d.skinList[0].isOpen = true;
    d.skinList[0].isNew = false;
    d.skinList[1].id = 12;
    d.skinList[1].openCount = 5;
    d.chara_skinId = 1;
    d.pie_skinId = 12;
    d.pie_count_level = 4;
    d.throw_power_level = 5;
    d.coin_recoveryrate_level = 6;
    d.coinInCurrentLevel = 40;
    d.coinInCurrentStage = 7;
    d.rareCoinInCurrentLevel = 1;
    d.rareCoinInCurrentStage = 1;
    return d;
}

TEST_F(SaveStorage, KeysAreEveryFieldInDeclarationOrder) {
    // ordered_json keeps the keys in the order of the text; the plain json type would sort them
    // and hide the order under test.
    const auto json = nlohmann::ordered_json::parse(FilledRecord().ToJsonText());
    std::vector<std::string> keys;
    for (const auto& item : json.items()) keys.push_back(item.key());
    const std::vector<std::string> expected = {"uid",
                                               "isAgreePolicy",
                                               "username",
                                               "firstLocalNoticed",
                                               "andFirstLocalNoticedID",
                                               "language",
                                               "option_flag",
                                               "last_login_day",
                                               "last_spin_day",
                                               "day_later_ticks",
                                               "attributionTrackedLevel",
                                               "end_game_time",
                                               "retry_count",
                                               "stage",
                                               "level",
                                               "bonusPlayedLevel",
                                               "bonusPlayCount",
                                               "allCleardLevel",
                                               "isLosed",
                                               "coin_num",
                                               "rare_coin",
                                               "skinList",
                                               "chara_skinId",
                                               "pie_skinId",
                                               "pie_count_level",
                                               "throw_power_level",
                                               "coin_recoveryrate_level",
                                               "coinInCurrentLevel",
                                               "coinInCurrentStage",
                                               "rareCoinInCurrentLevel",
                                               "rareCoinInCurrentStage"};
    EXPECT_EQ(keys, expected);
    std::vector<std::string> skinKeys;
    for (const auto& item : json["skinList"][0].items()) skinKeys.push_back(item.key());
    EXPECT_EQ(skinKeys, (std::vector<std::string>{"id", "openCount", "isOpen", "isNew"}));
    // The text is compared as a whole, without spaces. Other tests encrypt such texts to predict a
    // file's bytes, so a change of format would show up there too.
    EXPECT_EQ(SaveData_Attribution().ToJsonText(), R"({"in_code":0,"out_code":0})");
}

TEST_F(SaveStorage, SavedRecordLoadsBackWithEveryField) {
    holder->system_data = FilledRecord();
    holder->attribution_data.in_code = 131;
    holder->attribution_data.out_code = 129;
    // The save is complete when the call returns: the events are checked below without a frame
    // being run in between.
    holder->SystemSave();
    holder->AttributionSave();
    EXPECT_EQ(saves, (std::vector<std::string>{"system:true", "attribution:true"}));

    // Empty records take the place of the saved ones, so the values found after loading must have
    // come from the files.
    holder->system_data = SystemSaveData();
    holder->attribution_data = SaveData_Attribution();
    ASSERT_TRUE(t.RunToEnd(holder->SystemLoad()));
    ASSERT_TRUE(t.RunToEnd(holder->AttributionLoad()));
    EXPECT_EQ(holder->resutl(), SaveDataBase::eResult::Success);
    // Comparing the JSON text covers the fields of the record in one step, the nested skin entries
    // included.
    EXPECT_EQ(holder->system_data.ToJsonText(), FilledRecord().ToJsonText());
    EXPECT_EQ(holder->system_data.day_later_ticks, 639000000000000000LL);
    EXPECT_EQ(holder->system_data.username, FilledRecord().username);
    ASSERT_EQ(holder->system_data.skinList.size(), 2u);
    EXPECT_EQ(holder->system_data.skinList[1].openCount, 5);
    EXPECT_EQ(holder->attribution_data.in_code, 131);
    EXPECT_EQ(holder->attribution_data.out_code, 129);
}

TEST_F(SaveStorage, FileIsBase64OfTheEncryptedJsonUnderAnEncryptedName) {
    holder->system_data = FilledRecord();
    holder->SystemSave();
    // The expected name is put together here without GetFilePath: the letter m, the encrypted
    // record name in Base64, and the extension.
    const fs::path expectedName = fs::path(t.saveDir) / ("m" + cipher_test::Encrypt("system") + ".dat");
    EXPECT_EQ(SystemFile(), expectedName.string());
    ASSERT_TRUE(fs::exists(expectedName));
    EXPECT_EQ(ReadFile(expectedName), cipher_test::Encrypt(FilledRecord().ToJsonText()));
    // Nothing is left beside it: the temporary file was renamed over the save.
    int files = 0;
    // The walk is recursive because the save may lie in a sub-directory, and directories add 0 to
    // the count.
    for (const auto& entry : fs::recursive_directory_iterator(t.saveDir)) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(SaveStorage, EncryptedNameWithASlashMakesASubDirectory) {
    std::string name;
    // The Base64 alphabet includes the slash, so some names are bound to contain one after
    // encryption. Which ones depends on the key, hence the search; with the fixture's key it ends
    // at the same name on each run.
    for (int i = 0; i < 1000 && name.empty(); ++i) {
        const std::string candidate = "record" + std::to_string(i);
        if (Aes::Encrypt(candidate).find('/') != std::string::npos) name = candidate;
    }
    ASSERT_FALSE(name.empty());
    const std::string encrypted = Aes::Encrypt(name);
    EXPECT_EQ(encrypted, Aes::Encrypt(name)) << "the same name must always give the same file";

    SaveData_Attribution record;
    record.in_code = 55;
    ASSERT_TRUE(t.RunToEnd(holder->Save<SaveData_Attribution>(name, &record, false)));
    const fs::path file = SaveDataBase::GetFilePath(name);
    EXPECT_EQ(file, fs::path(t.saveDir) / ("m" + encrypted + ".dat"));
    // The part of the name before the slash has become a directory, which the save must create
    // before it can write the file.
    EXPECT_TRUE(fs::is_directory(file.parent_path()));
    EXPECT_NE(file.parent_path(), fs::path(t.saveDir));

    SaveData_Attribution loaded;
    ASSERT_TRUE(t.RunToEnd(holder->Load<SaveData_Attribution>(
        name, &loaded, [&](SaveData_Attribution& r) { loaded = r; }, false)));
    EXPECT_EQ(loaded.in_code, 55);
}

TEST_F(SaveStorage, FirstRunWritesBothFilesAndLeavesRecordsAlone) {
    holder->system_data.username = "untouched";
    ASSERT_TRUE(t.RunToEnd(holder->SystemLoad()));
    ASSERT_TRUE(t.RunToEnd(holder->AttributionLoad()));
    EXPECT_EQ(holder->system_data.username, "untouched");
    EXPECT_EQ(holder->resutl(), SaveDataBase::eResult::Success);
    // The new file holds an initial record and not the one in memory, whose username "untouched"
    // is neither saved nor replaced.
    EXPECT_EQ(ReadFile(SystemFile()), cipher_test::Encrypt(SystemSaveData().ToJsonText()));
    EXPECT_EQ(ReadFile(SaveDataBase::GetFilePath("attribution")),
              cipher_test::Encrypt(SaveData_Attribution().ToJsonText()));
    EXPECT_EQ(saves, (std::vector<std::string>{"system:true", "attribution:true"}));
}

TEST_F(SaveStorage, MissingFileWithoutForceWritesNothing) {
    bool called = false;
    // The final false turns off the creation of a missing file that SystemLoad relies on: the load
    // then ends as Failed and the callback is not run.
    ASSERT_TRUE(t.RunToEnd(holder->Load<SystemSaveData>(
        "system", &holder->system_data, [&](SystemSaveData&) { called = true; }, false)));
    EXPECT_FALSE(called);
    EXPECT_EQ(holder->resutl(), SaveDataBase::eResult::Failed);
    EXPECT_FALSE(fs::exists(SystemFile()));
}

struct Broken {
    const char* what;
    std::string content;
};

std::vector<Broken> BrokenFiles() {
    // Both truncated cases are cut from this valid text. Without its last 4 characters it is still
    // proper Base64, but the ciphertext no longer fills whole 16-byte blocks; without 3 the Base64
    // itself is incomplete.
    const std::string good = cipher_test::Encrypt(FilledRecord().ToJsonText());
    // The cases follow the layers of a load: Base64, the cipher's padding and key, the JSON text,
    // and the types of its fields. The bad padding case encrypts 16 zero bytes without padding, so
    // the last decrypted byte is 0, which is no valid padding length. Integers must be written as
    // integers: even 5.0 is refused.
    return {
        {"empty", ""},
        {"not Base64", "this is not base64!"},
        {"Base64 with a line break", good.substr(0, 16) + "\n" + good.substr(16)},
        {"bad padding", cipher_test::Base64(cipher_test::Raw(std::string(16, '\0'), cipher_test::kKey,
                                                             cipher_test::kIv, false))},
        {"another key", cipher_test::Encrypt(FilledRecord().ToJsonText(), "AnotherKey123456")},
        {"ciphertext of non-JSON", cipher_test::Encrypt("level=3; coins=10")},
        {"JSON array", cipher_test::Encrypt("[1,2,3]")},
        {"text where a number belongs", cipher_test::Encrypt(R"({"level":"ten"})")},
        {"fraction where an integer belongs", cipher_test::Encrypt(R"({"coin_num":1.5})")},
        {"whole number written as a fraction", cipher_test::Encrypt(R"({"level":5.0})")},
        {"skin list not a list", cipher_test::Encrypt(R"({"skinList":5})")},
        {"skin entry of wrong type", cipher_test::Encrypt(R"({"skinList":[{"isOpen":1}]})")},
        {"invalid UTF-8", cipher_test::Encrypt("{\"uid\":\"\xff\xfe\"}")},
        {"truncated to a whole Base64 group", good.substr(0, good.size() - 4)},
        {"truncated mid-group", good.substr(0, good.size() - 3)},
    };
}

TEST_F(SaveStorage, UnreadableFileIsReplacedByANewRecord) {
    for (const Broken& broken : BrokenFiles()) {
        SCOPED_TRACE(broken.what);
        WriteFile(SystemFile(), broken.content);
        // Memory starts out filled, so finding initial values afterwards proves that the load
        // replaced the record. A missing file, in contrast, leaves the record in memory alone.
        holder->system_data = FilledRecord();
        // Cleared in each round so that the messages checked below belong to this file and not to
        // the one before.
        log.clear();
        ASSERT_TRUE(t.RunToEnd(holder->SystemLoad()));
        EXPECT_EQ(holder->system_data.ToJsonText(), SystemSaveData().ToJsonText()) << "record in memory";
        EXPECT_EQ(ReadFile(SystemFile()), cipher_test::Encrypt(SystemSaveData().ToJsonText())) << "file";
        EXPECT_EQ(holder->resutl(), SaveDataBase::eResult::Success);
        EXPECT_NE(log.find("unreadable"), std::string::npos) << log;
        // The latest unreadable file is kept beside the new one, and the log says where.
        EXPECT_EQ(ReadFile(SystemFile().string() + ".broken"), broken.content);
        EXPECT_NE(log.find("kept as '" + SystemFile().string() + ".broken'"), std::string::npos) << log;
    }
    size_t kept = 0;
    for (const auto& entry : fs::recursive_directory_iterator(t.saveDir))
        if (entry.path().extension() == ".broken") ++kept;
    EXPECT_EQ(kept, 1u) << "one copy, replaced by the next broken file";
}

// Values no game writes, each of which would overflow or index out of bounds further
// on: the field is brought to its nearest bound (an unknown language to the default)
// with a log line naming it, and the rest of the player's record is kept.
struct OutOfBounds {
    const char* field;    // a key of the record, or the count of the second skin
    const char* written;  // the JSON number in the file, as written
    int64_t read;         // the field's value after loading
};

TEST_F(SaveStorage, FieldOutOfItsBoundsIsBroughtIntoThemAndTheRestKept) {
    const int64_t kTicksMax = 3155378975999999999;
    // Limits have to be applied before a number is narrowed: 4294967296 is 2^32 and would become 0
    // if cut to 32 bits, while kLevelMax is expected. Stage and stat levels start at 1, so 0 is
    // raised to 1, whereas counts may be 0. A float far out of range, such as -1e30, is limited
    // too, although the fraction 1.5 makes a file unreadable.
    const std::vector<OutOfBounds> cases = {
        {"coin_num", "2147483647", SystemSaveData::kCountMax},
        {"coin_num", "-1", 0},
        {"coinInCurrentStage", "2147483647", SystemSaveData::kCountMax},
        {"retry_count", "2147483647", SystemSaveData::kCountMax},
        {"level", "4294967296", SystemSaveData::kLevelMax},  // past the int range
        {"level", "-2147483648", 0},
        {"attributionTrackedLevel", "214748365", SystemSaveData::kLevelMax},  // its stage code would overflow
        {"stage", "0", 1},
        {"stage", "100", SystemSaveData::kStageMax},
        {"pie_count_level", "0", 1},
        {"coin_recoveryrate_level", "18446744073709551615", SystemSaveData::kStatLevelMax},  // past int64
        {"language", "9", static_cast<int64_t>(Kelvo::MessageManager::eLanguage::US)},  // the default
        {"end_game_time", "-1", 0},
        {"day_later_ticks", "99999999999999999999", kTicksMax},  // past 64 bits: the reader sees a float
        // No bounds of its own: the int range.
        {"andFirstLocalNoticedID", "-1e30", std::numeric_limits<int32_t>::min()},
        {"skinList[1].openCount", "-5", 0},
    };
    for (const OutOfBounds& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.written);
        const std::string field = c.field;
        auto json = nlohmann::ordered_json::parse(FilledRecord().ToJsonText());
        // Both branches name an element of json, so slot is a reference into the document and the
        // assignments to it change json itself.
        auto& slot = field == "skinList[1].openCount" ? json["skinList"][1]["openCount"] : json[field];
        // A JSON value cannot carry a number spelled exactly as in the table, so a marker is
        // stored and then replaced in the text. The 3 characters replaced are the marker and its
        // quotes, which turns "level":"@" into "level":4294967296.
        slot = "@";
        std::string text = json.dump();
        text.replace(text.find("\"@\""), 3, c.written);
        const std::string content = cipher_test::Encrypt(text);
        WriteFile(SystemFile(), content);
        // From here on json describes the expected result: the same record with the limited value
        // in the one field. This has to come after the text for the file was taken.
        slot = c.read;
        // The record in memory is an initial one, so the other fields can match only if they were
        // read from the file.
        holder->system_data = SystemSaveData();
        log.clear();

        ASSERT_TRUE(t.RunToEnd(holder->SystemLoad()));
        EXPECT_EQ(holder->resutl(), SaveDataBase::eResult::Success);
        EXPECT_EQ(holder->system_data.ToJsonText(), json.dump()) << "the other fields are kept";
        EXPECT_NE(log.find("save 'system': field '" + field + "' holds "), std::string::npos) << log;
        // A number out of its bounds costs one field, while a value of the wrong type costs the
        // whole file. So there is no unreadable message and no copy set aside.
        EXPECT_EQ(log.find("unreadable"), std::string::npos) << log;
        EXPECT_FALSE(fs::exists(SystemFile().string() + ".broken"));
        EXPECT_EQ(ReadFile(SystemFile()), content) << "the file is left for the next save to correct";
    }
}

TEST_F(SaveStorage, RecordsWithinTheirBoundsReadBack) {
    SystemSaveData edge = FilledRecord();
    // The bounds are part of the allowed range: a field exactly at its limit loads unchanged and
    // leaves no log line.
    edge.level = edge.allCleardLevel = edge.bonusPlayedLevel = edge.attributionTrackedLevel = SystemSaveData::kLevelMax;
    edge.stage = SystemSaveData::kStageMax;
    edge.coin_num = edge.coinInCurrentLevel = SystemSaveData::kCountMax;
    edge.end_game_time = 3155378975999999999;
    edge.option_flag = -7;  // negative option flags are allowed: they mean no option
    // The test writes the file itself, so the check covers the reader alone and not what saving
    // might do to these values.
    WriteFile(SystemFile(), cipher_test::Encrypt(edge.ToJsonText()));
    ASSERT_TRUE(t.RunToEnd(holder->SystemLoad()));
    EXPECT_EQ(holder->resutl(), SaveDataBase::eResult::Success) << log;
    EXPECT_EQ(holder->system_data.ToJsonText(), edge.ToJsonText());
    EXPECT_EQ(log.find("outside"), std::string::npos) << "no field was out of bounds: " << log;
}

// A file far larger than any save is not read into memory: the load ends as failed at
// once, the start-up goes on with a new record, and the file is kept aside.
TEST_F(SaveStorage, OversizedFileIsNotReadAndTheLoadEndsAsFailed) {
    std::vector<std::string> outcomes;
    // A second listener beside the fixture's own, for the event that reports how a load ended. It
    // captures a local variable and is therefore removed again within this test.
    const int listener = t.world.events().AddListener([&](const engine::EventLog::Record& r) {
        if (r.event == "save_load") outcomes.push_back(*r.Find("outcome"));
    });
    // One byte over the limit is the smallest size that is refused.
    WriteFile(SystemFile(), std::string(SaveDataBase::kMaxFileBytes + 1, 'A'));
    ASSERT_TRUE(t.RunToEnd(holder->SystemLoad(), 10));
    t.world.events().RemoveListener(listener);
    EXPECT_EQ(outcomes, std::vector<std::string>{"replaced"});
    EXPECT_NE(log.find(std::to_string(SaveDataBase::kMaxFileBytes + 1) + " bytes, more than the " +
                       std::to_string(SaveDataBase::kMaxFileBytes)),
              std::string::npos)
        << log;
    EXPECT_EQ(holder->system_data.ToJsonText(), SystemSaveData().ToJsonText());
    // The size shows that the old file was moved aside whole and not cut to the limit.
    EXPECT_EQ(fs::file_size(SystemFile().string() + ".broken"), SaveDataBase::kMaxFileBytes + 1);
    EXPECT_FALSE(SaveDataBase::isOnSave());
}

// Running out of memory while a record is taken over still ends the load, and the
// shared counter comes down, so the next load or save does not wait forever.
TEST_F(SaveStorage, ALoadThatThrowsEndsAsFailedAndReleasesTheCounter) {
    holder->system_data = FilledRecord();
    // A good file has to exist first, so that reading and decrypting succeed and the load gets as
    // far as the callback that throws.
    holder->SystemSave();
    bool called = false;
    auto exhausted = [&called](SystemSaveData&) {
        called = true;
        throw std::bad_alloc();
    };
    // Called on SaveDataBase directly, without the holder's handling of failed loads, so the
    // result checked below is that of this one load.
    ASSERT_TRUE(t.RunToEnd(SaveDataBase::Load<SystemSaveData>("system", exhausted), 5));
    EXPECT_TRUE(called);
    EXPECT_EQ(SaveDataBase::result(), SaveDataBase::eResult::Failed);
    EXPECT_FALSE(SaveDataBase::isOnSave());
    EXPECT_TRUE(t.RunToEnd(holder->AttributionLoad(), 10)) << "a later load is not held up";
}

TEST_F(SaveStorage, ReadingKeepsMissingKeysAndIgnoresUnknownOnes) {
    // Three rules in one file: an unknown key is skipped along with its nested value, null counts
    // like a missing key, and fields that are not mentioned keep the values they had.
    WriteFile(SystemFile(), cipher_test::Encrypt(R"({"level":7,"futureField":{"a":[1]},"skinList":null})"));
    ASSERT_TRUE(t.RunToEnd(holder->SystemLoad()));
    SystemSaveData expected;
    expected.level = 7;
    EXPECT_EQ(holder->system_data.ToJsonText(), expected.ToJsonText());
    EXPECT_EQ(holder->resutl(), SaveDataBase::eResult::Success);
}

TEST_F(SaveStorage, FailedWriteKeepsThePreviousFile) {
    holder->system_data = FilledRecord();
    holder->SystemSave();
    const std::string before = ReadFile(SystemFile());
    {
        // A file-size limit below the record's size: the write cannot be completed.
        FileSizeLimit limit(before.size() / 2);
        holder->system_data.level = 50;
        holder->SystemSave();
    }
    EXPECT_EQ(holder->resutl(), SaveDataBase::eResult::Failed);
    EXPECT_EQ(ReadFile(SystemFile()), before);
    // The first entry is the successful save from the start of the test; the last one belongs to
    // the write that failed.
    EXPECT_EQ(saves.back(), "system:false");
    EXPECT_EQ(holder->system_data.level, 50) << "the change stays in memory for the next save";
    for (const auto& entry : fs::directory_iterator(SystemFile().parent_path()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << "left behind: " << entry.path();
}

TEST_F(SaveStorage, UnwritableStorageEndsStartUpLoadsAfterBoundedRetries) {
    // The storage directory is a plain file: nothing can be created in it.
    WriteFile(t.saveDir / "blocker", "x");
    // A path below a plain file cannot be created by any user, so this also works when the tests
    // run as root, where taking away permissions would not stop the write.
    t.world.paths().privateDir = (t.saveDir / "blocker").string();
    ASSERT_TRUE(t.RunToEnd(holder->SystemLoad(), 50));
    EXPECT_EQ(holder->resutl(), SaveDataBase::eResult::Failed);
    // Each failed attempt reports one save event, so their number shows that the retries stop at
    // kMaxAttempts.
    EXPECT_EQ(saves.size(), static_cast<size_t>(SaveDataHolder::kMaxAttempts));
    EXPECT_FALSE(SaveDataBase::isOnSave());
}

TEST_F(SaveStorage, UndeletableBrokenFileStillEndsTheLoad) {
    // A non-empty directory where the record's file belongs cannot be unlinked, not
    // even by root, and a file holding the ".broken" name stops it being moved aside.
    fs::create_directories(SystemFile());
    // An empty directory could be removed like a file; the entry inside prevents that.
    WriteFile(SystemFile() / "inside", "x");
    // A directory cannot be renamed over an existing plain file, so moving the record aside fails
    // as well.
    WriteFile(SystemFile().string() + ".broken", "an older broken save");
    ASSERT_TRUE(t.RunToEnd(holder->SystemLoad(), 50));
    // The game can still go on with a new record in memory, although the result is Failed and the
    // storage is left as it was.
    EXPECT_EQ(holder->system_data.ToJsonText(), SystemSaveData().ToJsonText());
    EXPECT_EQ(holder->resutl(), SaveDataBase::eResult::Failed);
    EXPECT_NE(log.find("cannot delete the broken file after " + std::to_string(SaveDataHolder::kMaxAttempts) +
                       " attempts"),
              std::string::npos)
        << log;
    EXPECT_EQ(ReadFile(SystemFile().string() + ".broken"), "an older broken save");
    EXPECT_FALSE(SaveDataBase::isOnSave());
}

TEST_F(SaveStorage, SavingNoRecordReportsNoData) {
    // The two results differ on purpose of the check: SaveDataBase gives the exact reason, while
    // the holder reports a plain Failed. Nothing is written for a null record.
    ASSERT_TRUE(t.RunToEnd(holder->Save<SystemSaveData>("system", nullptr, true), 5));
    EXPECT_EQ(SaveDataBase::result(), SaveDataBase::eResult::FailedCausedNoData);
    EXPECT_EQ(holder->resutl(), SaveDataBase::eResult::Failed);
    EXPECT_FALSE(SaveDataBase::FileExists("system"));
}

TEST_F(SaveStorage, DeleteReportsMissingFiles) {
    ASSERT_TRUE(t.RunToEnd(holder->Delete("system", true)));
    // For a delete the holder passes on the exact reason, unlike for the save without a record
    // above.
    EXPECT_EQ(holder->resutl(), SaveDataBase::eResult::FailedCausedNoData);
    holder->SystemSave();
    ASSERT_TRUE(t.RunToEnd(holder->Delete("system", true)));
    EXPECT_EQ(holder->resutl(), SaveDataBase::eResult::Success);
    EXPECT_FALSE(SaveDataBase::FileExists("system"));
}

TEST(Cipher, RoundTripsAnyLengthIncludingMoreThanOneBuffer) {
    // The sizes sit around the two lengths that matter: the cipher's 16-byte block and the buffer.
    // Padding adds bytes even to a full block, so kBufferSize bytes of input already give more
    // than one buffer of output.
    for (size_t size : {size_t(0), size_t(1), size_t(15), size_t(16), size_t(17), Aes::kBufferSize - 16,
                        Aes::kBufferSize, 3 * Aes::kBufferSize + 5}) {
        SCOPED_TRACE(size);
        Aes::Bytes plain(size);
        // The step 31 is odd, so the byte pattern repeats only after 256 bytes, and blocks that
        // are swapped or repeated over a short distance are noticed.
        for (size_t i = 0; i < size; ++i) plain[i] = static_cast<uint8_t>(i * 31 + 7);
        // With true the result is Base64 text, which comes in groups of 4 characters; with false
        // it is the raw ciphertext. Both calls have to be given the same choice.
        const Aes::Bytes sealed = Aes::Encrypt(plain, true);
        EXPECT_EQ(sealed.size() % 4, 0u);
        EXPECT_EQ(Aes::Decrypt(sealed, true), plain);
        EXPECT_EQ(Aes::Decrypt(Aes::Encrypt(plain, false), false), plain);
    }
}

TEST(Cipher, MatchesOpenSslAndIsStable) {
    // This test has no fixture, so it sets the key itself and puts the build's own back at the end
    // for the tests that follow.
    ASSERT_TRUE(Aes::Configure(cipher_test::kKey, cipher_test::kIv));
    EXPECT_EQ(Aes::Encrypt("system"), cipher_test::Encrypt("system"));
    // Equal input must give equal output, because record names are encrypted to find their files.
    EXPECT_EQ(Aes::Encrypt("system"), Aes::Encrypt("system"));
    EXPECT_EQ(Aes::Decrypt(cipher_test::Encrypt("pie")), "pie");
    Aes::UseBuildSecrets();
}

TEST(Cipher, RefusesMalformedSecrets) {
    // Length is not the sole rule: the third entry has 16 characters like a valid key and is
    // refused for its exclamation mark.
    for (const char* bad : {"short", "Qm4Rz7Kw2Vn8Hs5T!", "Qm4Rz7Kw2Vn8Hs5!", ""}) {
        SCOPED_TRACE(bad);
        // Each bad value is tried once as the key and once as the vector, with a valid partner, so
        // a refusal can be put down to the bad one.
        EXPECT_FALSE(Aes::Configure(bad, "Wp3Ty6Jd9Xb2Fq7N"));
        EXPECT_FALSE(Aes::Configure("Qm4Rz7Kw2Vn8Hs5T", bad));
    }
}

TEST(Cipher, Base64DecodingIsStrict) {
    // Three bytes fill a group of 4 characters exactly; two bytes leave one padding sign and one
    // byte leaves two.
    EXPECT_EQ(Aes::FromBase64("cGll"), (Aes::Bytes{'p', 'i', 'e'}));
    EXPECT_EQ(Aes::FromBase64("cGk="), (Aes::Bytes{'p', 'i'}));
    EXPECT_EQ(Aes::FromBase64("cA=="), (Aes::Bytes{'p'}));
    EXPECT_EQ(Aes::ToBase64(reinterpret_cast<const uint8_t*>("pi"), 2), "cGk=");
    // The refused texts have an incomplete group, padding in the wrong place or without data, or a
    // character outside the standard alphabet, including a line break and the minus sign of the
    // URL variant. The exception matters to loading as well: a save with a line break in its
    // Base64 has to count as unreadable.
    for (const char* bad : {"cGl", "cG=l", "c===", "cGk=cGll", "cG\nl", "cGl-", "====", "cGk*"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Aes::FromBase64(bad), std::runtime_error);
    }
}

}  // namespace
