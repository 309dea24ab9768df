// SPDX-License-Identifier: MIT
#include "ui/sound/sounds.h"

#include "ui/sound/audiooutput.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cstring>
#include <optional>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The fields are filled as chunks are met, so format and rate can be set while valid is still
// false. Only a data chunk that follows a format chunk and lies wholly within the bytes makes it
// valid.
struct WaveInfo
{
    bool valid = false;
    quint16 format = 0;
    quint16 channels = 0;
    quint32 rate = 0;
    quint16 bits = 0;
    qint64 milliseconds = 0;
};

// Reads the header of a plain RIFF/WAVE file, walking its chunks.
WaveInfo readWave(const QByteArray &bytes)
{
    WaveInfo info;
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return info;
    bool haveFormat = false;
    qsizetype at = 12;
    // A chunk needs 8 bytes for its id and length; fewer than that at the end stop the walk.
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const char *body = bytes.constData() + at + 8;
        // The fields read here lie in the first 16 bytes of the body, so both the declared length
        // and the bytes present must cover them. A longer format chunk is accepted and its extra
        // bytes are ignored.
        if (id == "fmt " && length >= 16 && at + 8 + 16 <= bytes.size()) {
            info.format = qFromLittleEndian<quint16>(body);
            info.channels = qFromLittleEndian<quint16>(body + 2);
            info.rate = qFromLittleEndian<quint32>(body + 4);
            info.bits = qFromLittleEndian<quint16>(body + 14);
            haveFormat = true;
        } else if (id == "data" && haveFormat && at + 8 + qsizetype(length) <= bytes.size()) {
            const quint32 frameBytes = info.channels * info.bits / 8;
            // Zero channels, bits or rate would divide by zero, so the duration then stays 0.
            // Otherwise, 4410 bytes of 16-bit mono at 22050 Hz are 2205 frames, or 100 ms.
            if (frameBytes && info.rate)
                info.milliseconds = qint64(length / frameBytes) * 1000 / info.rate;
            info.valid = true;
            return info;
        }
        // Chunks are padded to an even length that the length field does not count: a body of 3
        // bytes moves the walk on by 8 + 3 + 1 = 12.
        at += 8 + length + (length & 1);
    }
    return info;
}

// Streams to a server the test switches on and off. An output that starts while the server
// is off either fails at once or, as libpulse finds out later, turns inactive when failAll()
// says the connection failed.
struct TestOutputs final : AudioOutputFactory
{
    // An output holds a reference to its factory and takes itself off the factory's list when
    // destroyed, so the TestOutputs must outlive every output it creates.
    struct Output final : AudioOutput
    {
        TestOutputs &outputs;
        bool active = false;
        explicit Output(TestOutputs &o)
            : outputs(o)
        {
        }
        ~Output() override { std::erase(outputs.live, this); }
        // With the server up this succeeds. With it down, failAtStart decides: true refuses
        // straight away, false reports success and leaves the output active until failAll() is
        // called. The device and format arguments play no part.
        bool start(QIODevice *, int, int, int) override
        {
            active = outputs.serverUp || !outputs.failAtStart;
            return active;
        }
        bool isActive() const override { return active; }
        void stop() override { active = false; }
    };

    bool serverUp = false;
    bool failAtStart = true;
    // Counts attempts to open a stream, including those whose start fails, which is how a test
    // sees whether the server was asked again.
    int created = 0;
    // These pointers do not own the outputs. Each is added in create() and erased by the output's
    // destructor, so failAll() never touches a destroyed one.
    std::vector<Output *> live;

    std::unique_ptr<AudioOutput> create() override
    {
        ++created;
        auto output = std::make_unique<Output>(*this);
        live.push_back(output.get());
        return output;
    }
    // The outputs stay registered and receive no call; whoever holds one learns of the failure the
    // next time it asks isActive().
    void failAll()
    {
        for (Output *output : live)
            output->active = false;
    }
};

} // namespace

class TestSounds : public QObject
{
    Q_OBJECT

private slots:
    void builtInWavesArePlayable_data();
    void builtInWavesArePlayable();
    void fileInWorkingFolderIsPreferred();
    void playingNeverBlocksOrFails_data();
    void playingNeverBlocksOrFails();
    void unplayableSoundFallsBackToTheAlert_data();
    void unplayableSoundFallsBackToTheAlert();
    void mutedPlaysNothing();
    void noServerIsAskedAgainOnlyAfterAPause_data();
    void noServerIsAskedAgainOnlyAfterAPause();
    void serverIsLookedForWhereLibpulseLooks_data();
    void serverIsLookedForWhereLibpulseLooks();
};

// The bounds are in milliseconds and are inclusive. They leave room to replace a sound with one of
// similar length.
void TestSounds::builtInWavesArePlayable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minMs");
    QTest::addColumn<int>("maxMs");

    QTest::newRow("reel stop") << QStringLiteral("FW-QuietClonk.wav") << 80 << 120;
    QTest::newRow("win") << QStringLiteral("FW-Win.wav") << 600 << 1000;
    QTest::newRow("ding") << QStringLiteral("DU-Ding.wav") << 300 << 1500;
    QTest::newRow("clonk") << QStringLiteral("DU-Clonk.wav") << 100 << 600;
}

void TestSounds::builtInWavesArePlayable()
{
    QFETCH(QString, name);
    QFETCH(int, minMs);
    QFETCH(int, maxMs);

    // Reading the copy built into the program also proves the resource is linked in.
    QFile file(QStringLiteral(":/sounds/") + name);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    const WaveInfo wave = readWave(file.readAll());
    QVERIFY(wave.valid);
    // Format 1 is plain PCM. Together with the next checks this pins the built-in sounds to 16-bit
    // mono at one of two rates.
    QCOMPARE(wave.format, quint16(1));
    QCOMPARE(wave.channels, quint16(1));
    QCOMPARE(wave.bits, quint16(16));
    QVERIFY(wave.rate == 22050 || wave.rate == 44100);
    QVERIFY2(wave.milliseconds >= minMs && wave.milliseconds <= maxMs, qPrintable(QString::number(wave.milliseconds)));
}

void TestSounds::fileInWorkingFolderIsPreferred()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile own(dir.filePath(QStringLiteral("DU-Ding.wav")));
    QVERIFY(own.open(QIODevice::WriteOnly));
    QFile builtIn(QStringLiteral(":/sounds/DU-Ding.wav"));
    QVERIFY(builtIn.open(QIODevice::ReadOnly));
    // Copying the built-in sound gives the folder a valid wave, so the two differ only in where
    // they are found.
    own.write(builtIn.readAll());
    // Closing flushes the data to disk before a Sounds object looks at the file.
    own.close();

    const QString previous = QDir::currentPath();
    // The working folder belongs to the whole process, so it is changed only while the Sounds
    // object is constructed. The checks below run after it is restored and therefore also require
    // that the folder was noted at construction.
    QVERIFY(QDir::setCurrent(dir.path()));
    Sounds sounds;
    QDir::setCurrent(previous);

    QCOMPARE(sounds.source(QStringLiteral("DU-Ding.wav")),
             QUrl::fromLocalFile(QDir(dir.path()).absoluteFilePath(QStringLiteral("DU-Ding.wav"))));
    // Names absent from the folder are looked up one by one in the resources; a single file of the
    // player's own does not hide the rest.
    QCOMPARE(sounds.source(QStringLiteral("DU-Clonk.wav")), QUrl(QStringLiteral("qrc:/sounds/DU-Clonk.wav")));
    QCOMPARE(sounds.source(QStringLiteral("FW-Win.wav")), QUrl(QStringLiteral("qrc:/sounds/FW-Win.wav")));
    QCOMPARE(sounds.source(QStringLiteral("FW-QuietClonk.wav")), QUrl(QStringLiteral("qrc:/sounds/FW-QuietClonk.wav")));
    // A name found in neither place gives an empty URL, not a guess at a path.
    QVERIFY(sounds.source(QStringLiteral("missing.wav")).isEmpty());
}

void TestSounds::playingNeverBlocksOrFails_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("defaultAlert");
    QTest::addColumn<bool>("known");

    QTest::newRow("reel stop") << QStringLiteral("FW-QuietClonk.wav") << true << true;
    QTest::newRow("win, no alert") << QStringLiteral("FW-Win.wav") << false << true;
    QTest::newRow("ding") << QStringLiteral("DU-Ding.wav") << true << true;
    QTest::newRow("clonk") << QStringLiteral("DU-Clonk.wav") << true << true;
    QTest::newRow("unknown, alert") << QStringLiteral("missing.wav") << true << false;
    QTest::newRow("unknown, no alert") << QStringLiteral("missing.wav") << false << false;
}

// Without an audio output (as on a headless test machine) nothing is heard, yet every request
// returns at once and repeated requests are fine. With one, a known sound is under way and an
// unknown name starts none of the game's sounds.
void TestSounds::playingNeverBlocksOrFails()
{
    QFETCH(QString, name);
    QFETCH(bool, defaultAlert);
    QFETCH(bool, known);

    Sounds sounds;
    // Requests come 5 ms apart, closer than the length of the built-in sounds, so later ones
    // arrive while the first may still be playing. The wait also lets the event loop run.
    for (int i = 0; i < 5; ++i) {
        sounds.playSound(name, defaultAlert);
        QTest::qWait(5);
    }
    // Being readable depends on the name alone, so this holds with or without an audio device.
    QCOMPARE(sounds.isReadable(name), known);
    // Only with an audio output is anything under way.
    QCOMPARE(sounds.isPlaying(name), known && sounds.isStreaming());
    if (!known)
        for (const char *other : {"FW-QuietClonk.wav", "FW-Win.wav", "DU-Ding.wav", "DU-Clonk.wav"})
            QVERIFY(!sounds.isPlaying(QLatin1String(other)));
}

// Muted, a request neither plays nor opens a stream, and muting stops what is playing.
void TestSounds::mutedPlaysNothing()
{
    Sounds sounds;
    QSignalSpy changed(&sounds, &Sounds::mutedChanged);
    sounds.playSound(QStringLiteral("FW-Win.wav"), false);
    sounds.setMuted(true);
    // Setting the same state again must not emit the signal, so the count below is 1 after two
    // calls.
    sounds.setMuted(true);
    QCOMPARE(changed.size(), 1);
    QVERIFY(sounds.isMuted());
    QVERIFY(!sounds.isPlaying(QStringLiteral("FW-Win.wav")));
    QVERIFY(!sounds.isStreaming());
    // The alert is allowed here, yet a muted request still opens no stream.
    sounds.playSound(QStringLiteral("DU-Ding.wav"), true);
    QVERIFY(!sounds.isPlaying(QStringLiteral("DU-Ding.wav")));
    QVERIFY(!sounds.isStreaming());
    sounds.setMuted(false);
    QCOMPARE(changed.size(), 2);
    // The signal carries the new state as its first argument.
    QCOMPARE(changed.last().value(0).toBool(), false);
}

void TestSounds::unplayableSoundFallsBackToTheAlert_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("defaultAlert");

    QTest::newRow("reel stop, alert") << QStringLiteral("FW-QuietClonk.wav") << true;
    QTest::newRow("win, no alert") << QStringLiteral("FW-Win.wav") << false;
    QTest::newRow("ding, alert") << QStringLiteral("DU-Ding.wav") << true;
    QTest::newRow("clonk, alert") << QStringLiteral("DU-Clonk.wav") << true;
    QTest::newRow("reel stop, no alert") << QStringLiteral("FW-QuietClonk.wav") << false;
    QTest::newRow("unknown, alert") << QStringLiteral("missing.wav") << true;
    QTest::newRow("unknown, no alert") << QStringLiteral("missing.wav") << false;
}

// Every sound file in the working folder is damaged, so none can be read: each request that
// allows the alert sounds it once, and one that does not stays silent.
void TestSounds::unplayableSoundFallsBackToTheAlert()
{
    QFETCH(QString, name);
    QFETCH(bool, defaultAlert);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // All four names are written, so none of them can be served by an intact file in this folder.
    for (const char *file : {"FW-QuietClonk.wav", "FW-Win.wav", "DU-Ding.wav", "DU-Clonk.wav"}) {
        QFile broken(dir.filePath(QLatin1String(file)));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // The bytes begin like a wave file but have no WAVE marker at offset 8.
        broken.write("RIFF but not a wave");
    }
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    // The object is built while the damaged files are in the working folder, as their folder is
    // noted at construction.
    Sounds sounds;
    QDir::setCurrent(previous);

    int alerts = 0;
    // Replacing the alert with a counter makes it measurable and keeps the test quiet.
    sounds.setAlert([&alerts] { ++alerts; });
    // A damaged file in the folder still takes precedence: the intact built-in copy is not used in
    // its place, which is why even known names are unreadable.
    QVERIFY(!sounds.isReadable(name));

    for (int request = 1; request <= 3; ++request) {
        sounds.playSound(name, defaultAlert);
        // Checked after each request, so the alert must come during the call itself, and repeated
        // requests must not be merged into one.
        QCOMPARE(alerts, defaultAlert ? request : 0);
    }
    QVERIFY(!sounds.isPlaying(name));
    QVERIFY(!sounds.isStreaming());
}

void TestSounds::noServerIsAskedAgainOnlyAfterAPause_data()
{
    QTest::addColumn<bool>("failAtStart");
    QTest::newRow("connection refused at once") << true;
    QTest::newRow("connection fails later") << false;
}

// No server answers the first sound's stream: the game plays silently, sounding the alert
// where a request allows it, and the reel stops that follow do not ask again. Once the pause
// is over a server that answers by then is heard.
void TestSounds::noServerIsAskedAgainOnlyAfterAPause()
{
    QFETCH(bool, failAtStart);
    // Declared before the Sounds object so that it is destroyed after it; an output still held at
    // the end erases itself from this list.
    TestOutputs outputs;
    outputs.failAtStart = failAtStart;
    Sounds sounds(nullptr, [&outputs]() -> AudioOutputFactory * { return &outputs; });
    int alerts = 0;
    sounds.setAlert([&alerts] { ++alerts; });
    const QString stop = QStringLiteral("FW-QuietClonk.wav");

    sounds.playSound(stop, true);
    QCOMPARE(outputs.created, 1);
    // A refused start is known during the call and sounds the alert. A start that seems to succeed
    // gives no reason for one yet.
    QCOMPARE(alerts, failAtStart ? 1 : 0);
    // After a refused start this changes nothing. In the other case it is the moment the
    // connection is lost, which the next request has to notice.
    outputs.failAll();
    for (int reel = 2; reel <= 5; ++reel)
        sounds.playSound(stop, true);
    QCOMPARE(outputs.created, 1);
    // The four requests in the loop each sound the alert, added to the first request's 1 or 0,
    // while the count of created outputs stays at 1.
    QCOMPARE(alerts, failAtStart ? 5 : 4);
    QVERIFY(!sounds.isStreaming());
    QVERIFY(!sounds.isPlaying(stop));

    outputs.serverUp = true;
    // The extra 100 ms keeps the next request clear of the exact end of the pause.
    QTest::qWait(Sounds::RetryAfterMs + 100);
    sounds.playSound(stop, true);
    QCOMPARE(outputs.created, 2);
    QVERIFY(sounds.isStreaming());
    QVERIFY(sounds.isPlaying(stop));
    // The request that reaches the server is heard, so it adds no alert.
    QCOMPARE(alerts, failAtStart ? 5 : 4);
}

void TestSounds::serverIsLookedForWhereLibpulseLooks_data()
{
    // In each, <dir> is a folder of the test's own; "socket" and "file" in it are a bound
    // socket and a plain file. A null PULSE_SERVER is unset.
    QTest::addColumn<QString>("pulseServer");
    QTest::addColumn<QString>("runtimeDir");
    QTest::addColumn<QString>("pulseRuntimePath");
    QTest::addColumn<QString>("clientConf");
    QTest::addColumn<bool>("mayAnswer");
    // A default QString is null, which the test treats as unset; an empty string would set the
    // variable to nothing.
    const QString none;
    QTest::newRow("session's socket") << none << "<dir>/session" << none << none << true;
    QTest::newRow("no server in the session") << none << "<dir>/empty" << none << none << false;
    // The path is the right one, but a regular file sits there, so mere existence must not count.
    QTest::newRow("a file where the socket goes") << none << "<dir>/plain" << none << none << false;
    // This variable names the folder that holds the socket directly, whereas the session's runtime
    // folder has a pulse folder in between.
    QTest::newRow("runtime path's socket") << none << "<dir>/empty"
                                           << "<dir>/session/pulse" << none << true;
    QTest::newRow("named socket") << "unix:<dir>/socket"
                                  << "<dir>/empty" << none << none << true;
    QTest::newRow("named path") << "<dir>/socket"
                                << "<dir>/empty" << none << none << true;
    // libpulse tries only the servers named, not the session's.
    QTest::newRow("named socket gone") << "unix:<dir>/gone"
                                       << "<dir>/session" << none << none << false;
    QTest::newRow("named file") << "unix:<dir>/file"
                                << "<dir>/empty" << none << none << false;
    // Several servers may be listed with spaces between them, each with an optional prefix in
    // braces. The first is gone, so the answer has to come from the second.
    QTest::newRow("second of two named") << "unix:<dir>/gone {abc}unix:<dir>/socket"
                                         << "<dir>/empty" << none << none << true;
    // The file system cannot tell whether a host answers, so a named host counts as one that may.
    QTest::newRow("named host") << "tcp:localhost:4713"
                                << "<dir>/empty" << none << none << true;
    QTest::newRow("configured default") << none << "<dir>/empty" << none << "default-server = tcp:elsewhere" << true;
    // The key is present but names no server, so the search goes on to the session's socket, which
    // is missing here.
    QTest::newRow("configured default left empty") << none << "<dir>/empty" << none << "default-server =" << false;
    QTest::newRow("configured default commented out")
        << none << "<dir>/empty" << none << "; default-server = x" << false;
    QTest::newRow("no runtime folder") << none << none << none << none << true;
}

// Whether the sound libraries are worth loading is told by the file system alone: a socket
// where libpulse would connect, or a server it can only find by connecting.
void TestSounds::serverIsLookedForWhereLibpulseLooks()
{
    QFETCH(QString, pulseServer);
    QFETCH(QString, runtimeDir);
    QFETCH(QString, pulseRuntimePath);
    QFETCH(QString, clientConf);
    QFETCH(bool, mayAnswer);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The value is taken as a copy to be edited in place. A null value contains no <dir> and comes
    // back null, so it still means unset.
    const auto place = [&](QString value) { return value.replace(QLatin1String("<dir>"), dir.path()); };
    const auto bindSocket = [](const QString &path) {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // A socket address has a small fixed space for its path. One that does not fit with its
        // terminating zero fails here, rather than being cut to a different path.
        if (size_t(name.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // The socket is bound but never listens, so a connection to it would be refused. The
        // expected answers therefore rest on the socket file being there, not on a server
        // replying.
        const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        if (fd >= 0)
            ::close(fd); // the socket's file stays
        return bound;
    };
    // Binding a socket or opening a file does not create missing parent folders, so they are made
    // first.
    for (const char *folder : {"session/pulse", "empty", "plain/pulse", "home", "config/pulse"})
        QVERIFY(QDir().mkpath(dir.filePath(QLatin1String(folder))));
    QVERIFY(bindSocket(dir.filePath(QStringLiteral("session/pulse/native"))));
    QVERIFY(bindSocket(dir.filePath(QStringLiteral("socket"))));
    for (const char *file : {"plain/pulse/native", "file"}) {
        QFile plain(dir.filePath(QLatin1String(file)));
        QVERIFY(plain.open(QIODevice::WriteOnly));
    }
    // A null setting leaves the configuration folder without a client.conf, which differs from a
    // file with no default server.
    if (!clientConf.isNull()) {
        QFile conf(dir.filePath(QStringLiteral("config/pulse/client.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("; a client's settings\n" + clientConf.toUtf8() + '\n');
    }

    const QByteArrayList names = {"PULSE_SERVER", "XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH", "HOME", "XDG_CONFIG_HOME"};
    // The optional keeps a variable that was unset apart from one set to an empty value, so each
    // can be put back exactly as it was.
    QList<std::optional<QByteArray>> kept;
    for (const QByteArray &name : names)
        kept << (qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    const auto setOrUnset = [](const char *name, const QString &value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    };
    setOrUnset("PULSE_SERVER", place(pulseServer));
    setOrUnset("XDG_RUNTIME_DIR", place(runtimeDir));
    setOrUnset("PULSE_RUNTIME_PATH", place(pulseRuntimePath));
    // The home and configuration folders are redirected too; otherwise the settings of whoever
    // runs the test could change the result.
    setOrUnset("HOME", dir.filePath(QStringLiteral("home")));
    setOrUnset("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")));
    // The answer is only stored here. A failing QCOMPARE returns from the function at once, which
    // would skip the restoring loop and leave the changed environment to later tests.
    const bool found = AudioOutputPlugin::serverMayAnswer();
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (kept[i])
            qputenv(names[i], *kept[i]);
        else
            qunsetenv(names[i]);
    }
    QCOMPARE(found, mayAnswer);
}

// The macro creates the application object before the tests run, so QTest::qWait can process
// events while it waits.
QTEST_MAIN(TestSounds)
#include "tst_sounds.moc"
