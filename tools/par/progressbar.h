// SPDX-License-Identifier: MIT
// A one-line progress bar on the terminal for long runs; silent when stderr is not a terminal.
#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

class ProgressBar
{
public:
    explicit ProgressBar(qint64 total);
    ~ProgressBar();

    void update(qint64 done);
    void finish();

private:
    void draw(qint64 done);

    qint64 m_total;
    bool m_shown;
    bool m_finished = false;
    QElapsedTimer m_clock;
    qint64 m_lastDrawMs = -1;
    qint64 m_firstDone = 0;
};
