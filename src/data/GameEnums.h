#pragma once
// Enumerations shared by gameplay and progression. Saved records, master data
// and scene set-ups store these as numbers, so the values never change.
#include <cstdint>

// Themes of the floors that levels are played on; there is no floor 0.
enum class eFloor : int32_t { Snow = 1, Forest = 2, Sea = 3, Town = 4 };

// Kind of a skin (the skin table's `type`).
enum class eSkin : int32_t { Chracter = 0, Equipment = 1 };

// How a skin is obtained (the skin table's `reward_as`).
enum class eSkinReward : int32_t { Coin = 0, Ads = 1, Prize = 2 };

// Kinds of spin-wheel segments.
enum class eSpinReward : int32_t {
    CoinMagnification1 = 0,
    CoinMagnification2 = 1,
    CoinMagnification3 = 2,
    CoinMagnification4 = 3,
};
