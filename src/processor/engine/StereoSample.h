#pragma once

#include <array>

// One sample of each side, left at index 0 and right at index 1, as it travels between the
// engine's per-sample stages.
using StereoSample = std::array<float, 2>;
