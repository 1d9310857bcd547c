/*
 * Turns WAV or Ogg Vorbis bytes into clips of interleaved 16-bit samples, or into clips that carry
 * only their length. The first four bytes of the data pick the decoder; the file name plays no
 * part in that choice. LoadAudioClip reads a whole file into memory and passes it to
 * DecodeAudioClip, while ReadAudioClipLength avoids decoding Ogg audio where it can. Input that is
 * refused is logged as a warning and gives a null clip, so callers must check the result.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/Log.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {
namespace {

// Builds the value byte by byte, so neither host byte order nor alignment matters. The caller must
// have checked that the bytes exist.
uint32_t U16(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}
uint32_t U32(const uint8_t* p) {
    return U16(p) | U16(p + 2) << 16;
}

// 1.0 becomes 32767 and -1.0 becomes -32767. Clamping comes before the cast because converting an
// out-of-range float is undefined; NaN would pass through the clamp, so callers must replace it
// first.
int16_t ClampSample(float value) {
    const float scaled = std::round(value * 32767.0f);
    return static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

// Expects the caller to have matched "RIFF" already. Samples are converted only after the chunk
// walk, so the format and data chunks may come in either order.
AudioClipPtr DecodeWav(std::string name, const uint8_t* data, size_t size) {
    auto fail = [&](const char* why) {
        Log::Warning("audio clip '", name, "': ", why);
        return AudioClipPtr();
    };
    if (size < 12 || std::memcmp(data + 8, "WAVE", 4) != 0) return fail("not a WAVE file");
    uint32_t format = 0, channels = 0, rate = 0, bits = 0;
    const uint8_t* pcm = nullptr;
    size_t pcmSize = 0;
    size_t at = 12;
    while (at + 8 <= size) {
        const uint8_t* chunk = data + at;
        const size_t chunkSize = U32(chunk + 4);
        const size_t body = at + 8;
        // A chunk that claims more bytes than remain is cut to what is there, so a truncated file
        // still yields its beginning.
        const size_t available = std::min(chunkSize, size - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (available < 16) return fail("short format chunk");
            format = U16(data + body);
            channels = U16(data + body + 2);
            rate = U32(data + body + 4);
            bits = U16(data + body + 14);
            // WAVE_FORMAT_EXTENSIBLE keeps the real format in its sub-format GUID.
            if (format == 0xFFFE && available >= 26) format = U16(data + body + 24);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            pcm = data + body;
            pcmSize = available;
        }
        // Chunks are padded to an even length: a 5-byte body at offset 20 puts the next header at
        // 26, not 25.
        at = body + chunkSize + (chunkSize & 1);
    }
    if (!pcm) return fail("no data chunk");
    // These checks also keep the divisions below from dividing by zero.
    if (channels < 1 || channels > 2) return fail("only mono and stereo are supported");
    if (rate < 1000 || rate > 192000) return fail("unsupported sample rate");
    const bool isFloat = format == 3 && bits == 32;
    if (!(format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !isFloat)
        return fail("unsupported sample format (PCM 8/16/24/32-bit or 32-bit float only)");

    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->frequency = static_cast<int>(rate);
    clip->channels = static_cast<int>(channels);
    const size_t width = bits / 8;
    // Rounds down to whole frames: 11 bytes of 16-bit stereo hold 5 samples, of which 4 are kept.
    const size_t count = pcmSize / width / channels * channels;
    clip->samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* s = pcm + i * width;
        int16_t out;
        if (isFloat) {
            float f;
            // Copied rather than cast, since the sample may be unaligned.
            std::memcpy(&f, s, 4);
            out = ClampSample(std::isfinite(f) ? f : 0.0f);
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -32768 and 255
            // becomes 32512.
            out = static_cast<int16_t>((static_cast<int>(s[0]) - 128) << 8);
        } else {
            // Little-endian signed integers: keep the top 16 bits.
            out = static_cast<int16_t>(U16(s + width - 2));
        }
        clip->samples[i] = out;
    }
    return clip;
}

AudioClipPtr DecodeOgg(std::string name, const uint8_t* data, size_t size) {
    int channels = 0, rate = 0;
    short* output = nullptr;
    // The library allocates the output buffer, and it must be freed on every path after success.
    // The returned count is per channel: 1000 stereo frames are 2000 samples.
    const int frames = stb_vorbis_decode_memory(data, static_cast<int>(size), &channels, &rate, &output);
    if (frames < 0 || !output) {
        Log::Warning("audio clip '", name, "': not a readable Ogg Vorbis stream");
        return nullptr;
    }
    if (channels < 1 || channels > 2) {
        std::free(output);
        Log::Warning("audio clip '", name, "': only mono and stereo are supported");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->frequency = rate;
    clip->channels = channels;
    clip->samples.assign(output, output + static_cast<size_t>(frames) * static_cast<size_t>(channels));
    std::free(output);
    return clip;
}

// Keeps a decoded clip's length and lets its samples go.
AudioClipPtr WithoutSamples(AudioClipPtr clip) {
    if (clip) {
        clip->lengthFrames = clip->frames();
        clip->samples = {};
    }
    return clip;
}

AudioClipPtr ReadOggLength(std::string name, const uint8_t* data, size_t size) {
    int error = 0;
    stb_vorbis* stream = stb_vorbis_open_memory(data, static_cast<int>(size), &error, nullptr);
    if (!stream) {
        Log::Warning("audio clip '", name, "': not a readable Ogg Vorbis stream");
        return nullptr;
    }
    // The info is a copy, so it outlives the stream; closing right after the length query covers
    // every return below.
    const stb_vorbis_info info = stb_vorbis_get_info(stream);
    const unsigned frames = stb_vorbis_stream_length_in_samples(stream);
    stb_vorbis_close(stream);
    // The name is copied here, not moved, because the code below still needs it. DecodeOgg does
    // its own channel check.
    if (frames == 0) return WithoutSamples(DecodeOgg(name, data, size));  // no length on the last page
    if (info.channels < 1 || info.channels > 2) {
        Log::Warning("audio clip '", name, "': only mono and stereo are supported");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->frequency = static_cast<int>(info.sample_rate);
    clip->channels = info.channels;
    clip->lengthFrames = frames;
    return clip;
}

}  // namespace

AudioClipPtr ReadAudioClipLength(std::string name, const uint8_t* data, size_t size) {
    if (data && size >= 4 && std::memcmp(data, "OggS", 4) == 0) return ReadOggLength(std::move(name), data, size);
    // A WAV file is its samples: reading it through is all there is to do.
    return WithoutSamples(DecodeAudioClip(std::move(name), data, size));
}

AudioClipPtr DecodeAudioClip(std::string name, const uint8_t* data, size_t size) {
    // The size test guards the comparison; null or shorter data falls through to the warning.
    if (data && size >= 4 && std::memcmp(data, "RIFF", 4) == 0) return DecodeWav(std::move(name), data, size);
    if (data && size >= 4 && std::memcmp(data, "OggS", 4) == 0) return DecodeOgg(std::move(name), data, size);
    Log::Warning("audio clip '", name, "': neither WAV nor Ogg Vorbis");
    return nullptr;
}

AudioClipPtr LoadAudioClip(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("audio clip: cannot read '", path, "'");
        return nullptr;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The clip is named after the file without folder or extension: "sounds/Click.ogg" gives
    // "Click". An empty file ends in DecodeAudioClip's warning.
    return DecodeAudioClip(std::filesystem::path(path).stem().string(), bytes.data(), bytes.size());
}

// Only the file name's side is lowered, so the extensions passed in must be lower case;
// "CLICK.OGG" matches.
bool IsAudioClipFileName(std::string_view fileName) {
    auto endsWith = [&](std::string_view ext) {
        if (fileName.size() < ext.size()) return false;
        const std::string_view tail = fileName.substr(fileName.size() - ext.size());
        return std::equal(tail.begin(), tail.end(), ext.begin(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    return endsWith(".wav") || endsWith(".ogg");
}

}  // namespace engine
