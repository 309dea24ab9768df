// SPDX-License-Identifier: MIT
// Replays every saved case of one fuzz target (tests/fuzz/corpus/<target>/) through the same
// entry point libFuzzer calls, so a case that once failed keeps failing until it is fixed.
#include <QDir>
#include <QFile>
#include <QTest>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

class TestFuzzReplay : public QObject
{
    Q_OBJECT

private slots:
    void replay_data()
    {
        QTest::addColumn<QString>("path");
        const QDir corpus(QStringLiteral(FUZZ_CORPUS));
        const QFileInfoList cases = corpus.entryInfoList(QDir::Files, QDir::Name);
        QVERIFY2(!cases.isEmpty(), qPrintable(corpus.path() + QStringLiteral(" holds no cases")));
        for (const QFileInfo &c : cases)
            QTest::newRow(qPrintable(c.fileName())) << c.filePath();
    }

    void replay()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())), 0);
    }
};

QTEST_GUILESS_MAIN(TestFuzzReplay)
#include "tst_fuzzreplay.moc"
