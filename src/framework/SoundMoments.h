#pragma once
// Which effect plays at which moment of the game. The table is content: the text
// "sound_moments" of the sound package maps moment names to effect ids,
//
//     { "moments": { "button_click": [1], "splat": [3, 7, 8], ... } }
//
// and code marks a moment with one call:
//
//     Kelvo::SoundMoments::Play(Kelvo::SoundMoment::Splat);
//
// A moment with several ids takes them in turn, each round in a fresh shuffled
// order that never starts with the one just heard, so repeats do not tire. The
// shuffle has its own random numbers: sounds never change what the game draws.
// Nothing plays while the player has switched sound off (the option that
// silences the music), before a table is loaded, or for a moment not in it.
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SceneObject.h"
#include "framework/Routine.h"

namespace Kelvo {

// The moments the game marks, spelled as the table spells them.
namespace SoundMoment {
inline constexpr const char* ButtonClick = "button_click";
inline constexpr const char* ScreenIn = "screen_in";
inline constexpr const char* ScreenOut = "screen_out";
inline constexpr const char* DialogOpen = "dialog_open";
inline constexpr const char* DialogClose = "dialog_close";
inline constexpr const char* Logo = "logo";
inline constexpr const char* Throw = "throw";
inline constexpr const char* Splat = "splat";
inline constexpr const char* RagdollLand = "ragdoll_land";
inline constexpr const char* ChainPop = "chain_pop";
inline constexpr const char* Coin = "coin";
inline constexpr const char* Key = "key";
inline constexpr const char* Breakable = "breakable";
inline constexpr const char* ChestFlip = "chest_flip";
inline constexpr const char* ChestPrize = "chest_prize";
inline constexpr const char* WheelTick = "wheel_tick";
inline constexpr const char* WheelWin = "wheel_win";
inline constexpr const char* GiftShake = "gift_shake";
inline constexpr const char* GiftOpen = "gift_open";
inline constexpr const char* Purchase = "purchase";
inline constexpr const char* LevelClear = "level_clear";
inline constexpr const char* StageFail = "stage_fail";
inline constexpr const char* ComeBackCoins = "come_back_coins";
}  // namespace SoundMoment

// Lives on the sound manager's object, so it goes when the manager goes.
class SoundMoments : public engine::Component {
public:
    static constexpr const char* kAssetName = "sound_moments";

    const char* typeName() const override { return "Kelvo.SoundMoments"; }

    // Plays the moment's effect; returns the id played, or −1 when nothing played.
    // An empty name is a moment kept silent on purpose.
    static int Play(std::string_view moment);
    // The same as soon as the moment's effect is loaded, waiting at most `patience` seconds of real
    // time: for the moments of the start-up, which can come a few frames before the sounds do.
    static Routine PlayWhenReady(std::string moment, float patience);
    // A table is loaded and every effect of the moment is registered.
    static bool IsReady(std::string_view moment);
    // Reads the table "sound_moments" of the package onto the sound manager (replacing an earlier one).
    static Routine Load(std::string assetbundle_path);
    // The table of the running sound manager; none before the manager exists.
    static SoundMoments* Find();

    // Replaces the table by the JSON text; false, with the reason, when it is not a table
    // (the old table is kept then). Entries that are not lists of ids ≥ 0 are left out and named in `error`.
    bool ReadTable(std::string_view json, std::string& error);
    // The id the moment plays now, advancing its turn; −1 when it has none.
    int Next(std::string_view moment);
    // The moment's ids as the table lists them; none when it is not in the table.
    const std::vector<int>* Ids(std::string_view moment) const;
    std::vector<std::string> MomentNames() const;

private:
    struct Entry {
        std::vector<int> ids;
        std::vector<int> round;  // this round's order
        size_t next = 0;
    };
    std::map<std::string, Entry, std::less<>> _moments;
    std::minstd_rand _random{20261224u};
    std::set<std::string, std::less<>> _reported;  // moments whose silence is already logged
};

}  // namespace Kelvo
