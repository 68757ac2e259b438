#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/scan_names.h"

namespace velmora {
namespace {

using testing::scan::kCtrlF10;
using testing::scan::kCtrlF5;
using testing::scan::kCtrlPgDn;
using testing::scan::kCtrlPgUp;
using testing::scan::kShiftF1;
using testing::scan::kShiftTab;
using testing::scan::kTab;

InputEvent K(int ch, int scanCode = 0) {
  InputEvent e;
  e.key = KeyPress{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(scanCode)};
  return e;
}
InputEvent X(int scanCode) {
  return K(0, scanCode);
}
InputEvent M(int row, int col, MouseButton press = MouseButton::kNone) {
  InputEvent e;
  e.kind = InputEvent::Kind::kMouse;
  e.mouse = MouseReport{row, col, press};
  return e;
}
InputEvent R(int mode, int state) {
  InputEvent e;
  e.kind = InputEvent::Kind::kModeReport;
  e.modeReport = ModeReport{mode, state};
  return e;
}
constexpr MouseButton kL = MouseButton::kLeft, kR = MouseButton::kRight;
constexpr MouseButton kUp = MouseButton::kWheelUp, kDown = MouseButton::kWheelDown;

std::vector<InputEvent> Decode(const std::string& bytes) {
  KeyDecoder d;
  std::vector<InputEvent> out;
  DecodeBytes(d, bytes, out);
  return out;
}

std::vector<InputEvent> DecodeByteByByte(const std::string& bytes) {
  KeyDecoder d;
  std::vector<InputEvent> out;
  for (char c : bytes) DecodeBytes(d, std::string(1, c), out);
  return out;
}

std::string Describe(const std::vector<InputEvent>& events) {
  std::string s;
  for (const InputEvent& e : events) {
    if (e.kind == InputEvent::Kind::kKey) {
      s += "key(" + std::to_string(e.key.ch) + "," + std::to_string(e.key.scan) + ") ";
    } else if (e.kind == InputEvent::Kind::kModeReport) {
      s += "mode(" + std::to_string(e.modeReport.mode) + "," + std::to_string(e.modeReport.state) +
           ") ";
    } else {
      s += "mouse(" + std::to_string(e.mouse.row) + "," + std::to_string(e.mouse.col) + "," +
           std::to_string(static_cast<int>(e.mouse.press)) + ") ";
    }
  }
  return s;
}

struct Case {
  const char* what;
  std::string bytes;
  std::vector<InputEvent> expected;
};

// What terminals send for the keys and reports the program understands, and
// sequences that must vanish whole.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // Plain and control keys.
      {"printable", "aZ~ 7", {K('a'), K('Z'), K('~'), K(' '), K('7')}},
      {"enter", "\r", {K(13, scan::kEnter)}},
      {"tab", "\t", {K(9, kTab)}},
      {"backspace as DEL", "\x7f", {K(8, scan::kBackspace)}},
      {"backspace as ^H", "\x08", {K(8, scan::kBackspace)}},
      {"ctrl letters", "\x01\x03\x11\x13\x1a", {K(1), K(3), K(17), K(19), K(26)}},
      {"ctrl-space has no key", std::string(1, '\0'), {}},
      // UTF-8.
      {"letters of the code page", "\xC3\xA9\xC3\x87", {K(130), K(128)}},
      {"n and u with their marks", "\xC3\xB1\xC3\x91\xC3\xBC", {K(0xA4), K(0xA5), K(0x81)}},
      {"box and block glyphs", "\xE2\x96\x88\xE2\x95\x90", {K(219), K(205)}},
      {"not in the code page: the euro sign", "\xE2\x82\xAC", {}},
      {"picture of a control code", "\xE2\x98\xBA", {}},
      {"overlong form",
       "\xC0\x80"
       "a",
       {K('a')}},
      {"stray continuation",
       "a\x80\xBF"
       "b",
       {K('a'), K('b')}},
      {"broken sequence keeps the next byte", "\xE2\x96z", {K('z')}},
      {"surrogate", "\xED\xA0\x80", {}},
      // Cursor keys, CSI and SS3 (application cursor mode).
      {"arrows",
       "\x1b[A\x1b[B\x1b[C\x1b[D",
       {X(scan::kUp), X(scan::kDown), X(scan::kRight), X(scan::kLeft)}},
      {"arrows in application mode",
       "\x1bOA\x1bOB\x1bOC\x1bOD",
       {X(scan::kUp), X(scan::kDown), X(scan::kRight), X(scan::kLeft)}},
      {"home and end",
       "\x1b[H\x1b[F\x1bOH\x1bOF",
       {X(scan::kHome), X(scan::kEnd), X(scan::kHome), X(scan::kEnd)}},
      {"home and end, vt220 and rxvt",
       "\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
       {X(scan::kHome), X(scan::kEnd), X(scan::kHome), X(scan::kEnd)}},
      {"editing keys",
       "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
       {X(scan::kIns), X(scan::kDel), X(scan::kPgUp), X(scan::kPgDn)}},
      // Function keys.
      {"F1-F4 as SS3",
       "\x1bOP\x1bOQ\x1bOR\x1bOS",
       {X(scan::kF1), X(scan::kF2), X(scan::kF3), X(scan::kF4)}},
      {"F1-F5 as rxvt and screen",
       "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
       {X(scan::kF1), X(scan::kF2), X(scan::kF3), X(scan::kF4), X(scan::kF5)}},
      {"F6-F10",
       "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       {X(scan::kF6), X(scan::kF7), X(scan::kF8), X(scan::kF9), X(scan::kF10)}},
      {"F1-F5 of the Linux console",
       "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {X(scan::kF1), X(scan::kF2), X(scan::kF3), X(scan::kF4), X(scan::kF5)}},
      {"shift and ctrl F keys",
       "\x1b[1;2P\x1b[15;5~\x1b[21;5~",
       {X(kShiftF1), X(kCtrlF5), X(kCtrlF10)}},
      // Ctrl with the cursor keys.
      {"xterm ctrl",
       "\x1b[1;5D\x1b[1;5C\x1b[1;5F\x1b[1;5H",
       {X(scan::kCtrlLeft), X(scan::kCtrlRight), X(scan::kCtrlEnd), X(scan::kCtrlHome)}},
      {"ctrl-shift counts as ctrl", "\x1b[1;6D", {X(scan::kCtrlLeft)}},
      {"ctrl with tilde keys",
       "\x1b[1;5~\x1b[4;5~\x1b[5;5~\x1b[6;5~",
       {X(scan::kCtrlHome), X(scan::kCtrlEnd), X(kCtrlPgUp), X(kCtrlPgDn)}},
      {"old xterm ctrl", "\x1bO5D\x1bO5C", {X(scan::kCtrlLeft), X(scan::kCtrlRight)}},
      {"rxvt ctrl arrows", "\x1bOd\x1bOc", {X(scan::kCtrlLeft), X(scan::kCtrlRight)}},
      {"rxvt ctrl home and end",
       "\x1b[7^\x1b[8^\x1b[5^",
       {X(scan::kCtrlHome), X(scan::kCtrlEnd), X(kCtrlPgUp)}},
      {"rxvt shift forms", "\x1b[a\x1b[d\x1b[7$", {X(scan::kUp), X(scan::kLeft), X(scan::kHome)}},
      {"shift arrow is the arrow", "\x1b[1;2A", {X(scan::kUp)}},
      {"shift-tab", "\x1b[Z", {X(kShiftTab)}},
      {"keypad enter", "\x1bOM", {K(13, scan::kEnter)}},
      // Esc before any other key is the Esc key, then that key: an Alt
      // prefix cannot be told from an Esc typed just before.
      {"esc then a letter",
       "\x1b"
       "a"
       "b",
       {K(27, scan::kEsc), K('a'), K('b')}},
      {"esc then enter", "\x1b\r", {K(27, scan::kEsc), K(13, scan::kEnter)}},
      {"esc then an arrow", "\x1b\x1b[A", {K(27, scan::kEsc), X(scan::kUp)}},
      {"esc then a mouse report", "\x1b\x1b[<0;10;5M", {K(27, scan::kEsc), M(5, 10, kL)}},
      {"esc then a non-ASCII letter",
       "\x1b\xC3\xA9"
       "x",
       {K(27, scan::kEsc), K(130), K('x')}},
      // Dropped whole: unknown and malformed sequences, Alt in a modifier.
      {"alt with an arrow, xterm", "\x1b[1;3D", {}},
      {"unknown tilde key", "\x1b[99~x", {K('x')}},
      {"paste bracket", "\x1b[200~", {}},
      {"focus report", "\x1b[I\x1b[O", {}},
      {"device reply", "\x1b[?1;2c", {}},
      {"too many parameters", "\x1b[1;2;3;4;5A", {}},
      {"sub-parameters", "\x1b[1:5A", {}},
      {"keypad centre", "\x1b[E\x1bOE", {}},
      {"control inside a sequence", "\x1b[1;\x01", {K(1)}},
      {"escape inside a sequence", "\x1b[1;5\x1b[B", {X(scan::kDown)}},
      {"unknown Linux console key", "\x1b[[Z", {}},
      {"esc esc and a letter", "\x1b\x1bq", {K(27, scan::kEsc), K(27, scan::kEsc), K('q')}},
      {"longer than any known sequence", "\x1b[" + std::string(47, '0') + "3~", {}},
      // Mouse reports.
      {"sgr press and release", "\x1b[<0;10;5M\x1b[<0;10;5m", {M(5, 10, kL), M(5, 10)}},
      {"sgr right press", "\x1b[<2;80;25M", {M(25, 80, kR)}},
      {"sgr motion and drag", "\x1b[<35;3;4M\x1b[<32;5;6M", {M(4, 3), M(6, 5)}},
      {"sgr middle", "\x1b[<1;2;2M", {M(2, 2)}},
      {"sgr wheel up and down, with ctrl",
       "\x1b[<64;2;3M\x1b[<65;2;3M\x1b[<81;4;5M",
       {M(3, 2, kUp), M(3, 2, kDown), M(5, 4, kDown)}},
      {"sgr sideways wheel", "\x1b[<66;2;2M\x1b[<67;2;2M", {M(2, 2), M(2, 2)}},
      {"x10 wheel", "\x1b[M\x60\x2a\x25\x1b[M\x61\x2a\x25", {M(5, 10, kUp), M(5, 10, kDown)}},
      {"urxvt wheel", "\x1b[96;10;5M", {M(5, 10, kUp)}},
      {"sgr ctrl-click", "\x1b[<16;7;8M", {M(8, 7, kL)}},
      {"sgr without coordinates", "\x1b[<0;5M", {}},
      {"x10 press, release", "\x1b[M\x20\x2a\x25\x1b[M\x23\x2a\x25", {M(5, 10, kL), M(5, 10)}},
      {"x10 right and motion", "\x1b[M\x22\x21\x21\x1b[M\x43\x70\x39", {M(1, 1, kR), M(25, 80)}},
      {"x10 beyond column 95", "\x1b[M\x20\xff\x21", {M(1, 223, kL)}},
      {"urxvt decimal form", "\x1b[32;10;5M\x1b[35;10;5M", {M(5, 10, kL), M(5, 10)}},
      {"x10 cut short", "\x1b[M\x20\x1b[A", {X(scan::kUp)}},
      // Answers about a mode: never typed.
      {"mode report, known and reset", "\x1b[?69;2$y", {R(69, 2)}},
      {"mode report, unknown mode", "\x1b[?69;0$y", {R(69, 0)}},
      {"mode report without its state", "\x1b[?69$y", {}},
      {"mode report of an ANSI mode", "\x1b[4;1$y", {}},
      // Mixed.
      {"keys around a sequence", "a\x1b[Ab", {K('a'), X(scan::kUp), K('b')}},
      {"keys around a mode report", "q\x1b[?69;1$yw", {K('q'), R(69, 1), K('w')}},
  };
  return cases;
}

TEST(KeyDecoder, DecodesWhatTerminalsSend) {
  for (const Case& c : Cases()) {
    EXPECT_EQ(Describe(Decode(c.bytes)), Describe(c.expected)) << c.what;
  }
}

TEST(KeyDecoder, BytesArrivingOneByOneDecodeTheSame) {
  for (const Case& c : Cases()) {
    EXPECT_EQ(Describe(DecodeByteByByte(c.bytes)), Describe(c.expected)) << c.what;
  }
}

TEST(KeyDecoder, LoneEscWaitsForTheTimeout) {
  KeyDecoder d;
  std::vector<InputEvent> out;
  DecodeBytes(d, "\x1b", out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(DecoderPending(d));
  // The rest of a sequence within the timeout makes it that key.
  DecodeBytes(d, "[", out);
  DecodeBytes(d, "B", out);
  EXPECT_EQ(Describe(out), Describe({X(scan::kDown)}));
  EXPECT_FALSE(DecoderPending(d));

  out.clear();
  DecodeBytes(d, "\x1b", out);
  DecodeTimeout(d, out);
  EXPECT_EQ(Describe(out), Describe({K(27, scan::kEsc)}));
  EXPECT_FALSE(DecoderPending(d));
}

TEST(KeyDecoder, TimeoutEndsWhatIsPending) {
  const struct {
    const char* what;
    std::string bytes;
    std::vector<InputEvent> expected;
  } cases[] = {
      {"two escapes", "\x1b\x1b", {K(27, scan::kEsc), K(27, scan::kEsc)}},
      {"key then escape", "x\x1b", {K('x'), K(27, scan::kEsc)}},
      {"unfinished CSI", "\x1b[1;5", {}},
      {"unfinished SS3", "\x1bO", {}},
      {"unfinished Linux console key", "\x1b[[", {}},
      {"unfinished mouse report", "\x1b[M\x20\x21", {}},
      {"unfinished UTF-8", "\xE2\x96", {}},
      {"escape then unfinished CSI", "\x1b\x1b[2", {K(27, scan::kEsc)}},
  };
  for (const auto& c : cases) {
    KeyDecoder d;
    std::vector<InputEvent> out;
    DecodeBytes(d, c.bytes, out);
    DecodeTimeout(d, out);
    EXPECT_EQ(Describe(out), Describe(c.expected)) << c.what;
    EXPECT_FALSE(DecoderPending(d)) << c.what;
  }
}

TEST(KeyDecoder, RestOfASequenceCutByTheTimeoutIsNotTyped) {
  KeyDecoder d;
  std::vector<InputEvent> out;
  DecodeBytes(d, "\x1b[1;", out);
  DecodeTimeout(d, out);
  DecodeBytes(d, "5Dz", out);
  EXPECT_EQ(Describe(out), Describe({K('z')}));

  // After a lone Esc the next bytes are keys of their own.
  out.clear();
  DecodeBytes(d, "\x1b", out);
  DecodeTimeout(d, out);
  DecodeBytes(d, "5D", out);
  EXPECT_EQ(Describe(out), Describe({K(27, scan::kEsc), K('5'), K('D')}));

  // A mouse report cut short: its missing payload bytes are skipped.
  out.clear();
  DecodeBytes(d, "\x1b[M ", out);
  DecodeTimeout(d, out);
  DecodeBytes(d, "*%q", out);
  EXPECT_EQ(Describe(out), Describe({K('q')}));

  // A bare introducer that timed out is dropped alone: the next key counts.
  out.clear();
  DecodeBytes(d, "\x1bO", out);
  DecodeTimeout(d, out);
  DecodeBytes(d, "ab", out);
  EXPECT_EQ(Describe(out), Describe({K('a'), K('b')}));
}

TEST(KeyDecoder, OverlongSequenceIsSkippedToItsEnd) {
  KeyDecoder d;
  std::vector<InputEvent> out;
  DecodeBytes(d, "\x1b[" + std::string(60, '1'), out);
  DecodeBytes(d, std::string(200, '2'), out);
  DecodeBytes(d, ";3~q", out);
  EXPECT_EQ(Describe(out), Describe({K('q')}));
  EXPECT_FALSE(DecoderPending(d));
}

// Inputs whose decoding nobody wrote down: the table's sequences, sequences
// around the length limit, and random mixtures of their pieces.
std::vector<std::string> PropertyInputs() {
  std::vector<std::string> inputs;
  for (const Case& c : Cases()) inputs.push_back(c.bytes);
  for (std::size_t body = 40; body <= 52; ++body) {
    for (const char* end : {"3~", "A", "M", "$", "\x01", "\x1b[B"}) {
      inputs.push_back("\x1b[" + std::string(body, '0') + end + "x");
      inputs.push_back("\x1bO" + std::string(body, '1') + end + "x");
      inputs.push_back("\x1b[<" + std::string(body - 6, '0') + "0;5;5M" + end);
    }
  }
  std::mt19937 rng(5);
  const std::string alphabet = "\x1b[O<;~$^@M0123456789ABZabc\x01\r\x7f\xC3\xA9\xE2\x96\x88 ";
  for (int round = 0; round < 400; ++round) {
    std::string bytes;
    for (int i = 0, n = 1 + static_cast<int>(rng() % 8); i < n; ++i) {
      if (rng() % 2) {
        const std::string& s = Cases()[rng() % Cases().size()].bytes;
        bytes += s.substr(0, 1 + rng() % s.size());
      } else {
        for (int k = 0, m = static_cast<int>(rng() % 60); k < m; ++k)
          bytes.push_back(alphabet[rng() % alphabet.size()]);
      }
    }
    inputs.push_back(bytes);
  }
  return inputs;
}

TEST(KeyDecoder, AStreamDecodesAsItsBytesOneByOne) {
  for (const std::string& bytes : PropertyInputs()) {
    KeyDecoder whole, single;
    std::vector<InputEvent> a, b;
    DecodeBytes(whole, bytes, a);
    for (char c : bytes) DecodeBytes(single, std::string_view(&c, 1), b);
    ASSERT_EQ(Describe(a), Describe(b)) << ::testing::PrintToString(bytes);
    ASSERT_EQ(DecoderPending(whole), DecoderPending(single)) << ::testing::PrintToString(bytes);
    DecodeTimeout(whole, a);
    DecodeTimeout(single, b);
    ASSERT_EQ(Describe(a), Describe(b)) << "after the timeout: " << ::testing::PrintToString(bytes);
  }
}

bool IsPrintableAscii(const InputEvent& e) {
  return e.kind == InputEvent::Kind::kKey && e.key.ch >= 32 && e.key.ch < 127;
}

bool WellFormed(const InputEvent& e) {
  if (e.kind == InputEvent::Kind::kMouse) return e.mouse.row >= 1 && e.mouse.col >= 1;
  if (e.kind == InputEvent::Kind::kModeReport) return e.modeReport.mode >= 0;
  if (e.key.ch == 0) return e.key.scan >= kShiftTab;  // an extended key
  return e.key.scan == 0 || e.key.scan == scan::kEsc || e.key.scan == scan::kBackspace ||
         e.key.scan == kTab || e.key.scan == scan::kEnter;
}

// Feeds each burst of bytes in random pieces; the Esc timeout may pass
// after a burst, as when the user pauses between keys.
std::vector<InputEvent> FeedInPieces(const std::vector<std::string>& bursts, std::mt19937& rng) {
  KeyDecoder d;
  std::vector<InputEvent> out;
  for (const std::string& bytes : bursts) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
      const std::size_t n = std::min<std::size_t>(bytes.size() - pos, 1 + rng() % 12);
      DecodeBytes(d, std::string_view(bytes).substr(pos, n), out);
      pos += n;
    }
    if (rng() % 3 == 0) DecodeTimeout(d, out);
  }
  DecodeTimeout(d, out);
  return out;
}

TEST(KeyDecoderFuzz, RandomBytesGiveOnlyWellFormedEvents) {
  std::mt19937 rng(1234);
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> bursts(1 + rng() % 20);
    for (std::string& bytes : bursts) {
      bytes.resize(1 + rng() % 40);
      for (char& c : bytes) c = static_cast<char>(rng() % 4 == 0 ? 0x1b : rng() % 256);
    }
    for (const InputEvent& e : FeedInPieces(bursts, rng))
      ASSERT_TRUE(WellFormed(e)) << "round " << round << ": " << Describe({e});
  }
}

TEST(KeyDecoderFuzz, SequencesAndTheirPiecesNeverTypeCharacters) {
  // Every sequence of the table, whole or cut anywhere, in random order with
  // bytes that are not printable in between: no printable character may
  // come out, since the input holds none outside sequences.
  std::vector<std::string> sequences;
  for (const Case& c : Cases())
    if (c.bytes[0] == '\x1b' && c.bytes.find_first_of("abqx", 1) == std::string::npos)
      sequences.push_back(c.bytes);
  const std::string noise = "\x1b\x01\x7f\r\x80\xC3\xA9\xE2\x96\x88\xff";
  std::mt19937 rng(99);
  for (int round = 0; round < 500; ++round) {
    std::vector<std::string> bursts;
    for (int i = 0; i < 20; ++i) {
      const std::string& s = sequences[rng() % sequences.size()];
      std::string burst = rng() % 3 == 0 ? s.substr(0, 1 + rng() % s.size()) : s;
      if (rng() % 2) burst.push_back(noise[rng() % noise.size()]);
      bursts.push_back(burst);
    }
    std::string all;
    for (const std::string& b : bursts) all += b + "|";
    for (const InputEvent& e : FeedInPieces(bursts, rng)) {
      ASSERT_FALSE(IsPrintableAscii(e))
          << "round " << round << ": " << Describe({e}) << " in " << ::testing::PrintToString(all);
      ASSERT_TRUE(WellFormed(e));
    }
  }
}

TEST(KeyDecoderFuzz, CompleteSequencesDecodeTheSameHoweverTheyArrive) {
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    std::string bytes;
    std::vector<InputEvent> expected;
    for (int i = 0; i < 15; ++i) {
      const Case& c = Cases()[rng() % Cases().size()];
      bytes += c.bytes;
      expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    }
    KeyDecoder d;
    std::vector<InputEvent> out;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
      const std::size_t n = std::min<std::size_t>(bytes.size() - pos, 1 + rng() % 9);
      DecodeBytes(d, std::string_view(bytes).substr(pos, n), out);
      pos += n;
    }
    ASSERT_EQ(Describe(out), Describe(expected)) << "round " << round;
  }
}

}  // namespace
}  // namespace velmora
