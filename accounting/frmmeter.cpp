// SPDX-License-Identifier: MIT
#include "accounting/frmmeter.h"

#include "accounting/dialoglayout.h"
#include "accounting/settingsstore.h"
#include "rules/captionnumber.h"

#include <QLabel>
#include <QPushButton>

using namespace DialogLayout;

namespace {
// The row captions share one right edge so their colons line up; the values share a left edge.
constexpr int ValueLeft = 1335;
// The 5 is taken off the converted value, so it is a gap in pixels and not in the unit of
// ValueLeft.
constexpr int CaptionRight = pixels(ValueLeft) - 5;

// Captions differ in length, so each is sized to its text first and then placed by its right edge.
QLabel *rowCaption(QWidget *parent, const char *name, const QString &text, int topTwips)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->adjustSize();
    label->move(CaptionRight - label->width(), pixels(topTwips));
    return label;
}

// Placed by its left edge, so a total that grows longer extends to the right and leaves the
// caption alone.
QLabel *rowValue(QWidget *parent, const char *name, int topTwips)
{
    auto *label = new QLabel(QStringLiteral("000000"), parent);
    label->setObjectName(QLatin1String(name));
    label->adjustSize();
    label->move(pixels(ValueLeft), pixels(topTwips));
    return label;
}
} // namespace

frmMeter::frmMeter(SettingsStore &store, QWidget *parent)
    : QDialog(parent)
    , m_store(store)
{
    setWindowTitle(QStringLiteral("Meters"));
    // The rows below size themselves as they are created; a font set after them would leave those
    // sizes and the captions' right edge wrong.
    setFont(dialogFont(8));
    resize(pixels(2205), pixels(2685));

    rowCaption(this, "Label1", QStringLiteral("Credits In :"), 375);
    m_lblCredIn = rowValue(this, "lblCredIn", 375);
    rowCaption(this, "Label2", QStringLiteral("Credits Out :"), 795);
    m_lblCredOut = rowValue(this, "lblCredOut", 795);
    rowCaption(this, "Label3", QStringLiteral("Credits Played :"), 1230);
    m_lblCredPlayed = rowValue(this, "lblCredPlayed", 1230);
    rowCaption(this, "Label4", QStringLiteral("Credits Won :"), 1650);
    m_lblCredWon = rowValue(this, "lblCredWon", 1650);

    auto *command1 = new QPushButton(QStringLiteral("Exit"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    command1->setGeometry(twipRect(270, 2160, 1650, 450));
    // Keeps Enter from pressing Exit, which a QDialog would otherwise allow for its push buttons.
    command1->setAutoDefault(false);
    connect(command1, &QPushButton::clicked, this, &QWidget::hide);

    // Replaces the placeholder zeros, so it has to follow the creation of all four labels.
    AddToCreditsIn(0);
    AddToCreditsOut(0);
    AddToCreditsPlayed(0);
    AddToCreditsWon(0);
}

void frmMeter::AddToCreditsIn(qint64 amount)
{
    addToMeter(StoredSettings::CredIn, m_lblCredIn, amount);
}

void frmMeter::AddToCreditsOut(qint64 amount)
{
    addToMeter(StoredSettings::CredOut, m_lblCredOut, amount);
}

void frmMeter::AddToCreditsPlayed(qint64 amount)
{
    addToMeter(StoredSettings::CredPlayed, m_lblCredPlayed, amount);
}

void frmMeter::AddToCreditsWon(qint64 amount)
{
    addToMeter(StoredSettings::CredWon, m_lblCredWon, amount);
}

// A negative amount lowers the total by the same path, and 0 stores and shows it as it stands.
void frmMeter::addToMeter(const QString &key, QLabel *label, qint64 amount)
{
    using namespace StoredSettings;
    // No cached copy: the store is the only record, so a value changed there is picked up.
    const qint64 total = addSaturated(m_store.readWhole(MetersApplication, MetersSection, key), amount);
    // One text serves both the store and the label, so its format must stay one that readWhole()
    // can turn back into the number.
    const QString text = CaptionNumber::text(total);
    m_store.write(MetersApplication, MetersSection, key, text);
    label->setText(text);
    // Fits the label to the new digits; its position stays where rowValue() put it.
    label->adjustSize();
}
