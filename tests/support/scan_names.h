// Names for the scan codes tests use that the program itself never names:
// the shifted and control forms of keys that the key decoder produces.
#pragma once

#include <cstdint>

namespace velmora::testing::scan {
// Tab and Shift-Tab share a scan code; Shift-Tab comes without a character.
constexpr std::uint8_t kTab = 15, kShiftTab = 15;
constexpr std::uint8_t kShiftF1 = 84;
constexpr std::uint8_t kCtrlF5 = 98, kCtrlF10 = 103;
constexpr std::uint8_t kCtrlPgDn = 118, kCtrlPgUp = 132;
}  // namespace velmora::testing::scan
