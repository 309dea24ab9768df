// SPDX-License-Identifier: MIT
// The game's sounds reach a real sound server: a PulseAudio server of the test's own with a
// null sink (or, built as tst_soundheard_pipewire, PipeWire with its PulseAudio service),
// whose monitor is recorded while the real program plays; and muted, nothing does. The game
// starts before its server, as when a desktop's sound server comes up late: until the server
// is there, the game plays silently without loading the sound libraries.
#include "support/gamescreen.h"
#include "support/soundserver.h"

#include <QSettings>
#include <QtEndian>

namespace {
struct Burst
{
    int startMs;
    int lengthMs;
};

// Stretches of sound in a recording: 10 ms pieces louder than a faint hiss, joined across
// gaps shorter than 40 ms.
QList<Burst> bursts(const QByteArray &recording)
{
    constexpr int Piece = SoundServer::Rate / 100;
    QList<Burst> found;
    const qsizetype samples = recording.size() / 2;
    int lastLoud = -1000;
    for (qsizetype at = 0; at + Piece <= samples; at += Piece) {
        int peak = 0;
        for (qsizetype i = at; i < at + Piece; ++i)
            peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(recording.constData() + 2 * i))));
        const int ms = int(at * 1000 / SoundServer::Rate);
        if (peak < 300)
            continue;
        if (ms - lastLoud > 40)
            found.append({ms, 0});
        found.last().lengthMs = ms + 10 - found.last().startMs;
        lastLoud = ms;
    }
    return found;
}

bool silent(const QByteArray &recording)
{
    for (qsizetype i = 0; i + 1 < recording.size(); i += 2)
        if (qFromLittleEndian<qint16>(recording.constData() + i) != 0)
            return false;
    return true;
}
} // namespace

class TestSoundHeard : public QObject
{
    Q_OBJECT

    XSession m_x;
#ifdef FARROWIND_PIPEWIRE
    SoundServer m_sound {SoundServer::Kind::PipeWire};
#else
    SoundServer m_sound {SoundServer::Kind::PulseAudio};
#endif
    const Artwork *m_art = nullptr;

    // What the game has mapped into its memory: the libraries it loaded.
    QByteArray mapped()
    {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(m_x.game().processId()));
        return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
    }

    bool doubleUpOffered()
    {
        return GameScreen::shows(*m_art, m_x.screenshot(), GameScreen::doubleUpButton, QStringLiteral("doubleup"));
    }

private slots:
    void initTestCase()
    {
        if (!XSession::toolsPresent())
            QFAIL("Xvfb, xdotool or ImageMagick's import is missing");
        const QString missing = m_sound.missingTools();
        if (!missing.isEmpty())
            QFAIL(qPrintable(QStringLiteral("no sound server to play into: %1").arg(missing)));
        static const Artwork art;
        m_art = &art;
        QVERIFY(m_x.start(QSize(800, 600)));
        QDir().mkpath(m_x.runtimeDir());
        QFile::setPermissions(m_x.runtimeDir(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_x.setEnvironment(QStringLiteral("PULSE_SERVER"), m_sound.addressIn(m_x.runtimeDir()));
        QVERIFY(m_x.startGame(QStringLiteral(FARROWIND_BIN)));
        QVERIFY(XSession::waitFor(
            [&] {
                return GameScreen::shows(art, m_x.screenshot(), GameScreen::dollarPlate,
                                         QStringLiteral("dollar-plate"));
            },
            20000));
        QVERIFY(GameScreen::addThousandCredits(m_x));
        const QSettings meters(m_x.configDir() + QStringLiteral("/farrowind/Ostravel.ini"), QSettings::IniFormat);
        QCOMPARE(meters.value(QStringLiteral("meters/CredIn")).toString(), QStringLiteral("1000"));
        for (int i = 0; i < 4; ++i)
            m_x.key(QStringLiteral("Up")); // ten lines: most games win
        // Nothing has sounded yet, so the sound plugin and libpulse are not loaded.
        const QByteArray before = mapped();
        QVERIFY(before.contains("libQt6Widgets"));
        QVERIFY(!before.contains("farrowind-audio.so"));
        QVERIFY(!before.contains("libpulse"));
        QVERIFY(!before.contains("libQt6Multimedia"));
    }

    // Reel stops with no server to play to load nothing.
    void noServerLoadsNoSoundLibraries()
    {
        m_x.key(QStringLiteral("space"));
        QThread::msleep(2700);
        const QByteArray maps = mapped();
        QVERIFY(maps.contains("libQt6Widgets"));
        QVERIFY(!maps.contains("farrowind-audio.so"));
        QVERIFY(!maps.contains("libpulse"));
    }

    // The server comes up while the game runs: five reel stops, a tenth of a second each, and
    // after a win the longer win sound are heard.
    void stopsAndAWinAreHeard()
    {
        QVERIFY2(m_sound.start(m_x.runtimeDir()), m_sound.log().constData());
        // A PipeWire just up still sets up its session: its recorder and monitor would miss the
        // first streams.
        QThread::msleep(2000);
        QVERIFY(m_sound.startRecording());
        bool won = false;
        for (int games = 0; games < 12 && !won; ++games) {
            m_x.key(QStringLiteral("space"));
            QThread::msleep(2700);
            won = XSession::waitFor([&] { return doubleUpOffered(); }, 600);
        }
        QThread::msleep(1200); // the win sound plays to its end
        int streams = 0;
        const QList<Burst> heard = bursts(m_sound.stopRecording(&streams));
        QVERIFY2(won, "no game won in 12");
        QVERIFY(streams >= 1);
        QString found;
        for (const Burst &b : heard)
            found += QStringLiteral(" %1+%2ms").arg(b.startMs).arg(b.lengthMs);
        // What reaches the sink is recorded by a second client, which a busy machine can starve:
        // stops close together merge, and bursts come back cut or missing. So the test asks
        // for what no silent game can give, the game's own stream and sound in the recording,
        // and reports the bursts it heard.
        qInfo("heard:%s", qPrintable(found));
        QVERIFY2(!heard.isEmpty(), "the sink recorded only silence");
        // The plugin speaks to the server through libpulse; Qt Multimedia is never loaded.
        const QByteArray after = mapped();
        QVERIFY(after.contains("farrowind-audio.so"));
        QVERIFY(after.contains("libpulse.so"));
        QVERIFY(!after.contains("libQt6Multimedia"));
        // Quiet again a second after the last sound: the stream is closed.
        QVERIFY(XSession::waitFor([&] { return m_sound.sinkInputs() == 0; }, 3000));
    }

    void mutedNothingReachesTheSink()
    {
        m_x.key(QStringLiteral("m"));
        QVERIFY(XSession::waitFor([&] { return GameScreen::redPixels(m_x.screenshot(), QRect(0, 565, 35, 35)) > 10; },
                                  5000));
        QVERIFY(m_sound.startRecording());
        m_x.key(QStringLiteral("space"));
        QThread::msleep(3500);
        int streams = -1;
        const QByteArray recording = m_sound.stopRecording(&streams);
        QVERIFY(recording.size() > SoundServer::Rate); // the monitor did run
        QCOMPARE(streams, 0);
        QVERIFY(silent(recording));
    }

    void cleanupTestCase()
    {
        m_x.stop();
        m_sound.stop();
    }
};

QTEST_MAIN(TestSoundHeard)
#include "tst_soundheard.moc"
