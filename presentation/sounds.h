// SPDX-License-Identifier: MIT
// Wave playback for the game's four sounds.
#pragma once

#include "rules/soundrequest.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QMediaDevices;
class QSoundEffect;

// Plays "FW-QuietClonk.wav", "FW-Win.wav", "DU-Ding.wav" and "DU-Clonk.wav". A file in the
// working folder is preferred; otherwise the copy built into the program is used. Every
// effect is loaded once at construction. Without an audio device nothing is heard and
// nothing is reported as an error.
class Sounds final : public QObject, public SoundRequest
{
    Q_OBJECT
public:
    explicit Sounds(QObject *parent = nullptr);
    ~Sounds() override;

    void playSound(const QString &fileName, bool defaultAlert) override;

    // Where a sound is played from (the working folder's file or the built-in copy);
    // empty for a name that is not one of the game's sounds.
    QUrl source(const QString &fileName) const;

    // What stands in for a sound that cannot be played when the request allows it: by default
    // the desktop's alert sound.
    using Alert = std::function<void()>;
    void setAlert(Alert alert) { m_alert = std::move(alert); }

private:
    void loadEffects();

    QHash<QString, QUrl> m_sources;
    QHash<QString, QSoundEffect *> m_effects;
    QMediaDevices *m_devices = nullptr;
    Alert m_alert;
};
