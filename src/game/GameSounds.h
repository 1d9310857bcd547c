#pragma once
// Ids of the game's sounds in the sound manager: the number in each clip's name
// under content/AssetBundles/InApp/Sound (tools/synth_sounds.cpp makes them).
struct GameSounds {
    // Music, each a seamless loop except the drum roll.
    static constexpr int BGM_Town = 0;    // brass
    static constexpr int BGM_Forest = 1;  // marimba
    static constexpr int BGM_Snow = 2;    // bells
    static constexpr int BGM_Sea = 3;     // steel drum
    static constexpr int BGM_Finale = 10;
    static constexpr int BGM_DrumRoll = 11;

    // Effects.
    static constexpr int SE_Tap = 1;
    static constexpr int SE_Throw = 2;
    static constexpr int SE_Splat = 3;
    static constexpr int SE_Coin = 4;
    static constexpr int SE_Key = 5;
    static constexpr int SE_Pop = 6;
};
