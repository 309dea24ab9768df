// SPDX-License-Identifier: MIT
#include "machine/machineaccounts.h"
#include "machine/playermenuhost.h"

#include "support/configfolder.h"

#include "machine/settingsstore.h"
#include "ui/dialogs/meterswindow.h"
#include "ui/dialogs/playermenu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace StoredSettings;

namespace {
// Drives the player menu with real clicks and key presses and checks the result on screen, in the
// machine and in the stored meters. A MenuRig wires a PlayerMenu to a MachineAccounts through
// AccountsHost, and holds() gives it credits by way of the store. Message boxes block the click
// that opens them, so answerNextBox() or answerBoxes() has to be called before that click.
// stored() reads the meter file itself and answers <absent> for a missing key, which tells it
// apart from a stored 0.
QString stored(const QString &key)
{
    QSettings file(SettingsStore::filePath(MetersApplication), QSettings::IniFormat);
    return file.value(MetersSection + u'/' + key, QStringLiteral("<absent>")).toString();
}

// The session's side of the menu, straight onto the machine's books, so a test can put the
// machine in any phase.
struct AccountsHost final : PlayerMenuHost
{
    // Both are references, so the accounts and the machine must outlive the host; MenuRig declares
    // them ahead of it.
    MachineAccounts &accounts;
    const MachineState &machine;
    AccountsHost(MachineAccounts &a, const MachineState &m)
        : accounts(a)
        , machine(m)
    {
    }
    int gameType() const override { return machine.gameType(); }
    bool switchGameType(int type) override { return accounts.switchGameType(type); }
    bool addCredits(qint64 amount) override { return accounts.addCredits(amount); }
    qint64 creditsHeld() const override { return accounts.creditsHeld(); }
    bool takeOutCredits() override { return accounts.takeOutCredits(); }
};

// The menu as the main window builds it: the meters are made on first use.
struct MenuRig
{
    // The order of these members matters: accounts takes machine and meters, host takes accounts,
    // and menu takes host, and members are built in the order they are declared. They are
    // destroyed in reverse, so the menu goes before the host it calls and the meters window before
    // the meters it shows.
    CreditMeters meters;
    std::unique_ptr<MetersWindow> metersWindow;
    MachineState machine;
    MachineAccounts accounts {machine, meters};
    AccountsHost host {accounts, machine};
    // The lambda keeps a pointer to this rig and is how the menu reaches the meters window without
    // owning it.
    PlayerMenu menu {host, [this]() -> MetersWindow & { return openMeters(); }};

    MenuRig()
    {
        // Idle is the phase in which a switch of game type can be accepted; the tests that want a
        // refusal change it afterwards.
        machine.setPhase(MachineState::Phase::Idle);
        // The rule is a function and not a fixed answer, so a phase set later by a test counts at
        // the next click.
        menu.setSwitchAllowed([this] { return machine.canSwitchGameType(); });
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
    }

    // The player holds this much as a start finds it stored: the balance brought in, a win
    // not collected yet.
    void holds(qint64 balance, qint64 pending)
    {
        // The same totals go into the snapshot and into the meter file, so the two agree when they
        // are read back. holds(250, 40) stores in 250 and held 40, and leaves the other totals at
        // their defaults.
        MeterTotals books;
        books.in = balance;
        books.held = pending;
        books.change = 1;
        MachineSnapshot s;
        s.balance = balance;
        s.uncollectedWin = pending;
        s.meters = books;
        MachineStore store;
        QVERIFY(store.save(s));
        QVERIFY(store.saveMeters(books));
        // The figures reach the machine only through this recovery. If it were not adopted, the
        // test would go on with a balance it did not ask for.
        QVERIFY(accounts.recover().adopted);
    }

    // Finds a control by object name and type. The default type covers push buttons, radio buttons
    // and the arrows; labels and frames need theirs named. A missing control ends the whole run
    // with its name, so callers use the pointer without checking it.
    template<typename T = QAbstractButton> T *control(const char *name) const
    {
        auto *w = menu.findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    MetersWindow &openMeters()
    {
        // Built on the first call and kept, so a null metersWindow means that nobody has opened it
        // yet.
        if (!metersWindow)
            metersWindow = std::make_unique<MetersWindow>(meters);
        return *metersWindow;
    }
    // Sends a mouse press and release to the middle of the control, so a disabled control ignores
    // it as it would the player's click. QAbstractButton::click() takes another path, which
    // metersButtonStaysHidden() uses.
    void click(const char *name) const { QTest::mouseClick(control(name), Qt::LeftButton); }
    QString amount() const { return control<QLabel>("amountLabel")->text(); }
    // Goes round the arrows, so a test can start from amounts such as 500 or 2147483000.
    void setAmount(const QString &text) { menu.setAmount(text.toLongLong()); }
    // Read from the machine and not from the menu, so it shows what was really booked.
    QString balance() const { return QString::number(machine.balance()); }
    QString pending() const { return QString::number(machine.uncollectedWin()); }
};

// Answers the next message box once it is up, and remembers what it asked.
void answerNextBox(QMessageBox::StandardButton answer, QString *text, QString *title)
{
    // The timer fires from the event loop that the box runs while it is up, which is why this is
    // called before the click. The lambda copies the two pointers, so the strings they point to
    // must live until the box is answered.
    QTimer::singleShot(0, [=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // No box yet, so look again on the next turn of the event loop. It goes on looking until
        // one comes, so arm it only where a box is expected.
        if (!box) {
            answerNextBox(answer, text, title);
            return;
        }
        *text = box->text();
        *title = box->windowTitle();
        // The click closes the box, so its text and title are read first. The answer must be one
        // of the buttons the box offers.
        QTest::mouseClick(box->button(answer), Qt::LeftButton);
    });
}

// Answers the message boxes as they come up, one answer each, and remembers what each asked;
// `meanwhile` runs while the first is up, as the main window runs under it.
void answerBoxes(QList<QMessageBox::StandardButton> answers, QStringList *asked,
                 const std::function<void()> &meanwhile = {})
{
    // Ends the chain once the last answer has been used.
    if (answers.isEmpty())
        return;
    QTimer::singleShot(0, [=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            // Passes `meanwhile` on, so that it is not lost while waiting. The call for the
            // following box leaves it out, so it runs once only.
            answerBoxes(answers, asked, meanwhile);
            return;
        }
        // Noted before `meanwhile` runs, so the list holds what the box asked at the moment it was
        // found.
        asked->append(box->text());
        if (meanwhile)
            meanwhile();
        // The captured list is const inside the lambda, so the first answer is taken from a copy
        // and the rest go on to the next box.
        QList<QMessageBox::StandardButton> rest = answers;
        const QMessageBox::StandardButton answer = rest.takeFirst();
        // The next box comes up only once this one is answered.
        QTimer::singleShot(0, [=] { answerBoxes(rest, asked); });
        // The click comes last: it lets the code that opened the box go on and perhaps open
        // another, and the answer to that one is already queued.
        QTest::mouseClick(box->button(answer), Qt::LeftButton);
    });
}
} // namespace

// Each test builds a rig of its own, so nothing in memory passes from one to the next. The pairs
// ending in _data supply rows for the test of the same name, which then runs once for each row.
class TestPlayerMenu : public QObject
{
    Q_OBJECT

public:
    explicit TestPlayerMenu(const QString &configHome)
        : m_configHome(configHome)
    {
    }

private slots:
    // Qt Test calls this before each test and each data row, so a meter file or snapshot left by
    // the previous one cannot be recovered or read by the next.
    void init() { QDir(m_configHome + QStringLiteral("/farrowind")).removeRecursively(); }

    void firstOpening()
    {
        MenuRig rig;
        QCOMPARE(rig.menu.windowTitle(), QStringLiteral("Player Menu"));
        QCOMPARE(rig.menu.size(), QSize(252, 224));
        // Not modal, so the main window goes on taking input while the menu is open.
        QVERIFY(!rig.menu.isModal());
        QCOMPARE(rig.amount(), QStringLiteral("1000"));
        QCOMPARE(rig.menu.increment(), 1000);
        QVERIFY(rig.control("increment1000")->isChecked());
        QVERIFY(rig.control("creditsOption")->isChecked());
        // Masked, so that a vertical alignment flag set on the label does not matter.
        QCOMPARE(rig.control<QLabel>("amountLabel")->alignment() & Qt::AlignRight, Qt::AlignRight);
        QCOMPARE(rig.control<QLabel>("amountLabel")->font().pixelSize(), 18);
        QVERIFY(rig.control<QLabel>("amountLabel")->font().bold());
        QCOMPARE(rig.control("raiseButton")->geometry(), QRect(208, 21, 27, 15));
        // Nothing recorded yet: no meter file is written.
        QVERIFY(!QFileInfo::exists(SettingsStore::filePath(MetersApplication)));
    }

    // Every control of the menu: its kind, caption, frame and place, as given in twips
    // (fifteen to a pixel) relative to the window or to the frame that holds it.
    void controlsAtTheirPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("in"); // the frame, or empty for the window
        QTest::addColumn<QRect>("twips");
        // The first argument serves twice, as the row's tag in the test output and as the object
        // name to look up.
        const auto row = [](const char *name, const char *kind, const char *caption, const char *in, QRect twips) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind)
                                << QString::fromLatin1(caption) << QString::fromLatin1(in) << twips;
        };
        row("gameTypeBox", "QGroupBox", "Game Type", "", QRect(105, 120, 3570, 525));
        row("creditsOption", "QRadioButton", "Credits", "gameTypeBox", QRect(375, 255, 1065, 210));
        row("percentOption", "QRadioButton", "Percent", "gameTypeBox", QRect(1890, 240, 1065, 210));
        row("incrementBox", "QGroupBox", "Increment", "", QRect(90, 660, 3585, 555));
        row("increment100", "QRadioButton", "100", "incrementBox", QRect(405, 225, 810, 225));
        row("increment1000", "QRadioButton", "1000", "incrementBox", QRect(1890, 225, 810, 225));
        row("creditsBox", "QGroupBox", "Set Credits to", "", QRect(90, 1305, 3600, 1005));
        row("addCreditsButton", "QPushButton", "Add Credits", "creditsBox", QRect(135, 225, 1605, 330));
        // The caption expected here is the starting amount, as the label has no other text.
        row("amountLabel", "QLabel", "1000", "creditsBox", QRect(1725, 360, 1215, 375));
        // The arrows carry no text; arrowPictures() checks what they draw.
        row("raiseButton", "QAbstractButton", "", "creditsBox", QRect(3120, 315, 405, 225));
        row("lowerButton", "QAbstractButton", "", "creditsBox", QRect(3120, 615, 405, 225));
        row("takeOutButton", "QPushButton", "Take Out Credits", "creditsBox", QRect(135, 585, 1620, 360));
        // Shares its rectangle with historyButton, at 13, 162 and 90 by 24 pixels;
        // metersButtonStaysHidden() checks that this one is not on show.
        row("metersButton", "QPushButton", "Meters", "", QRect(195, 2430, 1350, 360));
        row("exitButton", "QPushButton", "Exit", "", QRect(1725, 2415, 1590, 375));
        // The game's own buttons, below the given ones.
        row("historyButton", "QPushButton", "Game History", "", QRect(195, 2430, 1350, 360));
        row("statisticsButton", "QPushButton", "Statistics", "", QRect(195, 2880, 1350, 360));
        // The ampersand marks the shortcut letter. text() returns it too, so it belongs in the
        // expected caption.
        row("saferPlayButton", "QPushButton", "&Safer play", "", QRect(1725, 2865, 1590, 375));
    }

    void controlsAtTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        QFETCH(QString, in);
        QFETCH(QRect, twips);
        MenuRig rig;
        // 3780 / 15 is 252 and 3360 / 15 is 224, the size firstOpening() expects.
        QCOMPARE(rig.menu.size(), QSize(3780 / 15, 3360 / 15));
        auto *w = rig.menu.findChild<QWidget *>(name);
        QVERIFY(w);
        // inherits() accepts subclasses as well, so the arrows can be listed as QAbstractButton
        // whatever their own class is. On failure the message gives the real class.
        QVERIFY2(w->inherits(qPrintable(kind)), w->metaObject()->className());
        // The twips in the table are all multiples of 15, so the integer division drops nothing.
        // raiseButton, for one, goes from (3120, 315, 405, 225) to (208, 21, 27, 15).
        QCOMPARE(w->geometry(), QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15));
        // The cast gives both branches a common type, which the conditional operator needs.
        QWidget *frame = in.isEmpty() ? static_cast<QWidget *>(&rig.menu) : rig.menu.findChild<QGroupBox *>(in);
        QVERIFY(frame);
        QCOMPARE(w->parentWidget(), frame);
        // Stays a null string if no branch matches. QString counts null and empty as equal, which
        // also suits the arrows.
        QString shown;
        if (auto *box = qobject_cast<QGroupBox *>(w))
            shown = box->title();
        else if (auto *label = qobject_cast<QLabel *>(w))
            shown = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            shown = button->text();
        QCOMPARE(shown, caption);
    }

    void arrows_data()
    {
        QTest::addColumn<QString>("increment"); // the option to pick
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("arrow");
        QTest::addColumn<QString>("result");
        QTest::newRow("up by 1000") << "increment1000"
                                    << "1000"
                                    << "raiseButton"
                                    << "2000";
        QTest::newRow("up by 100") << "increment100"
                                   << "1000"
                                   << "raiseButton"
                                   << "1100";
        QTest::newRow("down by 100") << "increment100"
                                     << "1100"
                                     << "lowerButton"
                                     << "1000";
        QTest::newRow("down to zero") << "increment1000"
                                      << "1000"
                                      << "lowerButton"
                                      << "0";
        // 500 - 1000 would fall below zero. The step is then not taken at all, so 500 stays and is
        // not cut to 0.
        QTest::newRow("not below the increment") << "increment1000"
                                                 << "500"
                                                 << "lowerButton"
                                                 << "500";
        QTest::newRow("100 from 100") << "increment100"
                                      << "100"
                                      << "lowerButton"
                                      << "0";
        // 2147482647 + 1000 is exactly 2147483647, the largest signed 32-bit value, so the top
        // itself can be reached.
        QTest::newRow("up to the 32-bit top") << "increment1000"
                                              << "2147482647"
                                              << "raiseButton"
                                              << "2147483647";
        // 2147483000 + 1000 would be 353 past the top, so the amount stays as it was and does not
        // stop at the limit.
        QTest::newRow("not past the 32-bit top") << "increment1000"
                                                 << "2147483000"
                                                 << "raiseButton"
                                                 << "2147483000";
        // The same limit with the small step: 2147483547 + 100 just reaches it.
        QTest::newRow("100 below the top") << "increment100"
                                           << "2147483547"
                                           << "raiseButton"
                                           << "2147483647";
    }

    void arrows()
    {
        QFETCH(QString, increment);
        QFETCH(QString, start);
        QFETCH(QString, arrow);
        QFETCH(QString, result);
        MenuRig rig;
        // The column holds the option's object name. For increment1000 the click changes nothing,
        // as a new menu already has it checked.
        rig.click(qPrintable(increment));
        QCOMPARE(rig.menu.increment(), increment == u"increment100" ? 100 : 1000);
        rig.setAmount(start);
        rig.click(qPrintable(arrow));
        QCOMPARE(rig.amount(), result);
    }

    void addCredits_data()
    {
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("newBalance");
        QTest::addColumn<QString>("credIn");
        // The balance was brought in: CredIn holds it before the amount is added.
        QTest::newRow("first credits") << "0"
                                       << "1000"
                                       << "1000"
                                       << "1000";
        QTest::newRow("onto a balance") << "250"
                                        << "1000"
                                        << "1250"
                                        << "1250";
        // The 250 expected in CredIn is what holds() stored; adding 0 leaves it alone.
        QTest::newRow("zero adds nothing") << "250"
                                           << "0"
                                           << "250"
                                           << "250";
        QTest::newRow("up to the 32-bit top") << "2147482647"
                                              << "1000"
                                              << "2147483647"
                                              << "2147483647";
        // One more than the row above: 2147482648 + 1000 is 2147483648, one past the top. The
        // whole amount is refused, and neither the balance nor CredIn moves.
        QTest::newRow("past the 32-bit top refused") << "2147482648"
                                                     << "1000"
                                                     << "2147482648"
                                                     << "2147482648";
    }

    void addCredits()
    {
        QFETCH(QString, balance);
        QFETCH(QString, amount);
        QFETCH(QString, newBalance);
        QFETCH(QString, credIn);
        MenuRig rig;
        rig.holds(balance.toLongLong(), 0);
        rig.setAmount(amount);
        rig.click("addCreditsButton");
        QCOMPARE(rig.balance(), newBalance);
        // Read from the file, so the new total must have been written by the time the click
        // returns.
        QCOMPARE(stored(CredIn), credIn);
        QCOMPARE(rig.amount(), amount); // the amount stays for the next time
    }

    void takeOutCredits_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("pending");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("credOut");
        QTest::addColumn<QString>("credWon");
        // 250 + 40 gives the 290 asked about and booked in CredOut. The win not yet collected is
        // booked in CredWon by the same step.
        QTest::newRow("yes") << QMessageBox::Yes << "250"
                             << "40"
                             << "taking out Credits to the amount of 290"
                             << "290"
                             << "40";
        // A No books nothing: CredOut and CredWon keep the 0 that holds() stored.
        QTest::newRow("no") << QMessageBox::No << "250"
                            << "40"
                            << "taking out Credits to the amount of 290"
                            << "0"
                            << "0";
        // Twice 2147483647 is 4294967294, which signed 32-bit arithmetic would turn into -2. Both
        // the question and CredOut must give the full sum.
        QTest::newRow("no 32-bit wrap") << QMessageBox::Yes << "2147483647"
                                        << "2147483647"
                                        << "taking out Credits to the amount of 4294967294"
                                        << "4294967294"
                                        << "2147483647";
    }

    void takeOutCredits()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QString, balance);
        QFETCH(QString, pending);
        QFETCH(QString, question);
        QFETCH(QString, credOut);
        QFETCH(QString, credWon);
        MenuRig rig;
        rig.holds(balance.toLongLong(), pending.toLongLong());
        // Starts as <unset> because the expected title is empty; an untouched string would
        // otherwise pass for a box that was seen.
        QString text, title = QStringLiteral("<unset>");
        // Armed first, because the click below does not return until the box has been answered.
        answerNextBox(answer, &text, &title);
        rig.click("takeOutButton");
        QCOMPARE(text, question);
        QCOMPARE(title, QString());
        QCOMPARE(stored(CredOut), credOut);
        QCOMPARE(stored(CredWon), credWon);
        const bool yes = answer == QMessageBox::Yes;
        QCOMPARE(rig.balance(), yes ? QStringLiteral("0") : balance);
        QCOMPARE(rig.pending(), yes ? QStringLiteral("0") : pending);
    }

    // The arrows are reached with Tab after the amount, like the menu's other buttons, and
    // Space presses the one that has the focus.
    void arrowsTakeTheKeyboardFocus()
    {
        MenuRig rig;
        // Keyboard focus goes to a widget of the active window, so the menu has to be active
        // before the Tab order can be followed.
        QApplication::setActiveWindow(&rig.menu);
        QVERIFY(QTest::qWaitForWindowActive(&rig.menu));
        // The starting point is the button before the amount. The amount is a plain label and is
        // passed over, so one Tab leads to the raise arrow.
        rig.control("addCreditsButton")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), rig.control("raiseButton"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(rig.amount(), QStringLiteral("2000"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), rig.control("lowerButton"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(rig.amount(), QStringLiteral("1000"));
    }

    // A win settles while the question is up: the amount it named is no longer what a Yes
    // would take, so it asks again with the new one, and only a Yes to that takes it out.
    // Switching to Percent, which pays out too, asks the same way.
    void payOutTakesWhatTheQuestionNamed_data()
    {
        QTest::addColumn<bool>("percent");
        QTest::addColumn<QMessageBox::StandardButton>("second");
        QTest::addColumn<QString>("credOut");
        // 280 is the amount named by the second question; the 290 of the first is never booked.
        QTest::newRow("take out, yes again") << false << QMessageBox::Yes << "280";
        QTest::newRow("take out, then no") << false << QMessageBox::No << "0";
        QTest::newRow("percent, yes again") << true << QMessageBox::Yes << "280";
        QTest::newRow("percent, then no") << true << QMessageBox::No << "0";
    }
    void payOutTakesWhatTheQuestionNamed()
    {
        QFETCH(bool, percent);
        QFETCH(QMessageBox::StandardButton, second);
        QFETCH(QString, credOut);
        MenuRig rig;
        rig.holds(250, 40);
        QStringList asked;
        // Runs while the first box still asks about 290. It replaces the 250 and 40 with a balance
        // of 280 and no win, so the first Yes answers a question that no longer holds.
        answerBoxes({QMessageBox::Yes, second}, &asked, [&] { rig.holds(280, 0); });
        rig.click(percent ? "percentOption" : "takeOutButton");
        const QString question = percent
                                     ? QStringLiteral("switching to Percent:\ntaking out Credits to the amount of %1")
                                     : QStringLiteral("taking out Credits to the amount of %1");
        // Compares the whole list, so a third question or a missing second one fails as well.
        QCOMPARE(asked, QStringList({question.arg(290), question.arg(280)}));
        QCOMPARE(stored(CredOut), credOut);
        const bool yes = second == QMessageBox::Yes;
        QCOMPARE(rig.balance(), yes ? QStringLiteral("0") : QStringLiteral("280"));
        // -1 is Percent and 0 is Credits. The type changes only if the second answer was Yes too.
        QCOMPARE(rig.machine.gameType(), percent && yes ? -1 : 0);
        QCOMPARE(rig.control("percentOption")->isChecked(), percent && yes);
        QCOMPARE(rig.control<QGroupBox>("creditsBox")->isEnabled(), !(percent && yes));
    }

    // Asked once, named for what it pays out; with nothing held the switch is not asked.
    void percentAsksWhenCreditsAreHeld_data()
    {
        QTest::addColumn<qint64>("balance");
        QTest::addColumn<qint64>("pending");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("type");
        QTest::newRow("credits, yes") << qint64(250) << qint64(0) << QMessageBox::Yes
                                      << "switching to Percent:\ntaking out Credits to the amount of 250" << -1;
        // The balance is 0 here, so the win not yet collected is enough on its own to bring up the
        // question.
        QTest::newRow("a pending win, no") << qint64(0) << qint64(40) << QMessageBox::No
                                           << "switching to Percent:\ntaking out Credits to the amount of 40" << 0;
        // NoButton stands for no box at all, and the empty question turns into an empty list of
        // questions below.
        QTest::newRow("nothing held") << qint64(0) << qint64(0) << QMessageBox::NoButton << QString() << -1;
    }
    void percentAsksWhenCreditsAreHeld()
    {
        QFETCH(qint64, balance);
        QFETCH(qint64, pending);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QString, question);
        QFETCH(int, type);
        MenuRig rig;
        rig.holds(balance, pending);
        QStringList asked;
        // With no box to come the watcher is not armed, as it would go on waiting for one.
        if (answer != QMessageBox::NoButton)
            answerBoxes({answer}, &asked);
        rig.click("percentOption");
        QCOMPARE(asked, question.isEmpty() ? QStringList() : QStringList {question});
        QCOMPARE(rig.machine.gameType(), type);
        QCOMPARE(rig.control("percentOption")->isChecked(), type == -1);
        // An accepted switch books everything held. With nothing held that sum is 0, the same as
        // for a refusal, so that row rests on the type and the checked option.
        QCOMPARE(stored(CredOut), type == -1 ? QString::number(balance + pending) : QStringLiteral("0"));
    }

    void gameTypeSwitch()
    {
        MenuRig rig;
        auto *creditsBox = rig.control<QGroupBox>("creditsBox");
        auto *incrementBox = rig.control<QGroupBox>("incrementBox");
        // Credits must be held for the switch to ask, which is why an answer is armed below.
        rig.holds(500, 0);

        QStringList asked;
        answerBoxes({QMessageBox::Yes}, &asked);
        rig.click("percentOption");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(rig.machine.gameType(), int(-1));
        QCOMPARE(rig.balance(), QStringLiteral("0"));
        // The credits the player held are paid out, not dropped.
        QCOMPARE(stored(CredOut), QStringLiteral("500"));
        QVERIFY(!creditsBox->isEnabled());
        QVERIFY(!incrementBox->isEnabled());
        // A disabled frame's controls ignore the player.
        rig.click("raiseButton");
        // Tried while the frame is disabled, after the raise arrow; the checks below expect
        // amount, increment and balance all unmoved.
        rig.click("increment100");
        rig.click("addCreditsButton");
        QCOMPARE(rig.amount(), QStringLiteral("1000"));
        QCOMPARE(rig.menu.increment(), 1000);
        QCOMPARE(rig.balance(), QStringLiteral("0"));
        // The 500 is what holds() brought in. The amount of 1000 on display was not added by the
        // click on the disabled button.
        QCOMPARE(stored(CredIn), QStringLiteral("500"));

        rig.click("percentOption"); // already chosen: nothing happens
        QCOMPARE(rig.machine.gameType(), int(-1));

        // Going back to Credits brings up no question, so no answer is armed. CredOut staying at
        // 500 shows that nothing is paid out a second time.
        rig.click("creditsOption");
        QCOMPARE(rig.machine.gameType(), int(0));
        QCOMPARE(stored(CredOut), QStringLiteral("500"));
        QVERIFY(creditsBox->isEnabled());
        QVERIFY(incrementBox->isEnabled());
        // 1000 + 1000 gives 2000, so the arrow works again and the clicks made while it was
        // disabled left no trace in the amount.
        rig.click("raiseButton");
        QCOMPARE(rig.amount(), QStringLiteral("2000"));
    }

    // While a game, its pause or a count-up runs the type stays, and the option shows it.
    void gameTypeSwitchRefusedDuringAGame_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<qint32>("countUp");
        QTest::newRow("spinning") << int(MachineState::Phase::Spinning) << 0;
        QTest::newRow("end pause") << int(MachineState::Phase::EndPause) << 0;
        // The phase is Idle here, so the count-up by itself has to be enough to refuse the switch.
        QTest::newRow("count-up") << int(MachineState::Phase::Idle) << 30;
    }
    void gameTypeSwitchRefusedDuringAGame()
    {
        QFETCH(int, phase);
        QFETCH(qint32, countUp);
        MenuRig rig;
        // Credits are held first, so that a switch let through by mistake would show in the
        // balance and in CredOut.
        rig.holds(300, 0);
        rig.machine.setPhase(MachineState::Phase(phase));
        if (countUp)
            rig.machine.startCountUp(countUp);
        // No answer is armed, so a question coming up here would have nobody to close it.
        rig.click("percentOption"); // refused: not asked about either
        QCOMPARE(rig.machine.gameType(), int(0));
        QVERIFY(rig.control("creditsOption")->isChecked());
        QVERIFY(!rig.control("percentOption")->isChecked());
        QVERIFY(rig.control<QGroupBox>("creditsBox")->isEnabled());
        QCOMPARE(rig.balance(), QStringLiteral("300"));
        QCOMPARE(stored(CredOut), QStringLiteral("0"));
    }

    void metersButtonStaysHidden()
    {
        MenuRig rig;
        auto *metersButton = rig.control("metersButton");
        QCOMPARE(metersButton->text(), QStringLiteral("Meters"));
        QVERIFY(!metersButton->isVisible());
        // Switching the type and reopening the menu both change what is enabled or shown, and
        // neither may bring the button out. Nothing is held, so the switch does not ask.
        rig.click("percentOption");
        rig.click("creditsOption");
        rig.menu.hide();
        rig.menu.show();
        QVERIFY(!metersButton->isVisible());

        // click() presses the button from code, since a hidden one cannot be reached with the
        // mouse.
        metersButton->click(); // the window it opens does not block
        // Null until openMeters() has run, so this shows that the button called the function given
        // to the menu.
        QVERIFY(rig.metersWindow);
        QVERIFY(rig.metersWindow->isVisible());
        QVERIFY(!rig.metersWindow->isModal());
    }

    void exitHidesAndKeepsState()
    {
        MenuRig rig;
        // One step of 100 makes the amount 1100, so amount and increment both differ from those of
        // a new menu.
        rig.click("increment100");
        rig.click("raiseButton");
        // Moved off the place where it first opened, so that coming back to a default position
        // would be noticed.
        rig.menu.move(rig.menu.pos() + QPoint(40, 30));
        const QPoint at = rig.menu.pos();
        rig.click("exitButton");
        QVERIFY(!rig.menu.isVisible());
        // The closed menu's window is given back, and made again, where it was, when it opens.
        QTRY_VERIFY(!rig.menu.windowHandle());
        rig.menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.menu));
        QCOMPARE(rig.menu.pos(), at);
        QCOMPARE(rig.amount(), QStringLiteral("1100"));
        QCOMPARE(rig.menu.increment(), 100);
        // 1100 + 100 gives 1200: the kept increment is still the one the arrow uses, not merely
        // the one shown.
        rig.click("raiseButton");
        QCOMPARE(rig.amount(), QStringLiteral("1200"));
    }

    void arrowPictures()
    {
        MenuRig rig;
        // grab() draws the button into a picture of its own, so what lies over the window on the
        // screen does not matter.
        const QImage up = rig.control("raiseButton")->grab().toImage();
        const QImage down = rig.control("lowerButton")->grab().toImage();
        // Limits and not exact colours, so a slightly different shade still counts as blue or
        // grey.
        const auto isBlue = [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 60 && qGreen(c) < 60; };
        const auto isGrey = [](QRgb c) { return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) > 150; };
        // Blue triangles on grey: the up arrow is wide at the bottom, the down arrow at the top.
        QVERIFY(isGrey(up.pixel(2, 2)));
        // The button is 27 pixels wide, so column 13 is its middle, which the triangle covers near
        // half height.
        QVERIFY(isBlue(up.pixel(13, 6)));
        // Column 7 is left of the middle: near the bottom it lies inside the up arrow's wide base,
        // near the top outside its point. The down arrow is checked at the same two places with
        // the results swapped.
        QVERIFY(isBlue(up.pixel(7, 11)));
        QVERIFY(!isBlue(up.pixel(7, 4)));
        QVERIFY(isBlue(down.pixel(7, 4)));
        QVERIFY(!isBlue(down.pixel(7, 11)));
    }

private:
    // The folder made in main(), under which init() clears the stored files.
    QString m_configHome;
};

int main(int argc, char *argv[])
{
    // The settings folder is fixed once per process, so it is chosen before anything starts.
    TestConfigFolder configHome;
    // Declared after configHome and before the test object, so the application is there for every
    // widget the tests make and the folder outlives both.
    QApplication app(argc, argv);
    TestPlayerMenu test(configHome.path());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_playermenu.moc"
