// SPDX-License-Identifier: MIT
// Places on the game's full 800 x 600 screen, and the player's first steps, for the
// end-to-end tests.
#pragma once

#include "support/xsession.h"

#include "ui/art/artwork.h"

#include <QPainter>

namespace GameScreen {

inline constexpr QRect doubleUpButton {35, 510, 100, 72};
inline constexpr QRect menuButton {726, 83, 73, 19};
// The double-up screen stands at (-11, -5).
inline constexpr QRect cardPlace {344 - 11, 195 - 5, 141, 200};
inline constexpr QRect dollarPlate {0, 0, 150, 50};
// Player Menu controls, inside its client area (twips / 15).
inline constexpr QPoint addCredits {6 + 9 + 53, 87 + 15 + 11};
inline constexpr QPoint menuExit {115 + 53, 161 + 12};

// Pixel for pixel, whatever colour space the screenshot file declared.
inline bool samePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            if ((p[col] ^ q[col]) & 0x00ffffff)
                return false;
    }
    return true;
}

// The picture as the full screen shows it, over black, in this place.
inline bool shows(const Artwork &art, const QImage &shot, const QRect &place, const QString &id)
{
    const QImage picture = art.image(id);
    QImage shown(picture.size(), QImage::Format_RGB32);
    shown.fill(Qt::black);
    QPainter(&shown).drawImage(0, 0, picture);
    return samePixels(shot.copy(place), shown.scaled(place.size()));
}

// Pixels in this area that are clearly red (the muted speaker's cross).
inline int redPixels(const QImage &shot, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            count += c.red() > 150 && c.green() < 90 && c.blue() < 90;
        }
    return count;
}

inline QPoint inMenu(XSession &x, const QPoint &p)
{
    QRect menu;
    XSession::waitFor(
        [&] {
            menu = x.windowRect(QStringLiteral("Player Menu"));
            return !menu.isEmpty();
        },
        10000);
    return menu.topLeft() + p;
}

// A thousand credits through the real Player Menu (the main screen must fill the display).
inline bool addThousandCredits(XSession &x)
{
    x.click(menuButton.center());
    const QPoint add = inMenu(x, addCredits);
    QThread::msleep(700); // the menu is made on first use: let it settle before it is clicked
    x.click(add);
    QThread::msleep(300);
    x.click(inMenu(x, menuExit));
    return XSession::waitFor([&] { return x.windowRect(QStringLiteral("Player Menu")).isEmpty(); }, 10000);
}

} // namespace GameScreen
