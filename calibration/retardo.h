// retardo.h -- timing the busy delay against the clock
#pragma once

#include <cstdint>

namespace retardo {

// The Delay argument that lasts `reference` milliseconds on this machine's clock.
// Takes about as long as the reference wait.
std::uint16_t CalibrateDelay(std::uint16_t reference);

}  // namespace retardo
