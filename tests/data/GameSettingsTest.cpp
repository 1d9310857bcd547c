/*
 * Tests the tuning values from settings text to the object the game reads. GameSettings parses
 * text or a file into a settings object, which malformed text leaves as it was, and ValueCurve
 * turns a position and a blend into a value. GameConstant publishes the settings through a static
 * pointer that outlives a world, so the test that publishes them resets it before and after. The
 * static asserts at the end fix enum numbers at compile time.
 */
#include <gtest/gtest.h>

#include <set>

#include "DataTestWorld.h"
#include "data/GameConstant.h"
#include "data/GameEnums.h"

namespace {

const std::string kShipped = std::string(PIE_SOURCE_DIR) + "/content/" + GameConstant::kSettingsFile;

TEST(GameSettingsFile, ShippedFileReadsCleanlyWithTheDocumentedValues) {
    GameSettings s;
    s.MaxCoinNum = -5;  // proves the file sets it
    std::string error;
    ASSERT_TRUE(GameSettings::LoadFile(kShipped, s, error)) << error;
    EXPECT_EQ(s.MaxCoinNum, 9999);
    EXPECT_EQ(s.MaxRareCoinNum, 3);
    EXPECT_EQ(s.PlayerLevelMax, 99);
    EXPECT_EQ(s.DaylySpinSpanSec, 10800);
    EXPECT_EQ(s.GiftLottery, (std::vector<int32_t>{50, 20, 15, 10, 5}));
    EXPECT_EQ(s.ChestGetCoin, (std::vector<int32_t>{25, 50, 100, 200}));
    EXPECT_FLOAT_EQ(s.SkinDarkColor[2], 0.12f);
    EXPECT_FLOAT_EQ(s.CameraDefaultDeltaPosition.z, -24.0f);
    EXPECT_TRUE(s.LisencePolicyURL.starts_with("https://"));
    // Each lottery list must be as long as its list of coins: five entries for gifts and four for
    // chests, going by the values above.
    EXPECT_EQ(s.GiftLottery.size(), s.GiftGetCoin.size());
    EXPECT_EQ(s.ChestLottery.size(), s.ChestGetCoin.size());
}

TEST(GameSettingsFile, SlowMotionCurvesHaveTheirShape) {
    GameSettings s;
    std::string error;
    ASSERT_TRUE(GameSettings::LoadFile(kShipped, s, error)) << error;
    const ValueCurve& time = s.PieHitSlowTimeCurve;
    const ValueCurve& camera = s.PieHitSlowCamreraCurve;
    // In this mode the blend picks between two curves, 1 for the approach and 0 for after the hit,
    // so the mode must be right before the checks below mean anything.
    ASSERT_EQ(time.mode, ValueCurve::eMode::TwoCurves);
    ASSERT_EQ(camera.mode, ValueCurve::eMode::TwoCurves);
    // Approach (blend 1): normal speed at the start, slow in the middle, normal again at the end.
    EXPECT_NEAR(time.Evaluate(0.0f, 1.0f), 1.0f, 1e-4);
    EXPECT_LT(time.Evaluate(0.3f, 1.0f), 0.2f);
    EXPECT_GE(time.Evaluate(0.9f, 1.0f), 0.99f);
    // After the hit (blend 0): slow at once, back to normal before the end.
    EXPECT_LT(time.Evaluate(0.2f, 0.0f), 0.2f);
    EXPECT_GE(time.Evaluate(0.9f, 0.0f), 0.99f);
    // The camera starts at rest (1), zooms in fully (0) and returns to rest.
    EXPECT_NEAR(camera.Evaluate(0.0f, 1.0f), 1.0f, 1e-4);
    EXPECT_NEAR(camera.Evaluate(0.3f, 1.0f), 0.0f, 0.02f);
    EXPECT_NEAR(camera.Evaluate(0.3f, 0.0f), 0.0f, 0.02f);
    EXPECT_GE(camera.Evaluate(0.9f, 0.5f), 0.99f);
    // A curve can overshoot between its keys, so the whole range is sampled on both curves and
    // halfway between them; the margin above 1 is for rounding.
    for (float u = 0.0f; u <= 1.0f; u += 0.01f)
        for (float b : {0.0f, 0.5f, 1.0f}) {
            EXPECT_GE(time.Evaluate(u, b), 0.0f);
            EXPECT_LE(time.Evaluate(u, b), 1.0001f);
        }
}

TEST(GameSettingsFile, ValueCurveModes) {
    ValueCurve c;
    c.constantMin = 2.0f;
    c.constantMax = 4.0f;
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f, 0.0f), 4.0f);
    c.mode = ValueCurve::eMode::TwoConstants;
    // The blend runs from the minimum at 0 to the maximum at 1: 2 + 0.25 * (4 - 2) = 2.5.
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f, 0.25f), 2.5f);
    c.mode = ValueCurve::eMode::Curve;
    c.curveMultiplier = 2.0f;
    c.curveMax.keys = {{0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    // Both slopes are now 1 between (0, 0) and (1, 1), so the middle gives 0.5, doubled to 1.0.
    // Outside the keys the end values hold: -1 gives 0, and 3 gives 1 * 2 = 2.
    c.curveMax.keys[0].outTangent = 1.0f;
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f, 0.0f), 1.0f) << "straight line with matching tangents, doubled";
    EXPECT_FLOAT_EQ(c.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(3.0f), 2.0f);
}

// Wrong types, a colour of three numbers, an unknown mode and key times that run backwards are
// refused just like numbers out of range. For instance, -2147483649 is one below the smallest
// 32-bit int, and 1e300 and -1e39 exceed the float range.
TEST(GameSettingsFile, MalformedFilesLeaveTheSettingsUnchanged) {
    for (const char* text : {"", "[1]", R"({"MaxCoinNum":"lots"})", R"({"GiftLottery":[1,"x"]})",
                             R"({"SkinDarkColor":[1,2,3]})", R"({"PieHitSlowTimeCurve":{"mode":"Wobbly"}})",
                             R"({"PieHitSlowTimeCurve":{"curveMax":[{"time":1},{"time":0}]}})",
                             // Beyond the int or float range: refused, never wrapped round.
                             R"({"MaxCoinNum":4294967295})", R"({"MaxCoinNum":3000000000})",
                             R"({"MaxCoinNum":-2147483649})", R"({"GiftLottery":[1,4294967296]})",
                             R"({"PieThrowTime":1e300})", R"({"SkinDarkColor":[1,2,3,-1e39]})"}) {
        GameSettings s;
        s.MaxCoinNum = 7;
        std::string error;
        EXPECT_FALSE(GameSettings::FromJsonText(text, s, error)) << text;
        EXPECT_EQ(s.MaxCoinNum, 7) << text;
        EXPECT_FALSE(error.empty());
    }
    GameSettings s;
    std::string error;
    ASSERT_TRUE(GameSettings::FromJsonText(R"({"MaxCoinNum":50,"SomethingNew":1})", s, error)) << error;
    EXPECT_EQ(s.MaxCoinNum, 50);
    EXPECT_EQ(s.MaxRareCoinNum, 3) << "missing keys keep their defaults";
}

TEST(GameConstantTest, PublishesTheShippedSettingsWhenCreated) {
    GameConstant::settings.reset();
    DataTestWorld t;
    t.world.CreateObject("GameConstant")->AddComponent<GameConstant>();
    ASSERT_NE(GameConstant::settings, nullptr);
    EXPECT_EQ(GameConstant::settings->PlayerLevelMax, 99);
    // Addresses are compared: the published object itself must come back, not a copy or a set of
    // defaults.
    EXPECT_EQ(&GameConstant::SettingsOrDefault(), GameConstant::settings.get());

    // A scene that carries its own settings publishes those instead.
    auto own = std::make_shared<GameSettings>();
    own->PlayerLevelMax = 5;
    auto* object = t.world.CreateObject("Other");
    // Inactive, so that the component does not wake before _parameter is set; the settings are
    // published when the object is activated below.
    object->SetActive(false);
    auto* constant = object->AddComponent<GameConstant>();
    constant->_parameter = own;
    object->SetActive(true);
    EXPECT_EQ(GameConstant::settings->PlayerLevelMax, 5);
    GameConstant::settings.reset();
}

TEST(GameConstantTest, MotionHashesAreStableAndDistinct) {
    using M = GameConstant::eCharacterMotion;
    EXPECT_EQ(GameConstant::GetHash(M::Throw), GameConstant::GetHash(M::Throw));
    EXPECT_EQ(GameConstant::GetHash(M::ThrowWait), GameConstant::StringToHash("ThrowWait"));
    std::set<int32_t> seen;
    for (int i = 0; i < static_cast<int>(M::Max); ++i) seen.insert(GameConstant::GetHash(static_cast<M>(i)));
    // The set drops repeats, so a size equal to the number of motions means that no two of them
    // share a hash.
    EXPECT_EQ(seen.size(), static_cast<size_t>(M::Max));
    EXPECT_STREQ(GameConstant::MotionName(M::LookAround), "LookAround");
}

// Saved records, tables and scenes store these numbers.
static_assert(static_cast<int>(GameConstant::eLayer::UI) == 5);
static_assert(static_cast<int>(GameConstant::eLayer::Ball) == 15);
static_assert(static_cast<int>(GameConstant::eLayer::SubCharacterRagDoll) == 25);
static_assert(static_cast<int>(GameConstant::eCharacterMotion::Pass) == 10);
// Max is one past the last motion, so a motion added before it stops the build here until the
// number is updated.
static_assert(static_cast<int>(GameConstant::eCharacterMotion::Max) == 14);
static_assert(static_cast<int>(eFloor::Snow) == 1 && static_cast<int>(eFloor::Town) == 4);
static_assert(static_cast<int>(eSkin::Equipment) == 1);
static_assert(static_cast<int>(eSkinReward::Prize) == 2);
static_assert(static_cast<int>(eSpinReward::CoinMagnification4) == 3);
static_assert(GameConstant::INVALID == -1);

}  // namespace
