// Turns the bytes a terminal sends into the keys of a PC keyboard service
// (character code, scan code) and into mouse reports. Pure: the caller reads
// the terminal and decides when the Esc timeout has passed.
//
// Understood: plain and UTF-8 characters, control keys, the CSI and SS3
// forms of the cursor, editing and function keys as xterm, VTE, konsole,
// rxvt, the Linux console, tmux and screen send them (with Ctrl as ";5" or
// rxvt's "^"), the X10 and SGR mouse reports, and the terminal's answer to
// a question about one of its private modes. A sequence that is not
// understood is dropped whole; none of its bytes is ever typed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace velmora {

// What a report did besides telling where the pointer is: a button went
// down, or the wheel turned one notch away from the user (up) or toward.
enum class MouseButton { kNone, kLeft, kRight, kWheelUp, kWheelDown };

// Where the pointer is, in 1-based cells of the terminal, and the button that
// went down with this report (kNone for motion, releases, the middle button
// and the sideways wheel).
struct MouseReport {
  int row = 0, col = 0;
  MouseButton press = MouseButton::kNone;
  bool operator==(const MouseReport&) const = default;
};

// The terminal's answer about a private mode (DECRPM): 0 when it does not
// know the mode, 1 or 2 when it is set or reset, 3 or 4 when it is fixed so.
struct ModeReport {
  int mode = 0, state = 0;
  bool operator==(const ModeReport&) const = default;
};

struct InputEvent {
  enum class Kind { kKey, kMouse, kModeReport } kind = Kind::kKey;
  KeyPress key;
  MouseReport mouse;
  ModeReport modeReport;
  bool operator==(const InputEvent&) const = default;
};

// How long a lone Esc waits for the rest of a sequence before it counts as
// the Esc key.
constexpr int kEscTimeoutMs = 40;

struct KeyDecoder {
  std::string pending;       // the start of a sequence still incomplete
  bool skippingCsi = false;  // inside an overlong CSI, waiting for its end
  int x10Owed = 0;           // bytes of a cut-short X10 mouse report still to skip
};

// Decodes the bytes after what came before; an incomplete tail waits in
// the decoder.
void DecodeBytes(KeyDecoder& decoder, std::string_view bytes, std::vector<InputEvent>& out);

// True while bytes wait for the rest of their sequence.
bool DecoderPending(const KeyDecoder& decoder);

// Nothing more came within the timeout: a lone Esc is the Esc key, the start
// of any other sequence is dropped.
void DecodeTimeout(KeyDecoder& decoder, std::vector<InputEvent>& out);

}  // namespace velmora
