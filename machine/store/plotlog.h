// SPDX-License-Identifier: MIT
// The session's plot beside the money: each game adds its own point to the end of Plot.log
// with no sync (a power cut may take the last points, never a credit).
#pragma once

#include "machine/playfigures.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <optional>

class PlotLog
{
public:
    // $XDG_CONFIG_HOME/farrowind/Plot.log
    static QString path();

    // Puts the stored points of play's session into play.history; a plot of another session
    // is none. Points ahead of the session's figures (stored before a change that a kill cut
    // off) are dropped. damage says why a plot could not be believed (it starts afresh).
    void load(PlayRecord &play, QString &damage);
    // The file is written whole, and synced, only when it does not end in the points before
    // these: a new session, statistics reset, a full plot thinned out. A plot that cannot be
    // written is logged and written whole at the next try; play goes on.
    void save(const PlayRecord &play);
    // What the file holds is not known: the next save writes it whole.
    void forget() { m_plot.reset(); }

private:
    // What the plot file holds, as this store last wrote or read it.
    struct Plotted
    {
        QDateTime started;
        qint64 stride = 1;
        QList<PlayHistory::Point> points;
        QByteArray check; // of its last line
    };
    std::optional<Plotted> m_plot;
};
