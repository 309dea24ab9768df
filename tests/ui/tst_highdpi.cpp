// SPDX-License-Identifier: MIT
// On a screen of device pixel ratio 2 every picture is drawn from its SVG at the screen's own
// pixels, not a logical picture blown up: sharp at twice the size.
#include "support/gamefixture.h"

#include <QPainter>

class TestHighDpi : public QObject
{
    Q_OBJECT

    TestConfigFolder m_config;

private slots:
    void initTestCase() { QVERIFY(m_config.isValid()); }

    void picturesAreDrawnAtDevicePixels_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("bet button") << "bet";
        QTest::newRow("lines button") << "lines";
        QTest::newRow("menu button") << "menu";
        QTest::newRow("auto play") << "autoplay";
        QTest::newRow("dollar plate") << "dollar";
    }
    void picturesAreDrawnAtDevicePixels()
    {
        QFETCH(QString, item);
        Game g;
        MainScreen &s = g.s();
        QGraphicsObject *shown = nullptr;
        QPixmap logical;
        if (item == QLatin1String("bet")) {
            shown = s.betButtons[2];
            logical = s.betButtons[2]->picture();
        } else if (item == QLatin1String("lines")) {
            shown = s.lineButtons[3];
            logical = s.lineButtons[3]->picture();
        } else if (item == QLatin1String("menu")) {
            shown = s.menuButton;
            logical = s.menuButton->picture();
        } else if (item == QLatin1String("autoplay")) {
            shown = s.autoPlayButton;
            logical = s.autoPlayButton->picture();
        } else {
            shown = s.dollarPlate;
            logical = s.dollarPlate->picture();
        }

        const qreal ratio = 2;
        const QSizeF screen = s.scene()->sceneRect().size();
        QImage drawn((screen * ratio).toSize(), QImage::Format_RGB32);
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(Qt::black);
        {
            QPainter p(&drawn);
            s.scene()->render(&p, QRectF(QPointF(0, 0), screen), s.scene()->sceneRect());
        }
        drawn.setDevicePixelRatio(1);

        const QRectF box = shown->sceneBoundingRect();
        const QRect device(QPointF(box.topLeft() * ratio).toPoint(), QSizeF(box.size() * ratio).toSize());
        // The bottom row of the bet buttons is cut off by the playing area: leave it out.
        const QRect compared(QPoint(0, 0), device.size() - QSize(0, 4));
        const QImage sharp =
            sharedArtwork().pixmap(logical, device.size()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage onScreen = drawn.copy(device.translated(0, 0)).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(onScreen.copy(compared), sharp.copy(compared));
        // A picture blown up from its logical size would look different.
        const QImage blurred = logical.scaled(device.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                   .toImage()
                                   .convertToFormat(QImage::Format_RGB32);
        QVERIFY(onScreen.copy(compared) != blurred.copy(compared));
    }
};

QTEST_MAIN(TestHighDpi)
#include "tst_highdpi.moc"
