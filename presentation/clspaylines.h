// SPDX-License-Identifier: MIT
// The numbered plates beside the reels that show which pay lines are played.
#pragma once

#include <QPixmap>

#include <array>
#include <memory>

class ImageItem;

class clsPayLineMarker
{
public:
    void setImgMe(ImageItem *MyImage) { m_imgMe = MyImage; }
    ImageItem *imgMe() const { return m_imgMe; }
    void setImgDisabled(const QPixmap &vData) { m_imgDisabled = vData; }
    QPixmap imgDisabled() const { return m_imgDisabled; }
    void setImgEnabled(const QPixmap &vData) { m_imgEnabled = vData; }
    QPixmap imgEnabled() const { return m_imgEnabled; }
    void setEnabled(bool vData);
    // Reading copies the picture again, as every refresh does.
    bool Enabled();

private:
    void Refresh();

    bool m_enabled = false;
    QPixmap m_imgEnabled;
    QPixmap m_imgDisabled;
    ImageItem *m_imgMe = nullptr;
};

class clsPayLines
{
public:
    // The parameters are accepted for the callers' sake; the positions are fixed.
    void Arrange(qint16 Left, qint16 Top, qint16 Height);
    void Add(qint16 PayLine, ImageItem *imgTarget, const QPixmap &imgEnabled, const QPixmap &imgDisabled);
    void Show(qint16 PayLines);

    clsPayLineMarker &marker(qint16 line);

    // Where each line's marker stands inside the playing area.
    static QPoint position(qint16 line);

private:
    std::array<std::unique_ptr<clsPayLineMarker>, 11> m_markers;
};
