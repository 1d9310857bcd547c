// Decoding the shipped sounds: what the start-up spends (beside the game) before music and
// effects can play. One floor's music, and the whole sound package.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace {

const std::string kFolder = std::string(PIE_SOURCE_DIR) + "/content/AssetBundles/InApp/Sound/";

// A file that cannot be opened gives an empty vector, not an error, because the iterators over its
// stream are at the end from the start.
std::vector<uint8_t> Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void DecodeFloorMusic(benchmark::State& state) {
    const std::vector<uint8_t> bytes = Read(kFolder + "BGM_0000.ogg");
    size_t frames = 0;
    for (auto _ : state) {
        const auto clip = engine::DecodeAudioClip("BGM_0000", bytes.data(), bytes.size());
        // A clip that fails to decode counts as zero frames, so the counters below read 0 instead
        // of following a null pointer.
        frames = clip ? clip->frames() : 0;
        benchmark::DoNotOptimize(clip);
    }
    state.counters["seconds_of_audio"] = static_cast<double>(frames) / 44100.0;
    // A frame is taken as four bytes, two 16-bit samples: one second at 44100 frames is 176400
    // bytes, about 0.17 MB.
    state.counters["pcm_MB"] = static_cast<double>(frames * 4) / (1024.0 * 1024.0);
}
BENCHMARK(DecodeFloorMusic)->Unit(benchmark::kMillisecond);

void DecodeSoundPackage(benchmark::State& state) {
    std::vector<std::vector<uint8_t>> files;
    // The files are read before the timed loop, so the result holds decoding without disk time.
    for (const auto& entry : std::filesystem::directory_iterator(kFolder))
        if (entry.path().extension() == ".ogg") files.push_back(Read(entry.path()));
    size_t samples = 0;
    for (auto _ : state) {
        // Starting again from zero on each pass leaves the size of one pass in the counter,
        // however many passes ran.
        samples = 0;
        for (const auto& bytes : files) {
            const auto clip = engine::DecodeAudioClip("clip", bytes.data(), bytes.size());
            samples += clip ? clip->samples.size() : 0;
        }
    }
    state.counters["clips"] = static_cast<double>(files.size());
    state.counters["pcm_MB"] = static_cast<double>(samples * 2) / (1024.0 * 1024.0);
}
BENCHMARK(DecodeSoundPackage)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
