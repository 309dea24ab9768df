// SPDX-License-Identifier: MIT
#include "ui/screens/sessionline.h"

#include "machine/gamesession.h"
#include "rules/captionnumber.h"
#include "ui/dialogs/realitycheckdialog.h"
#include "ui/stage/stageitems.h"

// Keeps a label showing the session's elapsed time and net result by having show() rewrite it and
// re-arm a single-shot timer. Changed figures or safer play settings call the same method, which
// restarts that timer. Hiding the line stops the timer, and the next signal that finds it shown
// sets it going again. Both references must outlive this object.
SessionLine::SessionLine(const GameSession &session, TextLabel &line, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_line(line)
{
    m_nextSecond.setSingleShot(true);
    m_nextSecond.setTimerType(Qt::PreciseTimer);
    connect(&m_nextSecond, &QTimer::timeout, this, &SessionLine::show);
    connect(&session, &GameSession::figuresChanged, this, &SessionLine::show);
    connect(&session, &GameSession::saferPlayChanged, this, &SessionLine::show);
    show();
}

void SessionLine::show()
{
    const bool shown = m_session.saferPlay().sessionLineShown;
    m_line.setVisible(shown);
    if (!shown) {
        m_nextSecond.stop();
        return;
    }
    const qint64 elapsed = m_session.sessionElapsedMs();
    m_line.setText(tr("Session %1   Net %2")
                       .arg(RealityCheckDialog::elapsedText(elapsed),
                            CaptionNumber::signedText(m_session.sessionFigures().net())));
    // Just past the next whole second of the session, when the clock shows a new figure.
    m_nextSecond.start(int(1000 - elapsed % 1000 + 2));
}
