// SPDX-License-Identifier: MIT
// What the Player Menu needs of the machine.
#pragma once

#include <QtGlobal>

class PlayerMenuHost
{
public:
    virtual ~PlayerMenuHost() = default;

    // 0 Credits, -1 Percent.
    virtual int gameType() const = 0;
    // Switches the game type; false when the machine refuses it now (a game is under way).
    virtual bool switchGameType(int type) = 0;
    // Takes credits into the balance and the in meter; false when the balance cannot hold them.
    virtual bool addCredits(qint64 amount) = 0;
    // The balance and the uncollected win together: what a take-out would pay.
    virtual qint64 creditsHeld() const = 0;
    // Pays out everything the player holds, through the meters; false when nothing could be
    // paid out (the Percent type, or the store fails).
    virtual bool takeOutCredits() = 0;
};
