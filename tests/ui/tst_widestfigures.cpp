// SPDX-License-Identifier: MIT
// Every figure at the widest the game can show, in English and in German, on the main screen
// and in every window at each scale of the stage: no text runs into another, and none is cut
// off at the edge of its control.
#include "support/gamefixture.h"
#include "support/questionbox.h"

#include "machine/creditmeters.h"
#include "rules/lineevaluator.h"
#include "ui/dialogs/fittedlabel.h"
#include "ui/dialogs/gamehistorydialog.h"
#include "ui/dialogs/meterswindow.h"
#include "ui/dialogs/playermenu.h"
#include "ui/dialogs/realitycheckdialog.h"
#include "ui/dialogs/saferplaydialog.h"
#include "ui/dialogs/statisticswindow.h"
#include "ui/screens/gamelanguage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTranslator>

#include <functional>

namespace {
// The store keeps the money's figures in 32 bits: the widest balance, meter and net.
constexpr qint64 Widest = 2147483647;
// One further from zero than Widest, so as text it is a minus sign and ten digits. The LL keeps
// the literal 64 bits wide before the minus is applied.
constexpr qint64 WidestLoss = -2147483648LL;

// The most a game can pay, ten lines at 20 a line, doubled up by five suits.
qint64 widestWin()
{
    // Each line's best is found on its own by trying every triple of symbols, and the ten are
    // summed. Whether one stop of the reels could give all ten at once is not asked, so the sum is
    // an upper bound.
    qint64 perCredit = 0;
    for (int line = 1; line <= 10; ++line) {
        int best = 0;
        for (int a = 0; a < Symbol::Count; ++a)
            for (int b = 0; b < Symbol::Count; ++b)
                for (int c = 0; c < Symbol::Count; ++c)
                    best = std::max(best, LineEvaluator::linePay(line, a, b, c));
        perCredit += best;
    }
    // Twenty credits a line, then five double-ups that each multiply by four: 4 × 4 × 4 × 4 × 4 =
    // 1024. widestRecord() takes the same steps one by one.
    return perCredit * 20 * 1024;
}

// One piece of drawn text for the overlap checks. Rectangles are compared with each other, so all
// those in one list must share one coordinate system: the window's in faults(), the scene's in
// screenFaults().
struct Text
{
    QString what;
    QRectF rect;
};

// An ampersand marks the shortcut letter and takes no room on screen, so it must go before a text
// is measured or reported. The argument is a copy because remove() edits in place.
QString plain(QString text)
{
    return text.remove(u'&');
}

// Where a widget's text is drawn, in its window's coordinates; false when it has none. A text
// that does not fit its control is reported as cut.
bool textOf(const QWidget *w, Text *text, QStringList *cut)
{
    const QFontMetrics fm(w->font());
    const QStyle *style = w->style();
    QRect r;
    QString words;
    // The first type that matches decides how the text is measured. A FittedLabel reports its own
    // text rectangle, so it is only checked for overlaps here, not for being cut.
    if (const auto *fitted = qobject_cast<const FittedLabel *>(w)) {
        words = fitted->text();
        r = fitted->textRect();
    } else if (const auto *label = qobject_cast<const QLabel *>(w)) {
        words = label->text();
        if (words.isEmpty())
            return false;
        // With word wrap a long text grows downwards, without it sideways. The flag has to match
        // the label's, or a wrapped paragraph would be measured as one very long line and reported
        // as cut.
        const int wrap = label->wordWrap() ? int(Qt::TextWordWrap) : 0;
        // The result may be larger than the rectangle passed in, and that is how a cut shows: a
        // left-aligned text 130 px wide in contents 100 px wide gives a rectangle 130 px wide,
        // which the contents do not contain.
        r = fm.boundingRect(label->contentsRect(), int(label->alignment()) | wrap | Qt::TextShowMnemonic, words);
        if (!label->contentsRect().contains(r))
            cut->append(plain(words));
    } else if (const auto *box = qobject_cast<const QGroupBox *>(w)) {
        words = box->title();
        // Only a strip at the top left stands for the title, with one line height added to its
        // width as a margin. The box's whole rectangle would overlap the texts of all the controls
        // inside it.
        r = QRect(0, 0, fm.horizontalAdvance(plain(words)) + fm.height(), fm.height());
        if (r.width() > box->width())
            cut->append(plain(words));
    } else if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
        words = button->text();
        if (words.isEmpty())
            return false;
        // The width needed is the words plus what is drawn beside them: the indicator and its gap
        // for a radio button or check box, a frame on both sides for other buttons.
        int needed = fm.horizontalAdvance(plain(words));
        if (qobject_cast<const QRadioButton *>(w) || qobject_cast<const QCheckBox *>(w))
            needed += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w)
                      + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
        else
            needed += 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
        if (needed > w->width())
            cut->append(plain(words));
        // The button's whole area counts as its text, so a neighbour's text may not reach into the
        // button even where no letters are.
        r = w->rect();
    } else if (const auto *combo = qobject_cast<const QComboBox *>(w)) {
        // Only the current choice is measured, so a caller who wants the widest entry checked has
        // to select it first, as check() does for the Safer play window.
        words = combo->currentText();
        r = w->rect();
        if (fm.horizontalAdvance(words) > w->width())
            cut->append(words);
    } else {
        return false;
    }
    text->what = plain(words);
    // The rectangle is still in the widget's own coordinates and moves by the widget's place in
    // its window. A text already reported as cut gets here too, and is compared for overlaps as
    // well.
    text->rect = QRectF(r.translated(w->mapTo(w->window(), QPoint(0, 0))));
    return true;
}

// The texts of a window that run into each other or are cut off.
QStringList faults(QWidget *window)
{
    // Laid out for the figures just put in, as the next turn of the event loop would.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Activating the layout gives the controls their sizes for the new texts. Without it the
    // geometry of the previous, shorter figures would be measured.
    if (window->layout())
        window->layout()->activate();
    QList<Text> texts;
    QStringList found;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        // findChildren() also returns the contents of dialogs that have this window as parent;
        // those have coordinates of their own and are left out. isVisibleTo() drops controls that
        // are hidden within the window.
        if (w->window() != window || !w->isVisibleTo(window))
            continue;
        Text t;
        if (textOf(w, &t, &found))
            texts.append(t);
    }
    // The prefix goes on before the overlaps are added to the same list, so only the cut texts get
    // it.
    for (QString &c : found)
        c = QStringLiteral("cut: ") + c;
    // Starting j after i compares each pair once and no text with itself. Rectangles that merely
    // touch at an edge do not intersect, so texts may stand side by side without a gap.
    for (qsizetype i = 0; i < texts.size(); ++i)
        for (qsizetype j = i + 1; j < texts.size(); ++j)
            if (texts[i].rect.intersects(texts[j].rect))
                found << QStringLiteral("\"%1\" runs into \"%2\"").arg(texts[i].what, texts[j].what);
    return found;
}

// The texts of the main screen, in its logical coordinates: the stage draws them all at one
// scale, so what is clear here is clear at every scale.
QStringList screenFaults(const MainScreen &s)
{
    // Hidden and empty labels are left out: the Percent game's labels, for one, may share room
    // with others as long as they are not shown.
    QList<Text> texts;
    for (const TextLabel *label :
         {s.stakeValue, s.stakeTitle, s.winValue, s.winTitle, s.balanceTitle, s.balanceValue, s.returnTitle,
          s.returnValue, s.percentTitle, s.percentValue, s.percentSign, s.notice, s.sessionLine})
        if (label->isVisible() && !label->text().isEmpty())
            texts.append({label->text(), label->sceneBoundingRect()});
    // The dollar plate's and the MENU button's words are their pictures'.
    texts.append({QStringLiteral("dollar plate"), s.dollarPlate->sceneBoundingRect()});
    texts.append({QStringLiteral("MENU"), s.menuButton->sceneBoundingRect()});
    QStringList found;
    // The stage's logical size. A text must lie wholly inside it, so one that is partly outside is
    // reported even if it meets no other text.
    const QRectF screen(QPointF(0, 0), QSizeF(800, 600));
    for (const Text &text : texts)
        if (!screen.contains(text.rect))
            found << QStringLiteral("\"%1\" runs off the screen").arg(text.what);
    for (qsizetype i = 0; i < texts.size(); ++i)
        for (qsizetype j = i + 1; j < texts.size(); ++j)
            if (texts[i].rect.intersects(texts[j].rect))
                found << QStringLiteral("\"%1\" runs into \"%2\"").arg(texts[i].what, texts[j].what);
    return found;
}

// The counts are set one by one for their width and need not fit each other. As played and won are
// equal they cancel out, and the net result is the double-up loss alone: -2147483648.
PlayFigures widestCounts()
{
    PlayFigures f;
    f.games = Widest;
    f.played = Widest;
    f.won = Widest;
    f.doubleUpNet = WidestLoss;
    f.hits = Widest / 3;
    f.biggestWin = widestWin();
    f.longestDry = Widest;
    f.expectedWon = Widest * 0.951;
    f.expectedHits = Widest * 0.333;
    return f;
}

// The widest rates: one game at a line of one credit that won line 8's most.
PlayFigures widestRates()
{
    // Eight lines at one credit: 8 played and 2000 + 7 × 200 = 3400 won, a return of 3400 / 8 =
    // 42500 %, with a hit rate of 100 %. The double-up net tops the win up to widestWin(), so the
    // net is that less the 8 played.
    PlayFigures f;
    f.games = 1;
    f.played = 8;
    f.won = 2000 + 7 * 200;
    f.hits = 1;
    f.doubleUpNet = widestWin() - f.won;
    f.biggestWin = f.won;
    f.expectedWon = 8 * 0.951;
    f.expectedHits = 0.333;
    return f;
}

GameRecord widestRecord()
{
    // Date, time, lines, bet and stops all have two digits in each part, and every line wins 2000
    // × 20 = 40000.
    GameRecord r;
    r.time = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));
    r.lines = 10;
    r.bet = 20;
    r.stops = {20, 20, 20, 20, 20};
    for (qint32 &w : r.lineWins)
        w = 40000;
    // Dividing by 1024 gives the win before doubling up. The loop then quadruples it five times,
    // so amount ends at widestWin() again; this is 32-bit arithmetic and holds only while
    // widestWin() stays within Widest.
    r.total = qint32(widestWin() / 1024);
    qint32 amount = r.total;
    for (int i = 0; i < 5; ++i) {
        amount *= 4;
        r.guesses.append({QStringLiteral("diamonds"), QStringLiteral("diamonds"), amount});
    }
    r.gambleResult = amount;
    r.interrupted = true;
    return r;
}

// Installs the German texts for as long as the object lives. Declare it before the game or any
// window, so that they are built with the translation in place and destroyed before it is removed.
struct Language
{
    QTranslator translator;
    bool installed = false;
    explicit Language(const QString &name)
    {
        // For any name but "de" nothing is loaded and installed stays false, which is why the
        // tests accept either English or a true flag. A German file that fails to load then fails
        // the test, rather than letting it measure English words.
        if (name == QLatin1String("de"))
            installed = GameLanguage::load(translator, QLocale(QStringLiteral("de_DE")))
                        && QCoreApplication::installTranslator(&translator);
    }
    ~Language()
    {
        // Without this the next row, which may be an English one, would still show German.
        if (installed)
            QCoreApplication::removeTranslator(&translator);
    }
};
} // namespace

class TestWidestFigures : public QObject
{
    Q_OBJECT

    TestConfigFolder m_config;

private slots:
    void initTestCase() { QVERIFY(m_config.isValid()); }
    // Runs before every data row, so credits or settings stored by one row do not reach the next.
    void init() { m_config.clear(); }

    void mainScreen_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("gameType");
        for (const char *language : {"en", "de"}) {
            QTest::addRow("%s, Credits", language) << QString::fromLatin1(language) << 0;
            QTest::addRow("%s, Percent", language) << QString::fromLatin1(language) << -1;
        }
    }
    void mainScreen()
    {
        QFETCH(QString, language);
        QFETCH(int, gameType);
        Language words(language);
        // See Language: the flag is expected to be false for English.
        QVERIFY(language == QLatin1String("en") || words.installed);
        Game g;
        QVERIFY(g.session().setGameType(gameType));
        MainScreen &s = g.s();
        // The largest stake: ten lines at 20 credits.
        s.stakeValue->setText(QStringLiteral("200"));
        s.winValue->setText(CaptionNumber::text(widestWin()));
        s.balanceValue->setText(CaptionNumber::text(Widest));
        s.returnValue->setText(CaptionNumber::text(Widest));
        // The return worked out in widestRates(), 3400 won for 8 played, with ten decimals.
        s.percentValue->setText(QStringLiteral("42500.0000000000"));
        // Context and source text must match the program's own exactly, or the lookup finds no
        // German text and the English one is measured.
        s.sessionLine->setText(QCoreApplication::translate("SessionLine", "Session %1   Net %2")
                                   .arg(QStringLiteral("999:59:59"), CaptionNumber::signedText(WidestLoss)));
        // Makes sure that the Percent rows really measure the percent figure, since screenFaults()
        // passes over hidden labels.
        QCOMPARE(s.percentValue->isVisible(), gameType == -1);
        // The longest notice is the store's failure, which names the folder and the reason.
        const QString folder = QStringLiteral("/home/a-rather-long-user-name/.config/farrowind");
        for (const QString &notice :
             {QCoreApplication::translate("GameSession",
                                          "The stored credits were damaged or edited: the machine's books were used"),
              QCoreApplication::translate("MainScreenPresenter", "No credits: press MENU (P), then Add Credits"),
              QCoreApplication::translate("GameSession",
                                          "The game cannot be stored in %1: %2. Play is stopped until it can.")
                  .arg(folder, QStringLiteral("No space left on device"))}) {
            // The notices take turns in the same label, and the whole screen is checked again for
            // each.
            s.notice->setText(notice);
            s.notice->setVisible(true);
            const QStringList found = screenFaults(s);
            QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
        }
    }

    // The double-up screen's words, each within its box, so each stands where the English
    // one stands: a left-aligned title at the box's left, a centred one on the box's centre.
    void doubleUpScreen_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("de") << QStringLiteral("de");
    }
    void doubleUpScreen()
    {
        QFETCH(QString, language);
        Language words(language);
        QVERIFY(language == QLatin1String("en") || words.installed);
        Game g;
        QStringList found;
        int seen = 0;
        // Walks all items of the scene, whether visible or not, so words that appear only at some
        // stage of a double-up are measured too.
        for (QGraphicsItem *item : g.doubleUp().scene()->items()) {
            auto *label = dynamic_cast<TextLabel *>(item);
            if (!label || label->text().isEmpty())
                continue;
            ++seen;
            const qreal wide = QFontMetricsF(label->font()).horizontalAdvance(label->text());
            if (wide > label->boundingRect().width())
                found << QStringLiteral("\"%1\" is %2 px wide in a box of %3")
                             .arg(label->text())
                             .arg(wide)
                             .arg(label->boundingRect().width());
        }
        // Guards against an empty pass: if the labels were not found, there would be no faults
        // either.
        QVERIFY(seen >= 5);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    void windows_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("kind");
        for (const char *language : {"en", "de"})
            for (const char *kind : {"Player Menu", "Meters", "Statistics", "Game History", "Safer play",
                                     "reality check", "Take Out question", "Percent question"})
                QTest::addRow("%s, %s", language, kind) << QString::fromLatin1(language) << QString::fromLatin1(kind);
    }
    void windows()
    {
        QFETCH(QString, language);
        QFETCH(QString, kind);
        Language words(language);
        QVERIFY(language == QLatin1String("en") || words.installed);
        // Every size gets a new game. The credits are stored after the folder is cleared and
        // before the Game is made, so that it starts with them.
        for (const QSize screen : {QSize(800, 600), QSize(1024, 768), QSize(1440, 1080), QSize(2560, 1440)}) {
            m_config.clear();
            storeCredits(Widest, widestWin());
            Game g;
            g.view.resize(screen);
            g.view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&g.view));
            QStringList found;
            check(g, kind, &found);
            QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("at %1x%2:\n").arg(screen.width()).arg(screen.height())
                                                 + found.join(u'\n')));
        }
    }

private:
    // Opens the window of this kind, fills it with the widest figures and adds its faults to the
    // list. A QVERIFY that fails in here leaves only this function, though the test is still
    // marked as failed.
    void check(Game &g, const QString &kind, QStringList *found)
    {
        QWidget *window = nullptr;
        if (kind == QLatin1String("Meters")) {
            // Meters of the test's own, at their widest, in the window the game opens them in.
            CreditMeters meters;
            meters.recorded({Widest, Widest, Widest, Widest});
            MetersWindow shown(meters, &g.view);
            shown.show();
            *found << faults(&shown);
            // This window is a local that ends with the block, so its faults are gathered here and
            // not at the end of the function.
            return;
        }
        if (kind == QLatin1String("reality check")) {
            RealityCheckDialog &d = g.realityCheck();
            d.findChild<QLabel *>(QStringLiteral("figures"))
                ->setText(QCoreApplication::translate("RealityCheckDialog", "You have played for %1.\n\n"
                                                                            "Games: %2\n"
                                                                            "Credits played: %3\n"
                                                                            "Credits won: %4\n"
                                                                            "Net result: %5")
                              .arg(QStringLiteral("999:59:59"), CaptionNumber::text(Widest),
                                   CaptionNumber::text(Widest), CaptionNumber::text(Widest),
                                   CaptionNumber::signedText(WidestLoss)));
            window = &d;
        } else {
            PlayerMenu &menu = g.menu();
            // Ten digits, as many as Widest has.
            menu.setAmount(2147483600);
            window = &menu;
            if (kind.endsWith(QLatin1String("question"))) {
                // The box is measured in the second callback, while it is up. The flag shows that
                // the callback ran and that the question named the stored balance and win
                // together, a sum too large for 32 bits and so wider than Widest alone.
                bool asked = false;
                const bool takeOut = kind.startsWith(QLatin1String("Take Out"));
                QVERIFY(whileAsked(
                    [&] {
                        if (takeOut)
                            menu.findChild<QPushButton *>(QStringLiteral("takeOutButton"))->click();
                        else
                            menu.findChild<QAbstractButton *>(QStringLiteral("percentOption"))->click();
                    },
                    [&](QMessageBox &box) {
                        asked = box.text().contains(CaptionNumber::text(Widest + widestWin()));
                        *found << faults(&box);
                    }));
                QVERIFY(asked);
                return;
            }
            if (kind == QLatin1String("Statistics")) {
                menu.findChild<QPushButton *>(QStringLiteral("statisticsButton"))->click();
                auto *statistics = g.view.findChild<StatisticsWindow *>();
                // The session column gets the widest rates and the all-time column the widest
                // counts. The history is empty, so the plots show their words for no games.
                statistics->showFigures(widestRates(), widestCounts(), {});
                window = statistics;
            } else if (kind == QLatin1String("Game History")) {
                menu.findChild<QPushButton *>(QStringLiteral("historyButton"))->click();
                auto *history = g.view.findChild<GameHistoryDialog *>();
                history->setRecords({widestRecord()});
                window = history;
            } else if (kind == QLatin1String("Safer play")) {
                menu.findChild<QPushButton *>(QStringLiteral("saferPlayButton"))->click();
                auto *safer = g.view.findChild<SaferPlayDialog *>();
                // The widest choice of each list is shown.
                for (QComboBox *box : safer->findChildren<QComboBox *>()) {
                    // Entry 0 is the first candidate, so the search starts at 1; of equally wide
                    // entries the first is kept.
                    int widest = 0;
                    for (int i = 1; i < box->count(); ++i)
                        if (box->fontMetrics().horizontalAdvance(box->itemText(i))
                            > box->fontMetrics().horizontalAdvance(box->itemText(widest)))
                            widest = i;
                    box->setCurrentIndex(widest);
                }
                window = safer;
            }
        }
        // For "Player Menu" none of the branches above applies, and the menu itself is measured.
        QVERIFY(window && window->isVisible());
        *found << faults(window);
    }
};

// Supplies a main() with the QApplication that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestWidestFigures)
#include "tst_widestfigures.moc"
