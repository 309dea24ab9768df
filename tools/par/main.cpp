// SPDX-License-Identifier: MIT
// farrowind-par: the game's exact return, hit frequency and spread from every outcome of the
// reels, and a Monte-Carlo check of them through the real game cycle.
#include "parsheet.h"
#include "plotter.h"
#include "progressbar.h"
#include "report.h"
#include "simulation.h"

#include "rules/gametables.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <optional>
#include <random>

namespace {

// 130 is the shell convention of 128 plus the number of SIGINT; a SIGTERM ends with it too,
// because both signals share one handler. Mistakes on the command line and failures at work both
// give 1.
enum ExitCode { Ok = 0, Failed = 1, OutsideBand = 3, Interrupted = 130 };

// Ctrl-C ends a long simulation after the game in hand, with the figures so far; a second
// one ends the program at once.
volatile std::sig_atomic_t stopRequested = 0;

// Does no more than store into a volatile sig_atomic_t, which a signal handler may do at any
// moment; printing or allocating here could deadlock. Nothing sets the flag back, so one signal
// counts for the rest of the run.
extern "C" void requestStop(int)
{
    stopRequested = 1;
}

// Routes SIGINT and SIGTERM to requestStop. Until main calls this, both keep their default action
// and end the program at once.
void catchInterrupts()
{
    struct sigaction action
    {
    };
    action.sa_handler = requestStop;
    // The kernel restores the default action as the handler is entered, and that is what lets a
    // second Ctrl-C end the program. The reset goes by signal: a SIGTERM after one SIGINT still
    // reaches the handler once.
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

enum class Format { Text, Csv, Json };

void print(const QByteArray &text)
{
    // Written by length, so the UTF-8 bytes go out as they are, with no format string and no stop
    // at a zero byte.
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
    std::fflush(stdout);
}

// Goes to stderr, so that CSV or JSON on stdout stays readable by other programs. The returned
// code lets a caller write "return fail(...)" in one step.
int fail(const QString &message)
{
    std::fprintf(stderr, "farrowind-par: %s\n", qPrintable(message));
    return Failed;
}

// readOptions ignores the returned code and hands back nullopt instead; main then returns Failed
// itself.
int usageError(const QString &message)
{
    fail(message);
    std::fprintf(stderr, "Try 'farrowind-par --help'.\n");
    return Failed;
}

// Builds the list for an error message from the same table that isOffered checks, so the two
// cannot drift apart.
template<std::size_t N> QString offered(const std::array<int, N> &values)
{
    QStringList names;
    for (int v : values)
        names << QString::number(v);
    return names.join(QStringLiteral(", "));
}

template<std::size_t N> bool isOffered(const std::array<int, N> &values, qint64 v)
{
    return GameTables::choiceIndex(values, int(v)) >= 0;
}

// An empty plot means no picture. An unset simulation means the exact sheet is printed; a set one
// has passed every check in readOptions.
struct Options
{
    Format format = Format::Text;
    QString plot;
    std::optional<Par::SimulationSettings> simulation;
};

// Reads the command line; on a mistake returns nothing after saying what is wrong.
std::optional<Options> readOptions(const QCommandLineParser &parser)
{
    Options o;
    if (!parser.positionalArguments().isEmpty()) {
        usageError(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
        return std::nullopt;
    }
    // The two are refused together because one field holds the format; without this test JSON
    // would silently win, being assigned last.
    if (parser.isSet(QStringLiteral("csv")) && parser.isSet(QStringLiteral("json"))) {
        usageError(QStringLiteral("choose one of --csv and --json"));
        return std::nullopt;
    }
    if (parser.isSet(QStringLiteral("csv")))
        o.format = Format::Csv;
    if (parser.isSet(QStringLiteral("json")))
        o.format = Format::Json;

    if (parser.isSet(QStringLiteral("plot"))) {
        o.plot = parser.value(QStringLiteral("plot"));
        // Checked before the work, so a typing slip does not cost the whole run.
        const QFileInfo file(o.plot);
        // An empty name, as from "--plot=", and an existing folder are both refused here.
        if (o.plot.isEmpty() || file.isDir()) {
            usageError(QStringLiteral("--plot takes the name of a picture file, not '%1'").arg(o.plot));
            return std::nullopt;
        }
        // A bare name such as band.png resolves to the current folder and passes. A missing folder
        // is reported, not created.
        if (!file.absoluteDir().exists()) {
            usageError(QStringLiteral("cannot write the picture to '%1': no such folder").arg(o.plot));
            return std::nullopt;
        }
    }

    const bool simulating = parser.isSet(QStringLiteral("simulate"));
    // Without --simulate these would have no effect, so they are refused rather than ignored.
    for (const char *name : {"lines", "bet", "seed"}) {
        if (parser.isSet(QLatin1String(name)) && !simulating) {
            usageError(QStringLiteral("--%1 applies to --simulate only").arg(QLatin1String(name)));
            return std::nullopt;
        }
    }
    if (simulating) {
        Par::SimulationSettings s;
        bool ok = false;
        s.games = parser.value(QStringLiteral("simulate")).toLongLong(&ok);
        // ok is false for text that is no number and for one too large for 64 bits. Zero is
        // refused as well, so the progress bar has a total to divide by.
        if (!ok || s.games < 1) {
            usageError(QStringLiteral("--simulate takes a number of games of 1 or more, not '%1'")
                           .arg(parser.value(QStringLiteral("simulate"))));
            return std::nullopt;
        }
        if (parser.isSet(QStringLiteral("lines"))) {
            const qint64 lines = parser.value(QStringLiteral("lines")).toLongLong(&ok);
            if (!ok || !isOffered(GameTables::LineChoices, lines)) {
                usageError(QStringLiteral("--lines takes one of %1, not '%2'")
                               .arg(offered(GameTables::LineChoices), parser.value(QStringLiteral("lines"))));
                return std::nullopt;
            }
            s.lines = int(lines);
        }
        if (parser.isSet(QStringLiteral("bet"))) {
            const qint64 bet = parser.value(QStringLiteral("bet")).toLongLong(&ok);
            if (!ok || !isOffered(GameTables::BetChoices, bet)) {
                usageError(QStringLiteral("--bet takes one of %1, not '%2'")
                               .arg(offered(GameTables::BetChoices), parser.value(QStringLiteral("bet"))));
                return std::nullopt;
            }
            s.bet = int(bet);
        }
        if (parser.isSet(QStringLiteral("seed"))) {
            // The whole unsigned 64-bit range is allowed; a minus sign or a larger number makes ok
            // false.
            s.seed = parser.value(QStringLiteral("seed")).toULongLong(&ok);
            if (!ok) {
                usageError(QStringLiteral("--seed takes a whole number from 0 to 18446744073709551615, not '%1'")
                               .arg(parser.value(QStringLiteral("seed"))));
                return std::nullopt;
            }
        } else {
            // Printed with the results, so any run can be played again.
            s.seed = std::random_device {}();
        }
        // Stored only after every field has passed, so a half-filled set of settings never leaves
        // this function.
        o.simulation = s;
    }
    return o;
}

// Every report is brought to UTF-8 bytes for print. Text leaves the switch by break and is handled
// below it, so each path returns a value.
QByteArray formatted(const Par::Sheet &sheet, Format format)
{
    switch (format) {
    case Format::Csv: return Par::csvReport(sheet).toUtf8();
    case Format::Json: return Par::jsonReport(sheet);
    case Format::Text: break;
    }
    return Par::textReport(sheet).toUtf8();
}

// The same choice for the result of a simulation; a new Format needs a case in both overloads.
QByteArray formatted(const Par::SimulationCheck &check, Format format)
{
    switch (format) {
    case Format::Csv: return Par::csvReport(check).toUtf8();
    case Format::Json: return Par::jsonReport(check);
    case Format::Text: break;
    }
    return Par::textReport(check).toUtf8();
}

// Where the throw-away settings go: a folder in memory where there is one, since the game
// writes its games counter through to the file after every game.
QString scratchFolder()
{
    // An unset variable comes back as an empty string and is passed over. The first folder that
    // exists and can be written to wins, with the system's temporary folder as the last resort.
    for (const QString &dir : {qEnvironmentVariable("XDG_RUNTIME_DIR"), QStringLiteral("/dev/shm")}) {
        const QFileInfo info(dir);
        if (!dir.isEmpty() && info.isDir() && info.isWritable())
            return info.absoluteFilePath();
    }
    return QDir::tempPath();
}

// --plot on the command line, before the parser can read it (it needs the application).
bool plotAsked(int argc, char **argv)
{
    // Starts at 1 to skip the program's name and stops at "--", after which words are plain
    // arguments. Both "--plot file.png" and "--plot=file.png" count. It has to agree with the
    // parser, since main uses the plotter whenever the options hold a picture name.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--")
            break;
        if (arg == "--plot" || arg.startsWith("--plot="))
            return true;
    }
    return false;
}

} // namespace

// The order matters: environment first, then the plugin, the application, the command line, the
// signals and the sheet. The sheet is computed for a simulation too, as the exact side of its
// check. Every way out is a return, so that the destructor of the temporary folder runs.
int main(int argc, char *argv[])
{
    // The tool never opens a window, and whatever the game stores (the games counter) goes to
    // a folder that disappears with it: the player's own settings are never read or written.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the application, so it is destroyed after it and the folder outlasts
    // whatever the application still writes. Qt replaces the X's with random characters.
    QTemporaryDir config(scratchFolder() + QStringLiteral("/farrowind-par-XXXXXX"));
    if (!config.isValid())
        return fail(QStringLiteral("cannot make a temporary folder: %1").arg(config.errorString()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // Only filled in when empty. scratchFolder has already looked at the variable by now, so this
    // value does not influence its choice.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(config.path())); // private (0700), as Qt wants it

    // A picture needs the plot plugin, and the application it makes; figures alone need neither.
    BandPlotter *plotter = nullptr;
    // Loaded this early because the plugin decides which class of application is made, and only
    // one application may exist.
    if (plotAsked(argc, argv)) {
        QString error;
        plotter = Par::loadPlotter(&error);
        if (!plotter)
            return fail(error);
    }
    // Qt keeps a reference to argc, so it has to be main's own variable, which outlives the
    // application.
    const std::unique_ptr<QCoreApplication> app =
        plotter ? plotter->application(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("farrowind-par"));
    QCoreApplication::setApplicationVersion(QStringLiteral(FARROWIND_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The pay figures of Farrowind, worked out exactly from every rest position of the five\n"
                       "reels through the game's own evaluation: return to player, hit frequency, the figures of\n"
                       "each pay line, the probability of every win amount, the standard deviation, the volatility\n"
                       "index and the 90 % band of the measured return, for 1, 3, 5, 7 and 10 lines; and the return\n"
                       "of a double-up guess.\n"
                       "\n"
                       "--simulate plays games through the real game cycle instead and sets the measured return\n"
                       "and hit frequency beside the exact ones and their 99.9 % band.\n"
                       "\n"
                       "Ctrl-C ends a simulation early and reports the games played so far.\n"
                       "\n"
                       "Exit status: 0 done, 1 a mistake on the command line or a failure, 3 a simulated figure\n"
                       "outside its 99.9 % band, 130 interrupted."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // The values named in the help for --lines and --bet are typed by hand, while readOptions
    // checks against GameTables; a change there has to be repeated here.
    parser.addOptions({
        {QStringLiteral("csv"), QStringLiteral("Write CSV, one figure a row.")},
        {QStringLiteral("json"), QStringLiteral("Write JSON.")},
        {QStringLiteral("plot"),
         QStringLiteral("Also draw the band of the measured return against the number of games into a PNG file."),
         QStringLiteral("file.png")},
        {QStringLiteral("simulate"), QStringLiteral("Play this many games through the game cycle and compare."),
         QStringLiteral("games")},
        {QStringLiteral("lines"), QStringLiteral("Lines played in --simulate: 1, 3, 5, 7 or 10 (default 10)."),
         QStringLiteral("n")},
        {QStringLiteral("bet"), QStringLiteral("Credits per line in --simulate: 1, 2, 5, 10 or 20 (default 1)."),
         QStringLiteral("credits")},
        {QStringLiteral("seed"),
         QStringLiteral("Seed of the game's generator in --simulate (default: a random one, printed)."),
         QStringLiteral("n")},
    });
    // Answered here rather than by the parser, which would exit past the folder's clean-up.
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    // Comes before readOptions, so "--help --bet 3" prints the help without judging the bet. An
    // unknown option has already failed in parse.
    if (parser.isSet(help)) {
        print(parser.helpText().toUtf8());
        return Ok;
    }
    if (parser.isSet(version)) {
        print(QStringLiteral("farrowind-par %1\n").arg(QCoreApplication::applicationVersion()).toUtf8());
        return Ok;
    }

    const std::optional<Options> options = readOptions(parser);
    if (!options)
        return Failed;

    // Left until the long work begins; before this point there are no figures worth keeping.
    catchInterrupts();
    // The enumeration does not look at stopRequested, so a signal during it takes effect only once
    // it is complete, and then neither picture nor report is made.
    const Par::Sheet sheet = Par::compute();
    if (stopRequested)
        return Interrupted;

    // Drawn before the simulation, so an interrupted run still leaves its picture.
    if (!options->plot.isEmpty()) {
        QString error;
        if (!plotter->save(sheet, options->plot, &error))
            return fail(error);
    }

    if (!options->simulation) {
        print(formatted(sheet, options->format));
        return Ok;
    }

    // The callback does two jobs: it moves the bar, and it returns false once a signal has come,
    // which asks the simulation to stop.
    ProgressBar bar(options->simulation->games);
    QString error;
    const std::optional<Par::SimulationResult> result = Par::simulate(
        *options->simulation,
        [&bar](qint64 played) {
            bar.update(played);
            return !stopRequested;
        },
        &error);
    // Ends the bar's line first, so that the messages below start on a line of their own.
    bar.finish();
    if (!result)
        return fail(QStringLiteral("the simulation stopped: %1").arg(error));
    if (result->stoppedEarly)
        std::fprintf(stderr, "farrowind-par: interrupted after %lld of %lld games\n", qlonglong(result->settings.games),
                     qlonglong(options->simulation->games));
    const Par::SimulationCheck check = Par::check(*result, sheet);
    print(formatted(check, options->format));
    // Tested before the band, so a run cut short gives 130 and never 3, though its figures are
    // still checked and printed.
    if (result->stoppedEarly)
        return Interrupted;
    return check.rtpInside() && check.hitInside() ? Ok : OutsideBand;
}
