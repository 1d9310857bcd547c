#pragma once
// The game's tuning values that are not master data. The shipped values live
// in content/AssetBundles/InApp/Settings/GameSettings.json; the initialisers below are those of
// a new settings file and the fallback when the file cannot be read.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// Cubic Hermite curve through its keys; flat before the first and after the last.
struct AnimationCurve {
    std::vector<CurveKey> keys;
    float Evaluate(float time) const;
};

// A value that is a constant, a curve, or a pair of either blended by a factor.
struct ValueCurve {
    enum class eMode : int32_t { Constant = 0, Curve = 1, TwoCurves = 2, TwoConstants = 3 };
    eMode mode = eMode::Constant;
    float curveMultiplier = 1.0f;
    AnimationCurve curveMin;
    AnimationCurve curveMax;
    float constantMin = 0.0f;
    float constantMax = 0.0f;

    // lerp(lower(time), upper(time), lerpFactor); a single curve or constant ignores the factor.
    float Evaluate(float time, float lerpFactor = 1.0f) const;
};

struct GameSettings {
    int32_t UsernameMaxLength = 20;
    int32_t MaxCoinNum = 9999;
    int32_t MaxRareCoinNum = 3;
    int32_t PlayerLevelMax = 99;
    std::string LisencePolicyURL = "https://pieparty.example.com/privacy";
    std::string TermsOfUseURL = "https://pieparty.example.com/terms";
    std::string DraviGmaesURL = "https://pieparty.example.com/games";
    int32_t LocalNotificationLockingLevel = 3;
    int32_t DaylySpinSpanSec = 10800;
    std::vector<int32_t> GiftLottery{50, 20, 15, 10, 5};
    std::vector<int32_t> GiftGetCoin{50, 100, 250, 500, 500};
    std::vector<int32_t> ChestLottery{50, 20, 15, 10};
    std::vector<int32_t> ChestGetCoin{25, 50, 100, 200};
    engine::Vec4 SkinDarkColor{0.1f, 0.1f, 0.12f, 0.95f};  // r, g, b, a
    float WaitForLaterButtonAt_NewSkin = 3.0f;
    float WaitForRetryButtonAt_LevelFailed = 3.0f;
    int32_t NormalLevelClearBonusCoin = 50;
    int32_t BonusLevelClearBonusCoin = 50;
    float IngameSkipButtonWaitTime = 10.0f;
    int32_t IngameNormalCoinAdd = 50;
    float PieThrowTime = 1.5f;
    float PieThrowCurveSlope = 2.0f;
    engine::Vec4 TargetCharacterColor{1.0f, 0.0f, 0.0f, 1.0f};
    float PieHitSlowUnscaledTime = 5.0f;
    ValueCurve PieHitSlowTimeCurve;
    ValueCurve PieHitSlowCamreraCurve;
    float PieHitSlowDetectionLength = 2.0f;
    float PieHitImpactMin = 35.0f;
    float PieHitImpactMax = 200.0f;
    float ChainHitThreadhold = 4.0f;
    float FriendDiedLookTime = 0.3f;
    engine::Vec3 CameraDefaultNeckPosition{0.0f, 0.0f, 6.5f};
    engine::Vec3 CameraDefaultNeckEulerAngles{25.0f, 0.0f, 0.0f};
    engine::Vec3 CameraDefaultDeltaPosition{0.0f, 0.0f, -25.0f};

    // Reads a settings file over the defaults. A missing key keeps its value;
    // a malformed file or a value of the wrong shape leaves `out` unchanged
    // and returns false with the reason.
    static bool LoadFile(const std::string& path, GameSettings& out, std::string& error);
    static bool FromJsonText(const std::string& text, GameSettings& out, std::string& error);
};
