// SPDX-License-Identifier: MIT
// A one-line label whose text is drawn smaller when it is wider than the label, so the widest
// figure is shown whole instead of cut off at the label's edge or run into its neighbour.
#pragma once

#include <QLabel>

class FittedLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

    // The font the text is drawn in: the label's, or smaller where the text would not fit.
    QFont fittedFont() const;
    // Where the text is drawn, in the label's coordinates.
    QRect textRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
