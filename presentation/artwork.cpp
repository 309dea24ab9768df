// SPDX-License-Identifier: MIT
#include "presentation/artwork.h"

#include <QColor>
#include <QLoggingCategory>
#include <QPainter>
#include <QSvgRenderer>

Q_LOGGING_CATEGORY(lcArtwork, "farrowind.artwork")

namespace {

constexpr int symbolCount = 7;
constexpr int SymbolSize = 128;

const char *const symbolIds[symbolCount] = {
    "single-bar", "double-bar", "triple-bar", "bell", "cherries", "plum", "orange",
};

// Every picture besides the symbols; the size of each comes from its SVG file.
QStringList pictureIds()
{
    QStringList ids;
    for (int bet : {1, 2, 5, 10, 20})
        ids << QStringLiteral("bet%1").arg(bet) << QStringLiteral("bet%1-sel").arg(bet);
    for (int lines : {1, 3, 5, 7, 10})
        ids << QStringLiteral("lines%1").arg(lines) << QStringLiteral("lines%1-sel").arg(lines);
    for (int line = 1; line <= 10; ++line)
        ids << QStringLiteral("plate%1").arg(line) << QStringLiteral("plate%1-off").arg(line);
    for (const char *suit : {"spades", "clubs", "hearts", "diamonds"})
        ids << QStringLiteral("card-%1").arg(QLatin1String(suit)) << QStringLiteral("suit-%1").arg(QLatin1String(suit));
    ids << QStringLiteral("autoplay") << QStringLiteral("autoplay-stop") << QStringLiteral("doubleup")
        << QStringLiteral("scorecard") << QStringLiteral("quit") << QStringLiteral("menu")
        << QStringLiteral("dollar-plate") << QStringLiteral("card-back") << QStringLiteral("history-strip")
        << QStringLiteral("guess-red") << QStringLiteral("guess-black") << QStringLiteral("guess-heart")
        << QStringLiteral("guess-diamond") << QStringLiteral("guess-spade") << QStringLiteral("guess-club")
        << QStringLiteral("take-win") << QStringLiteral("arrow-up") << QStringLiteral("arrow-down");
    return ids;
}

// Renders one SVG file at its own size onto a transparent image; null if it cannot be read.
QImage renderSvg(const QString &path)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        qCWarning(lcArtwork) << "cannot read picture" << path;
        return {};
    }
    QImage image(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(QPointF(0, 0), renderer.defaultSize()));
    return image;
}

QImage onBackdrop(const QImage &art, Artwork::Backdrop backdrop)
{
    QImage image(SymbolSize, SymbolSize, QImage::Format_RGB32);
    QPainter painter(&image);
    if (backdrop == Artwork::Backdrop::Split) {
        // The centre reel is shared by both halves of the machine: its pictures show the border.
        const int half = SymbolSize / 2;
        painter.fillRect(0, 0, half, SymbolSize, Artwork::backdropColour(Artwork::Backdrop::Gold));
        painter.fillRect(half, 0, SymbolSize - half, SymbolSize, Artwork::backdropColour(Artwork::Backdrop::Silver));
    } else {
        painter.fillRect(image.rect(), Artwork::backdropColour(backdrop));
    }
    if (!art.isNull())
        painter.drawImage(image.rect(), art);
    return image;
}

} // namespace

Artwork::Artwork()
{
    for (int s = 0; s < symbolCount; ++s) {
        const QString id = symbolId(s);
        const QImage art = renderSvg(QStringLiteral(":/art/symbols/%1.svg").arg(id));
        // Kept transparent as well, for pictures that draw a symbol on their own ground.
        if (!art.isNull())
            m_pictures.insert(id, art);
        for (Backdrop b : {Backdrop::Gold, Backdrop::Split, Backdrop::Silver})
            m_symbols[size_t(b)][size_t(s)] = onBackdrop(art, b);
    }
    // The other pictures are rendered the first time they are asked for, once each: the
    // double-up's cards need not delay the first frame of the main screen.
}

const QImage &Artwork::symbol(int symbol, Backdrop backdrop) const
{
    if (symbol < 0 || symbol >= symbolCount) {
        static const QImage none;
        qCWarning(lcArtwork) << "no symbol" << symbol;
        return none;
    }
    return m_symbols[size_t(backdrop)][size_t(symbol)];
}

QPixmap Artwork::pixmap(const QString &id) const
{
    const QImage picture = image(id);
    return picture.isNull() ? QPixmap() : QPixmap::fromImage(picture);
}

QImage Artwork::image(const QString &id) const
{
    const auto it = m_pictures.constFind(id);
    if (it != m_pictures.constEnd())
        return *it;
    static const QStringList known = pictureIds();
    if (!known.contains(id)) {
        qCWarning(lcArtwork) << "no picture named" << id;
        return {};
    }
    const QImage picture = renderSvg(QStringLiteral(":/art/%1.svg").arg(id));
    if (!picture.isNull())
        m_pictures.insert(id, picture);
    return picture;
}

QString Artwork::symbolId(int symbol)
{
    if (symbol < 0 || symbol >= symbolCount)
        return {};
    return QLatin1String(symbolIds[symbol]);
}

QColor Artwork::backdropColour(Backdrop backdrop)
{
    switch (backdrop) {
    case Backdrop::Gold:
    case Backdrop::Split:
        return QColor(0x6b, 0x7a, 0x1e); // olive green
    case Backdrop::Silver:
        return QColor(0x9c, 0x9c, 0x9c); // grey
    }
    return {};
}
