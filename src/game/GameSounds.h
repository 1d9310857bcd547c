#pragma once
// Ids of the game's music in the sound manager: the number in each clip's name
// under content/AssetBundles/InApp/Sound (tools/make_sounds.sh makes them).
struct GameSounds {
    // Music, each a seamless loop except the drum roll.
    static constexpr int BGM_Town = 0;    // brass
    static constexpr int BGM_Forest = 1;  // marimba
    static constexpr int BGM_Snow = 2;    // bells
    static constexpr int BGM_Sea = 3;     // steel drum
    static constexpr int BGM_Finale = 10;
    static constexpr int BGM_DrumRoll = 11;

    // Effects are played by moment, not by id: Kelvo::SoundMoments::Play(Kelvo::SoundMoment::Splat)
    // (framework/SoundMoments.h); the table sound_moments.json beside the clips says which id each plays.
};
