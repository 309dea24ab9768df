// SPDX-License-Identifier: MIT
#include "ui/dialogs/realitycheckdialog.h"

#include "machine/gamesession.h"
#include "rules/captionnumber.h"
#include "ui/dialogs/dialoglayout.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// Puts the session's figures in one label above three buttons and passes the player's answer on as
// a signal. The constructor leaves the label empty, so showCheck() has to open the dialog; it
// reads the figures once, and the text doesn't follow later changes. Continue goes through
// reject(), which hides the dialog before it emits. Game History leaves the dialog open, still
// waiting for an answer.
RealityCheckDialog::RealityCheckDialog(GameSession &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
{
    setWindowTitle(tr("Reality check"));
    setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    m_figures = new QLabel(this);
    m_figures->setObjectName(QStringLiteral("figures"));
    m_figures->setTextFormat(Qt::PlainText);
    // Read as the figures it shows; the description says what they are.
    m_figures->setAccessibleDescription(tr("Your session so far"));
    layout->addWidget(m_figures);

    auto *buttons = new QDialogButtonBox(this);
    auto *goOn = buttons->addButton(tr("&Continue"), QDialogButtonBox::AcceptRole);
    goOn->setObjectName(QStringLiteral("continueButton"));
    auto *pause = buttons->addButton(tr("&Take a break"), QDialogButtonBox::DestructiveRole);
    pause->setObjectName(QStringLiteral("breakButton"));
    pause->setToolTip(tr("Quits the game; everything is kept"));
    auto *history = buttons->addButton(tr("&Game History"), QDialogButtonBox::ActionRole);
    history->setObjectName(QStringLiteral("historyButton"));
    goOn->setDefault(true);
    layout->addWidget(buttons);

    connect(goOn, &QPushButton::clicked, this, &RealityCheckDialog::reject);
    // Bypasses reject(), so a break isn't also reported as continued(). Hiding first lifts the
    // modal block before the receiver runs.
    connect(pause, &QPushButton::clicked, this, [this] {
        hide();
        emit breakTaken();
    });
    connect(history, &QPushButton::clicked, this, &RealityCheckDialog::historyRequested);
}

void RealityCheckDialog::reject()
{
    // QDialog's own reject() isn't called, so listen for continued(), not rejected().
    hide();
    emit continued();
}

// Drops part seconds and treats a negative time as 0. Hours are neither padded nor wrapped:
// 3,725,000 ms is 3725 s, giving 1, 62 % 60 = 2 and 5, shown as 1:02:05.
QString RealityCheckDialog::elapsedText(qint64 ms)
{
    const qint64 seconds = std::max<qint64>(0, ms) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void RealityCheckDialog::showCheck()
{
    const PlayFigures &f = m_session.sessionFigures();
    // The won line is f.won plus f.doubleUpNet; the net comes from f.net(), not from the lines
    // above it.
    m_figures->setText(tr("You have played for %1.\n\n"
                          "Games: %2\n"
                          "Credits played: %3\n"
                          "Credits won: %4\n"
                          "Net result: %5")
                           .arg(elapsedText(m_session.sessionElapsedMs()), QString::number(f.games),
                                CaptionNumber::text(f.played), CaptionNumber::text(f.won + f.doubleUpNet),
                                CaptionNumber::signedText(f.net())));
    DialogLayout::bringUp(*this);
}
