// SPDX-License-Identifier: MIT
#include "ui/dialogs/meterswindow.h"

#include "rules/captionnumber.h"
#include "ui/dialogs/dialoglayout.h"
#include "ui/dialogs/fittedlabel.h"

#include <QLabel>
#include <QPushButton>

using namespace DialogLayout;

namespace {
// The row captions share one right edge so their colons line up; the values share a left edge.
constexpr int WindowWidth = 2205;
constexpr int ValueLeft = 1335;
// 1335 twips are 89 pixels, so the captions end at 84, five pixels short of the values.
constexpr int CaptionRight = pixels(ValueLeft) - 5;
// Already in pixels, unlike the twips around it, and must not go through pixels().
constexpr int RowHeight = 16;

struct Row
{
    CreditMeters::Meter meter;
    const char *captionName;
    const char *caption;
    const char *valueName;
    int topTwips;
};

// The captions are only marked for translation here; tr() in the constructor looks them up, so the
// context named must stay the class's own.
constexpr Row Rows[] = {
    {CreditMeters::Meter::In, "creditsInTitle", QT_TRANSLATE_NOOP("MetersWindow", "Credits In :"), "credInValue", 375},
    {CreditMeters::Meter::Out, "creditsOutTitle", QT_TRANSLATE_NOOP("MetersWindow", "Credits Out :"), "credOutValue",
     795},
    {CreditMeters::Meter::Played, "creditsPlayedTitle", QT_TRANSLATE_NOOP("MetersWindow", "Credits Played :"),
     "credPlayedValue", 1230},
    {CreditMeters::Meter::Won, "creditsWonTitle", QT_TRANSLATE_NOOP("MetersWindow", "Credits Won :"), "credWonValue",
     1650},
};
} // namespace

// The meters are held by reference and have to outlive the window.
MetersWindow::MetersWindow(const CreditMeters &meters, QWidget *parent)
    : QDialog(parent)
    , m_meters(meters)
{
    setWindowTitle(tr("Meters"));
    setFont(dialogFont(8));
    resize(pixels(WindowWidth), pixels(2685));

    for (const Row &row : Rows) {
        // Fixed places, so the window can be shown at any scale from them.
        auto *caption = new FittedLabel(tr(row.caption), this);
        caption->setObjectName(QLatin1String(row.captionName));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setGeometry(0, pixels(row.topTwips), CaptionRight, RowHeight);

        auto *value = new FittedLabel(this);
        value->setObjectName(QLatin1String(row.valueName));
        // Starts at pixel 89 and is 58 - 4 = 54 wide, which leaves 4 pixels free before the
        // window's edge at 147.
        value->setGeometry(pixels(ValueLeft), pixels(row.topTwips), pixels(WindowWidth - ValueLeft) - 4, RowHeight);
        // The figure alone says nothing to a screen reader: it is named by its caption.
        value->setAccessibleDescription(caption->text());
        // The meter's number is the index, so it has to lie from 0 to 3.
        m_values[int(row.meter)] = value;
    }

    auto *exitButton = new QPushButton(tr("Exit"), this);
    exitButton->setObjectName(QStringLiteral("exitButton"));
    exitButton->setGeometry(twipRect(270, 2160, 1650, 450));
    exitButton->setAutoDefault(false);
    connect(exitButton, &QPushButton::clicked, this, &QWidget::hide);

    connect(&m_meters, &CreditMeters::changed, this, &MetersWindow::showTotals);
    // The signal tells of later changes only, so the totals so far are read once here.
    showTotals();
}

// Reads all the totals again whichever meter changed. It uses the labels in m_values, so it can
// run only after the constructor's loop has filled them.
void MetersWindow::showTotals()
{
    for (const Row &row : Rows) {
        QLabel *value = m_values[int(row.meter)];
        value->setText(CaptionNumber::text(m_meters.total(row.meter)));
    }
}
