#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# What a display shows of the game's spins, from its log (farrowind.frames, farrowind.steps and
# farrowind.paint at debug): every refresh of a display of the given rate shows the last reel
# frame sent before it. Printed: the share of refreshes that repeat the last image in the fast
# part of a spin (while the last reel still runs at full speed), the reels' movement per
# refresh (mean, coefficient of variation), the frames sent a second, the spin's length, and
# what the frames cost in CPU. A display's refreshes have a phase of their own against the
# game's frames: the figures are the mean over 16 phases evenly spread over one refresh, with
# the worst phase's share of repeats beside it. Given the moments at which a compositor took its
# frames (REFRESHES, one CLOCK_MONOTONIC nanosecond figure a line), those are the refreshes.
#   spinframes.py LOG RATE_HZ CPU_SECONDS_WHILE_PLAYING PLAY_START_NS PLAY_END_NS [REFRESHES]
import bisect
import math
import sys

log, rate, cpu, play_start, play_end = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
period = 1e9 / rate
taken = sorted(int(x) for x in open(sys.argv[6])) if len(sys.argv) > 6 else None
STEP_NS = 10_000_000
FAST_UNTIL = 199  # steps: the last reel's last step, eased, comes after

spins = []  # each: start, stopped, frames [(t, position)]
current = None
frames_playing = 0
for line in open(log, errors="replace"):
    part = line.split()
    if len(part) < 3:
        continue
    if part[0] == "farrowind.frames" and part[1] == "start":
        current = {"start": int(part[2]), "stopped": None, "frames": []}
        spins.append(current)
    elif part[0] == "farrowind.frames" and part[1] == "stopped" and current:
        current["stopped"] = int(part[2])
        current = None
    elif part[0] == "farrowind.steps" and part[1] == "frame" and len(part) >= 4:
        t = int(part[2])
        if play_start <= t <= play_end:
            frames_playing += 1
        if current is not None:
            # Where the spin stands to a fraction of a step; an older build logs whole steps only.
            current["frames"].append((t, float(part[4] if len(part) >= 5 else part[3])))

spins = [s for s in spins if s["stopped"] and len(s["frames"]) > 2]
if not spins:
    print("no spin with frames in the log")
    sys.exit(1)

lengths = sorted((s["stopped"] - s["start"]) / 1e9 for s in spins)
sent = sum(len(s["frames"]) for s in spins)
spun = sum((s["stopped"] - s["start"]) / 1e9 for s in spins)

def refreshes_in(first, last, phase):
    if taken is not None:
        return taken[bisect.bisect_right(taken, first):bisect.bisect_right(taken, last)]
    m = math.floor((first - phase) / period) + 1
    out = []
    while phase + m * period <= last:
        out.append(phase + m * period)
        m += 1
    return out


shares = []
moves = []
for i in range(1 if taken is not None else 16):
    phase = period * i / 16
    repeats = refreshes = 0
    for s in spins:
        fr = s["frames"]
        fast = [f for f in fr if f[1] <= FAST_UNTIL]
        if len(fast) < 2:
            continue
        shown = None
        j = 0
        for r in refreshes_in(fast[0][0], fast[-1][0], phase):
            while j + 1 < len(fr) and fr[j + 1][0] <= r:
                j += 1
            if shown is not None:
                refreshes += 1
                if j == shown:
                    repeats += 1
                moves.append(fr[j][1] - fr[shown][1])
            shown = j
    shares.append(repeats / refreshes if refreshes else 0)

mean = sum(moves) / len(moves)
sd = math.sqrt(sum((x - mean) ** 2 for x in moves) / len(moves))
where = "the compositor's repaints" if taken is not None else f"display {rate:g} Hz"
if taken is not None and len(taken) > 1:
    gaps = sorted(b - a for a, b in zip(taken, taken[1:]) if b - a < 1e8)
    print(f"the compositor took a frame every {gaps[len(gaps) // 2] / 1e6:.2f} ms (median, {1e9 / gaps[len(gaps) // 2]:.1f} a second)")
worst = f" (worst phase {100 * max(shares):.2f} %)" if taken is None else ""
print(f"{where}: refreshes repeating the last image in the fast part: {100 * sum(shares) / len(shares):.2f} %{worst}")
print(f"{where}: movement per refresh: mean {mean * 32:.2f} logical px ({mean:.3f} rows), "
      f"coefficient of variation {sd / mean:.3f}")
print(f"frames sent a second in a spin: {sent / spun:.1f} ({sent} frames, {len(spins)} spins)")
print(f"start of a game to last stop:   median {lengths[len(lengths) // 2]:.4f} s, min {lengths[0]:.4f} s, max {lengths[-1]:.4f} s")
if frames_playing:
    print(f"CPU per frame sent:             {1e6 * cpu / frames_playing:.0f} us ({frames_playing} frames while playing)")
