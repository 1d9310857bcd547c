#pragma once
// Publishes the game settings for every reader (GameConstant::settings) and
// carries the scene layers, the character motions and their animation hashes.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "data/GameEnums.h"
#include "data/GameSettings.h"
#include "engine/SceneObject.h"

class GameConstant : public engine::Component {
public:
    static constexpr int32_t INVALID = -1;
    static inline int32_t UpperBodyOverrideIndex = 1;
    static inline int32_t UpperBodyAdditiveIndex = 2;

    // Scene layers (the engine's layer indexes).
    enum class eLayer : int32_t {
        UI = 5,
        System = 8,
        Map = 10,
        MapObject = 11,
        Ball = 15,
        Player1 = 20,
        Player2 = 21,
        Player3 = 22,
        Player4 = 23,
        SubCharacter = 24,
        SubCharacterRagDoll = 25,
    };

    // Character animation triggers; each trigger is named after its member.
    enum class eCharacterMotion : int32_t {
        ThrowWait = 0,
        Throw = 1,
        Dance00 = 2,
        Dance01 = 3,
        Idle = 4,
        Talk00 = 5,
        LookRight = 6,
        LookLeft = 7,
        Run00 = 8,
        Walk00 = 9,
        Pass = 10,
        PassWait = 11,
        Sorry = 12,
        LookAround = 13,
        Max = 14,
    };

    // The published settings: none until a GameConstant has woken up.
    static inline std::shared_ptr<const GameSettings> settings;
    // The published settings, or the defaults of a new settings file before then.
    static const GameSettings& SettingsOrDefault();

    // The settings this component publishes. Left empty, Awake reads the
    // shipped file (kSettingsFile: its package, else the built-in store).
    std::shared_ptr<const GameSettings> _parameter;
    static constexpr const char* kSettingsFile = "AssetBundles/InApp/Settings/GameSettings.json";

    static const char* MotionName(eCharacterMotion motion);
    // The animation system's hash of the motion's trigger name, computed once per motion.
    static int32_t GetHash(eCharacterMotion motion);
    // The name hash the animation state machine uses for trigger and state names.
    static int32_t StringToHash(const std::string& name);

    const char* typeName() const override { return "GameConstant"; }
    void Awake() override;

private:
    static std::unordered_map<int32_t, int32_t>& _motion_hash_table();
};
