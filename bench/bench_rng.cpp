// SPDX-License-Identifier: MIT
// The game's generator under test, for bench/rng:
//   farrowind-bench-rng raw SEED            its raw 64-bit output on stdout, until the reader stops
//   farrowind-bench-rng stops GAMES SEED    chi-square of each reel's start stops, drawn as a game
//                                           draws them: floor(r × 20) + 1, five draws in reel order
#include "rules/randomsource.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int Reels = 5;
constexpr int Stops = 20;
constexpr double Critical99 = 36.191; // chi-square, 19 degrees of freedom, 1 % above it

// Upper tail of the chi-square distribution, Q(k/2, x/2), by the series or the continued
// fraction of the incomplete gamma function, whichever converges fast where x lies.
double chiSquareTail(double x, int dof)
{
    const double a = dof / 2.0, z = x / 2.0;
    if (z <= 0)
        return 1.0;
    const double front = std::exp(-z + a * std::log(z) - std::lgamma(a));
    if (z < a + 1) {
        double term = 1.0 / a, sum = term;
        for (int n = 1; n < 1000 && std::abs(term) > std::abs(sum) * 1e-15; ++n) {
            term *= z / (a + n);
            sum += term;
        }
        return 1.0 - sum * front;
    }
    double b = z + 1 - a, c = 1e300, d = 1 / b, h = d;
    for (int i = 1; i < 1000; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        d = std::abs(d) < 1e-300 ? 1e-300 : d;
        c = b + an / c;
        c = std::abs(c) < 1e-300 ? 1e-300 : c;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        if (std::abs(delta - 1) < 1e-15)
            break;
    }
    return front * h;
}

int raw(std::uint64_t seed)
{
    // dieharder closes the pipe when it has read enough; that is the normal end here.
    std::signal(SIGPIPE, SIG_IGN);
    GameRandom random(seed);
    std::array<std::uint64_t, 4096> block;
    for (;;) {
        for (std::uint64_t &word : block)
            word = random.raw();
        if (std::fwrite(block.data(), sizeof block[0], block.size(), stdout) != block.size())
            return errno == EPIPE ? EXIT_SUCCESS : EXIT_FAILURE;
    }
}

int stops(long long games, std::uint64_t seed)
{
    GameRandom random(seed);
    std::array<std::array<long long, Stops + 1>, Reels + 1> seen {};
    for (long long g = 0; g < games; ++g)
        for (int reel = 1; reel <= Reels; ++reel)
            ++seen[reel][int(std::floor(random.next() * Stops)) + 1];

    const double expected = double(games) / Stops;
    std::printf("Start stops of %lld games, seed %llu: chi-square, 19 degrees of freedom, 99 %% bound %.2f\n", games,
                static_cast<unsigned long long>(seed), Critical99);
    int failed = 0;
    for (int reel = 1; reel <= Reels; ++reel) {
        double chi = 0;
        long long fewest = seen[reel][1], most = seen[reel][1];
        for (int stop = 1; stop <= Stops; ++stop) {
            const double d = double(seen[reel][stop]) - expected;
            chi += d * d / expected;
            fewest = std::min(fewest, seen[reel][stop]);
            most = std::max(most, seen[reel][stop]);
        }
        const bool pass = chi <= Critical99;
        failed += !pass;
        std::printf("  reel %d: chi-square %7.2f  p = %.3f  stops seen %lld to %lld times  %s\n", reel, chi,
                    chiSquareTail(chi, Stops - 1), fewest, most, pass ? "pass" : "FAIL");
    }
    return failed == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

int usage()
{
    std::fprintf(stderr, "usage: farrowind-bench-rng raw SEED\n"
                         "       farrowind-bench-rng stops GAMES SEED\n");
    return 2;
}

bool number(const char *text, unsigned long long &value)
{
    if (!*text || *text == '-')
        return false;
    char *end = nullptr;
    errno = 0;
    value = std::strtoull(text, &end, 10);
    return errno == 0 && *end == '\0';
}

} // namespace

int main(int argc, char *argv[])
{
    unsigned long long a = 0, b = 0;
    if (argc == 3 && std::strcmp(argv[1], "raw") == 0 && number(argv[2], a))
        return raw(a);
    if (argc == 4 && std::strcmp(argv[1], "stops") == 0 && number(argv[2], a) && number(argv[3], b) && a > 0)
        return stops(static_cast<long long>(a), b);
    return usage();
}
