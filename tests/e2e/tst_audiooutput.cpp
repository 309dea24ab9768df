// SPDX-License-Identifier: MIT
// The sound plugin against a real PulseAudio server of the test's own: its stream reaches the
// sink and closes, and a server that is missing or goes away mid-sound leaves it inactive,
// with no crash and no wait.
#include "support/soundserver.h"
#include "ui/sound/audiooutput.h"
#include "ui/sound/soundmixer.h"

#include <QElapsedTimer>
#include <QPluginLoader>
#include <QRegularExpression>
#include <QTest>

class TestAudioOutput : public QObject
{
    Q_OBJECT

    AudioOutputFactory *m_factory = nullptr;
    QTemporaryDir m_runtime;
    std::unique_ptr<SoundServer> m_sound;
    // A second of a quiet square wave, stereo at 44.1 kHz.
    QVector<qint16> m_tone = [] {
        QVector<qint16> tone(44100 * 2);
        for (qsizetype i = 0; i < tone.size(); ++i)
            tone[i] = (i / 100) % 2 ? 2000 : -2000;
        return tone;
    }();

    bool startServer()
    {
        m_sound = std::make_unique<SoundServer>();
        if (!m_sound->start(m_runtime.path()))
            return false;
        qputenv("PULSE_SERVER", m_sound->address().toUtf8());
        return true;
    }

    // The event loop runs while waiting, as the game's does: the stream lives on it.
    static bool waitFor(const std::function<bool()> &done, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > ms)
                return false;
            QTest::qWait(20);
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        const QString missing = SoundServer().missingTools();
        if (!missing.isEmpty())
            QFAIL(qPrintable(QStringLiteral("no sound server to play into: %1").arg(missing)));
        QPluginLoader loader(QStringLiteral(FARROWIND_AUDIO_PLUGIN_FILE));
        m_factory = qobject_cast<AudioOutputFactory *>(loader.instance());
        QVERIFY2(m_factory, qPrintable(loader.errorString()));
        QVERIFY(m_runtime.isValid());
    }

    // A socket watched after libpulse closed it is a fault of the event loop's bookkeeping.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("QSocketNotifier"))); }

    void cleanup()
    {
        if (m_sound)
            m_sound->stop();
        m_sound.reset();
    }

    // The source is read while the sound plays, the server sees one stream, and stopping
    // closes it.
    void playsIntoTheSinkAndCloses()
    {
        QVERIFY2(startServer(), m_sound->log().constData());
        SoundMixer mixer(2);
        mixer.play(QStringLiteral("tone"), &m_tone);
        const std::unique_ptr<AudioOutput> output = m_factory->create();
        QVERIFY(output->start(&mixer, 44100, 2, 80));
        QVERIFY(output->isActive());
        QVERIFY(waitFor([&] { return m_sound->sinkInputs() == 1; }, 5000));
        // Played through in about its own length, then silence follows.
        QVERIFY(waitFor([&] { return !mixer.isPlaying(QStringLiteral("tone")); }, 5000));
        QVERIFY(waitFor([&] { return mixer.silentFrames() > 44100 / 10; }, 2000));
        QVERIFY(output->isActive());
        output->stop();
        QVERIFY(!output->isActive());
        QVERIFY(waitFor([&] { return m_sound->sinkInputs() == 0; }, 5000));
    }

    // The server ends while a sound plays: the output turns inactive and a new one cannot
    // start, while the event loop goes on.
    void serverGoesAway()
    {
        QVERIFY2(startServer(), m_sound->log().constData());
        SoundMixer mixer(2);
        mixer.play(QStringLiteral("tone"), &m_tone);
        const std::unique_ptr<AudioOutput> output = m_factory->create();
        QVERIFY(output->start(&mixer, 44100, 2, 80));
        QVERIFY(waitFor([&] { return m_sound->sinkInputs() == 1; }, 5000));
        m_sound->stop();
        QVERIFY(waitFor([&] { return !output->isActive(); }, 5000));
        const std::unique_ptr<AudioOutput> again = m_factory->create();
        mixer.play(QStringLiteral("tone"), &m_tone);
        if (again->start(&mixer, 44100, 2, 80))
            QVERIFY(waitFor([&] { return !again->isActive(); }, 5000));
        QVERIFY(mixer.isPlaying(QStringLiteral("tone"))); // nobody read it
    }

    void noServer()
    {
        qputenv("PULSE_SERVER", QByteArray("unix:") + m_runtime.path().toUtf8() + "/nobody-here");
        SoundMixer mixer(2);
        const std::unique_ptr<AudioOutput> output = m_factory->create();
        QElapsedTimer clock;
        clock.start();
        if (output->start(&mixer, 44100, 2, 80))
            QVERIFY(waitFor([&] { return !output->isActive(); }, 5000));
        QVERIFY(clock.elapsed() < 5000);
        output->stop();
        QVERIFY(!output->isActive());
    }
};

QTEST_GUILESS_MAIN(TestAudioOutput)
#include "tst_audiooutput.moc"
