// SPDX-License-Identifier: MIT
// The stream to the desktop's sound server, behind a small interface. The code that speaks to
// the server (libpulse and what it brings) is a plugin of the game's own, loaded at the first
// sound, and only once a server's socket is there to be found, so a run that plays none, or
// has no server to play to, never loads it. Whether that server answers is libpulse's to say:
// an output that finds none stops at once or soon after, and the game stays silent.
#pragma once

#include <QtPlugin>

#include <memory>

class QIODevice;

class AudioOutput
{
public:
    virtual ~AudioOutput() = default;
    // Opens a stream of interleaved 16-bit frames on the output that is the default now and
    // starts pulling from source; false when there is no output or it cannot be opened. No
    // sound server is started for the game: where none answers, the output turns inactive.
    virtual bool start(QIODevice *source, int rate, int channels, int bufferMs) = 0;
    // The stream is open and has not stopped.
    virtual bool isActive() const = 0;
    virtual void stop() = 0;
};

// What the plugin provides.
class AudioOutputFactory
{
public:
    virtual ~AudioOutputFactory() = default;
    virtual std::unique_ptr<AudioOutput> create() = 0;
};

#define AudioOutputFactory_iid "org.farrowind.AudioOutputFactory/1"
Q_DECLARE_INTERFACE(AudioOutputFactory, AudioOutputFactory_iid)

namespace AudioOutputPlugin {

// The plugin's file name, looked for beside the program and then where it is installed.
constexpr const char *FileName = "farrowind-audio.so";

// Loads the plugin on the first call that finds a server to connect to; null while none is
// found (asked again at the next call) or when the plugin cannot be loaded, which the game
// treats as having no audio device.
AudioOutputFactory *factory();

// A sound server may be there to connect to: a socket where libpulse looks for one, or a
// server named where it cannot be told without connecting (another machine, a configured
// default). Only the file system is asked, so it costs a few system calls and no library.
bool serverMayAnswer();

// Starts loading the plugin's libraries on a thread of their own, once a server is found, so
// that a sound that follows soon does not hold up the event loop while they load.
void preload();

} // namespace AudioOutputPlugin
