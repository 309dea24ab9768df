// SPDX-License-Identifier: MIT
// Cost of one frame step of the reels: five reels stepped (the screen's paint is measured by
// bench/spin).
#include "rules/gametables.h"
#include "rules/randomsource.h"
#include "rules/reels.h"
#include "rules/reelstrips.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int spins = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;

    GameRandom random(12345);
    Reels reels(random, nullptr);
    ReelStrips::fillReels(reels);

    const auto &lengths = GameTables::SpinLengths;
    std::vector<double> allMoving; // steps while all five reels move
    std::vector<double> every;     // every step of a spin
    for (int spin = 0; spin < spins; ++spin) {
        for (int k = 1; k <= 5; ++k) {
            reels(k).setStartSymbol(int(std::floor(random.next() * 20) + 1));
            reels(k).setSymbolsToAnimate(lengths[std::size_t(k - 1)]);
        }
        for (int step = 0;; ++step) {
            const auto t0 = std::chrono::steady_clock::now();
            bool moving = false;
            for (int k = 1; k <= 5; ++k)
                moving = reels(k).step() || moving;
            const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            every.push_back(us);
            if (step < 4 * lengths[0])
                allMoving.push_back(us);
            if (!moving)
                break;
        }
    }
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    auto p99 = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, v.size() * 99 / 100)];
    };
    std::printf("spins: %d, steps: %zu\n", spins, every.size());
    std::printf("step with all five reels moving: median %.2f us, p99 %.2f us\n", median(allMoving), p99(allMoving));
    std::printf("any step of a spin:              median %.2f us, p99 %.2f us\n", median(every), p99(every));
    return 0;
}
