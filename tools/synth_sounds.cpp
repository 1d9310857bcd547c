// Makes the game's music and sound effects from scratch: small additive and
// FM instruments, a few drums, arranged songs. Writes 44100 Hz stereo 16-bit
// WAV files named for the sound manager's name rule; tools/make_sounds.sh
// encodes them to Ogg Vorbis for the game.
//
//     synth_sounds <folder>             the WAV files
//     synth_sounds --scores <folder>    the music's scores as standard MIDI files instead, for
//                                       tools/make_sounds.sh to play through a General MIDI
//                                       soundfont where that sounds better
//
// Music loops are rendered on a circular buffer: a note or an echo that rings
// past the end of the loop carries on at its start, so the loop point has no seam.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// Equal temperament around A4: note 69 gives 440 Hz, 81 gives 880 Hz. Fractional notes work too.
double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Repeatable white noise: the same note always sounds the same.
struct Noise {
    uint32_t state;
    // Xorshift stays at zero once its state is zero; the +1 keeps seed 0 from starting there.
    explicit Noise(uint32_t seed) : state(seed * 2654435761u + 1u) {}
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state to the range from just above -1 to just below 1.
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

// Attack ramp so that no note starts with a click.
double Attack(double t, double seconds) {
    return t < seconds ? t / seconds : 1.0;
}

using Samples = std::vector<float>;
// An instrument renders one note (with its ringing tail) from its frequency and held length.
using Instrument = std::function<Samples(double freq, double held, uint32_t seed)>;

// Calls wave once per sample in time order. Drums and filters that carry phase or the last noise
// value from call to call depend on that. The length is cut to whole samples: 0.09 s gives 1984,
// not 1984.5.
Samples Render(double seconds, const std::function<double(double t)>& wave) {
    Samples out(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(wave(static_cast<double>(i) / kRate));
    return out;
}

// Band-pass state-variable filter, one sample at a time.
struct Resonator {
    double low = 0.0, band = 0.0;
    double Step(double in, double centre, double damping) {
        const double g = 2.0 * std::sin(kPi * std::min(centre, kRate * 0.2) / kRate);
        low += g * band;
        const double high = in - low - damping * band;
        band += g * high;
        return band;
    }
};

// ---- Instruments. Everything decays smoothly: soft and round. ------------

Samples Bell(double f, double, uint32_t) {
    return Render(1.6, [f](double t) {
        // FM with a modulator at 3.5 times the note gives partials that are not whole multiples of
        // it, hence the metallic strike. The index falls fast, so the ring soon thins to a plain
        // sine. The held length is ignored; after 1.6 s the body is down to about 2% and can be
        // cut.
        const double index = 2.2 * std::exp(-t * 5.0);
        const double body =
            std::sin(kTwoPi * f * t + index * std::sin(kTwoPi * 3.5 * f * t)) * std::exp(-t * 2.4);
        const double shimmer = 0.25 * std::sin(kTwoPi * 2.0 * f * t) * std::exp(-t * 4.0);
        return Attack(t, 0.003) * (body + shimmer);
    });
}

// A glockenspiel: bright, short, for sparkle over a tune.
Samples Glock(double f, double, uint32_t) {
    return Render(0.9, [f](double t) {
        return Attack(t, 0.002) * (std::sin(kTwoPi * f * t) * std::exp(-t * 4.5) +
                                   0.3 * std::sin(kTwoPi * 2.76 * f * t) * std::exp(-t * 9.0) +
                                   0.15 * std::sin(kTwoPi * 5.4 * f * t) * std::exp(-t * 16.0));
    });
}

Samples Marimba(double f, double, uint32_t) {
    return Render(0.7, [f](double t) {
        const double body = std::sin(kTwoPi * f * t) * std::exp(-t * 6.5);
        // The upper partials die several times faster than the body, so they are heard as the
        // mallet's knock and not as pitch.
        const double knock = 0.3 * std::sin(kTwoPi * 4.0 * f * t) * std::exp(-t * 22.0) +
                             0.08 * std::sin(kTwoPi * 9.9 * f * t) * std::exp(-t * 45.0);
        return Attack(t, 0.002) * (body + knock);
    });
}

Samples SteelPan(double f, double, uint32_t) {
    return Render(1.1, [f](double t) {
        // Modulating at twice the note puts sidebands on its odd multiples. The added partial at
        // 2.997 f lies just under the one at 3 f and beats slowly with it, about 1.3 times a
        // second at 440 Hz.
        const double fm = 0.9 * std::exp(-t * 9.0) * std::sin(kTwoPi * 2.0 * f * t);
        const double body = std::sin(kTwoPi * f * t + fm) * std::exp(-t * 3.2);
        const double octave = 0.45 * std::sin(kTwoPi * 2.003 * f * t) * std::exp(-t * 4.5);
        const double twelfth = 0.2 * std::sin(kTwoPi * 2.997 * f * t) * std::exp(-t * 7.0);
        return Attack(t, 0.004) * (body + octave + twelfth);
    });
}

Samples Brass(double f, double held, uint32_t) {
    const double release = 0.09;
    return Render(held + release, [f, held, release](double t) {
        const double swell = Attack(t, 0.035);
        const double level = t < held ? swell * (0.85 + 0.15 * std::exp(-t * 8.0))
                                      : std::max(0.0, 1.0 - (t - held) / release) * 0.85;
        // Brighter as it blows harder, like a real horn.
        const double bright = 0.28 + 0.32 * level;
        const double vibrato = t > 0.18 ? 0.004 * std::sin(kTwoPi * 5.5 * t) : 0.0;
        double sum = 0.0, weight = 1.0;
        for (int k = 1; k <= 8 && k * f < 7000.0; ++k) {
            sum += weight * std::sin(kTwoPi * k * f * (1.0 + vibrato) * t) / k;
            weight *= bright * 1.6;
        }
        return 0.55 * level * sum;
    });
}

// A soft flute: sine and a little breath, vibrato once the note settles.
Samples Flute(double f, double held, uint32_t seed) {
    Noise noise(seed);
    Resonator breath;
    const double release = 0.12;
    return Render(held + release, [&, f, held, release](double t) {
        const double level = t < held ? Attack(t, 0.06) : std::max(0.0, 1.0 - (t - held) / release);
        const double vibrato = 1.0 + (t > 0.25 ? 0.005 * std::sin(kTwoPi * 5.0 * t) : 0.0);
        const double tone = std::sin(kTwoPi * f * vibrato * t) + 0.12 * std::sin(kTwoPi * 2.0 * f * t);
        return 0.7 * level * (tone + 0.6 * breath.Step(noise.Next(), f * 2.0, 0.3));
    });
}

// A warm string pad: two slightly detuned voices of soft harmonics, slow in and out.
Samples Pad(double f, double held, uint32_t) {
    const double release = 0.35;
    return Render(held + release, [f, held, release](double t) {
        const double level = t < held ? Attack(t, 0.18) : std::max(0.0, 1.0 - (t - held) / release);
        double sum = 0.0;
        for (double detune : {0.997, 1.003})
            for (int k = 1; k <= 5; ++k) sum += std::sin(kTwoPi * k * f * detune * t + k) / (k * k);
        return 0.35 * level * sum;
    });
}

Samples Bass(double f, double held, uint32_t) {
    const double length = std::max(held, 0.12) + 0.06;
    return Render(length, [f, held](double t) {
        const double tail = t < held ? 1.0 : std::exp(-(t - held) * 40.0);
        const double body =
            std::sin(kTwoPi * f * t) + 0.25 * std::sin(kTwoPi * 2.0 * f * t) * std::exp(-t * 6.0);
        return Attack(t, 0.005) * tail * std::exp(-t * 2.0) * body;
    });
}

Samples Kick(double, double, uint32_t) {
    double phase = 0.0;
    return Render(0.3, [&phase](double t) {
        const double f = 48.0 + 110.0 * std::exp(-t * 30.0);
        // The pitch drops from 158 Hz towards 48 Hz, so the phase is summed sample by sample;
        // multiplying a changing f by t would give a different sweep. The captured reference stays
        // valid because Render finishes before Kick returns.
        phase += kTwoPi * f / kRate;
        return Attack(t, 0.002) * std::sin(phase) * std::exp(-t * 14.0);
    });
}

Samples Snare(double, double, uint32_t seed) {
    Noise noise(seed);
    Resonator tilt;
    return Render(0.22, [&](double t) {
        const double bright = tilt.Step(noise.Next(), 3500.0, 1.2);
        const double tone = 0.5 * std::sin(kTwoPi * 190.0 * t) * std::exp(-t * 30.0);
        return Attack(t, 0.001) * (1.1 * bright * std::exp(-t * 22.0) + tone);
    });
}

Samples Clap(double, double, uint32_t seed) {
    Noise noise(seed);
    Resonator band;
    return Render(0.2, [&](double t) {
        // Three quick slaps and a short tail.
        const double slaps = std::exp(-std::fmod(t, 0.011) * 300.0) * (t < 0.033 ? 1.0 : 0.0);
        const double tail = std::exp(-t * 25.0);
        return 1.2 * band.Step(noise.Next(), 1400.0, 0.8) * std::max(slaps, tail);
    });
}

Samples Hat(double, double, uint32_t seed) {
    Noise noise(seed);
    double last = 0.0;
    return Render(0.08, [&](double t) {
        const double n = noise.Next();
        // The full difference removes 0 Hz entirely and doubles the top, which leaves a thin hiss
        // with no body.
        const double high = n - last;
        last = n;
        return Attack(t, 0.001) * 0.35 * high * std::exp(-t * 55.0);
    });
}

Samples Shaker(double, double, uint32_t seed) {
    Noise noise(seed);
    double last = 0.0;
    return Render(0.09, [&](double t) {
        const double n = noise.Next();
        const double high = n - 0.8 * last;
        last = n;
        // A half sine over the 0.09 s swells and fades instead of striking. It starts from zero,
        // so no Attack is needed.
        return 0.3 * high * std::sin(kPi * std::min(t / 0.09, 1.0));
    });
}

Samples Tom(double f, double, uint32_t) {
    double phase = 0.0;
    return Render(0.4, [&phase, f](double t) {
        phase += kTwoPi * f * (1.0 + 0.5 * std::exp(-t * 25.0)) / kRate;
        return Attack(t, 0.002) * std::sin(phase) * std::exp(-t * 9.0);
    });
}

Samples Timpani(double f, double, uint32_t) {
    return Render(1.4, [f](double t) {
        // The pitch starts 2% sharp and settles within a fraction of a second, as a struck
        // drumhead does.
        const double bend = 1.0 + 0.02 * std::exp(-t * 12.0);
        return Attack(t, 0.003) *
               (std::sin(kTwoPi * f * bend * t) +
                0.35 * std::sin(kTwoPi * 1.5 * f * t) * std::exp(-t * 5.0)) *
               std::exp(-t * 2.6);
    });
}

Samples Crash(double, double, uint32_t seed) {
    Noise noise(seed);
    double last = 0.0;
    return Render(1.8, [&](double t) {
        const double n = noise.Next();
        const double high = n - 0.9 * last;
        last = n;
        return Attack(t, 0.002) * 0.35 * high * std::exp(-t * 2.4);
    });
}

// ---- Mixing ----------------------------------------------------------------

// A piece being put together, in stereo. Loops wrap what rings past their end round to the start.
using Voice = Samples (*)(double, double, uint32_t);

// One note as played, kept so a piece can also be written out as a score.
struct Played {
    Voice voice;  // none for a voice that is not one of the named instruments
    double at, held, midi, gain, pan;
};

struct Track {
    Samples left, right;
    bool loop;
    std::vector<Played> played;
    Track(double seconds, bool loops)
        : left(static_cast<size_t>(std::lround(seconds * kRate)), 0.0f),
          right(left.size(), 0.0f),
          loop(loops) {}

    size_t size() const { return left.size(); }

    // pan −1 (left) … 1 (right); equal power, the centre at full level on both sides.
    void Add(double at, const Samples& note, double gain, double pan = 0.0) {
        const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
        const double gl = gain * std::cos(angle) * std::sqrt(2.0);
        const double gr = gain * std::sin(angle) * std::sqrt(2.0);
        const long start = std::lround(at * kRate);
        const long n = static_cast<long>(size());
        for (size_t i = 0; i < note.size(); ++i) {
            long j = start + static_cast<long>(i);
            if (loop) j = ((j % n) + n) % n;
            if (j < 0 || j >= n) continue;
            left[static_cast<size_t>(j)] += static_cast<float>(note[i] * gl);
            right[static_cast<size_t>(j)] += static_cast<float>(note[i] * gr);
        }
    }
    void Note(const Instrument& instrument, double at, double held, double midi, double gain,
              double pan = 0.0) {
        static uint32_t seed = 1;
        Add(at, instrument(Midi(midi), held, seed++), gain, pan);
        const Voice* voice = instrument.target<Voice>();
        played.push_back({voice ? *voice : nullptr, at, held, midi, gain, pan});
    }

    // A soft ping-pong echo through a gentle low-pass: the room the music plays in.
    // On a loop the echoes run round the circle until they have died away.
    void Echo(double delay, double feedback, double wet) {
        const size_t n = size();
        const size_t d = static_cast<size_t>(delay * kRate);
        if (d == 0 || d >= n) return;
        Samples echoL(n, 0.0f), echoR(n, 0.0f);
        double toneL = 0.0, toneR = 0.0;
        const size_t passes = loop ? 4 : 1;
        for (size_t k = 0; k < n * passes; ++k) {
            const size_t i = k % n;
            if (!loop && i < d) continue;
            const size_t from = (i + n - d) % n;
            // Each side hears the other's echo, so repeats bounce from speaker to speaker.
            toneL += 0.35 * ((left[from] + right[from]) * 0.5 + feedback * echoR[from] - toneL);
            toneR += 0.35 * (feedback * echoL[from] - toneR);
            echoL[i] = static_cast<float>(toneL);
            echoR[i] = static_cast<float>(toneR);
        }
        for (size_t i = 0; i < n; ++i) {
            left[i] += static_cast<float>(wet * echoL[i]);
            right[i] += static_cast<float>(wet * echoR[i]);
        }
    }
};

// Loudness, judged over 400 ms as the ear (and a momentary loudness meter) does. Music is
// scaled to an even RMS over the whole piece; an effect to an even RMS over its loudest
// 400 ms (the whole of it when shorter). The few peaks above the ceiling are rounded off;
// one-shots fade out over their last 10 ms.
void Finish(Track& t, double targetRms, bool whole) {
    const size_t n = t.size();
    const size_t window = whole ? n : std::min(n, static_cast<size_t>(0.4 * kRate));
    double best = 0.0;
    for (size_t start = 0; start + window <= n; start += std::max<size_t>(1, window / 8)) {
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i)
            sum += static_cast<double>(t.left[i]) * t.left[i] + static_cast<double>(t.right[i]) * t.right[i];
        best = std::max(best, std::sqrt(sum / static_cast<double>(2 * window)));
    }
    const double gain = best > 0.0 ? targetRms / best : 1.0;
    auto limit = [gain](float& v) {
        const double x = v * gain;
        const double a = std::fabs(x);
        v = static_cast<float>(a < 0.6 ? x : std::copysign(0.6 + 0.25 * std::tanh((a - 0.6) / 0.25), x));
    };
    for (float& v : t.left) limit(v);
    for (float& v : t.right) limit(v);
    if (!t.loop) {
        const size_t fade = std::min(n, static_cast<size_t>(0.01 * kRate));
        for (size_t i = 0; i < fade; ++i) {
            const float k = static_cast<float>(i) / static_cast<float>(fade);
            t.left[n - 1 - i] *= k;
            t.right[n - 1 - i] *= k;
        }
    }
}

bool WriteWav(const std::filesystem::path& path, const Track& t) {
    std::ofstream out(path, std::ios::binary);
    auto u16 = [&](uint32_t v) {
        const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
        out.write(b, 2);
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    auto sample = [&](float v) {
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
    };
    const uint32_t bytes = static_cast<uint32_t>(t.size() * 4);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(2);  // stereo
    u32(kRate);
    u32(kRate * 4);  // bytes per second
    u16(4);          // bytes per frame
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (size_t i = 0; i < t.size(); ++i) {
        sample(t.left[i]);
        sample(t.right[i]);
    }
    return static_cast<bool>(out);
}

// ---- Scores --------------------------------------------------------------

// How each instrument is played from a General MIDI soundfont: a program (or, for a
// drum, the key of the percussion channel) and a velocity for a gain.
struct GmVoice {
    Voice voice;
    int program;  // -1: a drum on the percussion channel
    int key;      // the drum's key; 0: the note's own pitch
};

int Velocity(double gain) {
    return std::clamp(static_cast<int>(std::lround(36.0 + 150.0 * gain)), 1, 127);
}

// Writes the notes as a type-0 standard MIDI file at 120 beats a minute (a beat is half a
// second, 960 ticks a second). Each instrument at each pan gets a channel of its own. A
// loop is written twice over, so that the second pass starts with the first one's
// ringing tails and can be cut out as a seamless loop.
bool WriteMidi(const std::filesystem::path& path, const Track& t, const std::vector<GmVoice>& voices) {
    struct Event {
        long tick;
        int order;  // note-offs before note-ons at the same tick
        std::vector<uint8_t> bytes;
    };
    std::vector<Event> events;
    std::vector<std::pair<int, int>> channels;  // (program, pan) of each melodic channel
    auto channelFor = [&](int program, int pan) -> int {
        for (size_t i = 0; i < channels.size(); ++i)
            if (channels[i] == std::make_pair(program, pan)) return static_cast<int>(i < 9 ? i : i + 1);
        if (channels.size() >= 15) return -1;
        channels.emplace_back(program, pan);
        const int c = static_cast<int>(channels.size() - 1);
        const int ch = c < 9 ? c : c + 1;
        events.push_back({0, 0, {static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(program)}});
        events.push_back({0, 0, {static_cast<uint8_t>(0xB0 | ch), 10, static_cast<uint8_t>(pan)}});
        events.push_back({0, 0, {static_cast<uint8_t>(0xB0 | ch), 91, 40}});  // a little room
        return ch;
    };
    const double seconds = static_cast<double>(t.size()) / kRate;
    const int passes = t.loop ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (const Played& n : t.played) {
            const auto gm = std::find_if(voices.begin(), voices.end(), [&](const GmVoice& v) { return v.voice == n.voice; });
            if (gm == voices.end()) continue;
            const int pan = std::clamp(static_cast<int>(std::lround(64 + 63 * n.pan)), 0, 127);
            const int ch = gm->program < 0 ? 9 : channelFor(gm->program, pan);
            if (ch < 0) continue;
            const int key = std::clamp(gm->key ? gm->key : static_cast<int>(std::lround(n.midi)), 0, 127);
            const double at = n.at + pass * seconds;
            const double held = gm->program < 0 ? 0.1 : std::max(0.05, n.held > 0 ? n.held : 0.6);
            const long on = std::lround(at * 960), off = std::lround((at + held) * 960);
            events.push_back({on, 1, {static_cast<uint8_t>(0x90 | ch), static_cast<uint8_t>(key),
                                      static_cast<uint8_t>(Velocity(n.gain))}});
            events.push_back({off, 0, {static_cast<uint8_t>(0x80 | ch), static_cast<uint8_t>(key), 0}});
        }
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });
    std::vector<uint8_t> track;
    auto varlen = [&](unsigned long v) {
        uint8_t buf[5];
        int n = 0;
        buf[n++] = v & 0x7F;
        while (v >>= 7) buf[n++] = static_cast<uint8_t>(0x80 | (v & 0x7F));
        while (n) track.push_back(buf[--n]);
    };
    // Tempo: 500000 microseconds a beat.
    track.insert(track.end(), {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});
    long last = 0;
    for (const Event& e : events) {
        varlen(static_cast<unsigned long>(e.tick - last));
        last = e.tick;
        track.insert(track.end(), e.bytes.begin(), e.bytes.end());
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::ofstream out(path, std::ios::binary);
    const uint8_t header[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0};  // 480 ticks a beat
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    const uint32_t size = static_cast<uint32_t>(track.size());
    const uint8_t chunk[] = {'M', 'T', 'r', 'k', static_cast<uint8_t>(size >> 24), static_cast<uint8_t>(size >> 16),
                             static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size)};
    out.write(reinterpret_cast<const char*>(chunk), sizeof chunk);
    out.write(reinterpret_cast<const char*>(track.data()), static_cast<std::streamsize>(track.size()));
    return static_cast<bool>(out);
}

// ---- Music -------------------------------------------------------------

constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};

// The note `steps` scale degrees away from `note` (semitones from the tonic) in the major key.
int ScaleStep(int note, int steps) {
    const int octave = static_cast<int>(std::floor(note / 12.0));
    const int pc = note - octave * 12;
    int degree = 0;
    while (degree < 6 && kMajor[static_cast<size_t>(degree + 1)] <= pc) ++degree;
    const int target = degree + steps;
    const int wraps = static_cast<int>(std::floor(target / 7.0));
    return (octave + wraps) * 12 + kMajor[static_cast<size_t>(target - wraps * 7)];
}

// The triad on a scale degree (0 = I … 5 = vi), semitones from the tonic.
std::array<int, 3> Triad(int degree) {
    const int root = kMajor[static_cast<size_t>(degree)];
    return {root, ScaleStep(root, 2), ScaleStep(root, 4)};
}

constexpr int kRest = -2000;
constexpr int kHold = -1000;

// Eight eighth-note steps per bar: semitones from the tonic, '-' holds, '.' rests.
std::vector<int> ParseSteps(const char* bar) {
    std::vector<int> steps;
    for (const char* p = bar; *p;) {
        while (*p == ' ') ++p;
        if (!*p) break;
        if (*p == '-' || *p == '.') {
            steps.push_back(*p == '-' ? kHold : kRest);
            ++p;
        } else {
            char* end = nullptr;
            steps.push_back(static_cast<int>(std::strtol(p, &end, 10)));
            p = end;
        }
    }
    steps.resize(8, kRest);
    return steps;
}

enum class Groove { March, Skip, Sleigh, Calypso };

// One floor's song. Five sections of eight bars, each with its own bass line and percussion:
//   A  the tune, off-beat chords, oom-pah bass, light groove;
//   A2 the tune with a harmony a third below, walking bass, the groove with its backbeat;
//   B  the bridge on new chords, sustained strings, half-time drums with toms;
//   A3 the variation: rests filled with passing notes, a sparkle an octave up, bouncing bass, full drums;
//   C  the tag: the tune's outline on the second voice, low and sparse, strings and a soft pulse.
struct Song {
    double bpm;
    int root;  // MIDI note of the tonic in the melody's octave
    const char* tune[8];
    const char* bridge[8];
    int chordsA[8];  // scale degrees: 0 = I, 1 = ii, … 5 = vi
    int chordsB[8];
    Instrument lead, second;  // the floor's colour, and the voice that answers it
    double leadGain, secondGain, compGain;
    Groove groove;
};

enum Section { kA, kA2, kB, kA3, kC, kSections };

void Drums(Track& t, const Song& song, double at, double beat, int level, bool fill, bool sectionStart) {
    const double eighth = beat / 2;
    const bool half = level == 3;
    auto kick = [&](double b, double g) { t.Note(Kick, at + b * beat, 0, 0, g); };
    // Kick pattern per groove (half-time: 1 and the and of 3).
    if (level == 0) {
        kick(0, 0.4);
    } else if (half) {
        kick(0, 0.55);
        kick(2.5, 0.4);
    } else {
        switch (song.groove) {
            case Groove::March:
                kick(0, 0.6);
                kick(2, 0.5);
                break;
            case Groove::Skip:
                kick(0, 0.6);
                kick(1.5, 0.35);
                kick(2, 0.5);
                break;
            case Groove::Sleigh:
                kick(0, 0.45);
                kick(2, 0.4);
                break;
            case Groove::Calypso:
                for (double k : {0.0, 1.5, 2.0, 3.5}) kick(k, 0.5);
                break;
        }
    }
    // Backbeat from the second section on; the half-time bridge has one on 3.
    if (half) {
        t.Note(Snare, at + 2 * beat, 0, 0, 0.4, 0.1);
    } else if (level >= 2) {
        const Instrument& back = song.groove == Groove::March ? Instrument(Snare) : Instrument(Clap);
        for (double b : {1.0, 3.0})
            if (!(fill && b == 3.0))
                t.Note(back, at + b * beat, 0, 0, song.groove == Groove::Sleigh ? 0.25 : 0.35, 0.1);
    }
    // Ticking layer: hats for the town, shakers elsewhere; sixteenths at full strength.
    const Instrument& tick =
        song.groove == Groove::March || song.groove == Groove::Sleigh ? Instrument(Hat) : Instrument(Shaker);
    const int perBar = level >= 4 ? 16 : (half ? 4 : 8);
    const double gain = level == 0 ? 0.3 : (song.groove == Groove::Sleigh ? 0.3 : 0.45);
    for (int i = 0; i < perBar; ++i) {
        const bool off = (i * 8 / perBar) % 2 == 1;
        t.Note(tick, at + i * 4 * beat / perBar, 0, 0, gain * (off ? 1.0 : 0.65), 0.45);
    }
    if (sectionStart && level >= 4) t.Note(Crash, at, 0, 0, 0.45, -0.3);
    if (half) {
        // Toms answer on 4 in the bridge.
        t.Note(Tom, at + 3 * beat, 0, 50, 0.4, -0.3);
        t.Note(Tom, at + 3.5 * beat, 0, 45, 0.4, 0.3);
    }
    if (fill) {
        // Into the next section: toms down over the last two beats.
        const int toms[4] = {57, 52, 48, 45};
        for (int i = 0; i < 4; ++i) t.Note(Tom, at + 2 * beat + i * eighth, 0, toms[i], 0.45, -0.5 + i / 3.0);
    }
}

void BassLine(Track& t, double at, double beat, int root, int section) {
    // Keep the bass in one comfortable octave.
    while (root >= 48) root -= 12;
    while (root < 36) root += 12;
    auto note = [&](double b, double held, int n, double g) {
        t.Note(Bass, at + b * beat, held * beat, n, g);
    };
    switch (section) {
        case kA:  // oom-pah: root, fifth, a pickup
            note(0, 0.9, root, 0.55);
            note(2, 0.9, root + 7, 0.45);
            note(3.5, 0.4, root + 12, 0.35);
            break;
        case kA2:  // walking quarters
            note(0, 0.8, root, 0.55);
            note(1, 0.8, root + 4, 0.4);
            note(2, 0.8, root + 7, 0.45);
            note(3, 0.8, root + 9, 0.4);
            break;
        case kB:  // long notes with a lift before the bar line
            note(0, 1.8, root, 0.55);
            note(2, 1.3, root + 7, 0.45);
            note(3.5, 0.4, root + 12, 0.35);
            break;
        case kA3:  // bouncing eighths between root and octave
            for (int i = 0; i < 8; ++i) note(i * 0.5, 0.35, root + (i % 2 ? 12 : 0), i % 2 ? 0.32 : 0.5);
            break;
        default:  // the tag: one held root per bar
            note(0, 3.6, root, 0.5);
            break;
    }
}

void Melody(Track& t, const Instrument& instrument, double at, double beat, const std::vector<int>& steps,
            int transpose, double gain, double pan, int harmony = 0) {
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i] <= kHold) continue;
        size_t length = 1;
        while (i + length < steps.size() && steps[i + length] == kHold) ++length;
        const int note = harmony ? ScaleStep(steps[i], harmony) : steps[i];
        t.Note(instrument, at + static_cast<double>(i) * beat / 2,
               beat / 2 * static_cast<double>(length) * 0.95, transpose + note, gain, pan);
    }
}

// The variation: a rest after a note becomes a passing note on the way to the next one.
std::vector<int> Ornament(const std::vector<int>& steps, int bar) {
    std::vector<int> out = steps;
    int previous = kRest;
    for (size_t i = 0; i < out.size(); ++i) {
        if (steps[i] > kHold) {
            previous = steps[i];
        } else if (steps[i] == kRest && previous != kRest) {
            int next = previous;
            for (size_t j = i + 1; j < steps.size(); ++j)
                if (steps[j] > kHold) {
                    next = steps[j];
                    break;
                }
            const int direction = next > previous ? 1 : (next < previous ? -1 : (bar % 2 ? -1 : 1));
            out[i] = ScaleStep(previous, direction);
            previous = out[i];
        }
    }
    return out;
}

Track MakeSong(const Song& song) {
    const double beat = 60.0 / song.bpm;
    const double bar = 4 * beat;
    Track track(kSections * 8 * bar, true);
    for (int section = 0; section < kSections; ++section) {
        for (int b = 0; b < 8; ++b) {
            const double at = (section * 8 + b) * bar;
            const bool bridge = section == kB;
            const int degree = bridge ? song.chordsB[b] : song.chordsA[b];
            const std::array<int, 3> chord = Triad(degree);
            const std::vector<int> steps = ParseSteps(bridge ? song.bridge[b] : song.tune[b]);
            // Chords: off-beat stabs on the floor's instrument, strings under the later sections.
            if (section == kA || section == kA2 || section == kA3)
                for (int k = 0; k < 4; ++k)
                    for (int note : chord)
                        track.Note(song.lead, at + (k + 0.5) * beat, beat * 0.4, song.root - 12 + note,
                                   song.compGain, 0.35);
            if (section != kA)
                for (int note : chord) track.Note(Pad, at, bar * 0.95, song.root - 12 + note, 0.09, -0.2);
            BassLine(track, at, beat, song.root - 24 + chord[0], section);
            // Tunes.
            switch (section) {
                case kA:
                    Melody(track, song.lead, at, beat, steps, song.root, song.leadGain, -0.15);
                    break;
                case kA2:
                    Melody(track, song.lead, at, beat, steps, song.root, song.leadGain, -0.15);
                    Melody(track, song.second, at, beat, steps, song.root, song.secondGain * 0.8, 0.4, -2);
                    break;
                case kB:
                    Melody(track, song.lead, at, beat, steps, song.root, song.leadGain, -0.1);
                    break;
                case kA3: {
                    const std::vector<int> varied = Ornament(steps, b);
                    Melody(track, song.lead, at, beat, varied, song.root, song.leadGain, -0.15);
                    Melody(track, Glock, at, beat, steps, song.root + 12, song.secondGain * 0.35, 0.5);
                    break;
                }
                default: {
                    // Only the notes on the beat, an octave down on the answering voice.
                    std::vector<int> outline(8, kRest);
                    for (size_t i = 0; i < 8; i += 2) outline[i] = steps[i];
                    for (size_t i = 1; i < 8; i += 2) outline[i] = outline[i - 1] > kHold ? kHold : kRest;
                    Melody(track, song.second, at, beat, outline, song.root - 12, song.secondGain * 1.5, 0.2);
                    break;
                }
            }
            const int level = section == kA    ? 1
                              : section == kA2 ? 2
                              : section == kB  ? 3
                              : section == kA3 ? 4
                                               : 0;
            Drums(track, song, at, beat, level, b == 7, b == 0);
        }
    }
    track.Echo(beat * 0.75, 0.35, 0.22);
    Finish(track, 0.13, true);
    return track;
}

// The decisive hit: a grand fanfare over brass chords and kettle drums, eight seconds
// (the longest the slow motion can run on after a hit plus the hold after it) that loop.
Track Finale() {
    const double beat = 60.0 / 120.0;
    Track track(16 * beat, true);
    const int root = 60;  // C major, bright and open
    struct Step {
        double at, held;
        int note;
    };
    const Step melody[] = {{0, 0.3, 7},           {1.0 / 3, 0.3, 7}, {2.0 / 3, 0.3, 7}, {1, 1, 12},
                           {2, 0.5, 11},          {2.5, 0.5, 12},    {3, 1, 14},        {4, 1.5, 16},
                           {5.5, 0.5, 14},        {6, 2, 12},        {8, 0.3, 9},       {8 + 1.0 / 3, 0.3, 9},
                           {8 + 2.0 / 3, 0.3, 9}, {9, 1, 17},        {10, 0.5, 16},     {10.5, 0.5, 14},
                           {11, 1, 16},           {12, 0.5, 19},     {12.5, 0.5, 17},   {13, 0.5, 16},
                           {13.5, 0.5, 14},       {14, 1.8, 11}};
    for (const Step& s : melody) {
        track.Note(Brass, s.at * beat, s.held * beat, root + s.note, 0.5, -0.15);
        track.Note(Bell, s.at * beat, s.held * beat, root + 12 + s.note, 0.1, 0.4);
    }
    // Held brass chords and strings: I, IV, I, V … IV, ii, I, V.
    const int degrees[8] = {0, 3, 0, 4, 3, 1, 0, 4};
    for (int c = 0; c < 8; ++c) {
        const std::array<int, 3> chord = Triad(degrees[c]);
        for (int note : chord) {
            track.Note(Brass, c * 2 * beat, 1.9 * beat, root - 12 + note, 0.18, 0.3);
            track.Note(Pad, c * 2 * beat, 1.95 * beat, root + note, 0.08, -0.3);
        }
        const int low = root - 24 + chord[0];
        track.Note(Timpani, c * 2 * beat, beat, low, 0.55);
        track.Note(Bass, c * 2 * beat, 1.8 * beat, low, 0.35);
        track.Note(Snare, (c * 2 + 1) * beat, 0, 0, 0.3, 0.1);
        track.Note(Kick, c * 2 * beat, 0, 0, 0.4);
    }
    track.Note(Crash, 0, 0, 0, 0.55, -0.3);
    track.Note(Crash, 8 * beat, 0, 0, 0.45, 0.3);
    // A snare run back into the top of the loop.
    for (int i = 0; i < 6; ++i) track.Note(Snare, 15 * beat + i * beat / 6, 0, 0, 0.15 + 0.05 * i, 0.1);
    track.Echo(beat * 0.5, 0.3, 0.2);
    Finish(track, 0.14, true);
    return track;
}

// Waits for the decisive hit: five seconds (the longest slow motion) of strokes coming
// faster and harder over a swelling kettle drum and a rising string chord.
Track DrumRoll() {
    const double seconds = 5.0;
    Track track(seconds + 0.25, false);
    double t = 0.0;
    while (t < seconds) {
        const double progress = t / seconds;
        const double rate = 10.0 + 20.0 * progress;
        track.Note(Snare, t, 0, 0, 0.12 + 0.5 * progress * progress, 0.15 * std::sin(t * 7.0));
        t += 1.0 / rate;
    }
    for (double k = 0.0; k < seconds; k += 0.07)
        track.Note(Timpani, k, 0, 43 + 5 * (k > seconds * 0.6), 0.04 + 0.18 * k / seconds);
    for (int i = 0; i < 5; ++i)
        for (int note : {55, 59, 62})
            track.Note(Pad, i, 1.0, note + i, 0.04 + 0.02 * i, (i % 2 ? 0.3 : -0.3));
    Finish(track, 0.13, true);
    return track;
}

// ---- Effects -------------------------------------------------------------

// An effect from one mono voice, panned.
Track Mono(const Samples& s, double pan = 0.0) {
    Track t(static_cast<double>(s.size()) / kRate, false);
    t.Add(0.0, s, 1.0, pan);
    return t;
}

// A whoosh: breathy noise through a resonance sweeping between two pitches, moving across.
Track Whoosh(double seconds, double from, double to, double panFrom, double panTo, uint32_t seed) {
    Track t(seconds, false);
    Noise noise(seed);
    Resonator left, right;
    for (size_t i = 0; i < t.size(); ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(t.size());
        const double centre = from * std::pow(to / from, x);
        const double envelope = std::pow(std::sin(kPi * x), 2.0);
        const double n = noise.Next();
        const double pan = panFrom + (panTo - panFrom) * x;
        const double angle = (pan + 1.0) * kPi / 4.0;
        const double l = left.Step(n, centre, 0.5), r = right.Step(n, centre * 1.02, 0.5);
        t.left[i] = static_cast<float>(l * envelope * std::cos(angle));
        t.right[i] = static_cast<float>(r * envelope * std::sin(angle));
    }
    return t;
}

Track Click() {
    return Mono(Render(0.07, [](double t) {
        const double f = 900.0 + 500.0 * std::exp(-t * 80.0);
        return Attack(t, 0.001) * std::sin(kTwoPi * f * t) * std::exp(-t * 60.0);
    }));
}

// A wet splat: dull noise and a falling thump, with a squelch that differs per variant.
Track Splat(uint32_t seed, double squelch, double thump, double pan) {
    Noise noise(seed);
    double low = 0.0, phase = 0.0, wobble = 0.0;
    return Mono(Render(0.45,
                       [&](double t) {
                           low += 0.07 * (noise.Next() - low);
                           const double f = thump + 170.0 * std::exp(-t * 18.0);
                           phase += kTwoPi * f / kRate;
                           const double sf = squelch * (1.0 + 0.6 * std::exp(-t * 25.0));
                           wobble += kTwoPi * sf / kRate;
                           return Attack(t, 0.003) *
                                  (2.2 * low * std::exp(-t * 9.0) +
                                   0.6 * std::sin(phase) * std::exp(-t * 14.0) +
                                   0.25 * std::sin(wobble) * std::exp(-t * 20.0) * (t > 0.02));
                       }),
                pan);
}

Track Thud() {
    Noise noise(21);
    double low = 0.0, phase = 0.0;
    return Mono(Render(0.4, [&](double t) {
        low += 0.03 * (noise.Next() - low);
        const double f = 45.0 + 60.0 * std::exp(-t * 20.0);
        phase += kTwoPi * f / kRate;
        return Attack(t, 0.004) * (std::sin(phase) * std::exp(-t * 11.0) + 3.0 * low * std::exp(-t * 25.0));
    }));
}

Track Pop() {
    return Mono(Render(0.14, [](double t) {
        const double f = 380.0 + 900.0 * (1.0 - std::exp(-t * 35.0));
        return Attack(t, 0.002) * std::sin(kTwoPi * f * t) * std::exp(-t * 28.0);
    }));
}

// Bell notes (time, MIDI note, pan) with their ring.
Track Chime(const std::vector<std::array<double, 3>>& notes, double seconds, const Instrument& voice = Bell) {
    Track t(seconds, false);
    for (const auto& n : notes) t.Add(n[0], voice(Midi(n[1]), 0.2, 0), 0.5, n[2]);
    return t;
}

// Wood and china breaking: knocks of different pitch and bursts of bright noise.
Track Breakage() {
    Track t(0.8, false);
    Noise noise(31);
    const double hits[][3] = {{0.0, 900, -0.3},   {0.03, 1500, 0.3}, {0.07, 650, 0.0},
                              {0.12, 2200, -0.5}, {0.18, 1200, 0.5}, {0.26, 1800, 0.1}};
    for (const auto& h : hits) {
        Resonator r;
        const double centre = h[1];
        t.Add(h[0],
              Render(0.25,
                     [&](double x) {
                         return Attack(x, 0.001) * r.Step(noise.Next(), centre, 0.15) * std::exp(-x * 18.0);
                     }),
              0.7, h[2]);
    }
    t.Add(0.0, Thud().left, 0.5);
    return t;
}

Track CardFlip() {
    Track t(0.25, false);
    Noise noise(41);
    // Two soft flaps of card through the air: noise in a falling band, rounded at both ends.
    for (double at : {0.0, 0.07}) {
        Resonator r;
        t.Add(at,
              Render(0.1,
                     [&](double x) {
                         return r.Step(noise.Next(), 2000.0 - 9000.0 * x, 1.0) *
                                std::pow(std::sin(kPi * x / 0.1), 2.0);
                     }),
              1.0, at > 0 ? 0.3 : -0.3);
    }
    return t;
}

Track Sting(const std::vector<int>& notes, int chordRoot, double seconds) {
    Track t(seconds, false);
    for (size_t i = 0; i < notes.size(); ++i)
        t.Add(0.07 * static_cast<double>(i), Bell(Midi(notes[i]), 0, 0), 0.4,
              -0.4 + 0.8 * static_cast<double>(i) / notes.size());
    const double at = 0.07 * static_cast<double>(notes.size());
    for (int n : {0, 4, 7, 12}) t.Note(Brass, at, 0.5, chordRoot + n, 0.22, 0.0);
    t.Note(Crash, at, 0, 0, 0.25, 0.3);
    return t;
}

Track WheelTick() {
    return Mono(Render(0.05, [](double t) {
        return Attack(t, 0.0005) *
               (std::sin(kTwoPi * 1800.0 * t) * 0.6 + std::sin(kTwoPi * 2700.0 * t) * 0.3) *
               std::exp(-t * 120.0);
    }));
}

Track GiftShake() {
    Track t(0.65, false);
    for (int i = 0; i < 4; ++i) {
        const double at = 0.14 * i;
        t.Note(Shaker, at, 0, 0, 1.2, i % 2 ? 0.4 : -0.4);
        t.Note(Tom, at, 0, 40 + 2 * i, 0.5, 0.0);
    }
    return t;
}

Track GiftOpen() {
    Track t(1.1, false);
    t.Add(0.0, Pop().left, 0.8);
    for (int i = 0; i < 8; ++i)
        t.Add(0.06 + 0.06 * i, Glock(Midi(79 + ScaleStep(0, i)), 0, 0), 0.3, -0.6 + 0.15 * i);
    return t;
}

Track Purchase() {
    Track t(0.9, false);
    t.Add(0.0, Bell(Midi(88), 0, 0), 0.45, -0.2);
    t.Add(0.09, Bell(Midi(95), 0, 0), 0.45, 0.2);
    Noise noise(51);
    Resonator r;
    t.Add(0.09,
          Render(0.4, [&](double x) { return 0.6 * r.Step(noise.Next(), 7000.0, 0.3) * std::exp(-x * 9.0); }),
          0.6, 0.0);
    return t;
}

Track Fanfare() {
    Track t(2.6, false);
    const double beat = 0.3;
    const double notes[][3] = {{0, 0.3, 67},  {1.0 / 3, 0.3, 67}, {2.0 / 3, 0.3, 67}, {1, 0.9, 72},
                               {2, 0.45, 71}, {2.5, 0.45, 72},    {3, 3.5, 76}};
    for (const auto& n : notes) {
        t.Note(Brass, n[0] * beat, n[1] * beat, n[2], 0.45, -0.1);
        t.Note(Brass, n[0] * beat, n[1] * beat, n[2] - 5, 0.2, 0.3);
    }
    for (int n : {48, 52, 55, 60, 64}) t.Note(Pad, 3 * beat, 3.5 * beat, n, 0.08, 0.0);
    t.Note(Timpani, 0, 0, 36, 0.5);
    t.Note(Timpani, 3 * beat, 0, 36, 0.6);
    t.Note(Crash, 3 * beat, 0, 0, 0.4, 0.3);
    return t;
}

// Wah, wah, wah, waaah: a muted horn sliding down, the last note wobbling.
Track SadTrombone() {
    const double notes[][3] = {{0.0, 0.45, 58}, {0.5, 0.45, 57}, {1.0, 0.45, 56}, {1.5, 1.1, 55}};
    Track t(2.9, false);
    for (const auto& n : notes) {
        const double f = Midi(n[2]), held = n[1];
        const bool last = n[0] > 1.0;
        Resonator mute;
        t.Add(n[0],
              Render(held + 0.15,
                     [&](double x) {
                         const double level =
                             x < held ? Attack(x, 0.04) : std::max(0.0, 1.0 - (x - held) / 0.15);
                         const double wobble =
                             last ? 1.0 + 0.02 * std::sin(kTwoPi * 6.0 * x) * std::min(x / 0.3, 1.0) : 1.0;
                         const double bend = last ? 1.0 : 1.0 - 0.015 * x / held;
                         double sum = 0.0;
                         for (int k = 1; k <= 8; ++k) sum += std::sin(kTwoPi * k * f * wobble * bend * x) / k;
                         // The plunger mute opens a little on each note: the "wah".
                         const double open = 500.0 + 900.0 * std::sin(kPi * std::min(x / held, 1.0));
                         return level * (0.4 * sum + 1.2 * mute.Step(sum, open, 0.6));
                     }),
              0.5, 0.0);
    }
    return t;
}

// Coins pouring back: a quick cascade of chimes from side to side.
Track ComeBackCoins() {
    std::vector<std::array<double, 3>> notes;
    for (int i = 0; i < 10; ++i)
        notes.push_back(
            {0.09 * i, static_cast<double>(83 + (i % 2 ? 5 : 0) + (i / 4) * 2), i % 2 ? 0.5 : -0.5});
    return Chime(notes, 1.7);
}

Track CoinChime() {
    return Chime({{0.0, 83, -0.2}, {0.08, 88, 0.2}}, 0.8);
}

Track KeyChime() {
    return Chime({{0.0, 84, -0.4}, {0.07, 88, -0.1}, {0.14, 91, 0.1}, {0.21, 96, 0.4}}, 1.0);
}

Track PrizeSting() {
    return Sting({72, 76, 79, 84, 88}, 60, 1.4);
}

Track WinSting() {
    return Sting({79, 84, 88, 91, 96}, 67, 1.4);
}

Track Bloop() {
    return Mono(Render(0.16, [](double t) {
        const double f = 420.0 + 320.0 * (1.0 - std::exp(-t * 30.0));
        return Attack(t, 0.003) * std::sin(kTwoPi * f * t) * std::exp(-t * 20.0);
    }));
}

Track LogoJingle() {
    Track t(1.6, false);
    const double notes[][2] = {{0.0, 72}, {0.12, 76}, {0.24, 79}, {0.36, 84}};
    for (const auto& n : notes) t.Note(Marimba, n[0], 0, n[1], 0.5, -0.3 + n[0]);
    t.Note(Bell, 0.36, 0, 96, 0.15, 0.2);
    for (int n : {60, 64, 67}) t.Note(Pad, 0.36, 0.8, n, 0.06, 0.0);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    const bool scores = argc == 3 && std::string(argv[1]) == "--scores";
    if (argc != 2 && !scores) {
        std::fprintf(stderr, "usage: %s [--scores] <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[scores ? 2 : 1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);

    const Song town{124,
                    58,
                    {"7 - 7 9 7 - 4 .", "4 - 4 7 9 - . .", "5 - 5 9 12 - 9 .", "11 - 11 12 14 - - .",
                     "7 - 7 9 7 - 4 .", "4 - 4 7 12 - . .", "9 - 5 9 7 - 11 .", "12 - - - 7 . . ."},
                    {"9 - 9 12 9 - 5 .", "7 - 11 14 11 - 7 .", "4 - 7 11 7 - 4 .", "9 - 12 16 12 - - .",
                     "5 - 9 5 2 - 5 .", "7 - 11 7 2 - 5 .", "4 - 7 12 11 - 9 .", "7 - - - 11 - 14 ."},
                    {0, 5, 3, 4, 0, 5, 1, 4},
                    {3, 4, 2, 5, 1, 4, 0, 4},
                    Brass,
                    Bell,
                    0.45,
                    0.4,
                    0.1,
                    Groove::March};
    const Song forest{
        128,
        65,
        {"0 4 7 4 12 7 4 7", "9 12 16 12 9 7 9 12", "5 9 12 9 5 9 12 14", "14 11 7 11 14 12 11 7",
         "0 4 7 4 12 7 4 7", "9 12 16 12 9 12 16 19", "14 12 9 12 11 9 7 11", "12 - 7 - 0 . . ."},
        {"5 . 9 . 12 - 9 .", "7 . 11 . 14 - 11 .", "4 . 7 . 11 - 7 .", "9 . 12 . 16 - 12 .",
         "2 . 5 . 9 - 5 .", "7 . 11 . 14 - 17 .", "16 - 12 - 7 - 4 .", "7 - 11 - 14 - - ."},
        {0, 5, 3, 4, 0, 5, 1, 4},
        {3, 4, 2, 5, 1, 4, 0, 4},
        Marimba,
        Flute,
        0.5,
        0.35,
        0.14,
        Groove::Skip};
    const Song snow{120,
                    72,
                    {"7 . 4 . 7 9 7 .", "9 . 12 . 9 7 4 .", "5 . 9 . 12 - 9 .", "7 . 11 . 14 - 11 .",
                     "7 . 4 . 7 9 7 .", "9 . 12 . 16 14 12 .", "9 . 5 . 2 - 5 .", "4 - - . 0 . . ."},
                    {"9 - 12 - 9 - 5 .", "7 - 11 - 14 - 11 .", "4 - 7 - 11 - 7 .", "9 - 12 - 16 - 12 .",
                     "5 - 9 - 12 - 9 .", "2 - 5 - 9 - 7 .", "4 - 7 - 12 - 11 .", "7 - 11 - 14 - . ."},
                    {0, 5, 3, 4, 0, 5, 1, 4},
                    {3, 4, 0, 5, 1, 4, 0, 4},
                    Bell,
                    Pad,
                    0.45,
                    0.5,
                    0.05,
                    Groove::Sleigh};
    const Song sea{116,
                   67,
                   {"0 . 4 7 . 7 4 .", "9 . 12 9 . 7 9 .", "5 . 9 12 . 12 9 .", "7 . 11 14 . 12 11 .",
                    "0 . 4 7 . 7 4 .", "9 . 12 16 . 14 12 .", "5 . 9 7 . 5 2 .", "0 - - . 7 . 11 ."},
                   {"5 5 . 9 . 12 9 .", "7 7 . 11 . 14 11 .", "4 4 . 7 . 11 7 .", "9 9 . 12 . 16 12 .",
                    "2 2 . 5 . 9 5 .", "7 7 . 11 . 14 12 .", "4 4 . 7 . 12 11 .", "7 - - . 11 . 14 ."},
                   {0, 5, 3, 4, 0, 3, 1, 4},
                   {3, 4, 2, 5, 1, 4, 0, 4},
                   SteelPan,
                   Marimba,
                   0.45,
                   0.4,
                   0.09,
                   Groove::Calypso};

    struct Output {
        const char* name;
        std::function<Track()> make;
        double rms;  // effects: RMS of the loudest 400 ms (music sets its own)
        bool music;
    };
    const std::vector<Output> outputs = {
        {"BGM_0000", [&] { return MakeSong(town); }, 0, true},
        {"BGM_0001", [&] { return MakeSong(forest); }, 0, true},
        {"BGM_0002", [&] { return MakeSong(snow); }, 0, true},
        {"BGM_0003", [&] { return MakeSong(sea); }, 0, true},
        {"BGM_0010", Finale, 0, true},
        {"BGM_0011", DrumRoll, 0, true},
        {"SE_0001", Click, 0.11, false},
        {"SE_0002", [] { return Whoosh(0.34, 500, 1900, -0.3, 0.3, 7); }, 0.14, false},
        {"SE_0003", [] { return Splat(11, 210, 70, -0.1); }, 0.14, false},
        {"SE_0007", [] { return Splat(12, 260, 80, 0.1); }, 0.14, false},
        {"SE_0008", [] { return Splat(13, 170, 62, 0.0); }, 0.14, false},
        {"SE_0004", CoinChime, 0.14, false},
        {"SE_0005", KeyChime, 0.14, false},
        {"SE_0006", Pop, 0.14, false},
        {"SE_0009", Thud, 0.14, false},
        {"SE_0010", Breakage, 0.14, false},
        {"SE_0011", [] { return Whoosh(0.3, 350, 1700, -0.6, 0.6, 17); }, 0.14, false},
        {"SE_0012", [] { return Whoosh(0.3, 1700, 350, 0.6, -0.6, 19); }, 0.14, false},
        {"SE_0013", CardFlip, 0.11, false},
        {"SE_0014", PrizeSting, 0.14, false},
        {"SE_0015", WheelTick, 0.11, false},
        {"SE_0016", WinSting, 0.14, false},
        {"SE_0017", GiftShake, 0.14, false},
        {"SE_0018", GiftOpen, 0.14, false},
        {"SE_0019", Purchase, 0.14, false},
        {"SE_0020", Fanfare, 0.14, false},
        {"SE_0021", SadTrombone, 0.14, false},
        {"SE_0022", ComeBackCoins, 0.14, false},
        {"SE_0023", Bloop, 0.11, false},
        {"SE_0024", LogoJingle, 0.14, false},
    };
    // The soundfont's nearest voices: the floor colours (celesta bells, marimba, steel drums,
    // brass section), flute, strings, a plucked bass, kettle drums and the drum kit.
    const std::vector<GmVoice> gm = {
        {Bell, 8, 0},    {Glock, 9, 0},  {Marimba, 12, 0}, {SteelPan, 114, 0}, {Brass, 61, 0}, {Flute, 73, 0},
        {Pad, 48, 0},    {Bass, 33, 0},  {Timpani, 47, 0}, {Kick, -1, 36},     {Snare, -1, 38}, {Clap, -1, 39},
        {Hat, -1, 42},   {Shaker, -1, 82}, {Tom, -1, 45},  {Crash, -1, 49},
    };
    for (const Output& o : outputs) {
        if (scores) {
            if (!o.music) continue;
            const Track track = o.make();
            const auto path = folder / (std::string(o.name) + ".mid");
            if (!WriteMidi(path, track, gm)) {
                std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
                return 1;
            }
            std::printf("%s  %.3f s%s\n", path.string().c_str(), static_cast<double>(track.size()) / kRate,
                        track.loop ? " loop" : "");
            continue;
        }
        Track track = o.make();
        if (!o.music) Finish(track, o.rms, false);
        const auto path = folder / (std::string(o.name) + ".wav");
        if (!WriteWav(path, track)) {
            std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
            return 1;
        }
        std::printf("%s  %.2f s\n", path.string().c_str(), static_cast<double>(track.size()) / kRate);
    }
    return 0;
}
