// SPDX-License-Identifier: MIT
#include "app/commandline.h"

#include "ui/screens/gamelanguage.h"

namespace {
// Turns the arguments into a request in one pass from left to right, and words the reply to it
// later. The constructor only records what it finds, since the translator is not needed until
// answer() is called. Options that belong to Qt are recognised just to step over them, so that
// they are not refused as mistakes. The pass ends at the first request for help or the version, or
// at the first word it does not know.
const char *const Context = "CommandLine";

// Qt's own options, which QApplication takes out of the arguments (a session manager
// restarts the game with -session, for one); each is written with one dash or two.
const QStringList QtOptionsWithValue = {QStringLiteral("platform"),      QStringLiteral("platformpluginpath"),
                                        QStringLiteral("platformtheme"), QStringLiteral("plugin"),
                                        QStringLiteral("display"),       QStringLiteral("qwindowgeometry"),
                                        QStringLiteral("qwindowtitle"),  QStringLiteral("qwindowicon"),
                                        QStringLiteral("session"),       QStringLiteral("style"),
                                        QStringLiteral("stylesheet"),    QStringLiteral("name"),
                                        QStringLiteral("title")};
// These take no value. One listed among the options with a value would make the parser swallow the
// argument after it.
const QStringList QtFlags = {QStringLiteral("reverse"), QStringLiteral("nograb"), QStringLiteral("dograb"),
                             QStringLiteral("sync"), QStringLiteral("widgetcount")};

// The option's name without its dashes, for a word that starts with one or two.
QString qtName(const QString &argument)
{
    // Two dashes are tested first, or "--style" would become "-style" and match nothing. A word
    // without a dash gives an empty name, which is in neither list.
    if (argument.startsWith(QLatin1String("--")))
        return argument.mid(2);
    return argument.startsWith(u'-') ? argument.mid(1) : QString();
}
} // namespace

CommandLine::CommandLine(const QStringList &arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const QString name = qtName(argument);
        // The game's own options are compared as written, dashes included: "-fullscreen" with one
        // dash matches none of them, nor a Qt name, and ends as a mistake.
        if (argument == u"-h" || argument == u"--help") {
            m_request = Request::Help;
            return;
        }
        if (argument == u"-v" || argument == u"--version") {
            m_request = Request::Version;
            return;
        }
        if (argument == u"--fullscreen") {
            m_fullScreen = true;
        } else if (argument == u"--windowed") {
            m_fullScreen = false;
        } else if (QtOptionsWithValue.contains(name)) {
            // Once set it stays set, whatever Qt options follow.
            m_namesDisplay = m_namesDisplay || name == u"platform" || name == u"display";
            // The value is skipped unread, so in "-title --help" the second word is a title and
            // not a request. If the value is missing, the index passes the end and the loop stops.
            ++i; // its value
        } else if (QtFlags.contains(name) || name.startsWith(QLatin1String("style="))
                   || name.startsWith(QLatin1String("stylesheet="))) {
            // Qt's, taken as it is
        } else {
            m_request = Request::Mistake;
            m_mistake = argument;
            return;
        }
    }
}

// The lambda builds the list before the other constructor runs. Starting at 1 leaves out the
// program's name, and an argc of 0 or 1 gives an empty list, which means Play.
CommandLine::CommandLine(int argc, const char *const argv[])
    : CommandLine([argc, argv] {
        QStringList arguments;
        for (int i = 1; i < argc; ++i)
            arguments.append(QString::fromLocal8Bit(argv[i]));
        return arguments;
    }())
{
}

QString CommandLine::usage(const QTranslator &language)
{
    // The context is repeated as a literal because Qt's lupdate collects texts from the source; it
    // has to equal Context for the lookup to match.
    return GameLanguage::translate(language, Context,
                                   QT_TRANSLATE_NOOP("CommandLine", "Usage: farrowind [--fullscreen | --windowed]\n"
                                                                    "A five-reel video slot machine.\n"
                                                                    "\n"
                                                                    "  --fullscreen   start full screen\n"
                                                                    "  --windowed     start in a window\n"
                                                                    "  -h, --help     show this help and exit\n"
                                                                    "  -v, --version  show the version and exit\n"
                                                                    "\n"
                                                                    "The choice of full screen or a window is "
                                                                    "remembered for the next start.\n"));
}

QString CommandLine::answer(const QTranslator &language) const
{
    switch (m_request) {
    case Request::Play: break;
    case Request::Help: return usage(language);
    // The pieces are joined by the compiler, so FARROWIND_VERSION must be a string literal.
    case Request::Version: return QStringLiteral("farrowind " FARROWIND_VERSION "\n");
    case Request::Mistake: {
        // The dash chooses the wording: "--foo" is an unknown option, "foo" an unexpected
        // argument.
        const char *line = m_mistake.startsWith(u'-')
                               ? QT_TRANSLATE_NOOP("CommandLine", "farrowind: unknown option '%1'")
                               : QT_TRANSLATE_NOOP("CommandLine", "farrowind: unexpected argument '%1'");
        // The argument is filled in before the usage text is appended, so only the first line is
        // searched for %1.
        return GameLanguage::translate(language, Context, line).arg(m_mistake) + u'\n' + usage(language);
    }
    }
    return {};
}
