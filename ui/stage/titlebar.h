// SPDX-License-Identifier: MIT
// The bar a window manager would draw over a window of its own, with its title, for a window
// the game draws on its stage.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class TitleBar : public QWidget
{
public:
    using QWidget::QWidget;
    void setTitle(const QString &title, const QColor &ground, const QColor &text, int margin);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_title;
    QColor m_ground;
    QColor m_text;
    int m_margin = 0;
};
