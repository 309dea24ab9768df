// SPDX-License-Identifier: MIT
// A wave file read into the samples the game's sound stream plays.
#pragma once

#include <QByteArray>
#include <QVector>

#include <optional>

namespace WaveSound {

// The samples of a RIFF/WAVE file (integer PCM of 8 to 32 bits or float, any channel count
// and rate) as interleaved 16-bit frames of `channels` (1 or 2) at `rate`: the first two
// channels are kept (one is doubled for stereo, two are averaged for mono) and the rate is
// converted by linear interpolation. Nothing when the file is not such a wave file.
std::optional<QVector<qint16>> decode(const QByteArray &wave, int rate, int channels);

} // namespace WaveSound
