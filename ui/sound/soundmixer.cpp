// SPDX-License-Identifier: MIT
#include "ui/sound/soundmixer.h"

#include <algorithm>
#include <cstring>
#include <limits>

SoundMixer::SoundMixer(int channels, QObject *parent)
    : QIODevice(parent)
    , m_channels(std::clamp(channels, 1, 2))
{
    // Unbuffered, so QIODevice does not read ahead and a new sound is heard from the very next
    // pull.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void SoundMixer::play(const QString &name, const QVector<qint16> *samples)
{
    // Nothing to play leaves a sound of the same name running.
    if (!samples || samples->isEmpty())
        return;
    m_voices.removeIf([&](const Voice &v) { return v.name == name; });
    m_voices.append({name, samples, 0});
    m_silentFrames = 0;
}

void SoundMixer::stopAll()
{
    m_voices.clear();
}

bool SoundMixer::isPlaying(const QString &name) const
{
    return std::any_of(m_voices.cbegin(), m_voices.cend(), [&](const Voice &v) { return v.name == name; });
}

// Never at an end: the output may always pull another period.
qint64 SoundMixer::bytesAvailable() const
{
    return std::numeric_limits<int>::max() / 2 + QIODevice::bytesAvailable();
}

qint64 SoundMixer::readData(char *data, qint64 maxSize)
{
    const qint64 frameBytes = qint64(sizeof(qint16)) * m_channels;
    // Only whole frames are given: in stereo, a request for 10 bytes gets 2 frames, 8 bytes.
    const qint64 frames = maxSize / frameBytes;
    const qsizetype count = qsizetype(frames * m_channels);
    if (count <= 0)
        return 0;
    // Only pulls that begin with no sound count as silence; the zeros after a sound's end within a
    // pull do not.
    if (m_voices.isEmpty()) {
        std::memset(data, 0, size_t(count) * sizeof(qint16));
        m_silentFrames += frames;
        return frames * frameBytes;
    }
    // Summed in 32 bits so that nothing wraps before the limit is applied: 30000 + 10000 gives
    // 40000, held at 32767.
    QVector<qint32> sum(count, 0);
    for (Voice &voice : m_voices) {
        // A sound with fewer samples left than asked for adds just those; the rest of the sum
        // stays as it was.
        const qsizetype n = std::min(count, voice.samples->size() - voice.next);
        const qint16 *from = voice.samples->constData() + voice.next;
        for (qsizetype i = 0; i < n; ++i)
            sum[i] += from[i];
        voice.next += n;
    }
    // Sounds that meet add up; a sum past the 16-bit range is held at its limit.
    for (qsizetype i = 0; i < count; ++i) {
        const qint16 v =
            qint16(std::clamp<qint32>(sum[i], std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
        // Copied bytewise, as data need not be aligned for 16-bit values.
        std::memcpy(data + i * qsizetype(sizeof(qint16)), &v, sizeof v);
    }
    m_voices.removeIf([](const Voice &v) { return v.next >= v.samples->size(); });
    return frames * frameBytes;
}

qint64 SoundMixer::writeData(const char *, qint64)
{
    return -1;
}
