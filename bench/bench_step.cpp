// SPDX-License-Identifier: MIT
// Cost of working out one frame of the spinning reels: the five reels' windows for the steps
// a frame shows, one step a frame and two (60 Hz). The screen's paint is measured by
// bench/spin.
#include "rules/gametables.h"
#include "rules/randomsource.h"
#include "rules/reeloutcome.h"
#include "ui/screens/reelspin.h"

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
    ReelSpin reels(12345);

    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    auto p99 = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, v.size() * 99 / 100)];
    };
    const int allMovingSteps = ReelOutcome::reelSteps(0);
    for (int perFrame : {1, 2}) {
        std::vector<double> allMoving; // frames while all five reels move
        std::vector<double> every;     // every frame of a spin
        for (int spin = 0; spin < spins; ++spin) {
            StartStops starts {};
            for (int &stop : starts)
                stop = int(std::floor(random.next() * GameTables::StopsPerReel) + 1);
            reels.spinFrom(starts);
            for (int step = 1; !reels.resting(); step += perFrame) {
                const auto t0 = std::chrono::steady_clock::now();
                reels.showSteps(step);
                const double us =
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
                every.push_back(us);
                if (step < allMovingSteps)
                    allMoving.push_back(us);
            }
        }
        std::printf("%d step(s) a frame: spins %d, frames %zu\n", perFrame, spins, every.size());
        std::printf("  frame with all five reels moving: median %.2f us, p99 %.2f us\n", median(allMoving),
                    p99(allMoving));
        std::printf("  any frame of a spin:              median %.2f us, p99 %.2f us\n", median(every), p99(every));
    }
    return 0;
}
