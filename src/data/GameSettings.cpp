/*
 * Evaluates the tuning curves and reads the settings from JSON, all or nothing. FromJsonText
 * parses the text and lets Fields pair each JSON key with its member; Reader looks the key up and
 * the member's type selects the Read overload. A bad value throws through Wrong, and FromJsonText
 * turns that into false and a reason. LoadFile only adds the file access in front.
 */
#include "data/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

using nlohmann::json;

// Keys must be in time order, as the JSON reader enforces. An empty curve gives 0.
float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // First key strictly later than time. The early returns above ensure it has a neighbour on
    // both sides. Of two keys at the same time the later one counts from that moment on, which
    // makes a step.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const CurveKey& key) { return t < key.time; });
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    const float s = (time - a.time) / span;
    // Hermite weights. Tangents are slopes per unit of time, so they are scaled by span to suit s,
    // which runs from 0 to 1. With flat tangents, keys (0, 0) and (2, 10) give at time 0.5: s =
    // 0.25, weight 0.15625, result 1.5625.
    const float s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent +
           (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * span * b.inTangent;
}

// The multiplier applies to the curve modes only. For TwoCurves with 2 and 6 at this time, a
// factor of 0.5 and a multiplier of 3, the result is (2 + 4 * 0.5) * 3 = 12. The default factor of
// 1 picks the upper value.
float ValueCurve::Evaluate(float time, float lerpFactor) const {
    switch (mode) {
        case eMode::Constant:
            return constantMax;
        case eMode::Curve:
            return curveMax.Evaluate(time) * curveMultiplier;
        case eMode::TwoCurves: {
            const float lower = curveMin.Evaluate(time), upper = curveMax.Evaluate(time);
            return (lower + (upper - lower) * lerpFactor) * curveMultiplier;
        }
        case eMode::TwoConstants:
            return constantMin + (constantMax - constantMin) * lerpFactor;
    }
    // Reached only when mode holds a number outside the enum.
    return constantMax;
}

namespace {

[[noreturn]] void Wrong(const std::string& key, const char* expected) {
    throw std::runtime_error("'" + key + "' is not " + expected);
}

// An integer outside the int range (4294967295, 3000000000) is refused, never wrapped round.
int32_t ReadInt(const json& in, const std::string& key, const char* expected) {
    // JSON 3.0 counts as a floating-point number here and is refused, even though its value is
    // whole.
    if (!in.is_number_integer()) Wrong(key, expected);
    // Unsigned values are compared as unsigned: 18446744073709551615 read as int64_t would become
    // -1 and pass a signed range test.
    const bool fits = in.is_number_unsigned()
                          ? in.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                          : in.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                in.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (!fits) Wrong(key, "an integer in range");
    return static_cast<int32_t>(in.get<int64_t>());
}
void Read(const json& in, const std::string& key, int32_t& out) {
    out = ReadInt(in, key, "an integer");
}
// A number beyond the float range would not survive the conversion either.
float ReadFloat(const json& in, const std::string& key, const char* expected) {
    if (!in.is_number()) Wrong(key, expected);
    const double value = in.get<double>();
    // 1e39 is a valid double but exceeds the largest float, about 3.4e38, so it is refused.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        Wrong(key, "a number in range");
    return static_cast<float>(value);
}
void Read(const json& in, const std::string& key, float& out) {
    out = ReadFloat(in, key, "a number");
}
void Read(const json& in, const std::string& key, std::string& out) {
    if (!in.is_string()) Wrong(key, "a text");
    out = in.get<std::string>();
}
void Read(const json& in, const std::string& key, std::vector<int32_t>& out) {
    if (!in.is_array()) Wrong(key, "a list of integers");
    // Collected aside, so a bad element leaves the caller's list as it was.
    std::vector<int32_t> values;
    for (const json& v : in) values.push_back(ReadInt(v, key, "a list of integers"));
    out = std::move(values);
}
// Writes straight into out, so a bad third number leaves the first two changed. FromJsonText hides
// this by reading into a copy.
template <int N, typename Vec>
void ReadVector(const json& in, const std::string& key, Vec& out) {
    if (!in.is_array() || in.size() != N) Wrong(key, N == 4 ? "a list of 4 numbers" : "a list of 3 numbers");
    for (int i = 0; i < N; ++i) out[i] = ReadFloat(in[i], key, "a list of numbers");
}
void Read(const json& in, const std::string& key, engine::Vec4& out) {
    ReadVector<4>(in, key, out);
}
void Read(const json& in, const std::string& key, engine::Vec3& out) {
    ReadVector<3>(in, key, out);
}

void Read(const json& in, const std::string& key, AnimationCurve& out) {
    if (!in.is_array()) Wrong(key, "a list of keys");
    AnimationCurve curve;
    for (const json& k : in) {
        if (!k.is_object()) Wrong(key, "a list of keys");
        CurveKey key_frame;
        // Parts absent from a key stay 0. The name is appended to the error's key, as in
        // "PieHitSlowTimeCurve.curveMax.time".
        for (auto [name, field] :
             {std::pair{"time", &key_frame.time}, std::pair{"value", &key_frame.value},
              std::pair{"inTangent", &key_frame.inTangent}, std::pair{"outTangent", &key_frame.outTangent}})
            if (k.contains(name)) Read(k[name], key + "." + name, *field);
        // Equal times are allowed, for steps; going backwards would break the binary search in
        // Evaluate.
        if (!curve.keys.empty() && key_frame.time < curve.keys.back().time) Wrong(key, "in time order");
        curve.keys.push_back(key_frame);
    }
    out = std::move(curve);
}

void Read(const json& in, const std::string& key, ValueCurve& out) {
    if (!in.is_object()) Wrong(key, "a curve object");
    // Starts from a new ValueCurve, not from out: parts left out of the object fall back to the
    // type's defaults, so {"mode": "Curve"} alone also sets the multiplier to 1 and empties both
    // curves.
    ValueCurve curve;
    if (in.contains("mode")) {
        const json& mode = in["mode"];
        static const char* kModes[] = {"Constant", "Curve", "TwoCurves", "TwoConstants"};
        bool found = false;
        // The position in kModes becomes the enum value, so both must keep the same order. A mode
        // that is not a string skips the loop and is reported as wrong.
        for (int i = 0; i < 4 && mode.is_string(); ++i)
            if (mode.get<std::string>() == kModes[i]) {
                curve.mode = static_cast<ValueCurve::eMode>(i);
                found = true;
            }
        if (!found) Wrong(key + ".mode", "Constant, Curve, TwoCurves or TwoConstants");
    }
    if (in.contains("curveMultiplier"))
        Read(in["curveMultiplier"], key + ".curveMultiplier", curve.curveMultiplier);
    if (in.contains("curveMin")) Read(in["curveMin"], key + ".curveMin", curve.curveMin);
    if (in.contains("curveMax")) Read(in["curveMax"], key + ".curveMax", curve.curveMax);
    if (in.contains("constantMin")) Read(in["constantMin"], key + ".constantMin", curve.constantMin);
    if (in.contains("constantMax")) Read(in["constantMax"], key + ".constantMax", curve.constantMax);
    out = std::move(curve);
}

// A missing key leaves the field alone, but a key holding null is present and fails the type
// check. It refers to the parsed document, which must outlive it.
struct Reader {
    const json& in;
    template <typename T>
    void operator()(const char* key, T& field) {
        if (const auto it = in.find(key); it != in.end()) Read(*it, key, field);
    }
};

// The strings are the file's spelling. Renaming one makes existing files lose that setting
// silently, since neither unknown nor missing keys are errors. A member of a new type needs a Read
// overload above Reader.
template <typename V>
void Fields(GameSettings& s, V&& v) {
    v("UsernameMaxLength", s.UsernameMaxLength);
    v("MaxCoinNum", s.MaxCoinNum);
    v("MaxRareCoinNum", s.MaxRareCoinNum);
    v("PlayerLevelMax", s.PlayerLevelMax);
    v("LisencePolicyURL", s.LisencePolicyURL);
    v("TermsOfUseURL", s.TermsOfUseURL);
    v("DraviGmaesURL", s.DraviGmaesURL);
    v("LocalNotificationLockingLevel", s.LocalNotificationLockingLevel);
    v("DaylySpinSpanSec", s.DaylySpinSpanSec);
    v("GiftLottery", s.GiftLottery);
    v("GiftGetCoin", s.GiftGetCoin);
    v("ChestLottery", s.ChestLottery);
    v("ChestGetCoin", s.ChestGetCoin);
    v("SkinDarkColor", s.SkinDarkColor);
    v("WaitForLaterButtonAt_NewSkin", s.WaitForLaterButtonAt_NewSkin);
    v("WaitForRetryButtonAt_LevelFailed", s.WaitForRetryButtonAt_LevelFailed);
    v("NormalLevelClearBonusCoin", s.NormalLevelClearBonusCoin);
    v("BonusLevelClearBonusCoin", s.BonusLevelClearBonusCoin);
    v("IngameSkipButtonWaitTime", s.IngameSkipButtonWaitTime);
    v("IngameNormalCoinAdd", s.IngameNormalCoinAdd);
    v("PieThrowTime", s.PieThrowTime);
    v("PieThrowCurveSlope", s.PieThrowCurveSlope);
    v("TargetCharacterColor", s.TargetCharacterColor);
    v("PieHitSlowUnscaledTime", s.PieHitSlowUnscaledTime);
    v("PieHitSlowTimeCurve", s.PieHitSlowTimeCurve);
    v("PieHitSlowCamreraCurve", s.PieHitSlowCamreraCurve);
    v("PieHitSlowDetectionLength", s.PieHitSlowDetectionLength);
    v("PieHitImpactMin", s.PieHitImpactMin);
    v("PieHitImpactMax", s.PieHitImpactMax);
    v("ChainHitThreadhold", s.ChainHitThreadhold);
    v("FriendDiedLookTime", s.FriendDiedLookTime);
    v("CameraDefaultNeckPosition", s.CameraDefaultNeckPosition);
    v("CameraDefaultNeckEulerAngles", s.CameraDefaultNeckEulerAngles);
    v("CameraDefaultDeltaPosition", s.CameraDefaultDeltaPosition);
}

}  // namespace

bool GameSettings::FromJsonText(const std::string& text, GameSettings& out, std::string& error) {
    try {
        const json in = json::parse(text);
        if (!in.is_object()) throw std::runtime_error("not a JSON object");
        // Works on a copy and assigns it after the last field has been read, so a failure halfway
        // cannot leave out with a mix of old and new values.
        GameSettings read = out;
        Fields(read, Reader{in});
        out = std::move(read);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

// Uses the same rules for out and error as FromJsonText; a file that cannot be opened also leaves
// out unchanged.
bool GameSettings::LoadFile(const std::string& path, GameSettings& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return FromJsonText(text.str(), out, error);
}
