// SPDX-License-Identifier: MIT
#include "ui/dialogs/saferplaydialog.h"

#include "machine/gamesession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <functional>

namespace {
// Keeps six controls in step with the session's settings, with no Apply step: a change to any of
// them runs choose(), which writes all six back at once. showSettings() goes the other way and
// silences the controls while it loads them. Each combo box entry carries its number as item data
// and choose() reads that, so the wording can be changed or translated freely; 0 is the number
// shown as Off. All six controls must exist before the signals are connected, because choose()
// reads every one.
template<std::size_t N>
QComboBox *choices(QWidget *parent, const char *name, const std::array<int, N> &values,
                   const std::function<QString(int)> &text)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    for (int value : values)
        box->addItem(value == 0 ? SaferPlayDialog::tr("Off") : text(value), value);
    return box;
}

// Picks the entry whose item data equals the value. findData() gives -1 for a number that isn't in
// the list, and max() turns that into index 0, so the box shows its first entry rather than a
// blank.
void select(QComboBox *box, int value)
{
    // Without this, loading one box would run choose() and save the old contents of the controls
    // not loaded yet over the settings.
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(std::max(0, box->findData(value)));
}

// A label that names its control for the keyboard (its & key) and for screen readers.
QLabel *labelFor(QWidget *control, const QString &text)
{
    // Has no parent yet; the form layout it is added to gives it one.
    auto *label = new QLabel(text);
    label->setBuddy(control);
    control->setAccessibleName(QString(text).remove(u'&'));
    return label;
}
} // namespace

SaferPlayDialog::SaferPlayDialog(GameSession &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
{
    setWindowTitle(tr("Safer play"));
    auto *layout = new QVBoxLayout(this);

    auto *autoPlay = new QGroupBox(tr("Autoplay stops"), this);
    auto *limits = new QFormLayout(autoPlay);
    m_gameLimit = choices(autoPlay, "gameLimit", SaferPlaySettings::GameLimits,
                          [](int n) { return tr("after %1 games").arg(n); });
    m_lossLimit = choices(autoPlay, "lossLimit", SaferPlaySettings::LossLimits,
                          [](int n) { return tr("at a loss of %1 credits").arg(n); });
    m_winLimit = choices(autoPlay, "winLimit", SaferPlaySettings::WinLimits,
                         [](int n) { return tr("at a win of %1 credits or more").arg(n); });
    limits->addRow(labelFor(m_gameLimit, tr("After a number of &games:")), m_gameLimit);
    limits->addRow(labelFor(m_lossLimit, tr("When the &loss since it began reaches:")), m_lossLimit);
    limits->addRow(labelFor(m_winLimit, tr("On a single &win of:")), m_winLimit);
    layout->addWidget(autoPlay);

    // The trailing underscore keeps the group box apart from the session parameter.
    auto *session_ = new QGroupBox(tr("Session"), this);
    auto *form = new QFormLayout(session_);
    m_realityCheck = choices(session_, "realityCheck", SaferPlaySettings::CheckIntervals,
                             [](int n) { return tr("every %1 minutes").arg(n); });
    m_realityCheck->setToolTip(tr("A reminder of the time played and the net result, between games"));
    form->addRow(labelFor(m_realityCheck, tr("&Reality check:")), m_realityCheck);
    m_sessionLine = new QCheckBox(tr("&Show the session's time and net result on the main screen"), session_);
    m_sessionLine->setObjectName(QStringLiteral("sessionLine"));
    form->addRow(m_sessionLine);
    m_quietReturns =
        new QCheckBox(tr("&Quiet small returns: no win sound or lines for a win of no more than the stake"), session_);
    m_quietReturns->setObjectName(QStringLiteral("quietReturns"));
    form->addRow(m_quietReturns);
    layout->addWidget(session_);

    auto *buttons = new QDialogButtonBox(this);
    auto *close = buttons->addButton(tr("&Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("closeButton"));
    layout->addWidget(buttons);
    // Each choice is already stored, so closing has nothing to save or undo and just hides the
    // window.
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::hide);

    for (QComboBox *box : {m_gameLimit, m_lossLimit, m_winLimit, m_realityCheck})
        connect(box, &QComboBox::currentIndexChanged, this, &SaferPlayDialog::choose);
    for (QCheckBox *check : {m_sessionLine, m_quietReturns})
        connect(check, &QCheckBox::toggled, this, &SaferPlayDialog::choose);
    showSettings();
}

// The constructor runs this once; settings changed elsewhere show up only after another call.
void SaferPlayDialog::showSettings()
{
    const SaferPlaySettings &s = m_session.saferPlay();
    select(m_gameLimit, s.gameLimit);
    select(m_lossLimit, s.lossLimit);
    select(m_winLimit, s.winLimit);
    select(m_realityCheck, s.realityCheckMinutes);
    // Both blockers last until the function returns, so neither setChecked() reaches choose().
    const QSignalBlocker line(m_sessionLine);
    m_sessionLine->setChecked(s.sessionLineShown);
    const QSignalBlocker quiet(m_quietReturns);
    m_quietReturns->setChecked(s.quietSmallReturns);
}

void SaferPlayDialog::choose()
{
    // Starts from a copy of the current settings, so a field with no control here keeps its value.
    SaferPlaySettings s = m_session.saferPlay();
    s.gameLimit = m_gameLimit->currentData().toInt();
    s.lossLimit = m_lossLimit->currentData().toInt();
    s.winLimit = m_winLimit->currentData().toInt();
    s.realityCheckMinutes = m_realityCheck->currentData().toInt();
    s.sessionLineShown = m_sessionLine->isChecked();
    s.quietSmallReturns = m_quietReturns->isChecked();
    m_session.setSaferPlay(s);
}
