// SPDX-License-Identifier: MIT
#include "app/displaycheck.h"

#include "ui/screens/gamelanguage.h"

#include <QList>
#include <QRegularExpression>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {
// Ends a start without a display in one readable line. missingDisplay() looks at the environment
// beforehand; PlatformStartGuard then covers the start itself by installing holdOrEnd(), which
// collects messages in one shared StartWatch. Either started() restores the earlier handler and
// replays them, or a fatal message ends the process. As that state is shared, only one guard may
// be active at a time.
const char *const Context = "DisplayCheck";

QString noDisplayLine(const QTranslator &language, const QString &reason)
{
    return GameLanguage::translate(language, Context,
                                   QT_TRANSLATE_NOOP("DisplayCheck", "farrowind: no display to show the game on (%1)"))
        .arg(reason);
}

QString pluginLine(const QTranslator &language, const char *text, const QString &plugin, const QString &reason)
{
    return GameLanguage::translate(language, Context, text).arg(plugin, reason);
}

struct HeldMessage
{
    QtMsgType type;
    // A copy, because the context is only lent for the duration of the handler call.
    QByteArray category;
    QString text;
};

// What the message handler works with while the application starts.
struct StartWatch
{
    std::mutex lock;
    QtMessageHandler previous = nullptr;
    QList<HeldMessage> held;
    const QTranslator *language = nullptr;
};

// A Qt message handler is a plain function without user data, so its state has to be reachable
// from here.
StartWatch &watch()
{
    static StartWatch startWatch;
    return startWatch;
}

void holdOrEnd(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    StartWatch &w = watch();
    const std::lock_guard guard(w.lock);
    if (type != QtFatalMsg) {
        w.held.append({type, QByteArray(context.category), text});
        return;
    }
    // Qt's first complaint names the cause ("could not connect to display :7"); its fatal
    // message only advises reinstalling.
    QString reason = text.section(u'\n', 0, 0);
    for (const HeldMessage &message : std::as_const(w.held)) {
        if (message.type == QtWarningMsg || message.type == QtCriticalMsg) {
            reason = message.text;
            break;
        }
    }
    std::fprintf(stderr, "%s\n", qPrintable(DisplayCheck::startFailureLine(*w.language, reason)));
    std::fflush(nullptr);
    // Nothing is stored or locked yet, and the half-made application is best left as it is.
    std::_Exit(EXIT_FAILURE);
}
} // namespace

namespace DisplayCheck {

QString missingDisplay(const QTranslator &language, bool namedOnCommandLine)
{
    if (namedOnCommandLine || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return {};
    const char *const reason = QT_TRANSLATE_NOOP("DisplayCheck", "DISPLAY and WAYLAND_DISPLAY are not set");
    return noDisplayLine(language, GameLanguage::translate(language, Context, reason));
}

QString startFailureLine(const QTranslator &language, const QString &reason)
{
    // Qt names the plugin it looked for. When the plugin itself was the first to complain (it
    // could not reach its display), the display is what is missing; when only the loader did,
    // the plugin is.
    static const QRegularExpression named(QStringLiteral("Qt platform plugin \"([^\"]*)\""));
    const QRegularExpressionMatch match = named.match(reason);
    if (!match.hasMatch())
        return noDisplayLine(language, reason);
    const QString plugin = match.captured(1);
    if (reason.startsWith(QLatin1String("Could not find")))
        return pluginLine(
            language,
            QT_TRANSLATE_NOOP("DisplayCheck", "farrowind: the display platform plugin \"%1\" is missing (%2)"), plugin,
            reason);
    return pluginLine(
        language, QT_TRANSLATE_NOOP("DisplayCheck", "farrowind: the display platform plugin \"%1\" cannot start (%2)"),
        plugin, reason);
}

PlatformStartGuard::PlatformStartGuard(const QTranslator &language)
{
    StartWatch &w = watch();
    const std::lock_guard guard(w.lock);
    w.language = &language;
    w.held.clear();
    // Installed under the lock: a message from another thread waits in holdOrEnd() until the
    // previous handler is stored.
    w.previous = qInstallMessageHandler(holdOrEnd);
}

PlatformStartGuard::~PlatformStartGuard()
{
    started();
}

void PlatformStartGuard::started()
{
    // Makes a second call harmless, such as the destructor's after an explicit started().
    if (!m_watching)
        return;
    m_watching = false;
    StartWatch &w = watch();
    QList<HeldMessage> held;
    QtMessageHandler previous = nullptr;
    {
        const std::lock_guard guard(w.lock);
        qInstallMessageHandler(w.previous);
        previous = w.previous;
        // Taken out under the lock and replayed after its release, so the previous handler does
        // not run while it is held.
        held.swap(w.held);
        w.language = nullptr;
    }
    for (const HeldMessage &message : std::as_const(held))
        previous(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category.constData()), message.text);
}

} // namespace DisplayCheck
