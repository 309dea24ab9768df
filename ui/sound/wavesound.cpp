// SPDX-License-Identifier: MIT
#include "ui/sound/wavesound.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr quint16 FormatPcm = 1;
constexpr quint16 FormatFloat = 3;
constexpr quint16 FormatExtensible = 0xfffe;

// The fields of the "fmt " chunk that decoding needs. Until that chunk is read they are zero, a
// state readable() rejects.
struct Format
{
    quint16 tag = 0;
    quint16 channels = 0;
    quint32 rate = 0;
    quint16 bits = 0;
};

// One sample as a value in [-1, 1].
double sampleAt(const char *p, const Format &f)
{
    // Reads bits / 8 bytes at p, so the caller must keep the whole sample inside the file. Float
    // samples may lie outside [-1, 1]; decode() clamps them when it writes.
    switch (f.bits) {
    // 8-bit samples are unsigned with silence at 128: 0 gives -1.0, 128 gives 0.0.
    case 8: return (quint8(*p) - 128) / 128.0;
    case 16: return qFromLittleEndian<qint16>(p) / 32768.0;
    case 24: {
        // The three bytes go into the top of the 32-bit word so that their sign bit becomes its
        // sign bit: 00 00 80 gives 0x80000000, which is -1.0.
        const qint32 v = qint32(quint32(quint8(p[0])) << 8 | quint32(quint8(p[1])) << 16 | quint32(quint8(p[2])) << 24);
        return v / 2147483648.0;
    }
    case 32:
        if (f.tag == FormatFloat) {
            const quint32 bits = qFromLittleEndian<quint32>(p);
            float v;
            std::memcpy(&v, &bits, sizeof v);
            // NaN and infinity become silence, as rounding them to an integer later has no defined
            // result.
            return std::isfinite(v) ? double(v) : 0.0;
        }
        return qFromLittleEndian<qint32>(p) / 2147483648.0;
    case 64: {
        const quint64 bits = qFromLittleEndian<quint64>(p);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return std::isfinite(v) ? v : 0.0;
    }
    }
    return 0.0;
}

// decode() relies on this check before it divides: no channels would make the frame size zero, and
// a zero rate the step.
bool readable(const Format &f)
{
    if (f.channels == 0 || f.rate == 0 || f.rate > 384000)
        return false;
    if (f.tag == FormatPcm)
        return f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32;
    if (f.tag == FormatFloat)
        return f.bits == 32 || f.bits == 64;
    return false;
}
} // namespace

// Walks the chunks after the 12-byte header, takes the layout from "fmt " and returns at the first
// "data" chunk; other chunks are skipped.
std::optional<QVector<qint16>> WaveSound::decode(const QByteArray &wave, int rate, int channels)
{
    if (rate <= 0 || (channels != 1 && channels != 2))
        return std::nullopt;
    if (wave.size() < 12 || !wave.startsWith("RIFF") || wave.mid(8, 4) != "WAVE")
        return std::nullopt;
    Format f;
    bool haveFormat = false;
    qsizetype at = 12;
    while (at + 8 <= wave.size()) {
        const QByteArray id = wave.mid(at, 4);
        const quint32 length = qFromLittleEndian<quint32>(wave.constData() + at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt ") {
            if (length < 16 || body + 16 > wave.size())
                return std::nullopt;
            const char *p = wave.constData() + body;
            f.tag = qFromLittleEndian<quint16>(p);
            f.channels = qFromLittleEndian<quint16>(p + 2);
            f.rate = qFromLittleEndian<quint32>(p + 4);
            f.bits = qFromLittleEndian<quint16>(p + 14);
            // The extensible header names the real sample type in its sub-format.
            if (f.tag == FormatExtensible) {
                if (length < 40 || body + 40 > wave.size())
                    return std::nullopt;
                f.tag = qFromLittleEndian<quint16>(p + 24);
            }
            haveFormat = readable(f);
            if (!haveFormat)
                return std::nullopt;
        } else if (id == "data") {
            // Without the format the bytes cannot be split into frames, so "fmt " has to come
            // first.
            if (!haveFormat)
                return std::nullopt;
            const qsizetype frameBytes = qsizetype(f.channels) * f.bits / 8;
            // A file cut short keeps the frames it has.
            const qsizetype available = std::min<qsizetype>(length, wave.size() - body);
            const qsizetype frames = available / frameBytes;
            // Source frames per output frame: from 22050 to 44100 the step is 0.5, and 100 frames
            // become 200.
            const double step = double(f.rate) / rate;
            const qsizetype outFrames = qsizetype(std::floor(frames / step));
            if (outFrames > 64 * 1024 * 1024)
                return std::nullopt;
            const auto value = [&](qsizetype frame, int channel) {
                // A mono file has only channel 0, so left and right both read it.
                const int c = std::min<int>(channel, f.channels - 1);
                return sampleAt(wave.constData() + body + frame * frameBytes + c * f.bits / 8, f);
            };
            QVector<qint16> out;
            out.reserve(outFrames * channels);
            for (qsizetype i = 0; i < outFrames; ++i) {
                const double x = i * step;
                // The last output frames can fall past the last source frame: with 100 frames and
                // step 0.5, x = 99.5 gives a = 99, and b stays at 99 too.
                const qsizetype a = std::min<qsizetype>(qsizetype(x), frames - 1);
                const qsizetype b = std::min<qsizetype>(a + 1, frames - 1);
                const double t = x - a;
                double left = value(a, 0) * (1 - t) + value(b, 0) * t;
                double right = value(a, 1) * (1 - t) + value(b, 1) * t;
                if (channels == 1)
                    left = (left + right) / 2;
                for (double v : {left, right}) {
                    // Full scale, 1.0, would round to 32768, one more than 16 bits hold, so it
                    // becomes 32767.
                    out.append(qint16(std::clamp(std::lround(v * 32768.0), -32768L, 32767L)));
                    if (channels == 1)
                        break;
                }
            }
            return out;
        }
        // Chunks start at even offsets: a length of 5 is followed by a padding byte and moves on
        // by 6.
        at = body + qsizetype(length) + (length & 1);
    }
    return std::nullopt;
}
