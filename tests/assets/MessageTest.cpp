/*
 * Tests message texts on their way from a table file to a label. ParseTable turns lines of id, bar
 * and text into a table, ControlCodeStore fills codes such as [%0000] with arguments, and
 * MessageManager joins the two: it loads the table of the chosen language on the worker thread and
 * answers by id. The user store gives up the entries it puts into a message, while the global
 * store keeps its own. Tests that load set the language before LoadAll and run frames until the
 * load ends.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "AssetFixture.h"
#include "engine/ui/Text.h"
#include "framework/ControlCodeStore.h"
#include "framework/MessageManager.h"
#include "framework/MessegeManagerUtility.h"
#include "framework/SimpleMessage.h"

using Kelvo::ControlCodeStore;
using Kelvo::MessageManager;
using Kelvo::MessegeManagerUtility;

namespace {

// ---------------------------------------------------------------- table format

struct TableCase {
    const char* what;
    std::string text;
    std::map<int32_t, std::string> expected;  // every id the table must hold, and nothing else
    int skipped;
};

// The first field of a line is the id, and the later fields are joined with line breaks, so 12|A|B
// gives A and B on two lines under id 12. The id must be a whole number within 32 bits: 2147483648
// is skipped, 2147483647 is kept.
TEST(MessageTable, LinesBecomeMessages) {
    const std::vector<TableCase> cases = {
        {"a bar inside a line is a line break", "12|A|B", {{12, "A\nB"}}, 0},
        {"the first line of an id wins", "12|first\n12|second", {{12, "first"}}, 0},
        {"a line without a numeric id is skipped", "x|no\n1.5|no\n|no\n7|yes", {{7, "yes"}}, 3},
        {"white space around the id is allowed", "  7 |seven\n\t-3|minus", {{7, "seven"}, {-3, "minus"}}, 0},
        {"an id alone gives the empty text", "9\n10|", {{9, ""}, {10, ""}}, 0},
        {"a carriage return stays in the last field", "3|A\r\n4|B|C\r\n", {{3, "A\r"}, {4, "B\nC\r"}}, 0},
        {"ids beyond 32 bits are not ids",
         "2147483648|big\n2147483647|max\n-2147483648|min",
         {{2147483647, "max"}, {-2147483648, "min"}},
         1},
        {"blank lines are neither messages nor mistakes", "\n\n5|five\n\n", {{5, "five"}}, 0},
        {"a sign alone or a second sign is no id", "+|a\n--1|b\n+8|c", {{8, "c"}}, 2},
    };
    for (const TableCase& c : cases) {
        MessageManager::Table table;
        const int skipped = MessageManager::ParseTable(c.text, table);
        // Whole tables are compared, so an id too many fails the case just as a missing one does.
        EXPECT_EQ(table, (MessageManager::Table(c.expected.begin(), c.expected.end()))) << c.what;
        EXPECT_EQ(skipped, c.skipped) << c.what;
    }
}

// The earlier text of an id wins across tables as it does inside one: id 2 stays "two", and only
// id 3 comes from the second table.
TEST(MessageTable, AddingASecondTableKeepsTheTextsAlreadyThere) {
    MessageManager::Table table;
    MessageManager::ParseTable("1|one\n2|two", table);
    MessageManager::ParseTable("2|zwei\n3|drei", table);
    EXPECT_EQ(table, (MessageManager::Table{{1, "one"}, {2, "two"}, {3, "drei"}}));
}

// ---------------------------------------------------------------- control codes

struct CodeCase {
    const char* what;
    std::vector<std::pair<int32_t, std::string>> store;
    std::string message;
    bool erase;
    std::string expected;
    std::vector<int32_t> left;  // ids still in the store afterwards, in order
};

// A code is [% with four characters and a closing bracket, and the four must read as a number:
// [%-012] is -12 and [% 001] is 1, but a plus sign is refused. An entry fills all its codes in the
// message before it is used up.
TEST(ControlCodes, ReplaceTheCodesOfTheMessageOnce) {
    const std::vector<CodeCase> cases = {
        {"both occurrences of argument 0, which is then used up",
         {{0, "Ann"}},
         "[%0000] and [%0000]",
         true,
         "Ann and Ann",
         {}},
        {"the global store keeps its entries", {{0, "Ann"}}, "hi [%0000]", false, "hi Ann", {0}},
        {"a letter and three digits never form an id", {{123, "x"}}, "[%a123]", true, "[%a123]", {123}},
        {"a sign or a space may lead the digits",
         {{-12, "neg"}, {1, "one"}},
         "[%-012] [% 001] [%+001]",
         true,
         "neg one [%+001]",
         {}},
        {"codes without an entry stay, unused entries stay registered",
         {{5, "five"}},
         "[%0001]!",
         true,
         "[%0001]!",
         {5}},
        {"a replacing text is not searched again",
         {{0, "[%0001]"}, {1, "X"}},
         "[%0000] [%0001]",
         true,
         "[%0001] X",
         {}},
        {"not a code: too short, wrong closing, line break",
         {{0, "Z"}},
         "[%000] [%0000) [%\n000]",
         true,
         "[%000] [%0000) [%\n000]",
         {0}},
        {"codes next to each other and inside text",
         {{0, "a"}, {1, "b"}},
         "x[%0000][%0001]y",
         true,
         "xaby",
         {}},
    };
    for (const CodeCase& c : cases) {
        ControlCodeStore store;
        for (const auto& [id, text] : c.store) store.Add(id, text);
        // Replace must run before the entries are read: with erase set it changes the store as
        // well as returning the text.
        EXPECT_EQ(store.Replace(c.message, c.erase), c.expected) << c.what;
        std::vector<int32_t> left;
        for (const auto& info : store.entries()) left.push_back(info._code_id);
        EXPECT_EQ(left, c.left) << c.what;
    }
}

TEST(ControlCodes, AddReplacesAnEntryAndMovesItToTheEnd) {
    ControlCodeStore store;
    store.Add(1, "a");
    store.Add(2, "b");
    // Adding id 1 again drops its old entry and appends the new one, so the order becomes 2, 1 and
    // the size stays 2.
    store.Add(1, "c");
    ASSERT_EQ(store.entries().size(), 2u);
    EXPECT_EQ(store.entries()[0]._code_id, 2);
    EXPECT_EQ(store.entries()[1]._message, "c");
    store.Remove(7);
    store.Remove(2);
    EXPECT_EQ(store.entries().size(), 1u);
}

// ---------------------------------------------------------------- the manager

class MessageManagerTest : public AssetFixture {
protected:
    // Writes the US table, loads it and returns the manager. The checks are EXPECT because a
    // failing ASSERT returns without a value, which a function returning a reference cannot do.
    MessageManager& LoadTable(const std::string& text) {
        WriteContent("AssetBundles/InApp/Message/US_msg_game.txt", text);
        MessageManager* manager = MessageManager::instance();
        // The language picks the file that LoadAll reads, so it is set first and must match the
        // file written above.
        manager->setLanguage(MessageManager::eLanguage::US);
        // Held, the worker cannot finish the load before it is seen in progress, however fast it is.
        world().packages().HoldWorker(true);
        manager->LoadAll();
        EXPECT_TRUE(manager->isLoading());
        world().packages().HoldWorker(false);
        EXPECT_TRUE(RunUntil([&] { return !manager->isLoading(); }));
        return *manager;
    }
};

TEST_F(MessageManagerTest, LoadsTheTableAndAnswersByIdWithArguments) {
    MessageManager& messages =
        LoadTable("1|Hello\n85|So close! [%0000]% done\n10000|*[%0000]*\n40|Coins\n41|[%0000] + [%0001]\n");
    EXPECT_EQ(messages.GetMessage(1), "Hello");
    EXPECT_EQ(messages.GetMessage(999), "");
    // The argument takes id 0 in the user store and fills [%0000]; the percent sign after the code
    // is plain text and stays.
    EXPECT_EQ(MessegeManagerUtility::ToMessage(85, std::vector<std::string>{"42"}), "So close! 42% done");
    EXPECT_TRUE(messages.userControlCode().entries().empty());
    EXPECT_EQ(messages.Bold("120"), "*120*");
    // Integer arguments are ids of other messages: 1 gives Hello for [%0000] and 40 gives Coins
    // for [%0001].
    EXPECT_EQ(MessegeManagerUtility::ToMessage(41, std::vector<int32_t>{1, 40}), "Hello + Coins");
    // Without replacement the codes show as written and the store is left alone.
    messages.userControlCode().Add(0, "x");
    EXPECT_EQ(messages.GetMessage(85, false), "So close! [%0000]% done");
    EXPECT_EQ(messages.userControlCode().entries().size(), 1u);
    // The global store is used after the user store and is never used up.
    messages.userControlCode().Clear();
    messages.globalControlCode().Add(0, "7");
    EXPECT_EQ(messages.GetMessage(85), "So close! 7% done");
    EXPECT_EQ(messages.GetMessage(85), "So close! 7% done");
}

// Through the manager: one argument fills both codes of argument 0 and is then used up,
// so a later call without arguments shows the codes as written.
TEST_F(MessageManagerTest, OneArgumentFillsBothItsCodesAndIsThenUsedUp) {
    MessageManager& messages = LoadTable("7|[%0000] vs [%0000]\n8|Pie\n");
    EXPECT_EQ(MessegeManagerUtility::ToMessage(7, std::vector<std::string>{"Ann"}), "Ann vs Ann");
    EXPECT_TRUE(messages.userControlCode().entries().empty());
    EXPECT_EQ(MessegeManagerUtility::ToMessage(7, std::vector<int32_t>{8}), "Pie vs Pie");
    EXPECT_TRUE(messages.userControlCode().entries().empty());
    EXPECT_EQ(MessegeManagerUtility::ToMessage(7), "[%0000] vs [%0000]");
}

// The fixture's content directory starts empty and no KO table is written, so this load finds
// nothing. waitLoading has to end even then, or a routine waiting on it would hang.
TEST_F(MessageManagerTest, AMissingTableLeavesTheTextsEmptyAndTheLoadingEnds) {
    MessageManager* manager = MessageManager::instance();
    manager->setLanguage(MessageManager::eLanguage::KO);
    manager->LoadAll();
    bool passed = false;
    // The lambda captures nothing: parameters live in the coroutine frame, while captures would
    // die with the temporary lambda at the end of this statement. passed is held by reference, so
    // it must outlive the routine.
    Kelvo::Co::Run([](MessageManager* m, bool& done) -> Kelvo::Routine {
        co_yield m->waitLoading();
        done = true;
    }(manager, passed));
    ASSERT_TRUE(RunUntil([&] { return passed; }));
    EXPECT_FALSE(manager->isLoading());
    EXPECT_TRUE(manager->table().empty());
    EXPECT_NE(log().find("KO_msg_game"), std::string::npos) << log();
}

TEST_F(MessageManagerTest, InstanceIsFoundInTheSceneOrMade) {
    MessageManager* placed = world().CreateObject("Texts")->AddComponent<MessageManager>();
    EXPECT_EQ(MessageManager::instance(), placed);
    // The object is gone at once, so placed must not be used from here on, and instance() has to
    // make a new manager.
    world().DestroyImmediate(&placed->sceneObject());
    MessageManager* made = MessageManager::instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "MessageManager");
}

// A file name is the language code followed by _msg_game. Max and the value below the first
// language give an empty text instead of a name.
TEST(MessageNames, FileNamesAndLanguageCodes) {
    using L = MessageManager::eLanguage;
    using R = MessageManager::eResourceType;
    EXPECT_EQ(MessageManager::GetResourceFileName(L::US, R::Game), "US_msg_game");
    EXPECT_EQ(MessageManager::GetResourceFileName(L::TW, R::Game), "TW_msg_game");
    EXPECT_EQ(MessageManager::GetResourceFileName(L::US, R::Max), "");
    EXPECT_EQ(MessageManager::GetLanguageCode(L::JP), "JP");
    EXPECT_EQ(MessageManager::GetLanguageCode(L::KO), "KO");
    EXPECT_EQ(MessageManager::GetLanguageCode(L::Max), "");
    EXPECT_EQ(MessageManager::GetLanguageCode(static_cast<L>(-1)), "");
}

TEST_F(MessageManagerTest, SimpleMessageShowsItsMessageWhenCreatedAndWhenShownAgain) {
    MessageManager& messages = LoadTable("1000|TAP TO START\n");
    engine::SceneObject* label = world().CreateObject("Label");
    auto* text = label->AddComponent<engine::Text>();
    world().BeginBatch();  // a template sets the id before the component wakes
    auto* simple = label->AddComponent<Kelvo::SimpleMessage>();
    simple->MessageID = 1000;
    world().EndBatch();
    EXPECT_EQ(text->text, "TAP TO START");

    label->SetActive(false);
    // The old table goes first, so the new text can come only from the table added next; the label
    // must read it again when it becomes active.
    messages.Clear();
    messages.AddTable("1000|TAP TO PLAY");
    label->SetActive(true);
    EXPECT_EQ(text->text, "TAP TO PLAY");
    simple->SetMessage("custom");
    EXPECT_EQ(text->text, "custom");

    // Without a text element nothing happens.
    engine::SceneObject* bare = world().CreateObject("Bare");
    bare->AddComponent<Kelvo::SimpleMessage>()->SetMessage("ignored");
}

// ---------------------------------------------------------------- the shipped table

TEST(ShippedMessages, EveryIdTheGameUsesHasAText) {
    std::ifstream in(std::string(PIE_SOURCE_DIR) + "/content/AssetBundles/InApp/Message/US_msg_game.txt");
    // An unopened file would read as empty text, which ParseTable accepts with nothing skipped, so
    // the test stops here with a clear cause.
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    MessageManager::Table table;
    EXPECT_EQ(MessageManager::ParseTable(text.str(), table), 0);
    std::vector<int32_t> ids = {1, 2, 5, 6, 19, 24, 28, 37, 40, 42, 44, 85, 102, 200, 201, 202, 10000};
    for (int32_t id = 120; id <= 140; ++id) ids.push_back(id);
    for (int32_t id : ids) {
        // Must stay an ASSERT ahead of the lookups below: table[id] would insert an empty text for
        // a missing id.
        ASSERT_TRUE(table.contains(id)) << id;
        EXPECT_FALSE(table[id].empty()) << id;
        // ParseTable keeps a carriage return in the last field, so a file saved with Windows line
        // ends would carry one into the shown texts.
        EXPECT_EQ(table[id].find('\r'), std::string::npos) << id;
    }
    // The two messages with an argument must show it.
    EXPECT_NE(table[85].find("[%0000]"), std::string::npos);
    EXPECT_NE(table[10000].find("[%0000]"), std::string::npos);
}

}  // namespace
