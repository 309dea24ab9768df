// SPDX-License-Identifier: MIT
#include "machine/settingsstore.h"

#include "machine/logging.h"
#include "machine/store/storedpaths.h"
#include "machine/store/storefile.h"
#include "rules/captionnumber.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <QtNumeric>

#include <limits>

namespace {
// The one place that decides where an application's values live. Fallbacks are off so a key
// missing here is never picked up from a system-wide or organisation-wide file.
class SettingsFile : public QSettings
{
public:
    explicit SettingsFile(const QString &application)
        : QSettings(QSettings::IniFormat, QSettings::UserScope, StoredSettings::Organisation, application)
    {
        setFallbacksEnabled(false);
    }
};

const char *statusName(QSettings::Status status)
{
    switch (status) {
    case QSettings::NoError: return "no error";
    case QSettings::AccessError: return "it cannot be written or read";
    case QSettings::FormatError: return "it is damaged";
    }
    return "unknown error";
}
} // namespace

QString SettingsStore::filePath(const QString &application)
{
    return StoredPaths::iniFile(application);
}

QString SettingsStore::read(const QString &application, const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    SettingsFile settings(application);
    if (settings.status() != QSettings::NoError)
        qCWarning(lcSettings) << "Reading" << key << "from" << settings.fileName() << "although"
                              << statusName(settings.status());
    settings.beginGroup(section);
    const QVariant stored = settings.value(key);
    if (!stored.isValid())
        return defaultValue;
    // An unquoted comma in a hand-edited file makes the INI reader split the text.
    if (stored.typeId() == QMetaType::QStringList)
        return stored.toStringList().join(u',');
    return stored.toString();
}

bool SettingsStore::write(const QString &application, const QString &section, const QString &key, const QString &value)
{
    QSettings::Status status;
    QString fileName;
    {
        SettingsFile settings(application);
        settings.beginGroup(section);
        settings.setValue(key, value);
        settings.endGroup();
        settings.sync();
        status = settings.status();
        fileName = settings.fileName();
    }
    if (status == QSettings::NoError)
        StoreFile::done();
    if (status == QSettings::FormatError) {
        // A file that was damaged before keeps reporting that, which hides whether this write
        // reached the disk. A fresh look settles it: a written file is clean again, while a
        // write still pending or a file still damaged shows up as an error.
        qCWarning(lcSettings) << fileName << "was damaged; rewriting it";
        status = SettingsFile(application).status();
    }
    if (status != QSettings::NoError) {
        qCWarning(lcSettings) << "Could not store" << key << "=" << value << "in" << fileName << "because"
                              << statusName(status);
        return false;
    }
    return true;
}

qint64 SettingsStore::wholeNumber(const QString &text, bool *isNumber)
{
    bool ok = false;
    const qint64 exact = text.trimmed().toLongLong(&ok, 10);
    if (isNumber)
        *isNumber = ok || CaptionNumber::isNumber(text);
    if (ok)
        return exact;
    return CaptionNumber::toInt64(CaptionNumber::value(text));
}

qint64 SettingsStore::readWhole(const QString &application, const QString &section, const QString &key) const
{
    const QString text = read(application, section, key, QStringLiteral("0"));
    bool isNumber = false;
    const qint64 n = wholeNumber(text, &isNumber);
    if (!isNumber)
        qCWarning(lcSettings) << "Stored" << key << "is not a number:" << text << "- counting it as" << n;
    return n;
}

qint64 addSaturated(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (!qAddOverflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}
