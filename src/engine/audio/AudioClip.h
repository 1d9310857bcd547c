#pragma once
// Decoded audio data. Clips are shared: the registry of the sound manager,
// every source playing it and the device's upload of the samples all hold
// the same clip. A clip may also carry its length alone, without samples: an
// output that plays nothing (the null device) needs no more than that.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;              // the file name without folder and extension ("BGM_0010")
    int frequency = 0;             // frames per second
    int channels = 0;              // 1 or 2
    std::vector<int16_t> samples;  // interleaved
    size_t lengthFrames = 0;       // the length of a clip that holds no samples

    size_t frames() const {
        if (samples.empty()) return lengthFrames;
        return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
    }
    // Seconds of audio at pitch 1.
    float length() const {
        return frequency > 0 ? static_cast<float>(frames()) / static_cast<float>(frequency) : 0.0f;
    }

    // The audio device keeps its copy of the samples here, made on first play.
    mutable std::shared_ptr<void> deviceData;
    mutable const void* deviceOwner = nullptr;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

// WAV (PCM 8/16/24/32-bit or 32-bit float) or Ogg Vorbis, told apart by their
// first bytes. None, with one log line naming `name`, when the bytes are not
// a clip we can play.
AudioClipPtr DecodeAudioClip(std::string name, const uint8_t* data, size_t size);
// The same clip's name, rate, channels and length without its samples: an Ogg stream is
// only read to its end, not decoded. None, with one log line, where DecodeAudioClip fails.
AudioClipPtr ReadAudioClipLength(std::string name, const uint8_t* data, size_t size);
// Reads and decodes a file; the clip is named after the file's stem.
AudioClipPtr LoadAudioClip(const std::string& path);
// Whether a file name has an extension DecodeAudioClip understands.
bool IsAudioClipFileName(std::string_view fileName);

}  // namespace engine
