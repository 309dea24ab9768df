// SPDX-License-Identifier: MIT
#include "machine/store/storedtable.h"

#include "machine/store/storedformat.h"
#include "machine/store/storedpaths.h"
#include "rules/cardgamble.h"
#include "rules/gametables.h"

#include <QCoreApplication>

#include <algorithm>
#include <ranges>
#include <type_traits>

namespace StoredTable {
namespace {
// Writes and reads the sections of a MachineSnapshot that hold money by walking one table, where a
// row gives a figure's key, field, limits and what happens outside them. write() and
// moneyFigures() fetch a row's field as whole numbers through held(). read() makes each section,
// lets readSection() fetch, test and store its figures through hold(), and drops the section again
// if that fails. Sections supplies the group names and the damage texts, and compile-time tests
// keep both tables in step with the types they point into.
constexpr qint64 Int32Max = std::numeric_limits<qint32>::max();
constexpr qint64 Int32Min = std::numeric_limits<qint32>::min();
constexpr std::array<int, 2> GameTypes = {0, -1}; // Credits, Percent; anything else reads as Credits

using enum Section;
using enum Presence;
using enum Outside;

// clang-format off
constexpr Figure Figures[] = {
    // section, key, field, count, limits, outside them, presence, since, money check
    {Machine, "GameType", &MachineSnapshot::gameType, 1, {.choices = GameTypes}, Clamp, Required, 1, true},
    {Machine, "Balance", &MachineSnapshot::balance, 1, {Int32Min, Int32Max}, Clamp, Required, 1, true},
    {Machine, "UncollectedWin", &MachineSnapshot::uncollectedWin, 1, {0, StoreLimits::HeldTop}, Clamp, Required, 1, true},
    {Machine, "Offer", &MachineSnapshot::offer, 1, {0, Int32Max}, Clamp, WhenSet, 2, true},
    // What was taken: its lines x bet, whatever the file says.
    {Game, "Stake", &GameInFlight::stake, 1, {}, Damage, Derived, 1, false},
    {Game, "Lines", &GameInFlight::lines, 1, {.choices = GameTables::LineChoices}, DropSection, Always, 1, true},
    {Game, "Bet", &GameInFlight::bet, 1, {.choices = GameTables::BetChoices}, DropSection, Always, 1, true},
    {Game, "Stops", &GameInFlight::stops, 5, {1, GameTables::StopsPerReel}, DropSection, Always, 1, true},
    {Gamble, "Amount", &GambleInFlight::amount, 1, {.low = 0}, DamageClamp, Always, 1, true},
    {Gamble, "Guesses", &GambleInFlight::guesses, 1, {0, CardGamble::MaxGuesses}, DamageClamp, Always, 1, true},
    // The meters only ever grow from nothing.
    {Books, "CredIn", &MeterTotals::in, 1, {.low = 0}, Damage, Required, 1, true},
    {Books, "CredOut", &MeterTotals::out, 1, {.low = 0}, Damage, Required, 1, true},
    {Books, "CredPlayed", &MeterTotals::played, 1, {.low = 0}, Damage, Required, 1, true},
    {Books, "CredWon", &MeterTotals::won, 1, {.low = 0}, Damage, Required, 1, true},
    {Books, "GamesPlayed", &MeterTotals::games, 1, {.low = 0}, Damage, Required, 1, true},
    {Books, "Stake", &MeterTotals::stake, 1, {}, Damage, Always, 2, true},
    {Books, "Held", &MeterTotals::held, 1, {}, Damage, WhenSet, 2, true},
    {Books, "Change", &MeterTotals::change, 1, {.low = 0}, Damage, Required, 6, false},
    {Books, "Before", &MeterTotals::before, 5, {}, NotWhole, WhenSet, 6, false},
};
// clang-format on

// What each section's damage says.
struct SectionRule
{
    Section section;
    const char *name;
    const char *missing; // a file without the section; none when it may be without
    // Null for game and gamble, which have no Required row. Giving them one means giving a text
    // here too, as readSection() passes this on untested.
    const char *noKey;   // a required key missing (%1: the key)
    // Null for machine, whose rows all clamp; a row there that damages or drops would need a text.
    const char *outside; // a figure outside its limits
};
constexpr SectionRule Sections[] = {
    {Machine, "machine", QT_TRANSLATE_NOOP("MachineStore", "it has no [machine] section"),
     QT_TRANSLATE_NOOP("MachineStore", "it has no %1"), nullptr},
    {Game, "game", nullptr, nullptr, QT_TRANSLATE_NOOP("MachineStore", "its game in flight makes no sense")},
    {Gamble, "gamble", nullptr, nullptr, QT_TRANSLATE_NOOP("MachineStore", "its double-up in flight makes no sense")},
    {Books, "books", QT_TRANSLATE_NOOP("MachineStore", "it has no [books] section"),
     QT_TRANSLATE_NOOP("MachineStore", "its books have no %1"),
     QT_TRANSLATE_NOOP("MachineStore", "its books hold a figure below 0")},
};
// nameOf() uses the section's number as an index into this table, so a row out of place would give
// another section's name.
static_assert(std::ranges::all_of(Sections, [](const SectionRule &r) { return &r - Sections == int(r.section); }),
              "the sections in the order of Section");

// Translates when called, not when the table is built. The context must stay the one
// QT_TRANSLATE_NOOP names in the table, or the lookup finds no translation.
QString said(const char *text)
{
    return QCoreApplication::translate("MachineStore", text);
}

// The part of the snapshot a field belongs to, and what it is.
template<typename Member> struct MemberOf;
// Takes a member pointer's type apart: qint32 GameInFlight::* gives GameInFlight as PartType and
// qint32 as FieldType.
template<typename Type, typename Part> struct MemberOf<Type Part::*>
{
    using PartType = Part;
    using FieldType = Type;
};

// The last branch takes in both MeterTotals and its base MeterFigures, since a pointer to an
// inherited member such as in has the base as its class. A new part needs a branch of its own, or
// it would count as Books.
template<typename Part> constexpr Section sectionOf()
{
    if constexpr (std::is_same_v<Part, MachineSnapshot>)
        return Machine;
    else if constexpr (std::is_same_v<Part, GameInFlight>)
        return Game;
    else if constexpr (std::is_same_v<Part, GambleInFlight>)
        return Gamble;
    else
        return Books;
}

template<typename Field> constexpr bool isList()
{
    return std::is_same_v<Field, std::array<int, 5>> || std::is_same_v<Field, std::optional<MeterFigures>>;
}

// A row that can be written and read: its section is its field's, and a list is five figures.
constexpr bool isSound(const Figure &f)
{
    // Used at compile time below: Stops with a count of 1, or a GameInFlight field in a Books row,
    // stops the build.
    return std::visit(
        [&](auto member) {
            using M = MemberOf<decltype(member)>;
            return sectionOf<typename M::PartType>() == f.section
                   && (isList<typename M::FieldType>() ? 5 : 1) == f.count;
        },
        f.field);
}
static_assert(std::ranges::all_of(Figures, isSound));

// The part of the snapshot that holds a section; none when the snapshot holds no such section.
template<typename Part, typename Snapshot> auto partOf(Snapshot &s)
{
    // Points into s and is const when s is, so one template serves reading and writing. The
    // pointer is good only until that section is dropped or made again.
    if constexpr (std::is_same_v<Part, MachineSnapshot>)
        return &s;
    else if constexpr (std::is_same_v<Part, GameInFlight>)
        return s.game ? &*s.game : nullptr;
    else if constexpr (std::is_same_v<Part, GambleInFlight>)
        return s.gamble ? &*s.gamble : nullptr;
    else
        return s.meters ? &*s.meters : nullptr;
}

// A field as the whole numbers it is written as; none when it is not set.
template<std::integral T> QList<qint64> figuresOf(T value)
{
    return {qint64(value)};
}
QList<qint64> figuresOf(const std::optional<qint64> &value)
{
    // An empty list stands for not set; moneyFigures() relies on it to put -1 in the figure's
    // place.
    return value ? QList<qint64> {*value} : QList<qint64> {};
}
QList<qint64> figuresOf(const std::array<int, 5> &values)
{
    return QList<qint64>(values.cbegin(), values.cend());
}
QList<qint64> figuresOf(const std::optional<MeterFigures> &f)
{
    // The same order as put() below takes them in. Changing one alone would swap the meters on the
    // way back.
    return f ? QList<qint64> {f->in, f->out, f->played, f->won, f->games} : QList<qint64> {};
}

// Whole numbers read, held within their limits already, into the field (a narrower one holds
// them within its own).
template<std::integral T> void put(T &field, const QList<qint64> &figures)
{
    // A figure of 3,000,000,000 put into a qint32 field becomes 2,147,483,647 and does not wrap.
    // The list must not be empty; readSection() passes only lists of the row's own count.
    field = T(std::clamp<qint64>(figures[0], std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}
void put(std::optional<qint64> &field, const QList<qint64> &figures)
{
    field = figures[0];
}
void put(std::array<int, 5> &field, const QList<qint64> &figures)
{
    for (int i = 0; i < 5; ++i)
        field[i] = int(figures[i]);
}
void put(std::optional<MeterFigures> &field, const QList<qint64> &figures)
{
    field = MeterFigures {figures[0], figures[1], figures[2], figures[3], figures[4]};
}

// What the row's field holds in s.
QList<qint64> held(const Figure &f, const MachineSnapshot &s)
{
    // The visit picks the code for the field's type. A section the snapshot does not hold gives an
    // empty list, the same as an optional that is not set.
    return std::visit(
        [&](auto member) {
            const auto *part = partOf<typename MemberOf<decltype(member)>::PartType>(s);
            return part ? figuresOf(part->*member) : QList<qint64> {};
        },
        f.field);
}

void hold(const Figure &f, MachineSnapshot &s, const QList<qint64> &figures)
{
    std::visit(
        [&](auto member) {
            // Does nothing when the section is not held, so read() has to make it first.
            if (auto *part = partOf<typename MemberOf<decltype(member)>::PartType>(s))
                put(part->*member, figures);
        },
        f.field);
}

// Whether a figure written only when set is: a figure above 0, an optional one that is set.
template<std::integral T> bool isSet(T value)
{
    // An Offer of 0 is therefore left out of the file, while a Held of 0 is written, because the
    // overload below asks only whether the optional is set.
    return value > 0;
}
template<typename T> bool isSet(const std::optional<T> &value)
{
    return value.has_value();
}
// Needed because the visit below must compile for an array field too, though no WhenSet row has
// one.
bool isSet(const std::array<int, 5> &)
{
    return true;
}

bool isSet(const Figure &f, const MachineSnapshot &s)
{
    return std::visit(
        [&](auto member) {
            const auto *part = partOf<typename MemberOf<decltype(member)>::PartType>(s);
            return part && isSet(part->*member);
        },
        f.field);
}

bool isHeld(const MachineSnapshot &s, Section section)
{
    // The machine's own figures sit directly in the snapshot, so they are held at all times.
    switch (section) {
    case Machine: return true;
    case Game: return s.game.has_value();
    case Gamble: return s.gamble.has_value();
    case Books: return s.meters.has_value();
    }
    return false;
}

// The snapshot starts to hold the section, as made.
void makeHeld(MachineSnapshot &s, Section section)
{
    switch (section) {
    case Machine: break;
    case Game: s.game.emplace(); break;
    case Gamble: s.gamble.emplace(); break;
    case Books: s.meters.emplace(); break;
    }
}

void drop(MachineSnapshot &s, Section section)
{
    // Nothing to drop for machine: none of its rows asks for it, so readSection() returns true
    // there.
    switch (section) {
    case Machine: break;
    case Game: s.game.reset(); break;
    case Gamble: s.gamble.reset(); break;
    case Books: s.meters.reset(); break;
    }
}

bool within(const Limits &limits, qint64 figure)
{
    // When choices are given they alone decide; low and high are not looked at.
    if (!limits.choices.empty())
        return std::ranges::find(limits.choices, figure) != limits.choices.end();
    return figure >= limits.low && figure <= limits.high;
}

qint64 heldWithin(const Limits &limits, qint64 figure)
{
    // A figure that is no choice becomes the first one, so the order of the choices matters:
    // GameType 7 becomes 0. For a range the nearer end is taken, as an UncollectedWin of -5
    // becomes 0.
    if (!limits.choices.empty())
        return within(limits, figure) ? figure : limits.choices.front();
    return std::clamp(figure, limits.low, limits.high);
}

auto rowsOf(Section section)
{
    // Keeps the order of the table, which fixes the order of the keys written and lets
    // readSection() match its passes by position. The section is captured by value, so the view
    // can outlive this call.
    return std::span(Figures) | std::views::filter([section](const Figure &f) { return f.section == section; });
}

// One section of a file into s; false when it reads as none.
bool readSection(const IniText &file, int format, const SectionRule &rule, MachineSnapshot &s)
{
    // A row newer than the file is neither read nor required: Change, since 6, is passed over in a
    // file of format 5.
    const auto applies = [format](const Figure &f) {
        return f.presence != Derived && StoredFormat::holds(format, f.since);
    };
    // Each figure read first (none for one the file does not have and need not), ...
    QList<std::optional<QList<qint64>>> read;
    for (const Figure &f : rowsOf(rule.section)) {
        const QString key = QLatin1String(f.key);
        const std::optional<QString> text = file.value(key);
        // Added before the row can be skipped, so read has one entry for each row and the last
        // pass can count along.
        std::optional<QList<qint64>> &figures = read.emplace_back();
        if (!applies(f) || (!text && f.presence == WhenSet))
            continue;
        figures = f.count == 1 ? QList<qint64> {file.whole(key)} : file.numbers(key);
        // A list of the wrong length cannot fill the field, so it is cleared here and the last
        // pass leaves the field unset.
        if (f.outside == NotWhole && figures->size() != f.count) {
            file.damaged(StoredNumber::notWhole(key, text.value_or(QString())));
            figures.reset();
        }
    }
    // ... then each required one looked for, ...
    for (const Figure &f : rowsOf(rule.section)) {
        if (applies(f) && f.presence == Required && !file.value(QLatin1String(f.key)))
            file.damaged(said(rule.noKey).arg(QLatin1String(f.key)));
    }
    // ... then each held to its limits.
    bool dropped = false;
    qsizetype i = 0;
    for (const Figure &f : rowsOf(rule.section)) {
        // The index moves on before the skip below, or the rows after an unread one would take
        // each other's figures.
        std::optional<QList<qint64>> &figures = read[i++];
        if (!figures)
            continue;
        const bool whole = figures->size() == f.count;
        const bool fits = whole && std::ranges::all_of(*figures, [&](qint64 n) { return within(f.limits, n); });
        // Clamp is not in this list: a Balance out of range is pulled in without damaging the
        // file.
        if (!fits && (f.outside == Damage || f.outside == DamageClamp || f.outside == DropSection))
            file.damaged(said(rule.outside));
        dropped = dropped || (!fits && f.outside == DropSection);
        // A figure marked Damage is stored as it was read: a CredIn of -5 damages the file and
        // stays -5, while a gamble Amount of -5 damages it and becomes 0.
        if (!fits && f.outside != Damage)
            std::ranges::transform(*figures, figures->begin(), [&](qint64 n) { return heldWithin(f.limits, n); });
        // Once one figure drops the section, the later ones are not stored, as read() discards the
        // section anyway.
        if (whole && !dropped)
            hold(f, s, *figures);
    }
    return !dropped;
}

} // namespace

std::span<const Figure> figures()
{
    return Figures;
}

QString nameOf(Section section)
{
    // The span and the names point into constant tables that last as long as the program.
    return QLatin1String(Sections[int(section)].name);
}

void write(IniText &file, const MachineSnapshot &s)
{
    for (const SectionRule &rule : Sections) {
        if (!isHeld(s, rule.section))
            continue;
        file.beginGroup(QLatin1String(rule.name));
        for (const Figure &f : rowsOf(rule.section)) {
            if (f.presence == WhenSet && !isSet(f, s))
                continue;
            // Derived figures are written as well, although read() works them out afresh. The list
            // is not empty here: the section is held, and an optional that is not set was skipped
            // above.
            const QList<qint64> figures = held(f, s);
            if (f.count == 1)
                file.set(QLatin1String(f.key), figures[0]);
            else
                file.set(QLatin1String(f.key), StoredNumber::joined(figures));
        }
        file.endGroup();
    }
}

void requireSections(const IniText &file)
{
    for (const SectionRule &rule : Sections) {
        // Without a text the section may be absent, which holds for game and gamble.
        if (rule.missing && !file.hasGroup(QLatin1String(rule.name)))
            file.damaged(said(rule.missing));
    }
}

void read(IniText &file, int format, MachineSnapshot &s)
{
    for (const SectionRule &rule : Sections) {
        // Machine is read even when its group is absent, so its required keys are then reported
        // missing one by one.
        const bool ownFigures = rule.section == Machine;
        if (!ownFigures && !file.hasGroup(QLatin1String(rule.name)))
            continue;
        makeHeld(s, rule.section);
        file.beginGroup(QLatin1String(rule.name));
        if (!readSection(file, format, rule, s))
            drop(s, rule.section);
        file.endGroup();
    }
    if (s.game)
        s.game->stake = s.game->lines * s.game->bet;
}

QStringList moneyFigures(const MachineSnapshot &s)
{
    QStringList out;
    for (const SectionRule &rule : Sections) {
        if (!isHeld(s, rule.section))
            continue;
        // The name marks where a section starts, so a file with a game and one without cannot give
        // the same run of figures by shifting.
        if (rule.section != Machine)
            out << QLatin1String(rule.name);
        for (const Figure &f : rowsOf(rule.section)) {
            if (!f.moneyChecked)
                continue;
            const QList<qint64> figures = held(f, s);
            // Keeps a place for a Held that is not set, so the list has the same length either
            // way.
            if (figures.isEmpty())
                out << QStringLiteral("-1");
            for (const qint64 figure : figures)
                out << QString::number(figure);
        }
    }
    return out;
}

} // namespace StoredTable
