#pragma once
// One registered sound: a clip whose name carries its channel and id
// ("BGM_0010" is music id 10, "SE_[A]5" is effect id 5).
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace Kelvo {

// The value is also the index of the sound manager's channel.
enum class eAudioClipType : int { Invalid = -1, BGM = 0, SE = 1, Voice = 2, Max = 3 };

class SoundData {
public:
    static inline const std::string _BGM_PREFIX = "BGM";
    static inline const std::string _VOICE_PREFIX = "Voice";
    static inline const std::string _SE_PREFIX = "SE";

    int id = -1;
    eAudioClipType type = eAudioClipType::Invalid;
    float volume = 1.0f;
    engine::AudioClipPtr clip;

    SoundData(engine::AudioClipPtr clip, float volume = 1.0f);

    bool isEnable() const {
        return clip != nullptr && id >= 0 && type != eAudioClipType::Invalid && volume > 0.0f;
    }

    // The name rule on its own: channel and id of a clip name. False (id −1) when the
    // second piece is not a number; `type` stays as it was when the first piece names no channel.
    static bool ParseName(std::string_view name, eAudioClipType& type, int& id);
};

using SoundDataPtr = std::shared_ptr<SoundData>;

const char* ToString(eAudioClipType type);

}  // namespace Kelvo
