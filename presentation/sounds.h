// SPDX-License-Identifier: MIT
// Wave playback for the game's four sounds.
#pragma once

#include "rules/soundrequest.h"

#include <QHash>
#include <QObject>
#include <QString>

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

private:
    QHash<QString, QSoundEffect *> m_effects;
};
