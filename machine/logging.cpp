// SPDX-License-Identifier: MIT
#include "machine/logging.h"

Q_LOGGING_CATEGORY(lcFrames, "farrowind.frames", QtWarningMsg)
// Apart from the frames: a line a step would cost a spin 200 writes, more than the frames
// benchmark should pay for what it does not read.
Q_LOGGING_CATEGORY(lcSteps, "farrowind.steps", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSettings, "farrowind.settings", QtWarningMsg)
