// SPDX-License-Identifier: MIT
// Wave playback for the game's four sounds.
#pragma once

#include "rules/soundrequest.h"
#include "ui/sound/soundmixer.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVector>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class AudioOutput;
class AudioOutputFactory;

// Plays "FW-QuietClonk.wav", "FW-Win.wav", "DU-Ding.wav" and "DU-Clonk.wav". A file in the
// working folder is preferred; otherwise the copy built into the program is used. Where each
// sound comes from is settled at construction; it is read the first time it is asked for.
//
// The sounds are mixed into one stream of the game's own, opened at the first sound and
// closed after a second of silence. (One stream per sound, as QSoundEffect opens, loses
// sounds on PulseAudio: a stream shorter than the server's pre-buffer never starts, and one
// that ends is dropped with whatever the server still held of it.) The audio stack is loaded
// at the first sound that finds a server's socket; until then each sound looks for one again,
// which costs a few system calls. Without an audio device, without a sound server that
// answers, or when the game's sound plugin cannot be loaded, nothing is heard and nothing is
// reported as an error. A stream that finds no server, or loses it, is tried again only
// RetryAfterMs later, not at every reel stop. Muted, no request makes a sound and no stream is
// open.
class Sounds final : public QObject, public SoundRequest
{
    Q_OBJECT
public:
    static constexpr int SampleRate = 44100;
    static constexpr int Channels = 2;
    static constexpr int BufferMs = 80;
    static constexpr int CloseAfterSilenceMs = 1000;
    static constexpr int RetryAfterMs = 10'000;

    // Where the streams come from: the game's sound plugin, unless a test brings its own.
    using OutputFactory = std::function<AudioOutputFactory *()>;
    explicit Sounds(QObject *parent = nullptr, OutputFactory factory = {});
    ~Sounds() override;

    void playSound(const QString &fileName, bool defaultAlert) override;
    // A sound is coming soon (the reels have started): the audio stack, not loaded yet, starts
    // loading in the background, so the first sound does not hold up the reels. Nothing
    // while muted.
    void prepare();

    // Where a sound is read from (the working folder's file or the built-in copy);
    // empty for a name that is not one of the game's sounds.
    QUrl source(const QString &fileName) const;
    // The sound could be read and is ready to play.
    bool isReadable(const QString &fileName) const { return samples(fileName) != nullptr; }
    // The sound is under way in the stream.
    bool isPlaying(const QString &fileName) const { return m_mixer.isPlaying(fileName); }
    // The stream to the audio output is open.
    bool isStreaming() const;

    // What stands in for a sound that cannot be played where a request allows it; by default
    // the desktop's alert sound.
    using Alert = std::function<void()>;
    void setAlert(Alert alert) { m_alert = std::move(alert); }

    void setMuted(bool muted);
    bool isMuted() const { return m_muted; }

signals:
    void mutedChanged(bool muted);

private:
    bool openStream();
    // No server answered the last stream, a moment ago: the next try waits.
    bool retryPaused() const;
    // The sound's samples, read on first use; null when it cannot be read.
    const QVector<qint16> *samples(const QString &fileName) const;
    void closeWhenQuiet();
    void dropFailedStream();
    void dropStream();

    QHash<QString, QUrl> m_sources;
    // Every sound tried so far, read or not. A map, so the samples a playing sound points at
    // stay where they are when another sound is read.
    mutable std::map<QString, std::optional<QVector<qint16>>> m_samples;
    SoundMixer m_mixer;
    OutputFactory m_factory;
    std::unique_ptr<AudioOutput> m_output;
    QElapsedTimer m_sinceFailure;
    QTimer m_quietCheck;
    bool m_muted = false;
    Alert m_alert;
};
