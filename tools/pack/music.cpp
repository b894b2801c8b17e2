// tools/pack/music.cpp -- sound/rage.mp3: an electronic track synthesized here and encoded as MP3.
//
// 128 beats per minute in A minor, one chord per bar (Am F C G), 40 bars and a short tail: about
// 77 seconds. Drums (kick, snare, hats, crash), a rolling bass, a detuned pad, chord stabs, an
// arpeggio and a lead with a ping-pong echo, arranged as intro, groove, main, break, drop and outro.
// Every sound is computed from formulas and one fixed-seed noise generator, so each run writes the
// same bytes.
#include "tools/pack/pack.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/writers/mp3_writer.h"

namespace pack {

namespace {

constexpr int sampleRate = 44100;
constexpr double pi = 3.14159265358979323846;
constexpr double tempoBpm = 128.0;
constexpr double stepSeconds = 60.0 / tempoBpm / 4.0;  // one sixteenth note
constexpr int stepsPerBar = 16;
constexpr int barCount = 40;
constexpr double tailSeconds = 2.0;  // the last pad and echo die away
// The loudest sample after limiting: 2 dB below full scale leaves room for the encoder's overshoot.
constexpr double outputPeak = 0.79;
constexpr uint32_t noiseSeed = 0x2F6E2B1u;

size_t frameOfStep(int step) { return static_cast<size_t>(std::llround(step * stepSeconds * sampleRate)); }
size_t framesOf(double seconds) { return static_cast<size_t>(std::llround(seconds * sampleRate)); }
double noteHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

// xorshift32: white noise in [-1, 1), the same sequence on every run.
class Noise {
public:
    explicit Noise(uint32_t seed) : state(seed) {}
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state / 2147483648.0 - 1.0;
    }

private:
    uint32_t state;
};

// Interleaved stereo floats, full scale 1.
struct Bus {
    explicit Bus(size_t frames) : samples(2 * frames, 0.0f) {}
    size_t frames() const { return samples.size() / 2; }
    void add(size_t frame, double left, double right) {
        if (frame >= frames())
            return;
        samples[2 * frame] += static_cast<float>(left);
        samples[2 * frame + 1] += static_cast<float>(right);
    }
    std::vector<float> samples;
};

// Zero-delay-feedback state-variable filter: stable for any cutoff below Nyquist.
class Filter {
public:
    struct Out {
        double low, band, high;
    };
    Out run(double input, double cutoffHz, double resonance) {
        // A glide changes the cutoff every sample; steps under 0.2 % are inaudible and skip the tan.
        if (std::fabs(cutoffHz - lastCutoff) > 0.002 * lastCutoff || resonance != lastResonance) {
            double g = std::tan(pi * std::min(cutoffHz, 0.45 * sampleRate) / sampleRate);
            k = 1.0 / resonance;
            a1 = 1.0 / (1.0 + g * (g + k));
            a2 = g * a1;
            a3 = g * a2;
            lastCutoff = cutoffHz;
            lastResonance = resonance;
        }
        double v3 = input - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        return {v2, v1, input - k * v1 - v2};
    }

private:
    double ic1 = 0.0, ic2 = 0.0;
    double lastCutoff = -1e9, lastResonance = -1.0;  // the coefficients below are for these
    double k = 0.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;
};

// Band-limited sawtooth (polyBLEP), -1..1.
class Saw {
public:
    explicit Saw(double startPhase = 0.0) : phase(startPhase) {}
    double next(double hz) {
        double dt = hz / sampleRate;
        double value = 2.0 * phase - 1.0 - blep(phase, dt);
        phase += dt;
        phase -= std::floor(phase);
        return value;
    }

private:
    static double blep(double t, double dt) {
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0;
        }
        if (t > 1.0 - dt) {
            t = (t - 1.0) / dt;
            return t * t + t + t + 1.0;
        }
        return 0.0;
    }
    double phase;
};

// Square wave from two sawtooths half a period apart.
class Square {
public:
    double next(double hz) { return 0.5 * (first.next(hz) - second.next(hz)); }

private:
    Saw first{0.0};
    Saw second{0.5};
};

// A short linear fade at both ends keeps a sound from clicking.
double edges(size_t i, size_t length, size_t fade) {
    double in = i < fade ? static_cast<double>(i) / fade : 1.0;
    double out = i + fade > length ? static_cast<double>(length - i) / fade : 1.0;
    return std::min(in, out);
}

// ---- Instruments: each adds one event to a bus, starting at `start` (a frame).

void kick(Bus& bus, size_t start, double gain) {
    size_t length = framesOf(0.45);
    double phase = 0.0;
    Noise click(noiseSeed ^ 0x11u);
    for (size_t i = 0; i < length; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        double hz = 47.0 + 120.0 * std::exp(-t / 0.032);
        phase += 2.0 * pi * hz / sampleRate;
        double body = std::sin(phase) * std::exp(-t / 0.26);
        double tick = click.next() * std::exp(-t / 0.0015) * 0.35;
        double value = std::tanh(1.6 * (body + tick)) * gain * edges(i, length, 64);
        bus.add(start + i, value, value);
    }
}

void snare(Bus& bus, size_t start, double gain, Noise& noise) {
    size_t length = framesOf(0.3);
    Filter high;
    for (size_t i = 0; i < length; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        double tone = std::sin(2.0 * pi * 188.0 * t) * std::exp(-t / 0.045) * 0.5 +
                      std::sin(2.0 * pi * 332.0 * t) * std::exp(-t / 0.03) * 0.2;
        double rattle = high.run(noise.next(), 1800.0, 0.7).high * std::exp(-t / 0.11) * 0.75;
        double value = (tone + rattle) * gain * edges(i, length, 64);
        bus.add(start + i, value, value);
    }
}

void hat(Bus& bus, size_t start, bool open, double gain, Noise& noise) {
    size_t length = framesOf(open ? 0.4 : 0.1);
    double decay = open ? 0.12 : 0.022;
    Filter high;
    for (size_t i = 0; i < length; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        double value = high.run(noise.next(), 7500.0, 0.8).high * std::exp(-t / decay) * gain *
                       edges(i, length, 32);
        bus.add(start + i, 0.8 * value, value);  // a little right of centre
    }
}

void crash(Bus& bus, size_t start, double gain, Noise& noise) {
    size_t length = framesOf(2.5);
    Filter left, right;
    for (size_t i = 0; i < length; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        double envelope = std::exp(-t / 0.8) * gain * edges(i, length, 256);
        bus.add(start + i, left.run(noise.next(), 4500.0, 0.7).high * envelope,
                right.run(noise.next(), 4500.0, 0.7).high * envelope);
    }
}

// Noise swept upwards through a band-pass, growing louder: the build-up before the drop.
void riser(Bus& bus, size_t start, size_t length, double gain, Noise& noise) {
    Filter band;
    for (size_t i = 0; i < length; ++i) {
        double x = static_cast<double>(i) / length;
        double cutoff = 400.0 * std::pow(9000.0 / 400.0, x);
        double value = band.run(noise.next(), cutoff, 2.0).band * x * x * gain * edges(i, length, 256);
        bus.add(start + i, value, value);
    }
}

void bassNote(Bus& bus, size_t start, size_t length, int note, double gain) {
    double hz = noteHz(note);
    Saw saw;
    Filter low;
    double subPhase = 0.0;
    for (size_t i = 0; i < length; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        double cutoff = 160.0 + 1500.0 * std::exp(-t / 0.05);
        double body = low.run(saw.next(hz), cutoff, 1.8).low;
        subPhase += 2.0 * pi * hz / sampleRate;
        double value = (body + 0.6 * std::sin(subPhase)) * gain * edges(i, length, 110);
        bus.add(start + i, value, value);
    }
}

// Three detuned sawtooths per note spread left, centre and right; the cutoff glides from `fromHz`
// to `toHz` over the chord.
void padChord(Bus& bus, size_t start, size_t length, const std::array<int, 3>& notes, double fromHz,
              double toHz, double gain) {
    constexpr std::array<double, 3> detuneCents = {-11.0, 0.0, 11.0};
    std::array<Saw, 9> saws = {Saw(0.0),  Saw(0.31), Saw(0.67), Saw(0.13), Saw(0.52),
                               Saw(0.89), Saw(0.24), Saw(0.71), Saw(0.45)};
    std::array<double, 9> hz{};
    for (int n = 0; n < 3; ++n)
        for (int d = 0; d < 3; ++d)
            hz[3 * n + d] = noteHz(notes[n] + detuneCents[d] / 100.0);
    size_t release = framesOf(0.45);
    size_t total = length + release;
    Filter left, right;
    double cutoff = fromHz;
    double glide = std::pow(toHz / fromHz, 1.0 / length);  // per frame, until the release
    for (size_t i = 0; i < total; ++i) {
        if (i > 0 && i <= length)
            cutoff *= glide;
        double attack = std::min(1.0, static_cast<double>(i) / framesOf(0.08));
        double fade = i < length ? 1.0 : std::exp(-static_cast<double>(i - length) / framesOf(0.12));
        double l = 0.0, c = 0.0, r = 0.0;
        for (int n = 0; n < 3; ++n) {
            l += saws[3 * n].next(hz[3 * n]);
            c += saws[3 * n + 1].next(hz[3 * n + 1]);
            r += saws[3 * n + 2].next(hz[3 * n + 2]);
        }
        double envelope = attack * fade * gain * edges(i, total, 64);
        bus.add(start + i, left.run(l + 0.6 * c, cutoff, 0.9).low * envelope,
                right.run(r + 0.6 * c, cutoff, 0.9).low * envelope);
    }
}

// A short, bright chord an octave above the pad.
void stab(Bus& bus, size_t start, const std::array<int, 3>& notes, double gain) {
    size_t length = framesOf(0.2);
    std::array<Saw, 6> saws = {Saw(0.0), Saw(0.5), Saw(0.25), Saw(0.75), Saw(0.1), Saw(0.6)};
    std::array<double, 6> hz{};
    for (int n = 0; n < 3; ++n) {
        hz[2 * n] = noteHz(notes[n] + 12 - 0.07);
        hz[2 * n + 1] = noteHz(notes[n] + 12 + 0.07);
    }
    Filter left, right;
    for (size_t i = 0; i < length; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        double l = 0.0, r = 0.0;
        for (int n = 0; n < 3; ++n) {
            l += saws[2 * n].next(hz[2 * n]);
            r += saws[2 * n + 1].next(hz[2 * n + 1]);
        }
        double cutoff = 700.0 + 4500.0 * std::exp(-t / 0.045);
        double envelope = std::exp(-t / 0.09) * gain * edges(i, length, 48);
        bus.add(start + i, left.run(l, cutoff, 1.2).low * envelope, right.run(r, cutoff, 1.2).low * envelope);
    }
}

void arpNote(Bus& bus, size_t start, int note, double pan, double gain) {
    size_t length = framesOf(0.25);
    Saw saw;
    Filter low;
    double hz = noteHz(note);
    for (size_t i = 0; i < length; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        double cutoff = 500.0 + 5000.0 * std::exp(-t / 0.035);
        double value = low.run(saw.next(hz), cutoff, 1.5).low * std::exp(-t / 0.1) * gain * edges(i, length, 48);
        bus.add(start + i, value * (1.0 - pan), value * (1.0 + pan));
    }
}

void leadNote(Bus& bus, size_t start, size_t length, int note, double gain) {
    Square left, right;
    Filter lowLeft, lowRight;
    double flatHz = noteHz(note - 0.06), sharpHz = noteHz(note + 0.06);
    size_t release = framesOf(0.06);
    size_t total = length + release;
    for (size_t i = 0; i < total; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        double vibrato = t > 0.15 ? 0.15 * std::sin(2.0 * pi * 5.5 * (t - 0.15)) : 0.0;
        double level = 0.7 + 0.3 * std::exp(-t / 0.08);
        if (i >= length)
            level *= 1.0 - static_cast<double>(i - length) / release;
        double cutoff = 2200.0 + 3000.0 * std::exp(-t / 0.1);
        double envelope = level * gain * edges(i, total, 96);
        double bend = std::pow(2.0, vibrato / 12.0);
        bus.add(start + i, lowLeft.run(left.next(flatHz * bend), cutoff, 1.0).low * envelope,
                lowRight.run(right.next(sharpHz * bend), cutoff, 1.0).low * envelope);
    }
}

// ---- The arrangement.

enum Parts : unsigned {
    KickPart = 1u << 0,
    SnarePart = 1u << 1,
    ClosedHats = 1u << 2,    // sixteenths
    EighthHats = 1u << 3,    // intro: eighths only
    OpenHats = 1u << 4,      // on the off-beats
    BassPart = 1u << 5,
    PadPart = 1u << 6,
    StabPart = 1u << 7,
    ArpPart = 1u << 8,
    LeadPart = 1u << 9,
    CrashStart = 1u << 10,   // a crash on the section's first beat
    FillEnd = 1u << 11,      // a snare fill in the section's last bar
    BuildUp = 1u << 12,      // snare roll and riser over the section's last two bars
    FinalHit = 1u << 13,     // one kick and a crash, then only the pad rings out
};

struct Section {
    int firstBar;
    int bars;
    unsigned parts;
    double padFromHz, padToHz;  // the pad's cutoff over the section
    double padGain;
};

constexpr unsigned groove = KickPart | SnarePart | ClosedHats | OpenHats | BassPart | PadPart;

const Section sections[] = {
    {0, 4, EighthHats | PadPart, 250.0, 1000.0, 0.12},  // intro
    {4, 4, KickPart | ClosedHats | BassPart | PadPart | CrashStart, 1000.0, 2200.0, 0.12},
    {8, 8, groove | ArpPart | CrashStart | FillEnd, 1800.0, 1800.0, 0.1},  // groove
    {16, 8, groove | StabPart | LeadPart | CrashStart | FillEnd, 2200.0, 2200.0, 0.09},  // main
    {24, 4, PadPart | LeadPart | BuildUp | CrashStart, 900.0, 4000.0, 0.14},  // break
    {28, 8, groove | StabPart | ArpPart | LeadPart | CrashStart | FillEnd, 2600.0, 2600.0, 0.09},  // drop
    {36, 3, KickPart | ClosedHats | BassPart | PadPart | CrashStart, 2000.0, 400.0, 0.12},  // outro
    {39, 1, PadPart | FinalHit, 400.0, 250.0, 0.12},
};

// One chord per bar: Am, F, C, G (pad voicing), with the bass roots two octaves lower.
const std::array<std::array<int, 3>, 4> chords = {{{57, 60, 64}, {57, 60, 65}, {55, 60, 64}, {55, 59, 62}}};
const std::array<int, 4> bassRoots = {33, 29, 36, 31};

struct MelodyNote {
    int step;    // within the four-bar phrase
    int length;  // in steps
    int note;
};
const MelodyNote melody[] = {
    {0, 2, 76},  {2, 1, 74},  {3, 3, 72},  {6, 2, 76},  {8, 4, 81},  {12, 2, 79}, {14, 2, 76},  // Am
    {16, 3, 77}, {19, 3, 76}, {22, 2, 72}, {24, 4, 69}, {28, 2, 72}, {30, 2, 74},              // F
    {32, 3, 76}, {35, 3, 79}, {38, 2, 76}, {40, 4, 72}, {44, 2, 74}, {46, 2, 76},              // C
    {48, 3, 74}, {51, 3, 71}, {54, 2, 67}, {56, 2, 71}, {58, 2, 74}, {60, 4, 79},              // G
};

// Chord tones walked up and down, six steps against the bar's sixteen.
const std::array<int, 6> arpOrder = {0, 1, 2, 3, 2, 1};

// Ping-pong echo of a dotted eighth: the first repeat on the left, the next on the right.
void pingPong(Bus& bus, double feedback, double mix) {
    size_t delay = frameOfStep(3);
    std::vector<float> left(delay, 0.0f), right(delay, 0.0f);  // the last `delay` frames of each line
    for (size_t i = 0; i < bus.frames(); ++i) {
        size_t slot = i % delay;
        double fromLeft = left[slot], fromRight = right[slot];
        double in = 0.5 * (bus.samples[2 * i] + bus.samples[2 * i + 1]);
        left[slot] = static_cast<float>(in + feedback * fromRight);
        right[slot] = static_cast<float>(feedback * fromLeft);
        bus.samples[2 * i] += static_cast<float>(mix * fromLeft);
        bus.samples[2 * i + 1] += static_cast<float>(mix * fromRight);
    }
}

std::vector<int16_t> renderTrack() {
    size_t totalFrames = frameOfStep(barCount * stepsPerBar) + framesOf(tailSeconds);
    Bus drums(totalFrames), ducked(totalFrames), lead(totalFrames);
    std::vector<float> duck(totalFrames, 1.0f);  // gain of bass and pad, dipping on every kick
    Noise noise(noiseSeed);

    auto addKick = [&](size_t at, double gain) {
        kick(drums, at, gain);
        size_t length = framesOf(0.3);
        for (size_t i = 0; i < length && at + i < totalFrames; ++i) {
            double t = static_cast<double>(i) / sampleRate;
            double depth = t < 0.004 ? t / 0.004 : std::exp(-(t - 0.004) / 0.08);
            duck[at + i] = std::min(duck[at + i], static_cast<float>(1.0 - 0.65 * depth));
        }
    };

    for (const Section& section : sections) {
        unsigned parts = section.parts;
        for (int b = 0; b < section.bars; ++b) {
            int bar = section.firstBar + b;
            int firstStep = bar * stepsPerBar;
            const auto& chord = chords[bar % 4];
            int root = bassRoots[bar % 4];
            bool lastBar = b == section.bars - 1;
            bool buildBars = (parts & BuildUp) && b >= section.bars - 2;
            size_t barStart = frameOfStep(firstStep);
            size_t barLength = frameOfStep(firstStep + stepsPerBar) - barStart;

            if (parts & PadPart) {
                double from = section.padFromHz * std::pow(section.padToHz / section.padFromHz,
                                                           static_cast<double>(b) / section.bars);
                double to = section.padFromHz * std::pow(section.padToHz / section.padFromHz,
                                                         static_cast<double>(b + 1) / section.bars);
                padChord(ducked, barStart, barLength, chord, from, to, section.padGain);
            }
            if (b == 0 && (parts & CrashStart))
                crash(drums, barStart, 0.22, noise);
            if (parts & FinalHit) {
                addKick(barStart, 0.85);
                crash(drums, barStart, 0.25, noise);
            }
            if (buildBars && b == section.bars - 2)
                riser(drums, barStart, frameOfStep(firstStep + 2 * stepsPerBar) - barStart, 0.5, noise);

            for (int s = 0; s < stepsPerBar; ++s) {
                int step = firstStep + s;
                size_t at = frameOfStep(step);
                size_t stepLength = frameOfStep(step + 1) - at;
                bool onBeat = s % 4 == 0;
                bool offBeat = s % 4 == 2;

                if ((parts & KickPart) && onBeat)
                    addKick(at, 0.85);
                if ((parts & SnarePart) && (s == 4 || s == 12))
                    snare(drums, at, 0.55, noise);
                if ((parts & FillEnd) && lastBar && s >= 13)
                    snare(drums, at, 0.25 + 0.08 * (s - 13), noise);
                if (buildBars) {
                    int every = b == section.bars - 2 ? 4 : (s < 8 ? 2 : 1);
                    if (s % every == 0)
                        snare(drums, at, 0.15 + 0.35 * ((b - section.bars + 2) * 16 + s) / 32.0, noise);
                }
                if ((parts & OpenHats) && offBeat)
                    hat(drums, at, true, 0.16, noise);
                else if ((parts & ClosedHats) || ((parts & EighthHats) && s % 2 == 0))
                    hat(drums, at, false, offBeat ? 0.2 : 0.12, noise);

                if ((parts & BassPart) && !onBeat) {
                    int note = root + ((s % 4 == 3) ? 12 : 0);
                    bassNote(ducked, at, stepLength * 9 / 10, note, 0.65);
                }
                if ((parts & StabPart) && (s == 2 || s == 6 || s == 10 || s == 13))
                    stab(ducked, at, chord, 0.15);
                if (parts & ArpPart) {
                    int index = arpOrder[step % arpOrder.size()];
                    int note = (index == 3 ? chord[0] + 12 : chord[index]) + 12;
                    arpNote(lead, at, note, (s % 2 ? 0.45 : -0.45), 0.24);
                }
            }
            if (parts & LeadPart) {
                double gain = (parts & BuildUp) ? 0.36 : 0.45;
                for (const MelodyNote& note : melody) {
                    if (note.step / stepsPerBar != bar % 4)
                        continue;
                    int step = bar / 4 * 4 * stepsPerBar + note.step;
                    size_t at = frameOfStep(step);
                    leadNote(lead, at, frameOfStep(step + note.length) - at - framesOf(0.02), note.note, gain);
                }
            }
        }
    }
    pingPong(lead, 0.38, 0.3);

    auto mixed = [&](size_t k) { return drums.samples[k] + duck[k / 2] * ducked.samples[k] + lead.samples[k]; };
    double peak = 0.0;
    for (size_t k = 0; k < 2 * totalFrames; ++k)
        peak = std::max(peak, std::fabs(static_cast<double>(mixed(k))));
    // Normalise, then a gentle saturating limiter that keeps the peak at outputPeak.
    constexpr double drive = 1.4;
    double scale = peak > 0.0 ? 1.0 / peak : 0.0;
    std::vector<int16_t> pcm(2 * totalFrames);
    for (size_t k = 0; k < pcm.size(); ++k) {
        double limited = std::tanh(drive * mixed(k) * scale) / std::tanh(drive) * outputPeak;
        pcm[k] = static_cast<int16_t>(std::lround(limited * 32767.0));
    }
    return pcm;
}

}  // namespace

void addMusic(Files& files) { files.push_back({"sound/rage.mp3", encodeMp3(renderTrack(), sampleRate)}); }

}  // namespace pack
