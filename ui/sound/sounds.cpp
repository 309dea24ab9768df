// SPDX-License-Identifier: MIT
#include "ui/sound/sounds.h"

#include "ui/sound/audiooutput.h"
#include "ui/sound/logging.h"
#include "ui/sound/wavesound.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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

Sounds::Sounds(QObject *parent, OutputFactory factory)
    : QObject(parent)
    , m_mixer(Channels)
    , m_factory(factory ? std::move(factory) : OutputFactory(&AudioOutputPlugin::factory))
    , m_alert([] {
        // The alert needs a windowing system; a console-only run simply stays silent.
        if (qGuiApp)
            QApplication::beep();
    })
{
    // The working folder is looked at now: it is the one the game was started in.
    for (const char *name : soundNames)
        m_sources.insert(QLatin1String(name), soundSource(QLatin1String(name)));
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
    return m_output && m_output->isActive();
}

const QVector<qint16> *Sounds::samples(const QString &fileName) const
{
    const auto source = m_sources.constFind(fileName);
    if (source == m_sources.cend())
        return nullptr;
    auto it = m_samples.find(fileName);
    if (it == m_samples.end()) {
        QFile file(filePath(*source));
        std::optional<QVector<qint16>> samples;
        if (file.open(QIODevice::ReadOnly))
            samples = WaveSound::decode(file.readAll(), SampleRate, Channels);
        if (!samples)
            qCDebug(lcSound) << "cannot read" << fileName << "from" << *source;
        it = m_samples.emplace(fileName, std::move(samples)).first;
    }
    return it->second.has_value() ? &*it->second : nullptr;
}

bool Sounds::retryPaused() const
{
    return m_sinceFailure.isValid() && m_sinceFailure.elapsed() < RetryAfterMs;
}

bool Sounds::openStream()
{
    if (isStreaming())
        return true;
    if (m_output)
        dropFailedStream();
    if (retryPaused())
        return false;
    // Each stream goes to the output that is the default when it opens.
    if (AudioOutputFactory *factory = m_factory())
        m_output = factory->create();
    if (!m_output || !m_output->start(&m_mixer, SampleRate, Channels, BufferMs)) {
        qCDebug(lcSound) << "no audio output; the game plays without sound";
        if (m_output)
            m_sinceFailure.start();
        dropStream();
        return false;
    }
    m_quietCheck.start();
    return true;
}

// Only the output itself stops a stream that is still here: its server failed, went away or
// never answered. Asking again at once would only find the same, at every reel stop.
void Sounds::dropFailedStream()
{
    qCInfo(lcSound) << "no sound server answers; the game plays without sound for now";
    m_sinceFailure.start();
    // Sounds left waiting are stale by the time a stream plays again.
    m_mixer.stopAll();
    dropStream();
}

// Only silence is left in the output's buffer by now, so stopping cuts nothing off.
void Sounds::closeWhenQuiet()
{
    if (m_output && !m_output->isActive()) {
        dropFailedStream();
        return;
    }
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
    // Where there is nothing to play to, the sound is not read either: its samples would
    // only take up memory. The output is asked for once, by opening the stream: with no server
    // found yet, each ask is a look for one.
    const QVector<qint16> *sound = openStream() ? samples(fileName) : nullptr;
    if (!sound) {
        qCDebug(lcSound) << "cannot play" << fileName;
        if (defaultAlert && m_alert)
            m_alert();
        return;
    }
    // A new request restarts the sound, so quick reel stops each get their own knock.
    m_mixer.play(fileName, sound);
}

void Sounds::prepare()
{
    if (!m_muted)
        AudioOutputPlugin::preload();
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
