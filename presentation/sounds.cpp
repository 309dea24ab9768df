// SPDX-License-Identifier: MIT
#include "presentation/sounds.h"

#include <QApplication>
#include <QAudioDevice>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QSoundEffect>

Q_LOGGING_CATEGORY(lcSound, "farrowind.sound")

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

} // namespace

Sounds::Sounds(QObject *parent)
    : QObject(parent)
    , m_devices(new QMediaDevices(this))
    , m_alert([] {
        // The alert needs a windowing system; a console-only run simply stays silent.
        if (qGuiApp)
            QApplication::beep();
    })
{
    // The working folder is read now: it is the one the game was started in.
    for (const char *name : soundNames)
        m_sources.insert(QLatin1String(name), soundSource(QLatin1String(name)));
    connect(m_devices, &QMediaDevices::audioOutputsChanged, this, &Sounds::loadEffects);
    loadEffects();
}

Sounds::~Sounds() = default;

// Loading an effect without an audio output only earns warnings from the audio backend, so
// the effects are made once an output exists: at start-up, or when one is plugged in.
void Sounds::loadEffects()
{
    if (!m_effects.isEmpty())
        return;
    if (QMediaDevices::audioOutputs().isEmpty()) {
        qCDebug(lcSound) << "no audio output; the game plays without sound";
        return;
    }
    for (auto it = m_sources.cbegin(); it != m_sources.cend(); ++it) {
        auto *effect = new QSoundEffect(this);
        const QString name = it.key();
        connect(effect, &QSoundEffect::statusChanged, this, [effect, name] {
            if (effect->status() == QSoundEffect::Error)
                qCDebug(lcSound) << "cannot play" << name << "from" << effect->source();
        });
        effect->setSource(it.value());
        m_effects.insert(name, effect);
    }
}

void Sounds::playSound(const QString &fileName, bool defaultAlert)
{
    QSoundEffect *effect = m_effects.value(fileName);
    if (!effect || effect->status() == QSoundEffect::Error) {
        qCDebug(lcSound) << "cannot play" << fileName;
        if (defaultAlert && m_alert)
            m_alert();
        return;
    }
    // A new request restarts the sound, so quick reel stops each get their own knock.
    if (effect->isPlaying())
        effect->stop();
    effect->play();
}

QUrl Sounds::source(const QString &fileName) const
{
    return m_sources.value(fileName);
}
