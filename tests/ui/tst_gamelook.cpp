// SPDX-License-Identifier: MIT
// The dialogs take the game's dark look and stay readable: every text colour of the palette
// stands out from the ground it is drawn on.
#include "ui/dialogs/gamelook.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

// Measures the contrast between pairs of colours in the GameLook palette, then applies the look to
// the application and reads the colours back from a message box. The first test works on the
// palette alone and does not depend on the look being applied.
class TestGameLook : public QObject
{
    Q_OBJECT

private slots:
    void textStandsOutFromItsGround_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("ground");
        QTest::addColumn<int>("text");
        QTest::addColumn<double>("least"); // 4.5: readable small text; 3: large or unavailable
        // The palette enums travel through the table as plain ints, and the test casts them back.
        const int active = QPalette::Active;
        QTest::newRow("window") << active << int(QPalette::Window) << int(QPalette::WindowText) << 4.5;
        QTest::newRow("field") << active << int(QPalette::Base) << int(QPalette::Text) << 4.5;
        QTest::newRow("button") << active << int(QPalette::Button) << int(QPalette::ButtonText) << 4.5;
        QTest::newRow("selection") << active << int(QPalette::Highlight) << int(QPalette::HighlightedText) << 4.5;
        QTest::newRow("tooltip") << active << int(QPalette::ToolTipBase) << int(QPalette::ToolTipText) << 4.5;
        QTest::newRow("unavailable caption")
            << int(QPalette::Disabled) << int(QPalette::Window) << int(QPalette::WindowText) << 3.0;
        QTest::newRow("unavailable button")
            << int(QPalette::Disabled) << int(QPalette::Button) << int(QPalette::ButtonText) << 3.0;
    }
    void textStandsOutFromItsGround()
    {
        QFETCH(int, group);
        QFETCH(int, ground);
        QFETCH(int, text);
        QFETCH(double, least);
        const QPalette p = GameLook::palette();
        const auto g = QPalette::ColorGroup(group);
        const double ratio =
            GameLook::contrast(p.color(g, QPalette::ColorRole(ground)), p.color(g, QPalette::ColorRole(text)));
        // The limit belongs to the row: a ratio of 4.0 fails for "window", which needs 4.5, but
        // passes for "unavailable button", which needs 3.0. The measured ratio is printed on
        // failure.
        QVERIFY2(ratio >= least, qPrintable(QString::number(ratio)));
        // Dark grounds, as the game's screens are.
        if (ground != QPalette::Highlight)
            QVERIFY(p.color(g, QPalette::ColorRole(ground)).lightness() < 100);
    }

    void everyDialogTakesIt()
    {
        // The box gets no colours of its own, so what it reports below comes from the application.
        GameLook::apply(*qApp);
        QMessageBox box(QMessageBox::NoIcon, QString(), QStringLiteral("taking out Credits to the amount of 10"),
                        QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.palette().color(QPalette::Window), GameLook::palette().color(QPalette::Window));
        // Qt can hold a separate palette for a class of widgets, so the button is asked as well as
        // the window around it.
        QCOMPARE(box.button(QMessageBox::Yes)->palette().color(QPalette::ButtonText),
                 GameLook::palette().color(QPalette::ButtonText));
    }
};

QTEST_MAIN(TestGameLook)
#include "tst_gamelook.moc"
