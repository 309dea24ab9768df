// SPDX-License-Identifier: MIT
#include "ui/soundserverlookout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <unistd.h>

namespace SoundServerLookout {

namespace {

// The client.conf settings that decide where libpulse looks.
struct ClientConf
{
    QString defaultServer;
    QString daemonBinary;
    bool autospawn = true;
    bool connectLocalhost = false;
    bool connectDisplay = false;
    // A line that could not be followed (an .include): anything may be set there.
    bool unsure = false;
};

// libpulse's booleans: 1/0, y/n, t/f, yes/no, true/false, on/off; anything else leaves the
// setting as it was.
void readBool(const QString &value, bool &to)
{
    static const QStringList yes {QStringLiteral("1"),   QStringLiteral("y"),    QStringLiteral("t"),
                                  QStringLiteral("yes"), QStringLiteral("true"), QStringLiteral("on")};
    static const QStringList no {QStringLiteral("0"),  QStringLiteral("n"),     QStringLiteral("f"),
                                 QStringLiteral("no"), QStringLiteral("false"), QStringLiteral("off")};
    if (yes.contains(value, Qt::CaseInsensitive))
        to = true;
    else if (no.contains(value, Qt::CaseInsensitive))
        to = false;
}

void readConf(const QString &path, ClientConf &conf)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        // A comment starts at the first # or ; anywhere on the line.
        for (const QChar mark : {QLatin1Char('#'), QLatin1Char(';')}) {
            const qsizetype comment = line.indexOf(mark);
            if (comment >= 0)
                line.truncate(comment);
        }
        line = line.trimmed();
        if (line.startsWith(QLatin1String(".include"))) {
            conf.unsure = true;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("default-server"))
            conf.defaultServer = value;
        else if (key == QLatin1String("daemon-binary"))
            conf.daemonBinary = value;
        else if (key == QLatin1String("autospawn"))
            readBool(value, conf.autospawn);
        else if (key == QLatin1String("auto-connect-localhost"))
            readBool(value, conf.connectLocalhost);
        else if (key == QLatin1String("auto-connect-display"))
            readBool(value, conf.connectDisplay);
    }
}

// libpulse reads one client.conf: the one PULSE_CLIENTCONFIG names, else the user's (in
// PULSE_CONFIG_PATH, or ~/.pulse, ~/.config/pulse; $XDG_CONFIG_HOME/pulse for versions that
// follow it), else the system's; then the .conf files in the folder of its name with ".d"
// added, in name order.
ClientConf clientConf(const Environment &env)
{
    const QProcessEnvironment &vars = env.variables;
    QString file = vars.value(QStringLiteral("PULSE_CLIENTCONFIG"));
    if (file.isEmpty()) {
        const QString home = vars.value(QStringLiteral("HOME"));
        const QString configPath = vars.value(QStringLiteral("PULSE_CONFIG_PATH"));
        const QString configHome = vars.value(QStringLiteral("XDG_CONFIG_HOME"));
        QStringList userFiles;
        if (!configPath.isEmpty()) {
            userFiles << configPath + QStringLiteral("/client.conf");
        } else {
            if (!home.isEmpty())
                userFiles << home + QStringLiteral("/.pulse/client.conf")
                          << home + QStringLiteral("/.config/pulse/client.conf");
            if (!configHome.isEmpty())
                userFiles << configHome + QStringLiteral("/pulse/client.conf");
        }
        for (const QString &candidate : std::as_const(userFiles)) {
            if (QFileInfo::exists(candidate)) {
                file = candidate;
                break;
            }
        }
        if (file.isEmpty())
            file = env.systemClientConf;
    }
    ClientConf conf;
    readConf(file, conf);
    const QDir dotD(file + QStringLiteral(".d"));
    // Picked by name here: a wildcard filter would compile a regular expression at every look.
    for (const QString &name : dotD.entryList(QDir::Files, QDir::Name))
        if (name.endsWith(QLatin1String(".conf")))
            readConf(dotD.filePath(name), conf);
    return conf;
}

// A program libpulse could start: the one it is told to run, or a pulseaudio on PATH.
bool daemonPresent(const Environment &env, const ClientConf &conf)
{
    QString binary = env.variables.value(QStringLiteral("PULSE_BINARY"));
    if (binary.isEmpty())
        binary = conf.daemonBinary.isEmpty() ? env.daemonBinary : conf.daemonBinary;
    if (QFileInfo(binary).isExecutable())
        return true;
    const QStringList path = env.variables.value(QStringLiteral("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return !QStandardPaths::findExecutable(QStringLiteral("pulseaudio"), path).isEmpty();
}

bool rootWindowNamesServer()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    static const char name[] = "PULSE_SERVER";
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    if (!atom)
        return false;
    bool named = false;
    if (atom->atom != XCB_ATOM_NONE) {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        xcb_get_property_reply_t *property = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, screen->root, atom->atom, XCB_ATOM_ANY, 0, 0), nullptr);
        named = property && property->type != XCB_ATOM_NONE;
        free(property);
    }
    free(atom);
    return named;
}

} // namespace

Environment Environment::current()
{
    Environment env;
    env.variables = QProcessEnvironment::systemEnvironment();
    env.root = getuid() == 0;
    env.displayNamesServer = rootWindowNamesServer();
    return env;
}

QString mayAnswer(const Environment &env)
{
    const QProcessEnvironment &vars = env.variables;
    if (vars.contains(QStringLiteral("PULSE_SERVER")))
        return QStringLiteral("PULSE_SERVER names a server");
    if (env.displayNamesServer)
        return QStringLiteral("the X display names a server");
    const ClientConf conf = clientConf(env);
    if (conf.unsure)
        return QStringLiteral("client.conf includes another file");
    if (!conf.defaultServer.isEmpty())
        return QStringLiteral("client.conf names a server");
    if (conf.connectLocalhost || (conf.connectDisplay && vars.contains(QStringLiteral("DISPLAY"))))
        return QStringLiteral("client.conf connects over the network");

    // The user's server: PULSE_RUNTIME_PATH, else $XDG_RUNTIME_DIR/pulse; without either,
    // libpulse looks in a folder under ~/.pulse, which is not worth following.
    QString runtime = vars.value(QStringLiteral("PULSE_RUNTIME_PATH"));
    if (runtime.isEmpty() && !vars.value(QStringLiteral("XDG_RUNTIME_DIR")).isEmpty())
        runtime = vars.value(QStringLiteral("XDG_RUNTIME_DIR")) + QStringLiteral("/pulse");
    if (runtime.isEmpty())
        return QStringLiteral("no runtime folder is set");
    // A socket left by a server that ended still counts: only connecting tells.
    for (const QString &socket : {runtime + QStringLiteral("/native"), env.systemSocket}) {
        if (QFileInfo(socket).exists())
            return QStringLiteral("a socket at ") + socket;
    }
    if (!env.root && conf.autospawn && daemonPresent(env, conf))
        return QStringLiteral("libpulse may start pulseaudio");
    return {};
}

} // namespace SoundServerLookout
