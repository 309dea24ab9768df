// SPDX-License-Identifier: MIT
// Reading wave files into the stream's format, and mixing the sounds that play at once.
#include "ui/sound/soundmixer.h"
#include "ui/sound/wavesound.h"

#include <QTest>
#include <QtEndian>

#include <cmath>

namespace {

// A RIFF/WAVE file with these samples, given as values in [-1, 1] frame by frame.
QByteArray wave(quint16 tag, int channels, int rate, int bits, const QList<double> &values, bool extensible = false)
{
    // Each value is scaled by the largest positive sample of its width and rounded half away from
    // zero, so 0.5 becomes 16384 in 16 bits, not 16383.
    QByteArray data;
    for (double v : values) {
        char b[8] = {};
        if (tag == 3 && bits == 32) {
            const float f = float(v);
            quint32 raw;
            std::memcpy(&raw, &f, 4);
            qToLittleEndian(raw, b);
        } else if (bits == 8) {
            // Eight-bit wave samples are unsigned with silence at 128: 0.5 gives 64 + 128 = 192,
            // and -0.5 gives 64.
            b[0] = char(quint8(std::lround(v * 127) + 128));
        } else if (bits == 16) {
            qToLittleEndian(qint16(std::lround(v * 32767)), b);
        } else if (bits == 24) {
            const qint32 s = qint32(std::lround(v * 8388607));
            b[0] = char(s & 0xff);
            b[1] = char((s >> 8) & 0xff);
            b[2] = char((s >> 16) & 0xff);
        } else if (bits == 32) {
            qToLittleEndian(qint32(std::lround(v * 2147483647.0)), b);
        }
        data.append(b, bits / 8);
    }
    // The extensible layout is the 16 plain bytes, a 2-byte extension size and 22 bytes of
    // extension. Its leading tag is 0xfffe, and the real tag moves to offset 24, where the
    // sub-format begins.
    QByteArray fmt(extensible ? 40 : 16, '\0');
    qToLittleEndian(quint16(extensible ? 0xfffe : tag), fmt.data());
    qToLittleEndian(quint16(channels), fmt.data() + 2);
    qToLittleEndian(quint32(rate), fmt.data() + 4);
    qToLittleEndian(quint32(rate * channels * bits / 8), fmt.data() + 8);
    qToLittleEndian(quint16(channels * bits / 8), fmt.data() + 12);
    qToLittleEndian(quint16(bits), fmt.data() + 14);
    if (extensible) {
        qToLittleEndian(quint16(22), fmt.data() + 16);
        qToLittleEndian(quint16(tag), fmt.data() + 24);
    }
    // Chunk lengths start as zeros and are filled in once the parts they measure exist. The fmt
    // length sits at offset 16, after the 12-byte file header and the 4-byte id.
    QByteArray out = "RIFF" + QByteArray(4, '\0') + "WAVE";
    out += "fmt " + QByteArray(4, '\0') + fmt;
    qToLittleEndian(quint32(fmt.size()), out.data() + 16);
    // A chunk the reader must step over.
    out += "LIST" + QByteArray::fromHex("03000000") + "abc" + QByteArray(1, '\0');
    // The fmt chunk has two possible sizes, so the place of the data chunk is remembered rather
    // than fixed.
    const qsizetype dataAt = out.size();
    out += "data" + QByteArray(4, '\0') + data;
    qToLittleEndian(quint32(data.size()), out.data() + dataAt + 4);
    qToLittleEndian(quint32(out.size() - 8), out.data() + 4);
    return out;
}

// The buffer starts full of 'x', so bytes the mixer claims but did not write show up as 0x7878 =
// 30840 instead of passing for silence. Only the bytes reported as read become samples, and a
// negative result gives an empty list.
QList<qint16> read(SoundMixer &mixer, int frames, int channels)
{
    QByteArray bytes(frames * channels * 2, 'x');
    const qint64 got = mixer.read(bytes.data(), bytes.size());
    QList<qint16> samples;
    for (qint64 i = 0; i + 1 < got; i += 2)
        samples << qFromLittleEndian<qint16>(bytes.constData() + i);
    return samples;
}

} // namespace

class TestSoundMixing : public QObject
{
    Q_OBJECT

private slots:
    void readsEverySampleFormat_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("channels");
        QTest::addColumn<QList<qint16>>("expected");

        const QList<double> ramp = {0.0, 0.5, -0.5, 1.0};
        const QList<qint16> mono = {0, 16384, -16384, 32767};
        QTest::newRow("16-bit mono") << wave(1, 1, 100, 16, ramp) << 1 << mono;
        // Widening 8 bits to 16 multiplies by 256, so full scale is 127 * 256 = 32512 and does not
        // reach 32767.
        QTest::newRow("8-bit mono") << wave(1, 1, 100, 8, ramp) << 1 << QList<qint16> {0, 16384, -16384, 32512};
        QTest::newRow("24-bit mono") << wave(1, 1, 100, 24, ramp) << 1 << mono;
        QTest::newRow("32-bit mono") << wave(1, 1, 100, 32, ramp) << 1 << mono;
        QTest::newRow("float mono") << wave(3, 1, 100, 32, ramp) << 1 << mono;
        QTest::newRow("extensible 16-bit") << wave(1, 1, 100, 16, ramp, true) << 1 << mono;
        QTest::newRow("mono to stereo") << wave(1, 1, 100, 16, {0.5, -0.5}) << 2
                                        << QList<qint16> {16384, 16384, -16384, -16384};
        // Each output sample is the mean of its frame: 0.5 and -0.5 cancel to 0, while 1.0 and 0.0
        // must give 16384, where a truncated mean of 32767 and 0 would be 16383.
        QTest::newRow("stereo to mono") << wave(1, 2, 100, 16, {0.5, -0.5, 1.0, 0.0}) << 1 << QList<qint16> {0, 16384};
        QTest::newRow("three channels keep two")
            << wave(1, 3, 100, 16, {0.5, -0.5, 1.0}) << 2 << QList<qint16> {16384, -16384};
    }
    void readsEverySampleFormat()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, channels);
        QFETCH(QList<qint16>, expected);
        // The requested rate equals the files' own 100 Hz, which keeps rate conversion out of
        // these comparisons.
        const auto samples = WaveSound::decode(file, 100, channels);
        QVERIFY(samples);
        QCOMPARE(QList<qint16>(samples->cbegin(), samples->cend()), expected);
    }

    void convertsTheRate()
    {
        // Doubling the rate puts the mean of two neighbours between them.
        const auto up = WaveSound::decode(wave(1, 1, 50, 16, {0.0, 0.5, 0.5}), 100, 1);
        QVERIFY(up);
        QCOMPARE(up->size(), 6);
        QCOMPARE(up->at(0), qint16(0));
        QCOMPARE(up->at(1), qint16(8192));
        QCOMPARE(up->at(2), qint16(16384));
        // Halving the rate puts output frame 1 on source frame 2, the 0.5. Averaging in its 0.1
        // neighbours would give less than 16384.
        const auto down = WaveSound::decode(wave(1, 1, 200, 16, {0.0, 0.1, 0.5, 0.1}), 100, 1);
        QVERIFY(down);
        QCOMPARE(down->size(), 2);
        QCOMPARE(down->at(1), qint16(16384));
    }

    void refusesWhatIsNotAWave_data()
    {
        QTest::addColumn<QByteArray>("file");
        QByteArray adpcm = wave(1, 1, 100, 16, {0.5});
        // The format tag is at offset 20, the first field of the fmt body; the bit depth changed
        // below is 14 bytes further on, at 34.
        qToLittleEndian(quint16(2), adpcm.data() + 20);
        QByteArray noFormat = wave(1, 1, 100, 16, {0.5});
        noFormat.replace("fmt ", "fmX ");
        QByteArray twelveBits = wave(1, 1, 100, 16, {0.5});
        qToLittleEndian(quint16(12), twelveBits.data() + 34);
        QTest::newRow("empty") << QByteArray();
        // This passes a check of the two leading markers, but the text after them makes no
        // sensible chunk.
        QTest::newRow("text") << QByteArray("RIFF....WAVE but not really");
        QTest::newRow("compressed") << adpcm;
        QTest::newRow("no format chunk") << noFormat;
        QTest::newRow("12-bit samples") << twelveBits;
        // The fmt body covers bytes 20 to 35, so 30 bytes end inside it.
        QTest::newRow("header only") << wave(1, 1, 100, 16, {0.5}).left(30);
    }
    void refusesWhatIsNotAWave()
    {
        QFETCH(QByteArray, file);
        QVERIFY(!WaveSound::decode(file, 44100, 2));
    }

    void keepsTheFramesOfAFileCutShort()
    {
        const QByteArray file = wave(1, 1, 100, 16, {0.5, 0.5, 0.5, 0.5});
        // The data chunk still declares 8 bytes but only 5 remain: two whole samples and half of a
        // third, which is dropped.
        const auto samples = WaveSound::decode(file.left(file.size() - 3), 100, 1);
        QVERIFY(samples);
        QCOMPARE(samples->size(), 2);
    }

    void mixesSoundsAndThenGivesSilence()
    {
        SoundMixer mixer(2);
        const QVector<qint16> knock = {1000, -1000, 2000, -2000};
        const QVector<qint16> loud = {30000, -30000, 30000, -30000, 5, 6};
        // With nothing playing, the mixer still fills the whole request with zeros, and it counts
        // the silence in frames: four samples in stereo are 2.
        QCOMPARE(read(mixer, 2, 2), QList<qint16>({0, 0, 0, 0}));
        QCOMPARE(mixer.silentFrames(), 2);

        mixer.play(QStringLiteral("knock"), &knock);
        mixer.play(QStringLiteral("loud"), &loud);
        QVERIFY(mixer.isPlaying(QStringLiteral("knock")));
        // Starting a sound resets the silence count at once, before anything is read.
        QCOMPARE(mixer.silentFrames(), 0);
        // Added together, held at the 16-bit limits; each sound ends on its own.
        QCOMPARE(read(mixer, 2, 2), QList<qint16>({31000, -31000, 32000, -32000}));
        QVERIFY(!mixer.isPlaying(QStringLiteral("knock")));
        // One frame of the longer sound is left; the other two frames are padding.
        QCOMPARE(read(mixer, 3, 2), QList<qint16>({5, 6, 0, 0, 0, 0}));
        QVERIFY(mixer.isSilent());
    }

    void aSoundPlayedAgainStartsOver()
    {
        SoundMixer mixer(1);
        const QVector<qint16> sound = {1, 2, 3};
        mixer.play(QStringLiteral("s"), &sound);
        QCOMPARE(read(mixer, 2, 1), QList<qint16>({1, 2}));
        mixer.play(QStringLiteral("s"), &sound);
        // The second request replaces the first under the same name. Had both played together, the
        // first sample would be 3 + 1 = 4.
        QCOMPARE(read(mixer, 4, 1), QList<qint16>({1, 2, 3, 0}));
        mixer.play(QStringLiteral("s"), &sound);
        mixer.stopAll();
        QCOMPARE(read(mixer, 1, 1), QList<qint16>({0}));
    }
};

QTEST_MAIN(TestSoundMixing)
#include "tst_soundmixing.moc"
