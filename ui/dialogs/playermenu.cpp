// SPDX-License-Identifier: MIT
#include "ui/dialogs/playermenu.h"

#include "machine/playermenuhost.h"
#include "rules/captionnumber.h"
#include "ui/dialogs/dialoglayout.h"
#include "ui/dialogs/fittedlabel.h"
#include "ui/dialogs/meterswindow.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>

#include <cmath>
#include <limits>

using namespace DialogLayout;

namespace {
constexpr qint64 Int32Max = std::numeric_limits<qint32>::max();
constexpr int OwnRow = 450; // twips
constexpr qreal LogicalArrowHeight = 15;

// A picture button with a blue arrow on grey, pointing up or down.
class ArrowButton : public QAbstractButton
{
public:
    ArrowButton(Qt::ArrowType direction, QWidget *parent)
        : QAbstractButton(parent)
        , m_direction(direction)
    {
        // Reached with Tab like the menu's other buttons, and pressed with Space.
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRectF box = rect();
        // The button is 15 logical pixels high; its edges and insets grow with it.
        const qreal unit = std::max(1.0, std::round(box.height() / LogicalArrowHeight));
        p.fillRect(box, QColor(0xc0, 0xc0, 0xc0));
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), unit));
        p.drawRect(box.adjusted(unit / 2, unit / 2, -unit / 2, -unit / 2));

        // Inset the arrow and nudge it while held down, as a pressed button would.
        const qreal nudge = isDown() ? unit : 0;
        const QRectF a =
            box.adjusted(box.width() * 5 / 27, box.height() * 3 / 15, -box.width() * 5 / 27, -box.height() * 3 / 15)
                .translated(nudge, nudge);
        QPolygonF arrow;
        if (m_direction == Qt::UpArrow)
            arrow << QPointF(a.center().x(), a.top()) << a.bottomRight() << a.bottomLeft();
        else
            arrow << a.topLeft() << a.topRight() << QPointF(a.center().x(), a.bottom());
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(isEnabled() ? QColor(0x00, 0x00, 0xc0) : QColor(0x80, 0x80, 0x80));
        p.drawPolygon(arrow);
        if (hasFocus()) {
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Qt::black, unit, Qt::DotLine));
            p.drawRect(box.adjusted(1.5 * unit, 1.5 * unit, -1.5 * unit, -1.5 * unit));
        }
    }

private:
    Qt::ArrowType m_direction;
};

// A frame with its caption on its top border, where the old dialogs had it, so the controls
// placed below the caption have room. Drawn here rather than by a style sheet, which would put
// every widget of the menu through the heavier style-sheet style.
class CaptionFrame : public QGroupBox
{
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Gaps for the 11-pixel caption of the logical layout; they grow with the caption.
        const qreal unit = std::max(1.0, QFontInfo(font()).pixelSize() / 11.0);
        const int BorderTop = int(std::lround(6 * unit));
        const int CaptionLeft = BorderTop;
        const int CaptionPadding = int(std::lround(4 * unit));
        QPainter p(this);
        const QFontMetrics metrics(font());
        const QRect caption(CaptionLeft, 0, metrics.horizontalAdvance(title()) + 2 * CaptionPadding, metrics.height());
        p.setClipRegion(QRegion(rect()) - caption);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal line = std::round(unit);
        p.setPen(QPen(palette().color(QPalette::Mid), line));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(
            QRectF(rect().adjusted(0, BorderTop, 0, 0)).adjusted(line / 2, line / 2, -line / 2, -line / 2), 2 * unit,
            2 * unit);
        p.setClipping(false);
        p.setPen(palette().color(isEnabled() ? QPalette::WindowText : QPalette::Mid));
        p.drawText(caption.adjusted(CaptionPadding, 0, -CaptionPadding, 0),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, title());
    }
};

template<typename Widget> Widget *place(Widget *widget, const char *name, const QRect &geometry)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *b = place(new QPushButton(caption, parent), name, geometry);
    b->setAutoDefault(false);
    return b;
}

QString takeOutQuestion(qint64 total)
{
    return QCoreApplication::translate("PlayerMenu", "taking out Credits to the amount of %1")
        .arg(CaptionNumber::text(total));
}

QString percentQuestion(qint64 total)
{
    // Two short lines, each no wider than the Take Out question: a message box's text that
    // just needs wrapping is not wrapped again once the box is scaled.
    return QCoreApplication::translate("PlayerMenu", "switching to Percent:\ntaking out Credits to the amount of %1")
        .arg(CaptionNumber::text(total));
}
} // namespace

PlayerMenu::PlayerMenu(PlayerMenuHost &host, std::function<MetersWindow &()> metersWindow, QWidget *parent)
    : QDialog(parent)
    , m_host(host)
    , m_metersWindow(std::move(metersWindow))
{
    setWindowTitle(tr("Player Menu"));
    // One row below the given ones holds the game's own "Statistics" and "Safer play".
    setFixedSize(pixels(3780), pixels(2910 + OwnRow));
    setFont(dialogFont(8));

    auto *gameTypeBox = place(new CaptionFrame(tr("Game Type"), this), "gameTypeBox", twipRect(105, 120, 3570, 525));
    m_creditsOption =
        place(new QRadioButton(tr("Credits"), gameTypeBox), "creditsOption", twipRect(375, 255, 1065, 210));
    m_percentOption =
        place(new QRadioButton(tr("Percent"), gameTypeBox), "percentOption", twipRect(1890, 240, 1065, 210));
    m_creditsOption->setChecked(true);

    m_incrementBox = place(new CaptionFrame(tr("Increment"), this), "incrementBox", twipRect(90, 660, 3585, 555));
    auto *increment100 =
        place(new QRadioButton(QStringLiteral("100"), m_incrementBox), "increment100", twipRect(405, 225, 810, 225));
    auto *increment1000 =
        place(new QRadioButton(QStringLiteral("1000"), m_incrementBox), "increment1000", twipRect(1890, 225, 810, 225));
    increment1000->setChecked(true);

    m_creditsBox = place(new CaptionFrame(tr("Set Credits to"), this), "creditsBox", twipRect(90, 1305, 3600, 1005));
    auto *addCreditsButton = button(m_creditsBox, "addCreditsButton", tr("Add Credits"), twipRect(135, 225, 1605, 330));
    // The widest amount, ten digits, is drawn smaller rather than cut off.
    m_amount =
        place(new FittedLabel(QStringLiteral("1000"), m_creditsBox), "amountLabel", twipRect(1725, 360, 1215, 375));
    m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Its box starts under the buttons' right edge: the figure keeps clear of them.
    m_amount->setContentsMargins(3, 0, 0, 0);
    m_amount->setFont(dialogFont(13.5, true));
    auto *raiseButton = place(new ArrowButton(Qt::UpArrow, m_creditsBox), "raiseButton", twipRect(3120, 315, 405, 225));
    auto *lowerButton =
        place(new ArrowButton(Qt::DownArrow, m_creditsBox), "lowerButton", twipRect(3120, 615, 405, 225));
    // The arrows are pictures: screen readers need their words.
    raiseButton->setAccessibleName(tr("Raise the amount"));
    lowerButton->setAccessibleName(tr("Lower the amount"));
    m_amount->setAccessibleDescription(tr("Amount to add"));
    auto *takeOutButton = button(m_creditsBox, "takeOutButton", tr("Take Out Credits"), twipRect(135, 585, 1620, 360));

    // The meters window stays out of play: this button is never shown.
    auto *metersButton = button(this, "metersButton", tr("Meters"), twipRect(195, 2430, 1350, 360));
    metersButton->hide();
    auto *exitButton = button(this, "exitButton", tr("Exit"), twipRect(1725, 2415, 1590, 375));
    // The last games, where the hidden meters button would stand.
    auto *historyButton = button(this, "historyButton", tr("Game History"), twipRect(195, 2430, 1350, 360));
    auto *statisticsButton =
        button(this, "statisticsButton", tr("Statistics"), twipRect(195, 2430 + OwnRow, 1350, 360));
    auto *saferPlayButton =
        button(this, "saferPlayButton", tr("&Safer play"), twipRect(1725, 2415 + OwnRow, 1590, 375));

    // Only a change of choice acts: clicking the type already chosen must not wipe the balance.
    connect(m_creditsOption, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            gameTypeChosen(0);
    });
    connect(m_percentOption, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            gameTypeChosen(1);
    });
    connect(increment100, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            incrementChosen(1);
    });
    connect(increment1000, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            incrementChosen(2);
    });
    connect(raiseButton, &QAbstractButton::clicked, this, &PlayerMenu::raiseAmount);
    connect(lowerButton, &QAbstractButton::clicked, this, &PlayerMenu::lowerAmount);
    connect(addCreditsButton, &QPushButton::clicked, this, &PlayerMenu::addCredits);
    connect(takeOutButton, &QPushButton::clicked, this, &PlayerMenu::takeOutCredits);
    connect(metersButton, &QPushButton::clicked, this, &PlayerMenu::showMeters);
    connect(exitButton, &QPushButton::clicked, this, &QWidget::hide);
    connect(historyButton, &QPushButton::clicked, this, &PlayerMenu::gameHistoryRequested);
    connect(statisticsButton, &QPushButton::clicked, this, &PlayerMenu::statisticsRequested);
    connect(saferPlayButton, &QPushButton::clicked, this, &PlayerMenu::saferPlayRequested);
}

void PlayerMenu::gameTypeChosen(int index)
{
    const int type = index == 0 ? 0 : -1;
    // The Percent type pays out what the player holds, so it is asked as a take-out is.
    const bool allowed = !m_switchAllowed || m_switchAllowed();
    if (allowed && type == -1 && m_host.gameType() != -1 && m_host.creditsHeld() > 0
        && !confirmPayOut(percentQuestion)) {
        showGameType(m_host.gameType());
        return;
    }
    if (!m_host.switchGameType(type)) {
        // Refused while a game is under way: the choice goes back to the type in play.
        showGameType(m_host.gameType());
        return;
    }
    showGameType(type);
}

void PlayerMenu::showGameType(int type)
{
    const bool credits = type != -1;
    {
        const QSignalBlocker blockCredits(m_creditsOption);
        const QSignalBlocker blockPercent(m_percentOption);
        m_creditsOption->setChecked(credits);
        m_percentOption->setChecked(!credits);
    }
    m_creditsBox->setEnabled(credits);
    m_incrementBox->setEnabled(credits);
}

void PlayerMenu::incrementChosen(int index)
{
    m_increment = index == 1 ? 100 : 1000;
}

void PlayerMenu::setAmount(qint64 amount)
{
    m_amountValue = amount;
    m_amount->setText(CaptionNumber::text(amount));
}

void PlayerMenu::raiseAmount()
{
    // "Add Credits" takes a 32-bit amount, so the amount stops short of that limit.
    if (m_amountValue + m_increment > Int32Max)
        return;
    setAmount(m_amountValue + m_increment);
}

void PlayerMenu::lowerAmount()
{
    if (m_amountValue >= m_increment)
        setAmount(m_amountValue - m_increment);
}

void PlayerMenu::addCredits()
{
    m_host.addCredits(m_amountValue);
}

bool PlayerMenu::ask(const QString &question)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), question, QMessageBox::Yes | QMessageBox::No, this);
    // The box's own words, so they follow the game's language.
    box.button(QMessageBox::Yes)->setText(tr("&Yes"));
    box.button(QMessageBox::No)->setText(tr("&No"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool PlayerMenu::confirmPayOut(QString (*question)(qint64))
{
    // The main window keeps running while the box is up (a win may settle): a Yes counts only
    // for the amount the box named, so a changed amount is asked again.
    qint64 named = m_host.creditsHeld();
    while (ask(question(named))) {
        const qint64 held = m_host.creditsHeld();
        if (held == named)
            return true;
        named = held;
    }
    return false;
}

void PlayerMenu::takeOutCredits()
{
    // No event runs between the last answer and the payment, so it pays what was named.
    if (confirmPayOut(takeOutQuestion))
        m_host.takeOutCredits();
}

void PlayerMenu::showMeters()
{
    bringUp(m_metersWindow());
}

// A closed menu gives back its window and the window's image, which the system holds for as
// long as the window exists; the next show makes them again. A menu only minimised keeps them.
void PlayerMenu::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // A menu drawn on the stage has no window of its own to give back.
    if (event->spontaneous() || !isWindow())
        return;
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            return;
        const QPoint at = pos();
        destroy();
        // The next window opens where this one was.
        move(at);
    });
}
