// SPDX-License-Identifier: MIT
#include "ui/sounds.h"

#include "machine/logging.h"
#include "ui/wavesound.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>

namespace {

const char *const soundNames[] = {"FW-QuietClonk.wav", "FW-Win.wav", "DU-Ding.wav", "DU-Clonk.wav"};

// A file of that name in the working folder lets a player swap in their own sound.
QUrl soundSource(const QString &name)
{
    const QFileInfo local(QDir::current(), name);
    if (local.isFile())
        return QUrl::fromLocalFile(local.absoluteFilePath());
    return QUrl(QStringLiteral("qrc:/sounds/") + name);
}

QString filePath(const QUrl &source)
{
    return source.isLocalFile() ? source.toLocalFile() : QLatin1Char(':') + source.path();
}

} // namespace

Sounds::Sounds(QObject *parent)
    : QObject(parent)
    , m_mixer(Channels)
    , m_alert([] {
        // The alert needs a windowing system; a console-only run simply stays silent.
        if (qGuiApp)
            QApplication::beep();
    })
{
    // The working folder is read now: it is the one the game was started in.
    for (const char *name : soundNames) {
        const QString fileName = QLatin1String(name);
        const QUrl source = soundSource(fileName);
        m_sources.insert(fileName, source);
        QFile file(filePath(source));
        std::optional<QVector<qint16>> samples;
        if (file.open(QIODevice::ReadOnly))
            samples = WaveSound::decode(file.readAll(), SampleRate, Channels);
        if (samples)
            m_samples.insert(fileName, std::move(*samples));
        else
            qCDebug(lcSound) << "cannot read" << fileName << "from" << source;
    }
    m_quietCheck.setInterval(250);
    connect(&m_quietCheck, &QTimer::timeout, this, &Sounds::closeWhenQuiet);
}

// The stream goes before the mixer it reads from.
Sounds::~Sounds()
{
    dropStream();
}

bool Sounds::isStreaming() const
{
    return m_output && m_output->state() != QAudio::StoppedState;
}

bool Sounds::openStream()
{
    if (isStreaming())
        return true;
    // Each stream goes to the output that is the default when it opens.
    dropStream();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        qCDebug(lcSound) << "no audio output; the game plays without sound";
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(SampleRate);
    format.setChannelCount(Channels);
    format.setSampleFormat(QAudioFormat::Int16);
    m_output = std::make_unique<QAudioSink>(device, format);
    m_output->setBufferSize(format.bytesForDuration(BufferMs * 1000));
    m_output->start(&m_mixer);
    if (m_output->error() != QAudio::NoError) {
        qCDebug(lcSound) << "cannot open the audio output:" << m_output->error();
        dropStream();
        return false;
    }
    m_quietCheck.start();
    return true;
}

// Only silence is left in the output's buffer by now, so stopping cuts nothing off.
void Sounds::closeWhenQuiet()
{
    if (!m_mixer.isSilent() || m_mixer.silentFrames() < qint64(SampleRate) * CloseAfterSilenceMs / 1000)
        return;
    // A stopped output does not start again reliably on PulseAudio: the next sound opens a new one.
    dropStream();
}

void Sounds::dropStream()
{
    m_quietCheck.stop();
    if (m_output)
        m_output->stop();
    m_output.reset();
}

void Sounds::playSound(const QString &fileName, bool defaultAlert)
{
    if (m_muted)
        return;
    const auto samples = m_samples.constFind(fileName);
    if (samples == m_samples.cend() || !openStream()) {
        qCDebug(lcSound) << "cannot play" << fileName;
        if (defaultAlert && m_alert)
            m_alert();
        return;
    }
    // A new request restarts the sound, so quick reel stops each get their own knock.
    m_mixer.play(fileName, &samples.value());
}

QUrl Sounds::source(const QString &fileName) const
{
    return m_sources.value(fileName);
}

void Sounds::setMuted(bool muted)
{
    if (muted == m_muted)
        return;
    m_muted = muted;
    if (muted) {
        m_mixer.stopAll();
        dropStream();
    }
    emit mutedChanged(muted);
}
