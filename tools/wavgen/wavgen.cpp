// SPDX-License-Identifier: MIT
// Synthesises the game's four sounds as small 16-bit mono wave files:
//   wavgen <output folder>
// The output is the same on every run (fixed noise seed), so a rebuild changes nothing.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int SampleRate = 22050;
constexpr double TwoPi = 2.0 * std::numbers::pi;

using Samples = std::vector<double>;

Samples silence(double seconds)
{
    return Samples(static_cast<size_t>(seconds * SampleRate), 0.0);
}

// A decaying sine partial added at a start time.
void addPartial(Samples &out, double start, double freq, double amp, double decay, double attack = 0.002)
{
    const size_t first = static_cast<size_t>(start * SampleRate);
    for (size_t i = first; i < out.size(); ++i) {
        const double t = double(i - first) / SampleRate;
        const double env = std::min(1.0, t / attack) * std::exp(-t / decay);
        if (env < 1e-5 && t > attack)
            break;
        out[i] += amp * env * std::sin(TwoPi * freq * t);
    }
}

// A sine whose pitch glides down, for the thump of a dull knock.
void addDroppingTone(Samples &out, double f0, double f1, double amp, double decay)
{
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / SampleRate;
        const double freq = f1 + (f0 - f1) * std::exp(-t / 0.02);
        phase += TwoPi * freq / SampleRate;
        out[i] += amp * std::min(1.0, t / 0.001) * std::exp(-t / decay) * std::sin(phase);
    }
}

// A short burst of low-passed noise: the contact of wood on wood.
void addKnock(Samples &out, double amp, double decay, double smoothing)
{
    uint32_t seed = 0x2545F491u;
    double lowPassed = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double white = double(seed >> 8) / double(1u << 24) * 2.0 - 1.0;
        lowPassed += (white - lowPassed) * smoothing;
        const double t = double(i) / SampleRate;
        out[i] += amp * std::exp(-t / decay) * lowPassed;
    }
}

void normalise(Samples &s, double peak)
{
    double max = 0.0;
    for (double v : s)
        max = std::max(max, std::abs(v));
    if (max <= 0.0)
        return;
    for (double &v : s)
        v *= peak / max;
    // A short fade at the end so the sound never stops with a click.
    const size_t fade = std::min<size_t>(s.size() / 4, SampleRate / 50);
    for (size_t i = 0; i < fade; ++i)
        s[s.size() - 1 - i] *= double(i) / double(fade);
}

void put16(std::ofstream &f, uint16_t v)
{
    const char b[2] = {char(v & 0xff), char(v >> 8)};
    f.write(b, 2);
}

void put32(std::ofstream &f, uint32_t v)
{
    const char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
    f.write(b, 4);
}

bool writeWave(const std::string &path, const Samples &s)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f)
        return false;
    const uint32_t dataBytes = uint32_t(s.size() * 2);
    f.write("RIFF", 4);
    put32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1); // PCM
    put16(f, 1); // mono
    put32(f, SampleRate);
    put32(f, SampleRate * 2);
    put16(f, 2);
    put16(f, 16);
    f.write("data", 4);
    put32(f, dataBytes);
    for (double v : s) {
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        put16(f, uint16_t(int16_t(q)));
    }
    return bool(f);
}

// The reel stop: a short, soft wooden knock, quiet because five follow each other.
Samples quietClonk()
{
    Samples s = silence(0.10);
    addPartial(s, 0.0, 410.0, 1.0, 0.022);
    addPartial(s, 0.0, 1130.0, 0.45, 0.010);
    addPartial(s, 0.0, 2270.0, 0.15, 0.005);
    addKnock(s, 0.5, 0.006, 0.35);
    normalise(s, 0.45);
    return s;
}

// A win: a bright rising arpeggio ending on a held high chord.
Samples winJingle()
{
    Samples s = silence(0.85);
    const double notes[] = {523.25, 659.26, 783.99, 1046.50, 1318.51};
    for (int i = 0; i < 5; ++i) {
        const double start = 0.09 * i;
        const double decay = i == 4 ? 0.22 : 0.12;
        const double f = notes[i];
        addPartial(s, start, f, 1.0, decay);
        addPartial(s, start, 2.0 * f, 0.35, decay * 0.6);
        addPartial(s, start, 3.0 * f, 0.18, decay * 0.4);
    }
    // The closing chord under the last note.
    addPartial(s, 0.36, 1046.50, 0.45, 0.25);
    addPartial(s, 0.36, 1567.98, 0.35, 0.22);
    normalise(s, 0.7);
    return s;
}

// A won gamble: a bell with its inharmonic partials.
Samples ding()
{
    Samples s = silence(0.9);
    const double f = 1318.51;
    addPartial(s, 0.0, f, 1.0, 0.30);
    addPartial(s, 0.0, f * 2.0, 0.5, 0.18);
    addPartial(s, 0.0, f * 2.76, 0.35, 0.10);
    addPartial(s, 0.0, f * 5.40, 0.15, 0.05);
    addPartial(s, 0.0, f * 0.5, 0.25, 0.35);
    normalise(s, 0.6);
    return s;
}

// A lost gamble: a low, dull knock.
Samples dullClonk()
{
    Samples s = silence(0.25);
    addDroppingTone(s, 240.0, 150.0, 1.0, 0.06);
    addPartial(s, 0.0, 310.0, 0.4, 0.03);
    addKnock(s, 0.35, 0.01, 0.12);
    normalise(s, 0.65);
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: wavgen <output folder>\n");
        return 2;
    }
    const std::string dir = argv[1];
    const struct
    {
        const char *name;
        Samples samples;
    } sounds[] = {
        {"FW-QuietClonk.wav", quietClonk()},
        {"FW-Win.wav", winJingle()},
        {"DU-Ding.wav", ding()},
        {"DU-Clonk.wav", dullClonk()},
    };
    for (const auto &sound : sounds) {
        const std::string path = dir + "/" + sound.name;
        if (!writeWave(path, sound.samples)) {
            std::fprintf(stderr, "wavgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
