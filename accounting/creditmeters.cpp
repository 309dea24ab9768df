// SPDX-License-Identifier: MIT
#include "accounting/creditmeters.h"

#include "accounting/dialoglayout.h"
#include "accounting/settingsstore.h"
#include "rules/captionnumber.h"

#include <QLabel>
#include <QPushButton>

using namespace DialogLayout;

namespace {
// The row captions share one right edge so their colons line up; the values share a left edge.
constexpr int ValueLeft = 1335;
// Subtracting after the conversion keeps the gap between caption and value at five pixels.
constexpr int CaptionRight = pixels(ValueLeft) - 5;

QLabel *rowCaption(QWidget *parent, const char *name, const QString &text, int topTwips)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->adjustSize();
    // Needs the width adjustSize() has just set: a caption 70 pixels wide starts 70 pixels left of
    // CaptionRight and so ends exactly there.
    label->move(CaptionRight - label->width(), pixels(topTwips));
    return label;
}

// The zeros are a placeholder, replaced when the constructor runs each meter for the first time.
QLabel *rowValue(QWidget *parent, const char *name, int topTwips)
{
    auto *label = new QLabel(QStringLiteral("000000"), parent);
    label->setObjectName(QLatin1String(name));
    label->adjustSize();
    label->move(pixels(ValueLeft), pixels(topTwips));
    return label;
}
} // namespace

CreditMeters::CreditMeters(SettingsStore &store, QWidget *parent)
    : QDialog(parent)
    , m_store(store)
{
    setWindowTitle(QStringLiteral("Meters"));
    // Set before the rows are made, because they are measured with the font they inherit from the
    // dialog.
    setFont(dialogFont(8));
    resize(pixels(2205), pixels(2685));

    rowCaption(this, "creditsInTitle", QStringLiteral("Credits In :"), 375);
    m_creditsIn = rowValue(this, "credInValue", 375);
    rowCaption(this, "creditsOutTitle", QStringLiteral("Credits Out :"), 795);
    m_creditsOut = rowValue(this, "credOutValue", 795);
    rowCaption(this, "creditsPlayedTitle", QStringLiteral("Credits Played :"), 1230);
    m_creditsPlayed = rowValue(this, "credPlayedValue", 1230);
    rowCaption(this, "creditsWonTitle", QStringLiteral("Credits Won :"), 1650);
    m_creditsWon = rowValue(this, "credWonValue", 1650);

    auto *exitButton = new QPushButton(QStringLiteral("Exit"), this);
    exitButton->setObjectName(QStringLiteral("exitButton"));
    exitButton->setGeometry(twipRect(270, 2160, 1650, 450));
    // A push button in a QDialog is auto-default unless told otherwise, and Enter could then press
    // Exit.
    exitButton->setAutoDefault(false);
    // Hiding keeps the labels alive, so the meters can still be added to while the window is out
    // of sight.
    connect(exitButton, &QPushButton::clicked, this, &QWidget::hide);

    // These calls come last because addToMeter() writes into the labels made above.
    addToCreditsIn(0);
    addToCreditsOut(0);
    addToCreditsPlayed(0);
    addToCreditsWon(0);
}

void CreditMeters::addToCreditsIn(qint64 amount)
{
    addToMeter(StoredSettings::CredIn, m_creditsIn, amount);
}

void CreditMeters::addToCreditsOut(qint64 amount)
{
    addToMeter(StoredSettings::CredOut, m_creditsOut, amount);
}

void CreditMeters::addToCreditsPlayed(qint64 amount)
{
    addToMeter(StoredSettings::CredPlayed, m_creditsPlayed, amount);
}

void CreditMeters::addToCreditsWon(qint64 amount)
{
    addToMeter(StoredSettings::CredWon, m_creditsWon, amount);
}

// Serves all four meters, so key and label must be passed as a matching pair. The label shows the
// sum just written, not a value read back.
void CreditMeters::addToMeter(const QString &key, QLabel *label, qint64 amount)
{
    using namespace StoredSettings;
    // No cached copy: the store is the only record, so a value changed there is picked up.
    const qint64 total = addSaturated(m_store.readWhole(MetersApplication, MetersSection, key), amount);
    const QString text = CaptionNumber::text(total);
    m_store.write(MetersApplication, MetersSection, key, text);
    label->setText(text);
    // The label was sized for six digits; a longer total would be cut off at the old width.
    label->adjustSize();
}
