// SPDX-License-Identifier: MIT
// farrowind-par run as a user runs it: the Monte-Carlo check against the exact report, the
// picture, and plain answers to mistakes on the command line.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// Starts the built tool as a child process and judges it by its exit code, its two output streams
// and the files it leaves behind. One exact run, made in initTestCase with a JSON report and a
// picture, is kept in the class and read by the tests that need exact figures. The other tests
// start the tool again through run(), which gives each child the same environment. Its settings
// folder lies in the temporary directory, and cleanupTestCase checks at the end that it is still
// empty.
struct Run
{
    // Stays -1 when the tool crashed or did not finish, so a comparison with 0 or 1 fails.
    int exitCode = -1;
    QByteArray out;
    QString err;
};

} // namespace

class TestParProgram : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Filled by initTestCase before the tests run; they only read it and the parsed report below.
    Run m_exactRun;
    QJsonObject m_exact;

    QString playerConfig() const { return m_dir.filePath(QStringLiteral("player-config")); }
    QString bandFile() const { return m_dir.filePath(QStringLiteral("band.png")); }

    // Blocks until the child ends. The second parameter lets a test run a copy of the tool from
    // another folder.
    Run run(const QStringList &args, const QString &program = QStringLiteral(FARROWIND_PAR_BIN))
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Stands for the player's own settings, which the tool must leave alone.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), playerConfig());
        // Leaks inside the system's libraries are no concern of this program's exit code.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        p.setProcessEnvironment(env);
        p.start(program, args);
        Run r;
        // Also false when the program could not be started. One run's 280 s stays under Qt Test's
        // default limit of five minutes per function, so a hang is reported as a result instead of
        // aborting the whole test.
        if (!p.waitForFinished(280'000)) {
            p.kill();
            p.waitForFinished();
            r.err = QStringLiteral("did not finish");
            return r;
        }
        // After a crash exitCode() means nothing, so the exit status is looked at first.
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = p.readAllStandardOutput();
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // A failed run only warns here: output that is not JSON becomes an empty object, whose figures
    // read as 0 and fail the caller's comparisons.
    QJsonObject runJson(const QStringList &args)
    {
        const Run r = run(args);
        if (r.exitCode != 0)
            qWarning("farrowind-par %s: exit %d, %s", qPrintable(args.join(u' ')), r.exitCode, qPrintable(r.err));
        return QJsonDocument::fromJson(r.out).object();
    }

    // Gives an empty object when the report has no entry for that number of lines.
    static QJsonObject choice(const QJsonObject &report, int lines)
    {
        for (const QJsonValue &c : report.value("choices").toArray())
            if (c.toObject().value("lines").toInt() == lines)
                return c.toObject();
        return {};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(playerConfig()));
        // The exit code is left to exactReportAndPicture, because a failure in initTestCase would
        // skip every test.
        m_exactRun = run({QStringLiteral("--json"), QStringLiteral("--plot"), bandFile()});
        m_exact = QJsonDocument::fromJson(m_exactRun.out).object();
    }

    void cleanupTestCase() { QVERIFY2(QDir(playerConfig()).isEmpty(), "the player's settings folder was written to"); }

    // Games through the real cycle land where the exact figures say: inside return ± 3.291 σ/√N.
    void simulatedReturnLiesInsideTheExactBand()
    {
        const QJsonObject exact = choice(m_exact, 10);
        QVERIFY(!exact.isEmpty());
        const double rtp = exact.value("return").toDouble();
        const double sd = exact.value("sd").toDouble();
        QVERIFY(rtp > 0 && sd > 0);

        constexpr int Games = 20'000;
        QElapsedTimer clock;
        clock.start();
        // The seed is fixed so that the outcome does not change by chance from one test run to the
        // next.
        const QJsonObject sim = runJson({QStringLiteral("--simulate"), QString::number(Games),
                                         QStringLiteral("--lines"), QStringLiteral("10"), QStringLiteral("--seed"),
                                         QStringLiteral("20240611"), QStringLiteral("--json")});
        qInfo("%d games simulated in %.1f s", Games, clock.elapsed() / 1000.0);
        QCOMPARE(sim.value("games").toInteger(), Games);
        // No --bet is given, so this also pins the default of one credit a line: 200,000 credits
        // for 20,000 games.
        QCOMPARE(sim.value("staked").toInteger(), 10 * Games);
        const double measured = double(sim.value("won").toInteger()) / double(sim.value("staked").toInteger());
        // The deviation is per credit staked in one game, so it shrinks with the root of the
        // games, not of the credits. A normal spread leaves about one result in a thousand outside
        // 3.291 deviations.
        const double half = 3.291 * sd / std::sqrt(double(Games));
        QVERIFY2(std::abs(measured - rtp) <= half,
                 qPrintable(QStringLiteral("measured %1, exact %2 ± %3").arg(measured).arg(rtp).arg(half)));
        // The simulation's own copy of the exact return, and its own verdict, must agree with the
        // separate exact run.
        QCOMPARE(sim.value("return").toObject().value("exact").toDouble(), rtp);
        QVERIFY(sim.value("return").toObject().value("inside").toBool());

        const double p = exact.value("hit_frequency").toDouble();
        const double hits = double(sim.value("hits").toInteger()) / Games;
        // A hit is a yes-or-no result with deviation √(p(1-p)): at p = 0.644 the margin is about
        // 0.011.
        QVERIFY(std::abs(hits - p) <= 3.291 * std::sqrt(p * (1 - p) / Games));
    }

    // The exact report, run once with the picture, serves the tests below.
    void exactReportAndPicture()
    {
        QCOMPARE(m_exactRun.exitCode, 0);
        // Five reels of 20 stops each: 20 to the fifth power.
        QCOMPARE(m_exact.value("outcomes").toInteger(), 3'200'000);
        for (int lines : {1, 3, 5, 7, 10})
            QVERIFY(choice(m_exact, lines).value("return").toDouble() > 0);

        const QImage picture(bandFile());
        // A missing or unreadable file gives a null image of size 0 x 0 and fails here.
        QCOMPARE(picture.size(), QSize(1000, 640));
        // Five bands in five colours, each drawn inside the plot and not only in the legend.
        const QRect plot(91, 61, 658, 508);
        // Written without alpha; the mask below strips it from each pixel. Only exact matches
        // count, so blended edges add nothing.
        const QRgb colours[] = {0x1f77b4, 0xff7f0e, 0x2ca02c, 0xd62728, 0x9467bd};
        for (QRgb colour : colours) {
            int seen = 0;
            for (int y = plot.top(); y <= plot.bottom(); ++y)
                for (int x = plot.left(); x <= plot.right(); ++x)
                    seen += (picture.pixel(x, y) & 0xffffff) == colour;
            QVERIFY2(seen > 100, qPrintable(QString::number(colour, 16)));
        }
    }

    void mistakesAreNamed_data()
    {
        // Each message is a fragment looked for in the error text, so the wording around it may
        // change.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("no games") << QStringList {"--simulate", "0"} << "--simulate takes a number of games";
        QTest::newRow("games not a number") << QStringList {"--simulate", "lots"} << "not 'lots'";
        QTest::newRow("lines not offered")
            << QStringList {"--simulate", "10", "--lines", "4"} << "--lines takes one of 1, 3, 5, 7, 10";
        QTest::newRow("bet not offered") << QStringList {"--simulate", "10", "--bet", "3"}
                                         << "--bet takes one of 1, 2, 5, 10, 20";
        QTest::newRow("negative seed") << QStringList {"--simulate", "10", "--seed", "-1"}
                                       << "--seed takes a whole number";
        QTest::newRow("lines without simulate") << QStringList {"--lines", "3"} << "--lines applies to --simulate only";
        QTest::newRow("two formats") << QStringList {"--csv", "--json"} << "choose one of --csv and --json";
        QTest::newRow("picture is a folder")
            << QStringList {"--plot", QDir::tempPath()} << "--plot takes the name of a picture file";
        QTest::newRow("picture nowhere") << QStringList {"--plot", "/no/such/folder/band.png"} << "no such folder";
        QTest::newRow("stray argument") << QStringList {"report"} << "unexpected argument 'report'";
        QTest::newRow("unknown option") << QStringList {"--fast"} << "Unknown option 'fast'";
    }

    void mistakesAreNamed()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Run r = run(args);
        // Exactly 1 means a refusal: a crash or a hang would show as -1.
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // Nothing may reach standard output, where a script would take it for a report.
        QVERIFY(r.out.isEmpty());
    }

    // The figures need nothing but the program; only a picture needs the plot plugin, and
    // without it the run says so before it works anything out.
    void plotPluginIsNeededForThePictureAlone()
    {
        const QString alone = m_dir.filePath(QStringLiteral("alone/farrowind-par"));
        // The copy sits in a new folder with no plugin beside it. QFile::copy does not create
        // folders, so this comes first; it does carry over the permissions, which keeps the copy
        // executable.
        QVERIFY(QDir().mkpath(QFileInfo(alone).path()));
        QVERIFY(QFile::copy(QStringLiteral(FARROWIND_PAR_BIN), alone));
        const Run version = run({QStringLiteral("--version")}, alone);
        QCOMPARE(version.exitCode, 0);
        const Run plot = run({QStringLiteral("--plot"), m_dir.filePath(QStringLiteral("alone.png"))}, alone);
        QCOMPARE(plot.exitCode, 1);
        QVERIFY2(plot.err.contains(QStringLiteral("farrowind-par-plot.so is missing")), qPrintable(plot.err));
        QVERIFY(plot.out.isEmpty());
        // The refused run must not leave a picture file behind either.
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("alone.png"))));
    }

    void versionAndHelp()
    {
        const Run version = run({QStringLiteral("--version")});
        QCOMPARE(version.exitCode, 0);
        // Only the beginning is compared, so later digits of the version are free to change.
        QVERIFY(version.out.startsWith("farrowind-par 0."));
        const Run help = run({QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        for (const char *option :
             {"--csv", "--json", "--plot", "--simulate", "--lines", "--bet", "--seed", "--version"})
            QVERIFY2(help.out.contains(option), option);
    }
};

// Runs without a GUI application, so no display is needed; QImage works without one.
QTEST_GUILESS_MAIN(TestParProgram)
#include "tst_parprogram.moc"
