// SPDX-License-Identifier: MIT
// The program's command line, read before the window system or a stored file is touched, so
// that --help, --version and a mistyped option answer at once, with a display or without one.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QTranslator;

class CommandLine
{
public:
    enum class Request { Play, Help, Version, Mistake };

    // The arguments after the program's own name. Read from the left: the first of --help,
    // --version or a mistake decides; of --fullscreen and --windowed the last one counts.
    explicit CommandLine(const QStringList &arguments);
    // As main() has them, the program's own name first.
    CommandLine(int argc, const char *const argv[]);

    Request request() const { return m_request; }
    // Full screen (true) or a window (false) whatever was remembered; none: as remembered.
    std::optional<bool> fullScreen() const { return m_fullScreen; }
    // Qt's own -platform or -display option says where to show the game.
    bool namesDisplay() const { return m_namesDisplay; }

    // What a request other than Play prints, in the translator's language, and the exit
    // status it ends with: 0 for the help and the version, 2 for a mistake.
    QString answer(const QTranslator &language) const;
    int exitStatus() const { return m_request == Request::Mistake ? 2 : 0; }

    static QString usage(const QTranslator &language);

private:
    Request m_request = Request::Play;
    std::optional<bool> m_fullScreen;
    bool m_namesDisplay = false;
    QString m_mistake; // the argument refused, as given
};
