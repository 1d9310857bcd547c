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
    // A sound kept as its compressed file: `clip` holds only the name until Decode.
    static std::shared_ptr<SoundData> FromFile(std::string name, std::shared_ptr<const std::string> file,
                                               float volume = 1.0f);

    // Music is minutes long: it stays compressed and is decoded only while it plays.
    bool isDecoded() const { return !_file || _decoded; }
    bool hasFile() const { return _file != nullptr; }
    // The file's samples, decoded without changing this sound; none, with a log line, when
    // the file does not decode. With `lengthOnly`, a clip of the same length without samples,
    // which is all a silent output plays. For another thread, call it on a copy of the sound.
    engine::AudioClipPtr DecodeFile(bool lengthOnly = false) const;
    // Takes the samples DecodeFile made (none changes nothing); false when there are none.
    bool SetDecoded(engine::AudioClipPtr decoded);
    // Decodes here and now; true when the samples are in memory afterwards.
    bool Decode();
    // Back to the compressed file alone; a sound without a file keeps its samples.
    void Release();

    bool isEnable() const {
        return clip != nullptr && id >= 0 && type != eAudioClipType::Invalid && volume > 0.0f;
    }

    // The name rule on its own: channel and id of a clip name. False (id −1) when the
    // second piece is not a number; `type` stays as it was when the first piece names no channel.
    static bool ParseName(std::string_view name, eAudioClipType& type, int& id);

private:
    std::shared_ptr<const std::string> _file;
    bool _decoded = false;
};

using SoundDataPtr = std::shared_ptr<SoundData>;

const char* ToString(eAudioClipType type);

}  // namespace Kelvo
