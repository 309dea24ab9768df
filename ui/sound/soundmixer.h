// SPDX-License-Identifier: MIT
// The game's one sound stream: the sounds that are playing, added together, then silence.
#pragma once

#include <QIODevice>
#include <QList>
#include <QString>
#include <QVector>

// An endless read-only device of interleaved 16-bit frames. An audio output pulls from it;
// between sounds it gives silence, so the stream never runs dry and a sound shorter than the
// output's buffer is never lost on the way.
class SoundMixer : public QIODevice
{
    Q_OBJECT
public:
    explicit SoundMixer(int channels, QObject *parent = nullptr);

    // Starts a sound; a sound of that name that is still playing starts again from its
    // beginning. The samples must outlive the sound.
    void play(const QString &name, const QVector<qint16> *samples);
    void stopAll();

    bool isPlaying(const QString &name) const;
    bool isSilent() const { return m_voices.isEmpty(); }
    // Frames of silence handed out since the last sound ended.
    qint64 silentFrames() const { return m_silentFrames; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    struct Voice
    {
        QString name;
        const QVector<qint16> *samples;
        qsizetype next;
    };

    int m_channels;
    QList<Voice> m_voices;
    qint64 m_silentFrames = 0;
};
