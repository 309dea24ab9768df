// SPDX-License-Identifier: MIT
#include "app/preferences.h"

#include "machine/settingsstore.h"

#include <QSettings>

namespace {
// Loads the player's choices from an INI file into members at construction and answers later reads
// from those members. A setter first compares the new value with its member, so an unchanged
// choice touches no file; otherwise it updates the member and writes through a PreferencesFile
// opened for that call. The member is changed before the write, so a failed write loses the choice
// only for the next start. Missing or malformed values fall back to defaults.
const QString Application = QStringLiteral("Preferences");
const QString FullScreenKey = QStringLiteral("window/fullScreen");
const QString XKey = QStringLiteral("window/x");
const QString YKey = QStringLiteral("window/y");
const QString WidthKey = QStringLiteral("window/width");
const QString HeightKey = QStringLiteral("window/height");
const QString MutedKey = QStringLiteral("sound/muted");
const QString GameLimitKey = QStringLiteral("safety/gameLimit");
const QString LossLimitKey = QStringLiteral("safety/lossLimit");
const QString WinLimitKey = QStringLiteral("safety/winLimit");
const QString RealityCheckKey = QStringLiteral("safety/realityCheckMinutes");
const QString SessionLineKey = QStringLiteral("safety/sessionLine");
const QString QuietReturnsKey = QStringLiteral("safety/quietSmallReturns");

class PreferencesFile : public QSettings
{
public:
    PreferencesFile()
        : QSettings(QSettings::IniFormat, QSettings::UserScope, StoredSettings::Organisation, Application)
    {
        // Otherwise QSettings would look for a missing key in the organisation's and the system's
        // files too.
        setFallbacksEnabled(false);
    }
};

// A hand-edited value that is not a yes or no keeps the default.
bool readFlag(const QSettings &file, const QString &key, bool fallback)
{
    // A missing key gives an empty text and so ends at the fallback; " TRUE " is trimmed and
    // lowered to "true".
    const QString text = file.value(key).toString().trimmed().toLower();
    if (text == u"true" || text == u"1")
        return true;
    if (text == u"false" || text == u"0")
        return false;
    return fallback;
}

// Only clears ok, never sets it, so a caller starts with true and tests once after several reads.
int readInt(const QSettings &file, const QString &key, bool *ok)
{
    bool read = false;
    const int value = file.value(key).toString().trimmed().toInt(&read);
    *ok = *ok && read;
    return value;
}
} // namespace

Preferences::Preferences()
{
    PreferencesFile file;
    m_fullScreen = readFlag(file, FullScreenKey, true);
    m_muted = readFlag(file, MutedKey, false);
    bool ok = true;
    // The four reads may run in any order, since one failure is enough to clear ok.
    const QRect geometry(readInt(file, XKey, &ok), readInt(file, YKey, &ok), readInt(file, WidthKey, &ok),
                         readInt(file, HeightKey, &ok));
    // The place is taken whole or not at all: a width of 0 or an unreadable x leaves the geometry
    // empty. A negative x or y is allowed, as a screen may lie left of or above the primary one.
    if (ok && geometry.width() > 0 && geometry.height() > 0)
        m_windowGeometry = geometry;

    SaferPlaySettings safer;
    // Unlike the geometry, each number falls back alone, so one bad limit does not cost the
    // others.
    const auto number = [&file](const QString &key, int fallback) {
        bool read = false;
        const int value = file.value(key).toString().trimmed().toInt(&read);
        return read ? value : fallback;
    };
    safer.gameLimit = number(GameLimitKey, safer.gameLimit);
    safer.lossLimit = number(LossLimitKey, safer.lossLimit);
    safer.winLimit = number(WinLimitKey, safer.winLimit);
    safer.realityCheckMinutes = number(RealityCheckKey, safer.realityCheckMinutes);
    safer.sessionLineShown = readFlag(file, SessionLineKey, safer.sessionLineShown);
    safer.quietSmallReturns = readFlag(file, QuietReturnsKey, safer.quietSmallReturns);
    // A number can be readable and still not be on offer, so normalised() runs last, over the
    // filled settings.
    m_saferPlay = safer.normalised();
}

QString Preferences::filePath()
{
    return PreferencesFile().fileName();
}

void Preferences::setFullScreen(bool on)
{
    if (on == m_fullScreen)
        return;
    m_fullScreen = on;
    write(FullScreenKey, on);
}

void Preferences::setWindowGeometry(const QRect &geometry)
{
    // An empty rectangle is ignored, so it cannot replace a usable stored place.
    if (geometry == m_windowGeometry || geometry.isEmpty())
        return;
    m_windowGeometry = geometry;
    PreferencesFile file;
    file.setValue(XKey, geometry.x());
    file.setValue(YKey, geometry.y());
    file.setValue(WidthKey, geometry.width());
    file.setValue(HeightKey, geometry.height());
    // setValue() only changes the copy in memory; sync() writes it out, so the status is tested
    // after it.
    file.sync();
    if (file.status() != QSettings::NoError)
        qCWarning(lcSettings) << "Cannot store the window's size in" << file.fileName();
}

void Preferences::setMuted(bool on)
{
    if (on == m_muted)
        return;
    m_muted = on;
    write(MutedKey, on);
}

void Preferences::setSaferPlay(const SaferPlaySettings &settings)
{
    if (settings == m_saferPlay)
        return;
    m_saferPlay = settings;
    // One file object and one sync() serve all six values, where write() would sync for each.
    PreferencesFile file;
    file.setValue(GameLimitKey, settings.gameLimit);
    file.setValue(LossLimitKey, settings.lossLimit);
    file.setValue(WinLimitKey, settings.winLimit);
    file.setValue(RealityCheckKey, settings.realityCheckMinutes);
    file.setValue(SessionLineKey, settings.sessionLineShown);
    file.setValue(QuietReturnsKey, settings.quietSmallReturns);
    file.sync();
    if (file.status() != QSettings::NoError)
        qCWarning(lcSettings) << "Cannot store the safer-play choices in" << file.fileName();
}

void Preferences::write(const QString &key, const QVariant &value)
{
    PreferencesFile file;
    file.setValue(key, value);
    file.sync();
    if (file.status() != QSettings::NoError)
        qCWarning(lcSettings) << "Cannot store" << key << "in" << file.fileName();
}
