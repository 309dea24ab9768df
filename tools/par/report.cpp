// SPDX-License-Identifier: MIT
#include "report.h"

#include "parsheet.h"
#include "simulation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QStringList>

namespace Par {

namespace {

// Widths in characters. A row of the five choices takes 30 + 5 × 14 = 100.
constexpr int LabelWidth = 30;
constexpr int ColumnWidth = 14;

// The locale is fixed so that 3200000 reads "3,200,000" whatever the user's settings. Only the
// text reports use it; CSV and JSON carry plain digits.
QString grouped(qint64 n)
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(qlonglong(n));
}

// Takes a share, not a percentage: 0.95 becomes "95.0000 %".
QString percent(double share, int decimals = 4)
{
    return QString::number(share * 100.0, 'f', decimals) + QStringLiteral(" %");
}

QString fixed(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

// The shortest text that reads back as the same double, for the tool formats.
QString exact(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// Padding never cuts: a label or cell wider than its column is kept whole and pushes the rest of
// the row to the right.
QString row(const QString &label, const QStringList &cells)
{
    QString line = label.leftJustified(LabelWidth);
    for (const QString &cell : cells)
        line += cell.rightJustified(ColumnWidth);
    return line + u'\n';
}

// Makes one cell for each choice, in the order of sheet.choices. All rows built this way share
// that order, so they stand under the right heading of "Lines played".
template<typename F> QStringList perChoice(const Sheet &sheet, F cell)
{
    QStringList cells;
    for (const ChoiceFigures &c : sheet.choices)
        cells << cell(c);
    return cells;
}

// With a return of 0.95, sd 4, 10,000 games and z 1.645, half is 1.645 × 4 / 100 = 0.0658, which
// gives "88.42-101.58". The ends are not clipped, so a short run may show a high end above 100 or
// a low end below 0.
QString band(const ChoiceFigures &c, qint64 games, double z)
{
    const double half = c.bandHalfWidth(games, z);
    return fixed((c.rtp - half) * 100, 2) + u'-' + fixed((c.rtp + half) * 100, 2);
}

QString lineReels(int line)
{
    return line <= 5 ? QStringLiteral("1, 2, 3") : QStringLiteral("5, 4, 3");
}

// The win chance ends in "% " with a space after it, so the arg calls that follow do not mistake
// it for a place marker.
QString guessText(const QString &name, const GuessFigures &g)
{
    return QStringLiteral("  %1 wins %2 of guesses, pays ×%3: returns %4\n")
        .arg(name.leftJustified(10), percent(g.winProbability))
        .arg(g.factor)
        .arg(percent(g.rtp));
}

// Gives the chance and the return as shares from the sheet, without the rounding of the text
// report.
QJsonObject guessJson(const GuessFigures &g)
{
    return {{QStringLiteral("win_probability"), g.winProbability},
            {QStringLiteral("factor"), g.factor},
            {QStringLiteral("return"), g.rtp}};
}

// Indexed by colour code, in the order of DoubleUpFigures::colour. The names also become CSV
// figure names and JSON keys, so rewording one changes both formats.
const char *const ColourNames[2] = {"black", "red"};
// Indexed by suit code, under the same rule as the colours.
const char *const SuitNames[4] = {"spades", "clubs", "hearts", "diamonds"};

// Gathers the rows of one CSV text, each with one value and the columns that say what it belongs
// to. Nothing is quoted, which holds as long as figure names contain no comma, quote or line
// break.
class CsvWriter
{
public:
    // The heading has to keep the order of the list in add.
    CsvWriter() { m_text = QStringLiteral("figure,lines,line,games,win,outcomes,value\n"); }

    // Callers fill this by position, as in {c.lines, 0, games}, so the order of the fields is part
    // of its use. A field left at its default gives an empty cell. For win and outcomes the
    // default is -1, because a win of 0 is a real amount that has to be written.
    struct Key
    {
        int lines = 0;
        int line = 0;
        qint64 games = 0;
        qint64 win = -1;
        qint64 outcomes = -1;
    };

    void add(const QString &figure, const Key &k, double value)
    {
        // Each column passes its own "none" value. The key {10, 0, 1000} gives "10,,1000,,"
        // between the figure's name and its value: line, win and outcomes stay empty.
        auto cell = [](qint64 v, qint64 none) { return v == none ? QString() : QString::number(v); };
        m_text += QStringList {figure,          cell(k.lines, 0),     cell(k.line, 0), cell(k.games, 0),
                               cell(k.win, -1), cell(k.outcomes, -1), exact(value)}
                      .join(u',')
                  + u'\n';
    }
    QString text() const { return m_text; }

private:
    QString m_text;
};

} // namespace

// Builds the whole report as one string: the table by choice of lines, the bands, the single pay
// lines, the double-up and last the win amounts of each choice.
QString textReport(const Sheet &sheet)
{
    QString out;
    out += QStringLiteral("Farrowind pay figures\n\n");
    out += QStringLiteral("Every one of the %1 rest positions of the five reels (%2 stops each), priced by the\n"
                          "game's own evaluation. One credit per line: wins scale with the bet, the figures\n"
                          "per credit staked do not.\n\n")
               .arg(grouped(Outcomes))
               .arg(Stops);

    out +=
        row(QStringLiteral("Lines played"), perChoice(sheet, [](const ChoiceFigures &c) {
                return QString::number(c.lines) + (c.lines == 1 ? QStringLiteral(" line") : QStringLiteral(" lines"));
            }));
    out += row(QStringLiteral("Return to player"),
               perChoice(sheet, [](const ChoiceFigures &c) { return percent(c.rtp); }));
    out += row(QStringLiteral("Hit frequency"),
               perChoice(sheet, [](const ChoiceFigures &c) { return percent(c.hitFrequency); }));
    out += row(QStringLiteral("  a win once in (games)"), perChoice(sheet, [](const ChoiceFigures &c) {
                   // With 800,000 winning outcomes of 3,200,000 this shows 4.000. The test keeps a
                   // choice without a win from dividing by zero.
                   return c.hits > 0 ? fixed(double(Outcomes) / double(c.hits), 3) : QStringLiteral("never");
               }));
    out += row(QStringLiteral("Standard deviation σ"),
               perChoice(sheet, [](const ChoiceFigures &c) { return fixed(c.sd, 4); }));
    out += row(QStringLiteral("Volatility index (1.645 σ)"),
               perChoice(sheet, [](const ChoiceFigures &c) { return fixed(c.volatility, 4); }));
    out += row(QStringLiteral("Largest win (credits)"), perChoice(sheet, [](const ChoiceFigures &c) {
                   // The amounts are in ascending order, so the last one is the largest.
                   return c.wins.empty() ? QString() : grouped(c.wins.back().win);
               }));
    out += QStringLiteral("\nσ: standard deviation of the win per credit staked, one game.\n\n");

    out += QStringLiteral("90 % band of the measured return (return ± 1.645 σ/√games), in %\n");
    for (qint64 games : BandGames)
        out += row(QStringLiteral("  after %1 games").arg(grouped(games)),
                   perChoice(sheet, [games](const ChoiceFigures &c) { return band(c, games, Z90); }));

    out += QStringLiteral("\nPay lines, one credit on the line\n");
    // The heading is spaced by hand to match the widths below: 2 + 4 + 2 + 18, then 13 and 16.
    // Change them together.
    out += QStringLiteral("  Line  Reels, outer first       Return   Hit frequency\n");
    // The array has 11 places so that a line's number is its index; place 0 stays unused and is
    // skipped.
    for (int line = 1; line <= 10; ++line) {
        const LineFigures &l = sheet.lines[line];
        out += QStringLiteral("  %1  %2%3%4\n")
                   .arg(line, 4)
                   .arg(lineReels(line).leftJustified(18))
                   .arg(percent(l.rtp).rightJustified(13))
                   .arg(percent(l.hitFrequency).rightJustified(16));
    }

    out += QStringLiteral("\nDouble-up, one guess\n");
    for (int c = 0; c < 2; ++c)
        out += guessText(QString::fromLatin1(ColourNames[c]), sheet.DoubleUpScreen.colour[c]);
    for (int s = 0; s < 4; ++s)
        out += guessText(QString::fromLatin1(SuitNames[s]), sheet.DoubleUpScreen.suit[s]);

    for (const ChoiceFigures &c : sheet.choices) {
        out += QStringLiteral("\nWin amounts at %1 %2, one credit per line\n")
                   .arg(c.lines)
                   .arg(c.lines == 1 ? QStringLiteral("line") : QStringLiteral("lines"));
        out += QStringLiteral("       Win     Outcomes     Probability          One in\n");
        // Only amounts that occur are listed, so the probability is above zero and "One in" can
        // divide by it. An amount paid by 32 of 3,200,000 outcomes shows 0.00001000 and 100000.0.
        // The row for 0 counts the games that win nothing.
        for (const WinCount &w : c.wins)
            out += QStringLiteral("%1%2%3%4\n")
                       .arg(grouped(w.win).rightJustified(10))
                       .arg(grouped(w.outcomes).rightJustified(13))
                       .arg(QString::number(c.probability(w), 'f', 8).rightJustified(16))
                       .arg(fixed(1.0 / c.probability(w), 1).rightJustified(16));
    }
    out += QStringLiteral("\nWorked out in %1 s.\n").arg(fixed(sheet.seconds, 3));
    return out;
}

// One row for each figure, under a single heading, so a reader can filter by the first column.
// Values are shares, not percentages, at full precision.
QString csvReport(const Sheet &sheet)
{
    CsvWriter csv;
    for (const ChoiceFigures &c : sheet.choices) {
        csv.add(QStringLiteral("return"), {c.lines}, c.rtp);
        csv.add(QStringLiteral("hit_frequency"), {c.lines}, c.hitFrequency);
        csv.add(QStringLiteral("sd"), {c.lines}, c.sd);
        csv.add(QStringLiteral("volatility_90"), {c.lines}, c.volatility);
        for (qint64 games : BandGames) {
            // The 90 % band is symmetric, so one half-width serves both rows; the number of games
            // goes into the key to tell the bands apart.
            const double half = c.bandHalfWidth(games, Z90);
            csv.add(QStringLiteral("band_90_low"), {c.lines, 0, games}, c.rtp - half);
            csv.add(QStringLiteral("band_90_high"), {c.lines, 0, games}, c.rtp + half);
        }
        // The count goes out beside the probability, so a reader can redo the division exactly.
        for (const WinCount &w : c.wins)
            csv.add(QStringLiteral("win_probability"), {c.lines, 0, 0, w.win, w.outcomes}, c.probability(w));
    }
    // Here the lines column is empty and the line column filled: these figures belong to one pay
    // line, not to a number of lines played.
    for (int line = 1; line <= 10; ++line) {
        csv.add(QStringLiteral("line_return"), {0, line}, sheet.lines[line].rtp);
        csv.add(QStringLiteral("line_hit_frequency"), {0, line}, sheet.lines[line].hitFrequency);
    }
    // The guess is part of the figure's name, as in double_up_red_return, since no column could
    // hold it; the key stays empty.
    for (int c = 0; c < 2; ++c)
        csv.add(QStringLiteral("double_up_%1_return").arg(QString::fromLatin1(ColourNames[c])), {},
                sheet.DoubleUpScreen.colour[c].rtp);
    for (int s = 0; s < 4; ++s)
        csv.add(QStringLiteral("double_up_%1_return").arg(QString::fromLatin1(SuitNames[s])), {},
                sheet.DoubleUpScreen.suit[s].rtp);
    return csv.text();
}

// Holds the same figures as the CSV, nested by choice, line and guess, and adds the raw won and
// hits counts and the time taken.
QByteArray jsonReport(const Sheet &sheet)
{
    QJsonArray choices;
    for (const ChoiceFigures &c : sheet.choices) {
        QJsonArray wins;
        for (const WinCount &w : c.wins)
            wins.append(QJsonObject {{QStringLiteral("win"), w.win},
                                     {QStringLiteral("outcomes"), w.outcomes},
                                     {QStringLiteral("probability"), c.probability(w)}});
        QJsonArray bands;
        for (qint64 games : BandGames) {
            // Low and high are shares here, so a high end above 1 means more than 100 %.
            const double half = c.bandHalfWidth(games, Z90);
            bands.append(QJsonObject {{QStringLiteral("games"), games},
                                      {QStringLiteral("low"), c.rtp - half},
                                      {QStringLiteral("high"), c.rtp + half}});
        }
        choices.append(QJsonObject {{QStringLiteral("lines"), c.lines},
                                    {QStringLiteral("return"), c.rtp},
                                    {QStringLiteral("hit_frequency"), c.hitFrequency},
                                    {QStringLiteral("sd"), c.sd},
                                    {QStringLiteral("volatility_90"), c.volatility},
                                    {QStringLiteral("won"), c.won},
                                    {QStringLiteral("hits"), c.hits},
                                    {QStringLiteral("band_90"), bands},
                                    {QStringLiteral("wins"), wins}});
    }
    QJsonArray lines;
    for (int line = 1; line <= 10; ++line) {
        const LineFigures &l = sheet.lines[line];
        lines.append(QJsonObject {{QStringLiteral("line"), line},
                                  {QStringLiteral("return"), l.rtp},
                                  {QStringLiteral("hit_frequency"), l.hitFrequency},
                                  {QStringLiteral("won"), l.won},
                                  {QStringLiteral("hits"), l.hits}});
    }
    // QJsonObject sorts its keys, so the suits come out alphabetically and not in code order.
    // Readers have to go by key.
    QJsonObject colour, suit;
    for (int c = 0; c < 2; ++c)
        colour.insert(QString::fromLatin1(ColourNames[c]), guessJson(sheet.DoubleUpScreen.colour[c]));
    for (int s = 0; s < 4; ++s)
        suit.insert(QString::fromLatin1(SuitNames[s]), guessJson(sheet.DoubleUpScreen.suit[s]));
    // The number of outcomes is what won and hits have to be divided by, and all amounts are for
    // one credit on each line.
    const QJsonObject root {
        {QStringLiteral("outcomes"), Outcomes},
        {QStringLiteral("bet_per_line"), 1},
        {QStringLiteral("choices"), choices},
        {QStringLiteral("lines"), lines},
        {QStringLiteral("double_up"), QJsonObject {{QStringLiteral("colour"), colour}, {QStringLiteral("suit"), suit}}},
        {QStringLiteral("seconds"), sheet.seconds}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Sets the measured figures beside the exact ones. The number of games shown is that of the
// result, so an interrupted run reports what it played.
QString textReport(const SimulationCheck &check)
{
    const SimulationResult &r = check.result;
    const SimulationSettings &s = r.settings;
    // Capitals make a figure outside its band stand out.
    auto verdict = [](bool inside) { return inside ? QStringLiteral("inside") : QStringLiteral("OUTSIDE"); };
    QString out;
    out += QStringLiteral("%1 games through the game cycle at %2 %3, %4 %5 per line, seed %6\n")
               .arg(grouped(s.games))
               .arg(s.lines)
               .arg(s.lines == 1 ? QStringLiteral("line") : QStringLiteral("lines"))
               .arg(s.bet)
               .arg(s.bet == 1 ? QStringLiteral("credit") : QStringLiteral("credits"))
               .arg(s.seed);
    // All four texts go in with one arg call, so none of them is searched for place markers in
    // turn.
    out += QStringLiteral("Staked %1 credits, won %2, %3 winning games, in %4 s\n\n")
               .arg(grouped(r.staked), grouped(r.won), grouped(r.hits), fixed(r.seconds, 1));
    // The widths 20, 12, 12 and 24 are repeated in the lambda below; the columns line up only
    // while both agree.
    out += QStringLiteral("%1%2%3%4\n")
               .arg(QString().leftJustified(20), QStringLiteral("Measured").rightJustified(12),
                    QStringLiteral("Exact").rightJustified(12), QStringLiteral("99.9 % band").rightJustified(24));
    // Takes shares and shows percentages. The band's low end is printed without a sign and the
    // high end with one, so the pair reads as one range.
    auto line = [&](const QString &name, double measured, double exactValue, double lo, double hi, bool inside) {
        return QStringLiteral("%1%2%3%4  %5\n")
            .arg(name.leftJustified(20), percent(measured).rightJustified(12), percent(exactValue).rightJustified(12),
                 (fixed(lo * 100, 4) + QStringLiteral(" - ") + percent(hi)).rightJustified(24), verdict(inside));
    };
    // The verdict comes from the same rtpInside that decides main's exit status, so report and
    // status agree.
    out += line(QStringLiteral("Return to player"), r.rtp(), check.exactRtp, check.rtpLow, check.rtpHigh,
                check.rtpInside());
    out += line(QStringLiteral("Hit frequency"), r.hitFrequency(), check.exactHitFrequency, check.hitLow, check.hitHigh,
                check.hitInside());
    return out;
}

// Uses the same columns as the sheet's CSV, so both kinds of output can be read by one program.
QString csvReport(const SimulationCheck &check)
{
    const SimulationResult &r = check.result;
    const int lines = r.settings.lines;
    const qint64 games = r.settings.games;
    CsvWriter csv;
    csv.add(QStringLiteral("simulated_return"), {lines, 0, games}, r.rtp());
    // The exact rows leave games empty because they do not depend on the length of the run; the
    // measured values and the bands do, so they carry it.
    csv.add(QStringLiteral("exact_return"), {lines}, check.exactRtp);
    csv.add(QStringLiteral("band_999_low"), {lines, 0, games}, check.rtpLow);
    csv.add(QStringLiteral("band_999_high"), {lines, 0, games}, check.rtpHigh);
    csv.add(QStringLiteral("simulated_hit_frequency"), {lines, 0, games}, r.hitFrequency());
    csv.add(QStringLiteral("exact_hit_frequency"), {lines}, check.exactHitFrequency);
    csv.add(QStringLiteral("hit_band_999_low"), {lines, 0, games}, check.hitLow);
    csv.add(QStringLiteral("hit_band_999_high"), {lines, 0, games}, check.hitHigh);
    return csv.text();
}

// Groups measured value, exact value, band and verdict by figure. Each band is an array of low
// then high, unlike the sheet's bands, which are objects with named ends.
QByteArray jsonReport(const SimulationCheck &check)
{
    const SimulationResult &r = check.result;
    const SimulationSettings &s = r.settings;
    const QJsonObject root {
        {QStringLiteral("games"), s.games},
        {QStringLiteral("lines"), s.lines},
        {QStringLiteral("bet"), s.bet},
        {QStringLiteral("seed"), QString::number(s.seed)}, // 64 bits do not survive a JSON number
        {QStringLiteral("staked"), r.staked},
        {QStringLiteral("won"), r.won},
        {QStringLiteral("hits"), r.hits},
        {QStringLiteral("seconds"), r.seconds},
        {QStringLiteral("return"), QJsonObject {{QStringLiteral("measured"), r.rtp()},
                                                {QStringLiteral("exact"), check.exactRtp},
                                                {QStringLiteral("band_999"), QJsonArray {check.rtpLow, check.rtpHigh}},
                                                {QStringLiteral("inside"), check.rtpInside()}}},
        {QStringLiteral("hit_frequency"),
         QJsonObject {{QStringLiteral("measured"), r.hitFrequency()},
                      {QStringLiteral("exact"), check.exactHitFrequency},
                      {QStringLiteral("band_999"), QJsonArray {check.hitLow, check.hitHigh}},
                      {QStringLiteral("inside"), check.hitInside()}}},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace Par
