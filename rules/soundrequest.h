// SPDX-License-Identifier: MIT
// How the rules ask for a sound without knowing how sounds are played.
#pragma once

#include <QString>

class SoundRequest
{
public:
    virtual ~SoundRequest() = default;
    // Starts the named wave file and returns at once. When the file cannot be played,
    // the desktop's alert sound stands in only if defaultAlert is true.
    virtual void playSound(const QString &fileName, bool defaultAlert) = 0;
};
