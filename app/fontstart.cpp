// SPDX-License-Identifier: MIT
#include "app/fontstart.h"

#include <fontconfig/fontconfig.h>

// Runs FcInit() on its own thread, which wait() or the destructor joins once.
FontStart::FontStart()
    : m_thread([] { FcInit(); })
{
}

FontStart::~FontStart()
{
    wait();
}

void FontStart::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
