// SPDX-License-Identifier: MIT
// Fontconfig reads its configuration and font lists the first time any text is measured:
// some milliseconds that the first frame, full of captions, would otherwise wait for.
#pragma once

#include <thread>

// Starts fontconfig's set-up on a thread of its own, where it runs while the display
// connection is made and the window is built; the thread is waited for on destruction.
// Fontconfig keeps one configuration for the process and is safe to start from any thread,
// so text measured before the set-up ends only waits for it or shares its work.
class FontStart
{
public:
    FontStart();
    ~FontStart();
    FontStart(const FontStart &) = delete;
    FontStart &operator=(const FontStart &) = delete;

    // Blocks until the set-up has ended; later calls return at once.
    void wait();

private:
    std::thread m_thread;
};
