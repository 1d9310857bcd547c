// Makes the game's music and sound effects from scratch: small additive and
// FM instruments, a few drums, short looping arrangements. Writes 22050 Hz
// mono 16-bit WAV files named for the sound manager's name rule.
//
//     synth_sounds <folder>      (the game reads content/AssetBundles/InApp/Sound)
//
// Music loops are rendered on a circular buffer: a note that rings past the end
// of the loop carries on at its start, so the loop point has no seam.
#include <algorithm>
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

constexpr int kRate = 22050;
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

// Instruments. Everything decays smoothly: soft and round.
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
        // The sustain settles at 0.85 and the release starts from 0.85, so a long note passes from
        // one to the other without a step.
        const double level = t < held ? swell * (0.85 + 0.15 * std::exp(-t * 8.0))
                                      : std::max(0.0, 1.0 - (t - held) / release) * 0.85;
        // Brighter as it blows harder, like a real horn.
        const double bright = 0.28 + 0.32 * level;
        const double vibrato = t > 0.18 ? 0.004 * std::sin(kTwoPi * 5.5 * t) : 0.0;
        double sum = 0.0, weight = 1.0;
        // Stops below 0.45 of the sample rate, 9922.5 Hz, because harmonics above half the rate
        // would fold back as wrong pitches. A 1000 Hz note gets nine harmonics, not ten.
        for (int k = 1; k <= 10 && k * f < kRate * 0.45; ++k) {
            sum += weight * std::sin(kTwoPi * k * f * (1.0 + vibrato) * t) / k;
            // Each harmonic is weaker than the one before by this factor, on top of the 1/k. At
            // level 0.85 bright is 0.552 and the factor about 0.88; near silence it drops to about
            // 0.45, which dulls the tone.
            weight *= bright * 1.6;
        }
        return 0.55 * level * sum;
    });
}

Samples Bass(double f, double held, uint32_t) {
    // Very short notes still get 0.12 s plus a 0.06 s tail: held 0.05 renders 0.18 s. The fast
    // decay in tail starts at held, not at the end of the minimum length.
    const double length = std::max(held, 0.12) + 0.06;
    return Render(length, [f, held](double t) {
        const double tail = t < held ? 1.0 : std::exp(-(t - held) * 40.0);
        const double body =
            std::sin(kTwoPi * f * t) + 0.25 * std::sin(kTwoPi * 2.0 * f * t) * std::exp(-t * 6.0);
        return Attack(t, 0.005) * tail * std::exp(-t * 2.5) * body;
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
    double last = 0.0;
    return Render(0.22, [&](double t) {
        const double n = noise.Next();
        // Subtracting part of the previous sample weakens lows and lifts highs: the gain runs from
        // 0.4 at 0 Hz to 1.6 at half the sample rate.
        const double bright = n - 0.6 * last;  // tilt the noise upward
        last = n;
        const double tone = 0.5 * std::sin(kTwoPi * 190.0 * t) * std::exp(-t * 30.0);
        return Attack(t, 0.001) * (0.6 * bright * std::exp(-t * 22.0) + tone);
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

// A piece being put together. Loops wrap what rings past their end round to the start.
struct Track {
    Samples mix;
    bool loop;
    Track(double seconds, bool loops) : mix(static_cast<size_t>(seconds * kRate), 0.0f), loop(loops) {}

    // Mixes a note in from time at, in seconds. In a one-shot, samples outside the mix are
    // dropped; a loop needs a non-empty mix, since its index is taken modulo the size.
    void Add(double at, const Samples& note, double gain) {
        const long start = std::lround(at * kRate);
        const long size = static_cast<long>(mix.size());
        for (size_t i = 0; i < note.size(); ++i) {
            long j = start + static_cast<long>(i);
            // C++ % keeps the sign, so the second step brings negative positions into range as
            // well: with size 100, 103 becomes 3 and -2 becomes 98.
            if (loop) j = ((j % size) + size) % size;
            if (j >= 0 && j < size) mix[static_cast<size_t>(j)] += static_cast<float>(note[i] * gain);
        }
    }
    void Note(const Instrument& instrument, double at, double held, double midi, double gain) {
        // One counter runs through the whole program, so repeated drum hits get different noise
        // while the output stays the same from run to run. Adding a note or changing the order of
        // pieces therefore alters the noise in everything rendered later.
        static uint32_t seed = 1;
        Add(at, instrument(Midi(midi), held, seed++), gain);
    }
};

// Loudness: scale to an even RMS, round off the few peaks above the ceiling, fade the ends of one-shots.
void Finish(Samples& s, double targetRms, bool loop) {
    double sum = 0.0;
    size_t counted = 0;
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    // Samples at or below 2% of the peak are left out, so rests and long tails do not pull the RMS
    // down and make a sparse piece too loud.
    for (float v : s)
        if (std::fabs(v) > peak * 0.02f) {
            sum += static_cast<double>(v) * v;
            ++counted;
        }
    const double rms = counted ? std::sqrt(sum / static_cast<double>(counted)) : 0.0;
    // A silent piece has an RMS of 0 and keeps gain 1 instead of dividing by zero.
    const double gain = rms > 0.0 ? targetRms / rms : 1.0;
    for (float& v : s) {
        const double x = v * gain;
        // Up to 0.7 the signal is untouched; above it tanh bends it towards a ceiling of 0.95. The
        // curve leaves 0.7 with slope 1, so there is no kink. An input of 0.95 comes out as about
        // 0.89.
        const double limited =
            std::fabs(x) < 0.7 ? x : std::copysign(0.7 + 0.25 * std::tanh((std::fabs(x) - 0.7) / 0.25), x);
        v = static_cast<float>(limited);
    }
    if (!loop) {
        // The last 10 ms, 220 samples, fall linearly to zero on the final sample, so the cut makes
        // no click. A loop skips this, as a fade would leave a dip at the loop point.
        const size_t fade = std::min(s.size(), static_cast<size_t>(0.01 * kRate));
        for (size_t i = 0; i < fade; ++i)
            s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
}

// Writes the 44-byte header and then the samples. If the file cannot be opened, the writes do
// nothing and the result is false.
bool WriteWav(const std::filesystem::path& path, const Samples& s) {
    std::ofstream out(path, std::ios::binary);
    // Low byte first, as WAV demands, whatever the byte order of the machine.
    auto u16 = [&](uint32_t v) {
        const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
        out.write(b, 2);
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    const uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data chunk's header make 36.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // Format chunk in its fixed order: length 16, PCM, one channel, sample rate, bytes per second,
    // bytes per frame, bits per sample. A change of sample format has to change several of these
    // together.
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // The clamp comes before the conversion, because a value past full scale would wrap to the
    // opposite sign in 16 bits.
    for (float v : s)
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
    return static_cast<bool>(out);
}

// ---- Music -------------------------------------------------------------

// One floor's song: four bars of I - vi - IV - V in a major key, a melody on
// the floor's instrument, off-beat chords on the same instrument, a bouncing bass.
struct Song {
    double bpm;
    int root;               // MIDI note of the key's tonic for the melody
    const char* melody[4];  // eight eighth-note steps per bar: semitones from the tonic, '-' hold, '.' rest
    Instrument lead;
    double chordGain;
    // The callback gets bar 0 to 3 and must add the bar's offset, bar * 4 * beat, to its hits
    // itself.
    std::function<void(Track&, double beat, int bar)> drums;  // called once per bar
};

// Turns a bar into one number per step: -1000 for a hold, -2000 for a rest, otherwise semitones.
// "7 - 4 ." gives 7, -1000, 4, -2000. A minus sign is read as a hold, so steps below the tonic
// cannot be written: "-3" is a hold and then 3. Use nothing but digits, spaces, '-' and '.', as
// the loop moves on past those.
std::vector<int> ParseSteps(const char* bar, std::vector<bool>& holds) {
    std::vector<int> steps;
    holds.clear();
    for (const char* p = bar; *p;) {
        while (*p == ' ') ++p;
        if (!*p) break;
        if (*p == '-' || *p == '.') {
            steps.push_back(*p == '-' ? -1000 : -2000);
            ++p;
        } else {
            char* end = nullptr;
            steps.push_back(static_cast<int>(std::strtol(p, &end, 10)));
            p = end;
        }
    }
    return steps;
}

Samples MakeSong(const Song& song) {
    const double beat = 60.0 / song.bpm;
    // Four bars of four beats: at 124 bpm a beat lasts 0.484 s and the loop 7.74 s.
    Track track(16 * beat, true);
    const int chords[4][3] = {{0, 4, 7}, {9, 12, 16}, {5, 9, 12}, {7, 11, 14}};
    // The same chord roots as above, with vi, IV and V an octave lower: 9, 5 and 7 less 12 give
    // -3, -7 and -5. This keeps the bass from climbing over the tonic.
    const int bassRoots[4] = {0, -3, -7, -5};
    for (int bar = 0; bar < 4; ++bar) {
        const double at = bar * 4 * beat;
        // Oom-pah bass: root on 1, fifth on 3, a pickup on the last eighth.
        const int bassRoot = song.root - 24 + bassRoots[bar] + 12;
        track.Note(Bass, at, beat * 0.9, bassRoot, 0.55);
        track.Note(Bass, at + 2 * beat, beat * 0.9, bassRoot + 7, 0.45);
        track.Note(Bass, at + 3.5 * beat, beat * 0.4, bassRoot + 12, 0.35);
        // Off-beat chords, quiet under the melody.
        for (int b = 0; b < 4; ++b)
            for (int note : chords[bar])
                track.Note(song.lead, at + (b + 0.5) * beat, beat * 0.4, song.root - 12 + note,
                           song.chordGain);
        // Melody.
        std::vector<bool> unused;
        const std::vector<int> steps = ParseSteps(song.melody[bar], unused);
        for (size_t i = 0; i < steps.size(); ++i) {
            // Holds were already counted into the note before them. One that opens a bar or
            // follows a rest makes no sound, since bars are parsed separately and no note is
            // carried over.
            if (steps[i] <= -1000) continue;
            // Counts the step itself and the holds after it: "7 - 7 9" gives the first 7 a length
            // of 2, which is one full beat.
            size_t length = 1;
            while (i + length < steps.size() && steps[i + length] == -1000) ++length;
            track.Note(song.lead, at + static_cast<double>(i) * beat / 2,
                       beat / 2 * static_cast<double>(length), song.root + steps[i], 0.5);
        }
        song.drums(track, beat, bar);
    }
    Finish(track.mix, 0.14, true);
    return track.mix;
}

Samples Finale() {
    const double beat = 60.0 / 100.0;
    // Eight beats at 100 bpm make a 4.8 s loop.
    Track track(8 * beat, true);
    const int root = 60;  // C major, bright and open
    struct Step {
        // Start and length in beats, turned into seconds when the note is placed; thirds of a beat
        // make the opening triplet.
        double at, held;
        int note;
    };
    const Step melody[] = {{0, 0.3, 7},  {1.0 / 3, 0.3, 7}, {2.0 / 3, 0.3, 7}, {1, 1, 12},
                           {2, 0.5, 11}, {2.5, 0.5, 12},    {3, 1, 14},        {4, 1, 16},
                           {5, 0.5, 14}, {5.5, 0.5, 16},    {6, 1.9, 19}};
    for (const Step& s : melody) {
        track.Note(Brass, s.at * beat, s.held * beat, root + s.note, 0.55);
        track.Note(Bell, s.at * beat, s.held * beat, root + 12 + s.note, 0.12);
    }
    // Held brass chords: I, IV, V, I.
    const int chords[4][3] = {{0, 4, 7}, {5, 9, 12}, {7, 11, 14}, {0, 4, 7}};
    const int timpani[4] = {0, 5, 7, 0};
    for (int c = 0; c < 4; ++c) {
        // Each chord owns two beats, 1.2 s. Held for 1.14 s plus the 0.09 s brass release, it
        // overlaps the next by 0.03 s and leaves no gap.
        for (int note : chords[c]) track.Note(Brass, c * 2 * beat, 1.9 * beat, root - 12 + note, 0.22);
        track.Note(Timpani, c * 2 * beat, beat, root - 24 + timpani[c], 0.6);
        track.Note(Bass, c * 2 * beat, 1.8 * beat, root - 24 + timpani[c], 0.35);
        track.Note(Snare, (c * 2 + 1) * beat, 0, 0, 0.35);
    }
    track.Note(Crash, 0, 0, 0, 0.6);
    // Starts at 3.6 s and rings for 1.8 s, so its last 0.6 s wraps round under the start of the
    // loop.
    track.Note(Crash, 6 * beat, 0, 0, 0.5);
    // Six strokes fill the last beat, rising in gain from 0.15 to 0.40, and lead back into the
    // first crash.
    for (int i = 0; i < 6; ++i) track.Note(Snare, 7 * beat + i * beat / 6, 0, 0, 0.15 + 0.05 * i);
    Finish(track.mix, 0.15, true);
    return track.mix;
}

Samples DrumRoll() {
    const double seconds = 2.6;
    Track track(seconds + 0.3, false);
    // Strokes come faster and harder, and the kettle drum swells underneath.
    double t = 0.0;
    while (t < seconds) {
        const double progress = t / seconds;
        // From 11 strokes a second to nearly 30, so the gap shrinks from about 91 ms to 33 ms.
        const double rate = 11.0 + 19.0 * progress;
        track.Note(Snare, t, 0, 0, 0.15 + 0.6 * progress * progress);
        t += 1.0 / rate;
    }
    // The comparison counts as 0 or 1: the drum plays note 43 and jumps to 48 after 60% of the
    // roll, about 1.56 s in.
    for (double k = 0.0; k < seconds; k += 0.07)
        track.Note(Timpani, k, 0, 43 + 5 * (k > seconds * 0.6), 0.05 + 0.2 * k / seconds);
    // Cuts the ringing tails at exactly 2.6 s. This must come before Finish, whose fade has to
    // land on the samples that stay last.
    track.mix.resize(static_cast<size_t>(seconds * kRate));
    Finish(track.mix, 0.14, false);
    return track.mix;
}

// ---- Effects -------------------------------------------------------------

Samples Tap() {
    return Render(0.09, [](double t) {
        const double f = 620.0 + 420.0 * std::exp(-t * 60.0);
        return Attack(t, 0.002) * std::sin(kTwoPi * f * t) * std::exp(-t * 45.0);
    });
}

Samples Throw() {
    Noise noise(7);
    double low = 0.0, band = 0.0;
    return Render(0.34, [&](double t) {
        // A breathy whoosh: noise through a resonant filter that sweeps up and back.
        const double centre = 500.0 + 1400.0 * std::sin(kPi * t / 0.34);
        // Tuning factor of a state-variable filter. The centre sweeps from 500 to 1900 Hz and
        // back, so g runs from about 0.14 to 0.54. This form is stable only for modest values of
        // g, so a much higher sweep needs care.
        const double g = 2.0 * std::sin(kPi * centre / kRate);
        const double n = noise.Next();
        // The order matters: low uses the band value of the previous sample, high uses the new
        // low, and band takes in that high. The 0.6 is the damping; a smaller value would make the
        // whoosh ring more.
        low += g * band;
        const double high = n - low - 0.6 * band;
        band += g * high;
        return band * 0.8 * std::pow(std::sin(kPi * t / 0.34), 2.0);
    });
}

Samples Splat() {
    Noise noise(11);
    double low = 0.0;
    double phase = 0.0;
    return Render(0.4, [&](double t) {
        // One-pole low-pass: the value moves 8% of the way to the new noise sample, which keeps
        // roughly what lies below 300 Hz.
        low += 0.08 * (noise.Next() - low);  // dull, wet noise
        const double f = 70.0 + 170.0 * std::exp(-t * 18.0);
        phase += kTwoPi * f / kRate;
        return Attack(t, 0.003) *
               (1.8 * low * std::exp(-t * 9.0) + 0.7 * std::sin(phase) * std::exp(-t * 14.0));
    });
}

// Takes pairs of start time in seconds and MIDI note. Bells ring for 1.6 s but the track ends at
// seconds, so tails are cut; the fade in Finish, called from main, smooths that end.
Samples Chime(const std::vector<std::pair<double, double>>& notes, double seconds) {
    Track track(seconds, false);
    for (const auto& [at, midi] : notes) track.Add(at, Bell(Midi(midi), 0, 0), 0.5);
    return track.mix;
}

Samples Pop() {
    return Render(0.12, [](double t) {
        // The frequency factor climbs from 380 towards 1280 Hz while the sound dies away, which
        // gives the upward blip.
        const double f = 380.0 + 900.0 * (1.0 - std::exp(-t * 35.0));
        return Attack(t, 0.002) * std::sin(kTwoPi * f * t) * std::exp(-t * 30.0);
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // A failure here is not reported at once; it shows when the first file cannot be written.
    std::filesystem::create_directories(folder, error);

    // Shared beat: kick on 1 and 3, and snare on 2 and 4 if asked. The songs' callbacks capture it
    // by reference, so it must live as long as they do.
    auto four = [](Track& t, double beat, int bar, bool snare) {
        const double at = bar * 4 * beat;
        t.Note(Kick, at, 0, 0, 0.6);
        t.Note(Kick, at + 2 * beat, 0, 0, 0.5);
        if (snare) {
            t.Note(Snare, at + beat, 0, 0, 0.35);
            t.Note(Snare, at + 3 * beat, 0, 0, 0.35);
        }
    };
    const Song town{124,
                    58,
                    {"7 - 7 9 7 - 4 .", "4 - 4 7 9 - . .", "5 - 5 9 12 - 9 .", "11 - 11 12 14 - - ."},
                    Brass,
                    0.12,
                    [&](Track& t, double beat, int bar) {
                        four(t, beat, bar, true);
                        // Odd steps are the off-beats and are louder, which gives the lift between
                        // the beats.
                        for (int i = 0; i < 8; ++i)
                            t.Note(Hat, bar * 4 * beat + i * beat / 2, 0, 0, i % 2 ? 0.5 : 0.3);
                    }};
    const Song forest{
        128,
        65,
        {"0 4 7 4 12 7 4 7", "9 12 16 12 9 7 9 12", "5 9 12 9 5 9 12 14", "14 11 7 11 14 12 11 7"},
        Marimba,
        0.16,
        [&](Track& t, double beat, int bar) {
            four(t, beat, bar, false);
            for (int i = 0; i < 8; ++i)
                t.Note(Shaker, bar * 4 * beat + i * beat / 2, 0, 0, i % 2 ? 0.6 : 0.35);
        }};
    const Song snow{120,
                    72,
                    {"7 . 4 . 7 9 7 .", "9 . 12 . 9 7 4 .", "5 . 9 . 12 - 9 .", "7 . 11 . 14 - 11 ."},
                    Bell,
                    0.06,
                    [&](Track& t, double beat, int bar) {
                        four(t, beat, bar, false);
                        // Sleigh-bell shimmer on every eighth.
                        for (int i = 0; i < 8; ++i)
                            t.Note(Hat, bar * 4 * beat + i * beat / 2, 0, 0, i % 2 ? 0.3 : 0.2);
                    }};
    const Song sea{116,
                   67,
                   {"0 . 4 7 . 7 4 .", "9 . 12 9 . 7 9 .", "5 . 9 12 . 12 9 .", "7 . 11 14 . 12 11 ."},
                   SteelPan,
                   0.1,
                   [&](Track& t, double beat, int bar) {
                       // Calypso: kick on 1, the and of 2, 3 and the and of 4.
                       const double at = bar * 4 * beat;
                       for (double k : {0.0, 1.5, 2.0, 3.5}) t.Note(Kick, at + k * beat, 0, 0, 0.5);
                       for (int i = 0; i < 8; ++i) t.Note(Shaker, at + i * beat / 2, 0, 0, i % 2 ? 0.6 : 0.3);
                   }};

    struct Output {
        const char* name;
        Samples samples;
        bool loop;
    };
    std::vector<Output> outputs;
    // The order of these calls also decides which noise seeds the pieces get, as Track::Note
    // counts on from one to the next.
    outputs.push_back({"BGM_0000", MakeSong(town), true});
    outputs.push_back({"BGM_0001", MakeSong(forest), true});
    outputs.push_back({"BGM_0002", MakeSong(snow), true});
    outputs.push_back({"BGM_0003", MakeSong(sea), true});
    outputs.push_back({"BGM_0010", Finale(), true});
    outputs.push_back({"BGM_0011", DrumRoll(), false});
    outputs.push_back({"SE_0001", Tap(), false});
    outputs.push_back({"SE_0002", Throw(), false});
    outputs.push_back({"SE_0003", Splat(), false});
    outputs.push_back({"SE_0004", Chime({{0.0, 83}, {0.08, 88}}, 0.7), false});
    outputs.push_back({"SE_0005", Chime({{0.0, 84}, {0.07, 88}, {0.14, 91}, {0.21, 96}}, 0.9), false});
    outputs.push_back({"SE_0006", Pop(), false});
    for (Output& o : outputs) {
        // The effects come back at raw level and are evened out here. Music went through Finish in
        // its own function; the test on the name keeps the drum roll, a one-shot too, from being
        // scaled and faded twice.
        if (!o.loop && o.name[0] == 'S') Finish(o.samples, 0.12, false);
        const auto path = folder / (std::string(o.name) + ".wav");
        // The first failure ends the run; files written before it stay.
        if (!WriteWav(path, o.samples)) {
            std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
            return 1;
        }
        std::printf("%s  %.2f s\n", path.string().c_str(), static_cast<double>(o.samples.size()) / kRate);
    }
    return 0;
}
