// SPDX-License-Identifier: MIT
#include "ui/dialogs/gamehistorydialog.h"

#include "rules/captionnumber.h"
#include "ui/dialogs/dialoglayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The reel window at three quarters of its size keeps the window small on any screen.
constexpr QSize ReelWindow(728, 384);
// Both sides are three quarters of ReelWindow (728 to 546, 384 to 288). showPicture() works out
// its scale from the widths alone, so the two sizes must keep the same proportions.
constexpr QSize ShownWindow(546, 288);
} // namespace

// Only builds the widgets; the labels stay empty until setRecords() hands over a list. The picture
// function may be empty, in which case showPicture() draws nothing.
GameHistoryDialog::GameHistoryDialog(WindowPicture picture, QWidget *parent)
    : QDialog(parent)
    , m_picture(std::move(picture))
{
    setWindowTitle(tr("Game History"));
    setFont(DialogLayout::dialogFont(8));

    m_window = new QLabel(this);
    m_window->setObjectName(QStringLiteral("reelWindow"));
    m_window->setFixedSize(ShownWindow);
    m_window->setAlignment(Qt::AlignCenter);
    m_window->setAccessibleName(tr("The reels of the game shown"));
    m_figures = new QLabel(this);
    m_figures->setObjectName(QStringLiteral("figures"));
    // storedWord() can pass a word through as it was stored, so markup in it must not be read as
    // rich text.
    m_figures->setTextFormat(Qt::PlainText);
    m_figures->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_figures->setMinimumWidth(240);
    m_position = new QLabel(this);
    m_position->setObjectName(QStringLiteral("position"));

    m_previous = new QPushButton(tr("< Older"), this);
    m_previous->setObjectName(QStringLiteral("previousButton"));
    m_next = new QPushButton(tr("Newer >"), this);
    m_next->setObjectName(QStringLiteral("nextButton"));
    auto *close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    // A dialog's push buttons are auto-default unless told otherwise, and Enter would then press
    // one that does not have the focus.
    for (QPushButton *b : {m_previous, m_next, close})
        b->setAutoDefault(false);

    auto *shown = new QHBoxLayout;
    shown->addWidget(m_window);
    shown->addWidget(m_figures, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_previous);
    buttons->addWidget(m_position, 1, Qt::AlignCenter);
    buttons->addWidget(m_next);
    buttons->addSpacing(24);
    buttons->addWidget(close);
    auto *all = new QVBoxLayout(this);
    all->addLayout(shown);
    all->addLayout(buttons);

    connect(m_previous, &QPushButton::clicked, this, &GameHistoryDialog::showPrevious);
    connect(m_next, &QPushButton::clicked, this, &GameHistoryDialog::showNext);
    // Closing only hides the window: the records and the place in them stay.
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
}

// Takes the records oldest first and keeps a reversed copy, so A, B, C becomes C, B, A and index 0
// is the newest. The view goes back to that one, even if an older game was being shown.
void GameHistoryDialog::setRecords(const QList<GameRecord> &records)
{
    m_newestFirst = records;
    std::reverse(m_newestFirst.begin(), m_newestFirst.end());
    m_index = 0;
    showRecord();
}

// Older games have higher indexes. With three records the index stops at 2, and with none the test
// 1 < 0 fails, so nothing moves.
void GameHistoryDialog::showPrevious()
{
    if (m_index + 1 < m_newestFirst.size()) {
        ++m_index;
        showRecord();
    }
}

void GameHistoryDialog::showNext()
{
    if (m_index > 0) {
        --m_index;
        showRecord();
    }
}

// The array marks the words for translation and tr() looks them up when shown, so a new stored
// word needs an entry here to be translated.
QString GameHistoryDialog::storedWord(const QString &word)
{
    // The history keeps its guesses and cards in English words, the same in every language.
    static const char *const Words[] = {
        QT_TR_NOOP("red"),      QT_TR_NOOP("black"),  QT_TR_NOOP("hearts"),
        QT_TR_NOOP("diamonds"), QT_TR_NOOP("spades"), QT_TR_NOOP("clubs"),
    };
    for (const char *known : Words)
        if (word == QLatin1String(known))
            return tr(known);
    // A word of a later version is shown as it was stored.
    return word;
}

QString GameHistoryDialog::figures(const GameRecord &r)
{
    QStringList lines;
    lines << QLocale().toString(r.time.toLocalTime(), QLocale::ShortFormat);
    lines << (r.gameType == -1 ? tr("Percent game") : tr("Credits game"));
    // A Percent game stakes no credits; its screen counts them as played.
    lines << (r.gameType == -1 ? tr("%1 lines at %2 a line: played %3") : tr("%1 lines at %2 a line: staked %3"))
                 .arg(r.lines)
                 .arg(r.bet)
                 .arg(r.lines * r.bet);
    QStringList stops;
    for (int stop : r.stops)
        stops << QString::number(stop);
    lines << tr("Start stops: %1").arg(stops.join(QStringLiteral(", ")));
    for (int line = 1; line <= 10; ++line)
        if (r.lineWins[line - 1] > 0)
            lines << tr("Line %1 won %2").arg(line).arg(r.lineWins[line - 1]);
    lines << tr("Won: %1").arg(r.total);
    // The test is whether a result is present, not its amount, so a gamble that ended with 0 is
    // still listed.
    if (!r.guesses.isEmpty() || r.gambleResult) {
        lines << tr("Double up:");
        for (const GambleGuess &g : r.guesses)
            lines << tr("  guessed %1, card %2: %3").arg(storedWord(g.guess), storedWord(g.card)).arg(g.amountAfter);
        if (r.gambleResult)
            lines << tr("  taken: %1").arg(*r.gambleResult);
    }
    if (r.interrupted)
        lines << tr("Finished after an interruption");
    return lines.join(u'\n');
}

// Brings all the widgets in line with m_index, so callers change the index first. The buttons'
// conditions mirror the bounds in showPrevious() and showNext().
void GameHistoryDialog::showRecord()
{
    const bool any = !m_newestFirst.isEmpty();
    m_previous->setEnabled(any && m_index + 1 < m_newestFirst.size());
    m_next->setEnabled(any && m_index > 0);
    if (!any) {
        m_window->setPixmap({});
        // The text takes the picture's place in the label, so resizeEvent() finds no pixmap and
        // does not redraw.
        m_window->setText(tr("No games yet"));
        m_figures->clear();
        m_position->clear();
        return;
    }
    const GameRecord &r = m_newestFirst[m_index];
    showPicture();
    m_figures->setText(figures(r));
    m_position->setText(tr("Game %1 of %2 (newest first)").arg(m_index + 1).arg(m_newestFirst.size()));
}

// The reels are drawn at the pixels the window shows them at, so they stay sharp at any size.
void GameHistoryDialog::showPicture()
{
    if (m_newestFirst.isEmpty() || !m_picture)
        return;
    const qreal ratio = devicePixelRatioF();
    const qreal scale = qreal(m_window->width()) / ReelWindow.width();
    // At a ratio of 2 the scale asked for is 0.75 * 2 = 1.5, which makes 728 units 1092 pixels.
    // Marking the image with the ratio shows them as 546 logical pixels; without it the picture
    // would appear twice too large.
    QImage picture = m_picture(m_newestFirst[m_index], scale * ratio);
    picture.setDevicePixelRatio(ratio);
    m_window->setPixmap(QPixmap::fromImage(std::move(picture)));
}

void GameHistoryDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const QPixmap shown = m_window->pixmap();
    // Sizes are compared in logical pixels, so a resize that leaves the label as it was does not
    // render the reels again.
    if (!shown.isNull() && shown.deviceIndependentSize().toSize() != m_window->size())
        showPicture();
}
