// SPDX-License-Identifier: MIT
#include "progressbar.h"

#include <QString>

#include <cstdio>
#include <unistd.h>

namespace {
constexpr int Width = 40;
constexpr qint64 RedrawMs = 200; // often enough to look alive, rarely enough to cost nothing
} // namespace

// The terminal test is made on stderr, where the bar is drawn. A total of 0 hides the bar, which
// keeps draw from dividing by zero.
ProgressBar::ProgressBar(qint64 total)
    : m_total(total)
    , m_shown(total > 0 && isatty(fileno(stderr)))
{
}

// Closes the line if the owner left early; after an explicit finish this does nothing.
ProgressBar::~ProgressBar()
{
    finish();
}

void ProgressBar::update(qint64 done)
{
    if (!m_shown || m_finished)
        return;
    // The time left is measured from the first game on, so the start-up does not count.
    if (!m_clock.isValid()) {
        m_clock.start();
        m_firstDone = done;
    }
    const qint64 now = m_clock.elapsed();
    // The first call and the one that reaches the total always draw. Between them, after a draw at
    // 0 ms, a call at 150 ms is dropped and one at 200 ms draws.
    if (m_lastDrawMs >= 0 && now - m_lastDrawMs < RedrawMs && done < m_total)
        return;
    m_lastDrawMs = now;
    draw(done);
}

void ProgressBar::finish()
{
    if (!m_shown || m_finished)
        return;
    m_finished = true;
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void ProgressBar::draw(qint64 done)
{
    const double share = double(done) / double(m_total);
    const int filled = int(share * Width);
    const double seconds = m_clock.elapsed() / 1000.0;
    QString eta = QStringLiteral("--");
    // With 1,000 games done in 5 s since the first call and 3,000 to go, this gives 15 s left.
    if (seconds >= 0.5 && done > m_firstDone && done < m_total)
        eta = QString::number(seconds / double(done - m_firstDone) * double(m_total - done), 'f', 0)
              + QStringLiteral(" s left");
    else if (done >= m_total)
        eta = QString::number(seconds, 'f', 1) + QStringLiteral(" s");
    // \r goes back to the line's start and \x1b[K erases what a longer line left behind.
    const QString line =
        QStringLiteral("\r[%1%2] %3 % %4/%5 games, %6\x1b[K")
            .arg(QString(filled, u'#'), QString(Width - filled, u' '), QString::number(share * 100, 'f', 1))
            .arg(done)
            .arg(m_total)
            .arg(eta);
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}
