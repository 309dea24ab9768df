// SPDX-License-Identifier: MIT
#include "ui/dialogs/statisticswindow.h"

#include "rules/captionnumber.h"
#include "ui/dialogs/dialoglayout.h"
#include "ui/dialogs/statisticsplot.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace {
// One line of the figures table. The name ends the object names of its two value labels; the
// caption and tip are kept untranslated and go through tr() when the labels are made. A null tip
// means no tooltip.
struct Row
{
    const char *name;
    const char *caption;
    const char *tip;
};

// In the order of StatisticsWindow::Figure.
constexpr Row Rows[] = {
    {"Games", QT_TRANSLATE_NOOP("StatisticsWindow", "Games"), nullptr},
    {"Played", QT_TRANSLATE_NOOP("StatisticsWindow", "Credits played"), nullptr},
    {"Won", QT_TRANSLATE_NOOP("StatisticsWindow", "Credits won"),
     QT_TRANSLATE_NOOP("StatisticsWindow", "What the pay lines paid, before any double-up")},
    {"Return", QT_TRANSLATE_NOOP("StatisticsWindow", "Return"),
     QT_TRANSLATE_NOOP("StatisticsWindow", "Credits won for every 100 credits played")},
    {"ExpectedReturn", QT_TRANSLATE_NOOP("StatisticsWindow", "Expected return"),
     QT_TRANSLATE_NOOP(
         "StatisticsWindow",
         "What the game pays back on average at the lines and bets played, worked out exactly from its reels")},
    {"HitRate", QT_TRANSLATE_NOOP("StatisticsWindow", "Hit rate"),
     QT_TRANSLATE_NOOP("StatisticsWindow", "The share of games in which a line paid")},
    {"ExpectedHitRate", QT_TRANSLATE_NOOP("StatisticsWindow", "Expected hit rate"),
     QT_TRANSLATE_NOOP("StatisticsWindow", "How often a line pays on average at the lines played")},
    {"BiggestWin", QT_TRANSLATE_NOOP("StatisticsWindow", "Biggest win"), nullptr},
    {"LongestDry", QT_TRANSLATE_NOOP("StatisticsWindow", "Longest run without a win"), nullptr},
    {"DoubleUp", QT_TRANSLATE_NOOP("StatisticsWindow", "Double-up result"),
     QT_TRANSLATE_NOOP("StatisticsWindow", "What the double-ups added to the wins taken into them, or took away")},
    {"Net", QT_TRANSLATE_NOOP("StatisticsWindow", "Net result"),
     QT_TRANSLATE_NOOP("StatisticsWindow", "Credits won and double-up results less credits played")},
};

// The plots' colours on a light field and on the game's dark one.
struct PlotColours
{
    QColor net;
    QColor mine;
    QColor expected;
    QColor band;
};
// Both tables follow the member order of PlotColours: net, mine, expected, band. plotColours()
// copies them by index, so a colour moved here without moving the member would land on the wrong
// curve.
constexpr QRgb LightField[] = {0xff1f5fa8, 0xffd05500, 0xff303030, 0xffc6dbef};
constexpr QRgb DarkField[] = {0xff6cb4ff, 0xffff9a3c, 0xffe8e8e8, 0xff24476b};

PlotColours plotColours(const QWidget &on)
{
    // Lightness runs from 0 to 255: a white base (255) takes LightField, a black one (0)
    // DarkField.
    const QRgb *c = on.palette().color(QPalette::Base).lightness() < 128 ? DarkField : LightField;
    return {QColor(c[0]), QColor(c[1]), QColor(c[2]), QColor(c[3])};
}

// A share as a percentage, written as the game writes numbers: plain digits, a point.
QString percent(double fraction, int decimals)
{
    // QString::number() ignores the locale, so the point stays a point everywhere. A fraction of
    // 0.9537 with 2 decimals gives "95.37 %".
    return QString::number(fraction * 100, 'f', decimals) + QStringLiteral(" %");
}

// A rate of no games at all is no figure.
const QString NoFigure = QStringLiteral("–");
} // namespace

// The widgets are built once here and kept; later calls only change their contents. The labels and
// plots must exist before the showFigures() call near the end, which writes to them.
StatisticsWindow::StatisticsWindow(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Statistics"));
    setFont(DialogLayout::dialogFont(9));

    // Row 0 holds the column titles, rows 1 to 11 the figures, row 12 the note and row 13 nothing
    // but stretch. Column 0 is for captions, 1 for the session and 2 for all time.
    auto *figures = new QGridLayout;
    figures->setHorizontalSpacing(16);
    figures->setVerticalSpacing(6);
    auto *sessionTitle = new QLabel(tr("This session"), this);
    auto *allTimeTitle = new QLabel(tr("All time"), this);
    for (QLabel *title : {sessionTitle, allTimeTitle}) {
        title->setFont(DialogLayout::dialogFont(9, true));
        title->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    }
    figures->addWidget(sessionTitle, 0, 1);
    figures->addWidget(allTimeTitle, 0, 2);
    for (int i = 0; i < int(Figure::Count); ++i) {
        // Figure doubles as the index into Rows and into both columns, so a new figure needs its
        // entry in Rows at the same place; a missing one would make this read past the end of the
        // array.
        const Row &row = Rows[i];
        auto *caption = new QLabel(tr(row.caption), this);
        if (row.tip)
            caption->setToolTip(tr(row.tip));
        const bool expected = i == int(Figure::ExpectedReturn) || i == int(Figure::ExpectedHitRate);
        figures->addWidget(caption, i + 1, 0);
        for (auto [column, prefix, title] : {std::tuple(&m_session, "session", sessionTitle->text()),
                                             std::tuple(&m_allTime, "allTime", allTimeTitle->text())}) {
            auto *value = new QLabel(this);
            value->setObjectName(QLatin1String(prefix) + QLatin1String(row.name));
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            value->setTextFormat(Qt::PlainText);
            // The figure alone says nothing to a screen reader: it is named by its row and column.
            value->setAccessibleDescription(caption->text() + QStringLiteral(", ") + title);
            if (row.tip)
                value->setToolTip(caption->toolTip());
            if (expected) {
                // The game's own figures stand apart from the player's.
                value->setForegroundRole(QPalette::PlaceholderText);
                caption->setForegroundRole(QPalette::PlaceholderText);
            }
            (*column)[i] = value;
            figures->addWidget(value, i + 1, column == &m_session ? 1 : 2);
        }
    }
    auto *note = new QLabel(tr("Return and hit rate count what the pay lines paid. The expected figures are what "
                               "the game gives on average at the lines and bets played, worked out exactly from "
                               "its reels. The shaded band holds the return of 95 sessions in 100 as long as "
                               "this one."),
                            this);
    note->setObjectName(QStringLiteral("note"));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    note->setForegroundRole(QPalette::PlaceholderText);
    note->setContentsMargins(0, 12, 0, 0);
    figures->addWidget(note, int(Figure::Count) + 1, 0, 1, 3);
    // The empty last row takes the spare height, so the figures stay together at the top when the
    // window grows.
    figures->setRowStretch(int(Figure::Count) + 2, 1);

    m_netPlot = new StatisticsPlot(this);
    m_netPlot->setObjectName(QStringLiteral("netPlot"));
    m_netPlot->setAccessibleName(tr("Net result over this session"));
    m_netPlot->setAxisTexts(tr("games"), QString());
    m_netPlot->setAlwaysShown(0.0); // break-even
    m_returnPlot = new StatisticsPlot(this);
    m_returnPlot->setObjectName(QStringLiteral("returnPlot"));
    m_returnPlot->setAccessibleName(tr("Return over this session"));
    m_returnPlot->setAxisTexts(tr("games"), QStringLiteral("%"));
    m_returnPlot->setFloor(0.0); // nothing returns less than nothing
    m_returnPlot->setSettledRange(true);
    for (StatisticsPlot *plot : {m_netPlot, m_returnPlot})
        plot->setEmptyText(tr("No games yet this session"));

    auto *netTitle =
        new QLabel(tr("Net result this session: credits won, double-ups included, less credits played"), this);
    auto *returnTitle = new QLabel(tr("Return this session, against what the game returns on average"), this);
    for (QLabel *title : {netTitle, returnTitle})
        title->setFont(DialogLayout::dialogFont(9, true));
    netTitle->setBuddy(m_netPlot);
    returnTitle->setBuddy(m_returnPlot);

    auto *plots = new QVBoxLayout;
    plots->addWidget(netTitle);
    plots->addWidget(m_netPlot, 1);
    plots->addSpacing(8);
    plots->addWidget(returnTitle);
    plots->addWidget(m_returnPlot, 1);

    auto *reset = new QPushButton(tr("&Reset statistics"), this);
    reset->setObjectName(QStringLiteral("resetButton"));
    // Buttons in a dialog are auto-default unless told otherwise, and a focused Reset would then
    // take the Enter key. With it off on both, Enter goes to Close, the one default button.
    reset->setAutoDefault(false);
    auto *close = new QPushButton(tr("&Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setAutoDefault(false);
    close->setDefault(true);

    auto *shown = new QHBoxLayout;
    shown->addLayout(figures);
    shown->addSpacing(16);
    shown->addLayout(plots, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(reset);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *all = new QVBoxLayout(this);
    all->addLayout(shown, 1);
    all->addSpacing(4);
    all->addLayout(buttons);

    // The plots and the buttons in reading order, after nothing else to reach.
    setTabOrder(m_netPlot, m_returnPlot);
    // Each call places its second widget right after its first, so the chain has to be built from
    // front to back.
    setTabOrder(m_returnPlot, reset);
    setTabOrder(reset, close);

    // A click only asks. The reset itself belongs to whoever receives resetRequested(), and the
    // figures here stay as they are until showFigures() is called again.
    connect(reset, &QPushButton::clicked, this, &StatisticsWindow::askReset);
    // Hiding keeps the window with its figures and size, so it can be shown again without being
    // rebuilt.
    connect(close, &QPushButton::clicked, this, &QWidget::hide);

    // Default figures give the labels and plots their first texts before the size hint below is
    // taken, so the hint measures filled labels.
    showFigures({}, {}, {});
    resize(sizeHint().expandedTo(QSize(880, 560)));
}

// Contents are replaced as a whole, not added to. Only the session has a history; the all-time
// figures appear in the table alone.
void StatisticsWindow::showFigures(const PlayFigures &session, const PlayFigures &allTime,
                                   const PlayHistory &sessionHistory)
{
    showColumn(m_session, session);
    showColumn(m_allTime, allTime);
    showNet(sessionHistory);
    showReturn(sessionHistory);
}

// Static, since it works on the column it is handed. Counts are shown even when they are zero,
// while without games the four rates turn into NoFigure.
void StatisticsWindow::showColumn(const Column &column, const PlayFigures &f)
{
    const bool any = f.games > 0;
    const auto set = [&](Figure figure, const QString &text) { column[int(figure)]->setText(text); };
    set(Figure::Games, CaptionNumber::text(f.games));
    set(Figure::Played, CaptionNumber::text(f.played));
    set(Figure::Won, CaptionNumber::text(f.won));
    set(Figure::Return, any ? percent(f.returnRate(), 2) : NoFigure);
    // The game's figures are exact, so they carry a digit more.
    set(Figure::ExpectedReturn, any ? percent(f.expectedReturn(), 3) : NoFigure);
    set(Figure::HitRate, any ? percent(f.hitRate(), 2) : NoFigure);
    set(Figure::ExpectedHitRate, any ? percent(f.expectedHitRate(), 3) : NoFigure);
    set(Figure::BiggestWin, CaptionNumber::text(f.biggestWin));
    set(Figure::LongestDry, CaptionNumber::text(f.longestDry));
    set(Figure::DoubleUp, CaptionNumber::signedText(f.doubleUpNet));
    set(Figure::Net, CaptionNumber::signedText(f.net()));
}

void StatisticsWindow::showNet(const PlayHistory &history)
{
    const QList<PlayHistory::Point> &points = history.points();
    StatisticsPlot::Curve net {tr("Net result"), plotColours(*m_netPlot).net, Qt::SolidLine, {}};
    // Games 1 and 2 with nets of -5 and 10 give three points: (0, 0), (1, -5), (2, 10). An empty
    // history gets no start point either, which leaves the curve empty.
    if (!points.isEmpty()) {
        // Every session starts at break-even, before its first game.
        net.points.reserve(points.size() + 1);
        net.points.append(QPointF(0, 0));
        for (const PlayHistory::Point &p : points)
            net.points.append(QPointF(double(p.games), double(p.net)));
    }
    // Called for an empty history too, so that the curve of an earlier session does not stay on
    // the plot after a reset.
    m_netPlot->setFigures({net}, std::nullopt);

    if (points.isEmpty()) {
        m_netPlot->setAccessibleDescription(tr("No games yet this session"));
        return;
    }
    // Among equal values minmax_element() gives the first lowest and the last highest: nets of 3,
    // -2, -2, 3 after games 1 to 4 are told as lowest after game 2 and highest after game 4. The
    // break-even start is not in this list, so a session that was always ahead has a lowest above
    // zero.
    const auto [lowest, highest] =
        std::minmax_element(points.begin(), points.end(),
                            [](const PlayHistory::Point &a, const PlayHistory::Point &b) { return a.net < b.net; });
    m_netPlot->setAccessibleDescription(
        tr("After game %1 the net result is %2 credits; the lowest was %3 after game %4, the highest %5 after game %6")
            .arg(CaptionNumber::text(points.last().games), CaptionNumber::signedText(points.last().net),
                 CaptionNumber::signedText(lowest->net), CaptionNumber::text(lowest->games),
                 CaptionNumber::signedText(highest->net), CaptionNumber::text(highest->games)));
}

// Works in percent: the fractions from each point are multiplied by 100 for the plot, and divided
// again where percent() writes them, since it expects a fraction.
void StatisticsWindow::showReturn(const PlayHistory &history)
{
    const PlotColours colours = plotColours(*m_returnPlot);
    StatisticsPlot::Curve expected {tr("Expected return"), colours.expected, Qt::DashLine, {}};
    StatisticsPlot::Curve player {tr("Your return"), colours.mine, Qt::SolidLine, {}};
    StatisticsPlot::Band band {tr("95 % band"), colours.band, {}, {}};
    for (const PlayHistory::Point &p : history.points()) {
        // A return divides by the credits played, so a point without any has none. Skipping it
        // before the first append keeps the curves and both band edges equally long, with the same
        // games at the same index.
        if (p.played <= 0)
            continue;
        const double games = double(p.games);
        const double mean = p.expectedReturn() * 100;
        const double half = p.returnBand(BandZ) * 100;
        player.points.append(QPointF(games, p.returnRate() * 100));
        expected.points.append(QPointF(games, mean));
        band.high.append(QPointF(games, mean + half));
        // Early on the band can be wider than the mean: with a mean of 95 and a half width of 120
        // it runs from 0 to 215, not from -25.
        band.low.append(QPointF(games, std::max(0.0, mean - half)));
    }
    // Judged by the points kept, not by the history, since a history whose points were all skipped
    // also leaves nothing to read with last().
    const bool empty = player.points.isEmpty();
    m_returnPlot->setFigures({expected, player}, band);

    if (empty) {
        m_returnPlot->setAccessibleDescription(tr("No games yet this session"));
        return;
    }
    const double mine = player.points.last().y();
    const double low = band.low.last().y();
    const double high = band.high.last().y();
    // The edges count as inside: with a band from 60 to 130, a return of 130 is inside and 130.5
    // is above.
    const QString where = mine > high  ? tr("Your return lies above the band.")
                          : mine < low ? tr("Your return lies below the band.")
                                       : tr("Your return lies inside the band.");
    m_returnPlot->setAccessibleDescription(
        tr("After game %1 your return is %2; the game returns %3 on average, and 95 runs in 100 as long as "
           "this one end between %4 and %5.")
            .arg(CaptionNumber::text(qint64(player.points.last().x())), percent(mine / 100, 2),
                 percent(expected.points.last().y() / 100, 3), percent(low / 100, 2), percent(high / 100, 2))
        + u' ' + where);
}

// Opens a modal question and waits for the answer. Anything but Yes leaves without a signal, so
// the receiver has no refusal to handle.
void StatisticsWindow::askReset()
{
    QMessageBox box(QMessageBox::Question, tr("Reset statistics"),
                    tr("Reset the statistics of this session and of all time? They cannot be brought back. "
                       "The credit meters are not reset."),
                    QMessageBox::Yes | QMessageBox::No, this);
    // The box's own words, so they follow the game's language.
    box.button(QMessageBox::Yes)->setText(tr("&Yes"));
    box.button(QMessageBox::No)->setText(tr("&No"));
    // Enter chooses No, and the escape button below makes Esc or closing the box No as well, so a
    // hasty key erases nothing.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    if (box.exec() == QMessageBox::Yes)
        emit resetRequested();
}
