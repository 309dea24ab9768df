// SPDX-License-Identifier: MIT
// Whether a sound server could answer, found without loading anything that speaks to one.
#pragma once

#include <QProcessEnvironment>
#include <QString>

// The sound plugin speaks the PulseAudio protocol (PulseAudio, or PipeWire's PulseAudio
// service). Loading it maps libpulse and what it needs, so the game first looks, as libpulse
// would, for a server it could reach: a server named by PULSE_SERVER, client.conf or the X
// display, a socket where libpulse looks, or a pulseaudio that libpulse could start
// (autospawn). Where a setting cannot be read for sure, it counts as a server that may answer.
namespace SoundServerLookout {

struct Environment
{
    QProcessEnvironment variables;
    bool root = false;
    // The X display's root window names a server (PULSE_SERVER property).
    bool displayNamesServer = false;
    // Where the system's files are; tests point them elsewhere.
    QString systemSocket = QStringLiteral("/run/pulse/native");
    QString systemClientConf = QStringLiteral("/etc/pulse/client.conf");
    QString daemonBinary = QStringLiteral("/usr/bin/pulseaudio");

    // This process's environment and display.
    static Environment current();
};

// Why a server may answer (what was found), or empty when none can.
QString mayAnswer(const Environment &environment);

} // namespace SoundServerLookout
