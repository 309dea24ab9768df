// SPDX-License-Identifier: MIT
// Things the player knows by number (bet button 3, line 7, plate place 12), looked up by that
// number without an unused slot 0.
#pragma once

#include <QtGlobal>

#include <array>
#include <cstddef>

template<typename T, int Count> class Numbered
{
public:
    static constexpr int count() { return Count; }

    T &operator[](int number)
    {
        Q_ASSERT(number >= 1 && number <= Count);
        return m_items[std::size_t(number - 1)];
    }
    const T &operator[](int number) const
    {
        Q_ASSERT(number >= 1 && number <= Count);
        return m_items[std::size_t(number - 1)];
    }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::array<T, std::size_t(Count)> m_items {};
};
