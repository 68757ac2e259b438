#include "platform/terminal/key_decoder.h"

#include <algorithm>
#include <cstdint>

#include "platform/terminal/cp437.h"

namespace velmora {

namespace {

constexpr unsigned char kEsc = 0x1B;
// A CSI or SS3 longer than this (from its Esc to its final byte) is nothing
// a keyboard or mouse sends: it is dropped whole, and while it is still
// arriving its bytes are skipped up to its final byte without being kept.
// The limit holds however the bytes are split into reads.
constexpr std::size_t kLongestSequence = 48;

// The extended keys and their scan codes without a modifier, with Shift,
// with Ctrl and with Alt; 0 where the keyboard service has no code (the
// key is then dropped).
enum Ext {
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPgUp,
  kPgDn,
  kIns,
  kDel,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kBackTab
};
struct ExtScans {
  std::uint8_t plain, shift, ctrl, alt;
};
constexpr ExtScans kExtScans[] = {
    {72, 72, 141, 0},     {80, 80, 145, 0},     {75, 75, 115, 0},   {77, 77, 116, 0},
    {71, 71, 119, 0},     {79, 79, 117, 0},     {73, 73, 132, 0},   {81, 81, 118, 0},
    {82, 82, 146, 0},     {83, 83, 147, 0},     {59, 84, 94, 104},  {60, 85, 95, 105},
    {61, 86, 96, 106},    {62, 87, 97, 107},    {63, 88, 98, 108},  {64, 89, 99, 109},
    {65, 90, 100, 110},   {66, 91, 101, 111},   {67, 92, 102, 112}, {68, 93, 103, 113},
    {133, 135, 137, 139}, {134, 136, 138, 140}, {15, 15, 0, 0},
};

// Modifier bits as terminals count them: the parameter is 1 + the bits.
constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;

struct Out {
  KeyDecoder& d;
  std::vector<InputEvent>& events;
  void Key(std::uint8_t ch, std::uint8_t scan) {
    InputEvent e;
    e.key = KeyPress{ch, scan};
    events.push_back(e);
  }
  void Extended(Ext key, int modifierBits) {
    const ExtScans& s = kExtScans[key];
    std::uint8_t code = s.plain;
    if (modifierBits & (kAlt | kMeta)) {
      code = s.alt;
    } else if (modifierBits & kCtrl) {
      code = s.ctrl;
    } else if (modifierBits & kShift) {
      code = s.shift;
    }
    if (code != 0) Key(0, code);
  }
  void Mode(int mode, int state) {
    InputEvent e;
    e.kind = InputEvent::Kind::kModeReport;
    e.modeReport = ModeReport{mode, state};
    events.push_back(e);
  }
  void Mouse(int row, int col, MouseButton press) {
    if (row < 1 || col < 1) return;
    InputEvent e;
    e.kind = InputEvent::Kind::kMouse;
    e.mouse = MouseReport{row, col, press};
    events.push_back(e);
  }
};

// A button code as both mouse forms carry it: the low two bits name the
// button, 32 marks motion and 64 the wheel; 4, 8 and 16 are modifiers.
MouseButton PressOf(int code, bool released) {
  if (released || (code & (32 | 128))) return MouseButton::kNone;
  if (code & 64) {
    // Wheels send no release: 0 and 1 are up and down, 2 and 3 sideways.
    if ((code & 3) == 0) return MouseButton::kWheelUp;
    if ((code & 3) == 1) return MouseButton::kWheelDown;
    return MouseButton::kNone;
  }
  switch (code & 3) {
    case 0:
      return MouseButton::kLeft;
    case 2:
      return MouseButton::kRight;
    default:
      return MouseButton::kNone;
  }
}

// The parameters of a CSI or SS3 between its introducer and its final
// byte: numbers separated by ';', -1 where one is left out. False for
// anything else (sub-parameters, stray characters).
constexpr int kMaxParams = 4;
struct Params {
  char leader = 0;
  int value[kMaxParams] = {-1, -1, -1, -1};
  int count = 0;
  int Get(int i, int fallback) const { return i < count && value[i] >= 0 ? value[i] : fallback; }
};

bool ParseParams(std::string_view text, Params& p) {
  if (!text.empty() && text[0] >= '<' && text[0] <= '?') {
    p.leader = text[0];
    text.remove_prefix(1);
  }
  if (text.empty()) return true;
  p.count = 1;
  for (char c : text) {
    if (c == ';') {
      if (p.count == kMaxParams) return false;
      ++p.count;
    } else if (c >= '0' && c <= '9') {
      int& v = p.value[p.count - 1];
      if (v < 0) v = 0;
      if (v < 100000) v = v * 10 + (c - '0');
    } else {
      return false;
    }
  }
  return true;
}

// The key of a "CSI number ~" sequence (also rxvt's ^, $ and @ endings).
bool TildeKey(int number, Ext& key) {
  switch (number) {
    case 1:
    case 7:
      key = kHome;
      return true;
    case 2:
      key = kIns;
      return true;
    case 3:
      key = kDel;
      return true;
    case 4:
    case 8:
      key = kEnd;
      return true;
    case 5:
      key = kPgUp;
      return true;
    case 6:
      key = kPgDn;
      return true;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      key = static_cast<Ext>(kF1 + number - 11);
      return true;
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      key = static_cast<Ext>(kF6 + number - 17);
      return true;
    case 23:
      key = kF11;
      return true;
    case 24:
      key = kF12;
      return true;
    default:
      return false;
  }
}

// The key of a CSI or SS3 sequence ending in a letter: the cursor keys,
// Home and End, F1 to F4 and Shift-Tab.
bool LetterKey(char final, Ext& key) {
  switch (final) {
    case 'A':
      key = kUp;
      return true;
    case 'B':
      key = kDown;
      return true;
    case 'C':
      key = kRight;
      return true;
    case 'D':
      key = kLeft;
      return true;
    case 'H':
      key = kHome;
      return true;
    case 'F':
      key = kEnd;
      return true;
    case 'P':
      key = kF1;
      return true;
    case 'Q':
      key = kF2;
      return true;
    case 'R':
      key = kF3;
      return true;
    case 'S':
      key = kF4;
      return true;
    case 'Z':
      key = kBackTab;
      return true;
    default:
      return false;
  }
}

// rxvt's lower-case cursor letters: Shift after CSI, Ctrl after SS3.
bool RxvtArrow(char final, Ext& key) {
  switch (final) {
    case 'a':
      key = kUp;
      return true;
    case 'b':
      key = kDown;
      return true;
    case 'c':
      key = kRight;
      return true;
    case 'd':
      key = kLeft;
      return true;
    default:
      return false;
  }
}

int ModifierBits(int parameter) {
  return parameter > 1 ? parameter - 1 : 0;
}

// A mode report: "CSI ? mode ; state $ y"; body holds it up to the "$".
void InterpretModeReport(Out& out, std::string_view body) {
  Params p;
  body.remove_suffix(1);
  if (ParseParams(body, p) && p.leader == '?' && p.count == 2) out.Mode(p.Get(0, 0), p.Get(1, 0));
}

// The keys of a CSI without a leader.
void InterpretCsiKey(Out& out, const Params& p, char final) {
  Ext key;
  if (final == '~' || final == '^' || final == '$' || final == '@') {
    if (p.count > 2 || !TildeKey(p.Get(0, 0), key)) return;
    int bits = ModifierBits(p.Get(1, 1));
    if (final == '^') bits |= kCtrl;
    if (final == '$') bits |= kShift;
    if (final == '@') bits |= kCtrl | kShift;
    out.Extended(key, bits);
  } else if (LetterKey(final, key)) {
    // "CSI A" or "CSI 1;5A"; the first number, when there, is 1.
    if (p.count > 2 || p.Get(0, 1) != 1) return;
    out.Extended(key, ModifierBits(p.Get(1, 1)));
  } else if (RxvtArrow(final, key)) {
    if (p.count == 0) out.Extended(key, kShift);
  }
}

void InterpretCsi(Out& out, std::string_view body, char final) {
  if (final == 'y' && body.ends_with('$')) {
    InterpretModeReport(out, body);
    return;
  }
  Params p;
  if (!ParseParams(body, p)) return;
  if (p.leader == '<') {
    // SGR mouse: button;column;row, M for a press or motion, m for a release.
    if ((final == 'M' || final == 'm') && p.count == 3)
      out.Mouse(p.Get(2, 0), p.Get(1, 0), PressOf(p.Get(0, 3), final == 'm'));
  } else if (p.leader == 0 && final == 'M' && p.count == 3) {
    // urxvt's decimal mouse form: button + 32;column;row.
    const int code = p.Get(0, 35) - 32;
    out.Mouse(p.Get(2, 0), p.Get(1, 0), PressOf(code, (code & 3) == 3));
  } else if (p.leader == 0) {
    InterpretCsiKey(out, p, final);
  }
}

void InterpretSs3(Out& out, std::string_view body, char final) {
  Params p;
  if (!ParseParams(body, p) || p.leader != 0) return;
  // Old forms put the modifier alone ("SS3 5 A"), newer ones after a 1.
  const int bits = p.count == 0 ? 0 : ModifierBits(p.Get(p.count - 1, 1));
  Ext key;
  if (final == 'M') {
    out.Key(13, scan::kEnter);  // the keypad's Enter
  } else if (LetterKey(final, key) && final != 'Z') {
    out.Extended(key, bits);
  } else if (RxvtArrow(final, key) && p.count == 0) {
    out.Extended(key, kCtrl);
  }
}

bool IsFinal(unsigned char b) {
  return b >= 0x40 && b <= 0x7E;
}
bool IsParamOrIntermediate(unsigned char b) {
  return b >= 0x20 && b <= 0x3F;
}
bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// What one step of the parse did: consumed bytes (0: the sequence at the
// start is still incomplete).
struct Step {
  std::size_t used;
};

// A CSI or SS3 that begins at pos and whose introducer ends at start: scans
// to the final byte. Sets final to 0 when a byte that cannot belong to it
// comes first (the sequence up to that byte is then dropped) or when it is
// too long (dropped with its final byte).
Step ScanSequence(std::string_view p, std::size_t pos, std::size_t start, std::size_t& end,
                  char& final) {
  for (std::size_t i = start; i < p.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(p[i]);
    const bool tooLong = i + 1 - pos > kLongestSequence;
    // rxvt's Shift form, "CSI 7 $"; past the limit the '$' is one more
    // byte to skip, as it is for a sequence still arriving.
    if (b == '$' && !tooLong && AllDigits(p.substr(start, i - start))) {
      final = '$';
      end = i;
      return {i + 1};
    }
    if (IsParamOrIntermediate(b)) continue;
    end = i;
    if (IsFinal(b)) {
      final = tooLong ? 0 : static_cast<char>(b);
      return {i + 1};
    }
    final = 0;
    return {i};
  }
  return {0};
}

Step ParseCsi(Out& out, std::string_view p, std::size_t pos) {
  const std::size_t start = pos + 2;
  if (start >= p.size()) return {0};
  if (p[start] == '[') {
    // The Linux console's F1 to F5: "CSI [ A" to "CSI [ E".
    if (start + 1 >= p.size()) return {0};
    const char f = p[start + 1];
    if (f >= 'A' && f <= 'E') out.Extended(static_cast<Ext>(kF1 + (f - 'A')), 0);
    if (!IsFinal(static_cast<unsigned char>(f))) return {start + 1 - pos};
    return {start + 2 - pos};
  }
  if (p[start] == 'M') {
    // X10 mouse: three bytes follow, each the value + 32.
    if (start + 3 >= p.size()) return {0};
    int v[3];
    for (int k = 0; k < 3; ++k) {
      v[k] = static_cast<unsigned char>(p[start + 1 + k]) - 32;
      if (v[k] < 0) return {start + 1 + k - pos};  // not a report: drop what came
    }
    out.Mouse(v[2], v[1], PressOf(v[0], (v[0] & 3) == 3));
    return {start + 4 - pos};
  }
  std::size_t end = 0;
  char final = 0;
  const Step s = ScanSequence(p, pos, start, end, final);
  if (s.used == 0) return s;
  if (final != 0) InterpretCsi(out, p.substr(start, end - start), final);
  return {s.used - pos};
}

Step ParseSs3(Out& out, std::string_view p, std::size_t pos) {
  const std::size_t start = pos + 2;
  std::size_t end = 0;
  char final = 0;
  const Step s = ScanSequence(p, pos, start, end, final);
  if (s.used == 0) return s;
  if (final != 0) InterpretSs3(out, p.substr(start, end - start), final);
  return {s.used - pos};
}

Step ParseEscape(Out& out, std::string_view p, std::size_t pos) {
  if (pos + 1 >= p.size()) return {0};
  const unsigned char next = static_cast<unsigned char>(p[pos + 1]);
  if (next == '[') return ParseCsi(out, p, pos);
  if (next == 'O') return ParseSs3(out, p, pos);
  // Anything else after Esc: the Esc key, then that key on its own. A
  // terminal's Alt prefix cannot be told from an Esc typed just before a
  // key (or a mouse report), and Alt has no meaning here, so no key is lost.
  out.Key(27, scan::kEsc);
  return {1};
}

Step ParseUtf8(Out& out, std::string_view p, std::size_t pos) {
  const unsigned char lead = static_cast<unsigned char>(p[pos]);
  int length = 0;
  char32_t cp = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07;
  } else {
    return {1};  // a stray continuation byte or an impossible lead
  }
  for (int k = 1; k < length; ++k) {
    if (pos + k >= p.size()) return {0};
    const unsigned char b = static_cast<unsigned char>(p[pos + k]);
    if ((b & 0xC0) != 0x80) return {static_cast<std::size_t>(k)};
    cp = (cp << 6) | (b & 0x3F);
  }
  const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
  const bool impossible = (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF;
  if (!overlong && !impossible) {
    // Only the upper half: the pictures of the control codes would arrive
    // as control keys.
    const int code = Cp437FromUnicode(cp);
    if (code >= 128) out.Key(static_cast<std::uint8_t>(code), 0);
  }
  return {static_cast<std::size_t>(length)};
}

Step ParseControl(Out& out, unsigned char b) {
  switch (b) {
    case 0x00:
      break;  // Ctrl-Space: no key of the keyboard service
    case 0x08:
    case 0x7F:
      out.Key(8, scan::kBackspace);
      break;
    case 0x09:
      out.Key(9, 15);
      break;
    case 0x0D:
      out.Key(13, scan::kEnter);
      break;
    default:
      out.Key(b, 0);
      break;  // Ctrl-letters and Ctrl-\ ] ^ _
  }
  return {1};
}

Step ParseOne(Out& out, std::string_view p, std::size_t pos) {
  const unsigned char b = static_cast<unsigned char>(p[pos]);
  if (b == kEsc) return ParseEscape(out, p, pos);
  if (b < 0x20 || b == 0x7F) return ParseControl(out, b);
  if (b < 0x80) {
    out.Key(b, 0);
    return {1};
  }
  return ParseUtf8(out, p, pos);
}

// Consumes the rest of an overlong CSI; false once it has ended.
bool SkipLongCsi(KeyDecoder& d, std::string_view p, std::size_t& pos) {
  while (pos < p.size()) {
    const unsigned char b = static_cast<unsigned char>(p[pos]);
    if (IsParamOrIntermediate(b)) {
      ++pos;
      continue;
    }
    if (IsFinal(b)) ++pos;
    d.skippingCsi = false;
    return false;
  }
  return true;
}

// An incomplete sequence waits for its rest; one longer than any
// sequence is skipped to its end instead.
void KeepIncomplete(KeyDecoder& d, std::string_view rest) {
  // Its final byte would make it too long: nothing of it is kept.
  if (rest.size() >= kLongestSequence) {
    d.skippingCsi = true;
  } else {
    d.pending.assign(rest);
  }
}

// The timeout passed on an incomplete sequence: a lone Esc (or one before
// another Esc) is the Esc key, and true says one byte was taken so; the
// start of any other sequence is dropped.
bool EndTimedOut(Out& out, KeyDecoder& d, std::string_view rest) {
  if (rest[0] == kEsc && (rest.size() == 1 || rest[1] == kEsc)) {
    out.Key(27, scan::kEsc);
    return true;
  }
  // Should the rest of it turn up late, it is skipped rather than typed. A
  // bare introducer is dropped alone: what follows it is a new key.
  const bool x10 = rest.size() >= 3 && rest[1] == '[' && rest[2] == 'M';
  d.skippingCsi = rest.size() >= 3 && (rest[1] == '[' || rest[1] == 'O') && !x10;
  if (x10) d.x10Owed = static_cast<int>(6 - std::min<std::size_t>(rest.size(), 6));
  return false;
}

void Run(KeyDecoder& d, std::vector<InputEvent>& events, bool timedOut) {
  Out out{d, events};
  const std::string text = std::move(d.pending);
  d.pending.clear();
  const std::string_view p = text;
  std::size_t pos = 0;
  while (pos < p.size()) {
    // The payload of a mouse report cut short by the timeout is not typed.
    // Its payload bytes are never Esc: an Esc starts something new.
    for (; d.x10Owed > 0 && pos < p.size() && p[pos] != '\x1b'; ++pos) --d.x10Owed;
    if (pos < p.size() && p[pos] == '\x1b') d.x10Owed = 0;
    if (d.skippingCsi && SkipLongCsi(d, p, pos)) break;
    if (pos >= p.size()) break;
    const Step s = ParseOne(out, p, pos);
    if (s.used > 0) {
      pos += s.used;
      continue;
    }
    // Incomplete: the rest is the start of one sequence.
    if (!timedOut) {
      KeepIncomplete(d, p.substr(pos));
      break;
    }
    if (!EndTimedOut(out, d, p.substr(pos))) break;
    ++pos;
  }
}

}  // namespace

void DecodeBytes(KeyDecoder& decoder, std::string_view bytes, std::vector<InputEvent>& out) {
  decoder.pending.append(bytes);
  Run(decoder, out, false);
}

bool DecoderPending(const KeyDecoder& decoder) {
  return !decoder.pending.empty();
}

void DecodeTimeout(KeyDecoder& decoder, std::vector<InputEvent>& out) {
  if (decoder.pending.empty()) return;
  Run(decoder, out, true);
}

}  // namespace velmora
