// SPDX-License-Identifier: MIT
// The sounds asked for, in order, by file name; "+alert" marks a request that allows the
// desktop's alert in its place.
#pragma once

#include "rules/soundrequest.h"

#include <QStringList>

struct SoundLog final : SoundRequest
{
    QStringList played;
    void playSound(const QString &fileName, bool defaultAlert) override
    {
        played << fileName + (defaultAlert ? QStringLiteral("+alert") : QString());
    }
};
