// SPDX-License-Identifier: MIT
// The game in the player's language: the German translation is built into the program and
// complete, a language without a translation shows the English source texts, and the words
// on the pictures are drawn from the translation.
#include "ui/art/artwork.h"
#include "ui/dialogs/gamehistorydialog.h"
#include "ui/screens/gamelanguage.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>
#include <QTranslator>

namespace {
// Looks texts up through whatever translators the application has installed at that moment, and
// the tests share this global state. Tests that compare languages take the English result first,
// install a German QTranslator, repeat the call and remove the translator again, so that the next
// test starts in English. Two other tests install nothing and read the translation source file as
// plain text, checking it entry by entry with regular expressions. The picture test compares
// rendered images pixel by pixel.
QString translated(const char *context, const char *text)
{
    return QCoreApplication::translate(context, text);
}
} // namespace

class TestGameLanguage : public QObject
{
    Q_OBJECT

private slots:
    // The country must not matter, so de_AT expects the same word as de_DE. ja_JP is a real
    // language without a translation, while xx_YY names no language and QLocale falls back to the
    // C locale; both must report false and keep the source text.
    void chosenFromTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("bet");
        QTest::newRow("German, Germany") << "de_DE" << true << "Einsatz";
        QTest::newRow("German, Austria") << "de_AT" << true << "Einsatz";
        QTest::newRow("English") << "en_GB" << false << "Bet";
        QTest::newRow("not translated") << "ja_JP" << false << "Bet";
        QTest::newRow("unknown") << "xx_YY" << false << "Bet";
    }
    void chosenFromTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(bool, loaded);
        QFETCH(QString, bet);
        QTranslator translator;
        QCOMPARE(GameLanguage::load(translator, QLocale(locale)), loaded);
        // Only a loaded translator is installed; removing one that was never installed does
        // nothing. If a comparison returns early, the translator's destructor takes it out of the
        // application.
        if (loaded)
            QCoreApplication::installTranslator(&translator);
        QCOMPARE(translated("MainScreen", "Bet"), bet);
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(translated("MainScreen", "Bet"), QStringLiteral("Bet"));
    }

    // Every text has its German words, and each keeps the placeholders of its English one.
    void germanIsComplete()
    {
        // The path comes from the source directory set at build time, so the source tree must be
        // present when the test runs.
        QFile ts(QStringLiteral(FARROWIND_SOURCE_DIR "/translations/farrowind_de.ts"));
        QVERIFY(ts.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(ts.readAll());
        QVERIFY(!text.contains(QLatin1String("type=\"unfinished\"")));
        QVERIFY(!text.contains(QLatin1String("type=\"vanished\"")));
        QVERIFY(!text.contains(QLatin1String("type=\"obsolete\"")));
        // The lazy groups keep one match from running on from the first message to the last, and
        // the dot has to match line breaks because texts may span lines.
        static const QRegularExpression message(
            QStringLiteral("<source>(.*?)</source>\\s*<translation>(.*?)</translation>"),
            QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression placeholder(QStringLiteral("%\\d"));
        int messages = 0;
        for (auto it = message.globalMatch(text); it.hasNext(); ++messages) {
            const QRegularExpressionMatch m = it.next();
            QStringList wanted, found;
            for (auto p = placeholder.globalMatch(m.captured(1)); p.hasNext();)
                wanted << p.next().captured();
            for (auto p = placeholder.globalMatch(m.captured(2)); p.hasNext();)
                found << p.next().captured();
            // German word order may swap placeholders, so only the sorted lists are compared: "%2
            // %1" matches "%1 %2", but a dropped or doubled %1 fails.
            wanted.sort();
            found.sort();
            QVERIFY2(!m.captured(2).isEmpty(), qPrintable(m.captured(1)));
            QVERIFY2(wanted == found, qPrintable(m.captured(1)));
        }
        // Without this lower limit a pattern that matches nothing would skip the loop and pass.
        QVERIFY(messages > 100);
    }

    // The history stores its guesses and cards in English words; Game History shows them in
    // the player's language.
    void historyShowsStoredWordsTranslated()
    {
        GameRecord r;
        r.total = 10;
        // The four entries, each a guess, a card and an amount, use all six stored words between
        // them: both colours and all four suits.
        r.guesses = {{QStringLiteral("red"), QStringLiteral("clubs"), 0},
                     {QStringLiteral("spades"), QStringLiteral("spades"), 0},
                     {QStringLiteral("black"), QStringLiteral("hearts"), 0},
                     {QStringLiteral("diamonds"), QStringLiteral("diamonds"), 0}};
        QString english = GameHistoryDialog::figures(r);
        QVERIFY2(english.contains(QStringLiteral("guessed red, card clubs: 0")), qPrintable(english));
        QTranslator german;
        QVERIFY(GameLanguage::load(german, QLocale(QStringLiteral("de_DE"))));
        QCoreApplication::installTranslator(&german);
        const QString shown = GameHistoryDialog::figures(r);
        QCoreApplication::removeTranslator(&german);
        for (const char *line : {"getippt Rot, Karte Kreuz: 0", "getippt Pik, Karte Pik: 0",
                                 "getippt Schwarz, Karte Herz: 0", "getippt Karo, Karte Karo: 0"})
            QVERIFY2(shown.contains(QString::fromUtf8(line)), qPrintable(shown));
        // The word boundaries restrict this to whole words, so a longer word that merely contains
        // "red" does not fail the test.
        static const QRegularExpression stored(QStringLiteral("\\b(red|black|hearts|diamonds|spades|clubs)\\b"));
        QVERIFY2(!shown.contains(stored), qPrintable(shown));
    }

    // German names the game's credits "Credits", as German machines do, never "Kredit" (a
    // loan), and speaks to the player in one form, "Sie", never "du".
    void germanWordsForCreditsAndThePlayer()
    {
        QFile ts(QStringLiteral(FARROWIND_SOURCE_DIR "/translations/farrowind_de.ts"));
        QVERIFY(ts.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(ts.readAll());
        static const QRegularExpression translation(QStringLiteral("<translation>(.*?)</translation>"),
                                                    QRegularExpression::DotMatchesEverythingOption);
        // "Kredit" has no word boundaries and is found inside compounds too. The other words are
        // bounded, so "Produkt" passes despite its "du", and "Wählen Sie" passes although "Wähle"
        // is refused.
        static const QRegularExpression wrong(QStringLiteral("Kredit|\\b(du|dein\\w*|dich|dir|Wähle|Drücke|Tippe)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
        for (auto it = translation.globalMatch(text); it.hasNext();) {
            const QString german = it.next().captured(1);
            QVERIFY2(!german.contains(wrong), qPrintable(german));
        }
    }

    // The English pictures are the SVG files as drawn; in German their words change.
    void picturesCarryTheTranslatedWords()
    {
        // Renders the SVG directly at its default size, bypassing Artwork and the translators, as
        // the reference for both languages. The fill is needed because a new QImage holds
        // undefined pixels.
        const auto drawnFromFile = [](const QString &id) {
            QSvgRenderer renderer(QStringLiteral(":/art/%1.svg").arg(id));
            QImage image(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            renderer.render(&painter, QRectF(QPointF(0, 0), image.size()));
            return image;
        };
        // QImage treats different formats as unequal, so both are brought to one format first.
        const auto same = [](const QImage &a, const QImage &b) {
            return a.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                   == b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        const QStringList ids {QStringLiteral("bet5"), QStringLiteral("lines1-sel"), QStringLiteral("doubleup"),
                               QStringLiteral("take-win"), QStringLiteral("menu")};
        {
            const Artwork english;
            for (const QString &id : ids)
                QVERIFY2(same(english.image(id), drawnFromFile(id)), qPrintable(id));
        }
        QTranslator german;
        QVERIFY(GameLanguage::load(german, QLocale(QStringLiteral("de_DE"))));
        QCoreApplication::installTranslator(&german);
        // Created only once German is installed, so the words are German whether they are read on
        // construction or on drawing.
        const Artwork translatedArt;
        for (const QString &id : ids) {
            const QImage picture = translatedArt.image(id);
            // Images of different sizes would count as different anyway, so equal sizes make the
            // next check prove that the pixels changed.
            QCOMPARE(picture.size(), drawnFromFile(id).size());
            QVERIFY2(!same(picture, drawnFromFile(id)), qPrintable(id));
        }
        QCoreApplication::removeTranslator(&german);
    }
};

QTEST_MAIN(TestGameLanguage)
#include "tst_gamelanguage.moc"
