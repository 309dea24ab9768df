// SPDX-License-Identifier: MIT
// Whether the game loads its sound plugin: only where libpulse could find a server.
#include "ui/soundserverlookout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Each table row describes a made-up machine by its variables, files and two flags, and
// SoundServerLookout::mayAnswer() has to say whether a sound server could be found there. The
// row's files are first written into a fresh temporary folder, with "@" replaced by that folder's
// path, and then an Environment is filled in to point at the same folder. The lookout returns
// text: an empty string means no server can answer, and anything else is the reason why one may.
// Rows that leave the matter unsure expect true.
class TestSoundServerLookout : public QObject
{
    Q_OBJECT

private slots:
    // Each row is a machine in a folder of its own: "@" stands for that folder. A file is
    // "path", "path=content", or "path!" for a program.
    void mayAnswer_data()
    {
        // The order of the columns is the order in which each row streams its values, and the
        // names must match the QFETCH calls in mayAnswer().
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("root");
        QTest::addColumn<bool>("displayNamesServer");
        QTest::addColumn<bool>("answers");

        // PATH leaves out @/usr/bin on purpose: a program there is found through env.daemonBinary
        // and not through the PATH search, so the two ways can be tested apart.
        const QStringList base {"XDG_RUNTIME_DIR=@/run/user", "HOME=@/home", "PATH=@/bin:@/usr/local/bin"};
        const QString daemon = "@/usr/bin/pulseaudio!";
        const auto with = [&](QStringList more) { return base + more; };

        QTest::newRow("nothing there") << base << QStringList() << false << false << false;
        // The variable alone is enough; no socket or program exists on this machine.
        QTest::newRow("PULSE_SERVER") << with({"PULSE_SERVER=tcp:elsewhere"}) << QStringList() << false << false
                                      << true;
        QTest::newRow("X display names one") << base << QStringList() << false << true << true;
        QTest::newRow("user socket") << base << QStringList {"@/run/user/pulse/native"} << false << false << true;
        QTest::newRow("PULSE_RUNTIME_PATH socket")
            << with({"PULSE_RUNTIME_PATH=@/pulsert"}) << QStringList {"@/pulsert/native"} << false << false << true;
        // libpulse looks under PULSE_RUNTIME_PATH alone when it is set.
        QTest::newRow("PULSE_RUNTIME_PATH elsewhere")
            << with({"PULSE_RUNTIME_PATH=@/pulsert"}) << QStringList {"@/run/user/pulse/native"} << false << false
            << false;
        // This is the path that mayAnswer() puts into env.systemSocket.
        QTest::newRow("system socket") << base << QStringList {"@/run/pulse/native"} << false << false << true;
        // XDG_RUNTIME_DIR is missing, so the user socket's place is unknown. Doubt counts as "may
        // answer", although the machine has no files at all.
        QTest::newRow("no runtime folder set, unsure")
            << QStringList {"HOME=@/home", "PATH=@/bin"} << QStringList() << false << false << true;

        // From here on most rows have no socket: the verdict hangs on whether a daemon could be
        // started, and on what client.conf says about it.
        QTest::newRow("autospawn") << base << QStringList {daemon} << false << false << true;
        // Nothing is at env.daemonBinary here; the program is in the second folder of PATH.
        QTest::newRow("autospawn from PATH")
            << base << QStringList {"@/usr/local/bin/pulseaudio!"} << false << false << true;
        // The same path as daemon but without "!", so the file exists and lacks the execute
        // permission.
        QTest::newRow("pulseaudio not a program")
            << base << QStringList {"@/usr/bin/pulseaudio"} << false << false << false;
        QTest::newRow("PULSE_BINARY") << with({"PULSE_BINARY=@/opt/pa"}) << QStringList {"@/opt/pa!"} << false << false
                                      << true;
        // Being root rules out only the autospawn; the next row shows that a socket still counts
        // for root.
        QTest::newRow("root never autospawns") << base << QStringList {daemon} << true << false << false;
        QTest::newRow("root with a socket") << base << QStringList {"@/run/pulse/native"} << true << false << true;
        QTest::newRow("system conf: autospawn = no")
            << base << QStringList {daemon, "@/etc/pulse/client.conf=autospawn = no"} << false << false << false;
        // The line starting with ";" is a comment and must not count as a yes. "off" means the
        // same as "no".
        QTest::newRow("system conf.d: autospawn = no")
            << base
            << QStringList {daemon, "@/etc/pulse/client.conf=; autospawn = yes",
                            "@/etc/pulse/client.conf.d/00-off.conf=autospawn=off"}
            << false << false << false;
        // Files in client.conf.d apply in name order and the last value wins: 00-off says no,
        // 01-on says yes, so autospawn is on.
        QTest::newRow("conf.d: later file turns it on again")
            << base
            << QStringList {daemon, "@/etc/pulse/client.conf.d/00-off.conf=autospawn=no",
                            "@/etc/pulse/client.conf.d/01-on.conf=autospawn=yes"}
            << false << false << true;
        // With its one line commented out the file sets nothing, and autospawn keeps its default,
        // which is on.
        QTest::newRow("commented out") << base << QStringList {daemon, "@/etc/pulse/client.conf=# autospawn = no"}
                                       << false << false << true;
        // The value ends before the ";" and its case does not matter: "No ; never" is read as no.
        QTest::newRow("comment after the value")
            << base << QStringList {daemon, "@/etc/pulse/client.conf=autospawn = No ; never"} << false << false
            << false;
        // A value that is neither yes nor no leaves the default standing.
        QTest::newRow("not a boolean") << base << QStringList {daemon, "@/etc/pulse/client.conf=autospawn = maybe"}
                                       << false << false << true;
        // libpulse reads the user's client.conf in place of the system's, not after it.
        QTest::newRow("user conf replaces the system's")
            << base
            << QStringList {daemon, "@/etc/pulse/client.conf=autospawn = no",
                            "@/home/.config/pulse/client.conf=default-sink = x"}
            << false << false << true;
        // XDG_CONFIG_HOME takes the place of @/home/.config as the folder above pulse/client.conf.
        QTest::newRow("user conf: autospawn = no")
            << with({"XDG_CONFIG_HOME=@/cfg"}) << QStringList {daemon, "@/cfg/pulse/client.conf=autospawn=no"} << false
            << false << false;
        QTest::newRow("~/.pulse: autospawn = no")
            << base << QStringList {daemon, "@/home/.pulse/client.conf=autospawn=no"} << false << false << false;
        // The home folder's file would turn autospawn off. PULSE_CONFIG_PATH makes the lookout
        // read @/pcp instead, where nothing forbids it.
        QTest::newRow("PULSE_CONFIG_PATH in place of home")
            << with({"PULSE_CONFIG_PATH=@/pcp"})
            << QStringList {daemon, "@/home/.config/pulse/client.conf=autospawn=no", "@/pcp/client.conf=x=1"} << false
            << false << true;
        QTest::newRow("PULSE_CLIENTCONFIG")
            << with({"PULSE_CLIENTCONFIG=@/mine.conf"}) << QStringList {daemon, "@/mine.conf=autospawn=no"} << false
            << false << false;
        // The configured path has no "@", so it points outside the machine's folder. The
        // pulseaudio found on PATH still counts.
        QTest::newRow("daemon-binary elsewhere, pulseaudio on PATH")
            << base << QStringList {"@/bin/pulseaudio!", "@/etc/pulse/client.conf=daemon-binary = /nowhere/pa"} << false
            << false << true;
        // No daemon in this row or the next: the setting in client.conf decides by itself.
        QTest::newRow("conf names a server")
            << base << QStringList {"@/etc/pulse/client.conf=default-server = tcp:box"} << false << false << true;
        QTest::newRow("conf connects to localhost")
            << base << QStringList {"@/etc/pulse/client.conf=auto-connect-localhost = yes"} << false << false << true;
        // The included file could hold other settings, so the verdict is true even with "autospawn
        // = no" below it and no daemon present.
        QTest::newRow("conf includes a file, unsure")
            << base << QStringList {"@/etc/pulse/client.conf=.include /etc/pulse/more.conf\nautospawn = no"} << false
            << false << true;
    }

    void mayAnswer()
    {
        QFETCH(QStringList, variables);
        QFETCH(QStringList, files);
        QFETCH(bool, root);
        QFETCH(bool, displayNamesServer);
        QFETCH(bool, answers);

        QTemporaryDir machine;
        QVERIFY(machine.isValid());
        // Replaces each "@" in the text, so both folders of "PATH=@/bin:@/usr/local/bin" land
        // inside the machine.
        const auto place = [&](QString text) { return text.replace(QLatin1Char('@'), machine.path()); };
        for (const QString &entry : files) {
            QString path = place(entry.section(QLatin1Char('='), 0, 0));
            // Everything after the first "=" is content, later "=" signs included:
            // "x.conf=autospawn = no" writes "autospawn = no". Content does not go through
            // place(), so an "@" in it would stay as it is.
            const QByteArray content = entry.section(QLatin1Char('='), 1).toUtf8();
            const bool program = path.endsWith(QLatin1Char('!'));
            // The mark has to go before the file is created, or it would become part of the name.
            if (program)
                path.chop(1);
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
            file.close();
            // Adds the execute bit to the permissions the new file already has, so it stays
            // readable.
            if (program)
                QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
        }

        SoundServerLookout::Environment env;
        for (const QString &variable : variables)
            env.variables.insert(variable.section(QLatin1Char('='), 0, 0),
                                 place(variable.section(QLatin1Char('='), 1)));
        env.root = root;
        env.displayNamesServer = displayNamesServer;
        // These three paths are absolute on a real system. Pointing them into the temporary folder
        // keeps a PulseAudio on the machine running the tests from changing the verdict.
        env.systemSocket = place(QStringLiteral("@/run/pulse/native"));
        env.systemClientConf = place(QStringLiteral("@/etc/pulse/client.conf"));
        env.daemonBinary = place(QStringLiteral("@/usr/bin/pulseaudio"));

        const QString why = SoundServerLookout::mayAnswer(env);
        // Passes when exactly one of the two holds: an empty text with answers false, or a reason
        // with answers true. A failure prints the reason.
        QVERIFY2(why.isEmpty() != answers, qPrintable(why));
    }
};

QTEST_GUILESS_MAIN(TestSoundServerLookout)
#include "tst_soundserverlookout.moc"
