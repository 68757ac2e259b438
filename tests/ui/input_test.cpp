#include "ui/input.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"

namespace velmora {
namespace {

struct FieldRun {
  HeadlessPlatform platform;
  Console console{platform, 15, 0, {}};
  std::string text;
  int length = 0;
  int exitCode = 99;

  FieldRun(int width, const std::string& content = "", bool insert = false) {
    text = content + std::string(width - content.size(), ' ');
    length = static_cast<int>(content.size());
    platform.SetInsertState(insert);
    EditFieldSetup(console, "_", false, true, true, false);
    platform.SetCursor(6, 14);
  }
  void Run(int mask = 35, bool mustFill = false) {
    EditField(console, text, length, mask, mustFill, 0x6F, exitCode);
  }
  std::string Content() const { return text.substr(0, length); }
};

TEST(EditField, TypesAllowedCharactersAndBeepsForTheRest) {
  FieldRun f(30);
  f.platform.Type("Ann Lee,").Key(13);
  f.Run(35);
  EXPECT_EQ(f.Content(), "Ann Lee");
  EXPECT_EQ(f.length, 7);
  EXPECT_EQ(f.exitCode, 13);
  EXPECT_EQ(f.platform.Bells(), 1);  // the comma
  EXPECT_EQ(f.platform.Text(6, 14, 8), "Ann Lee_");
  EXPECT_EQ(f.platform.Attr(6, 14), 0x6F);
}

TEST(EditField, LettersOfTheCodePageCountAsLetters) {
  // Keys arrive as code page 437 bytes; a name such as Jos\x82 Mu\xA4oz is
  // typed in letters, while the code page's symbols and line drawing stay
  // outside the letter class.
  struct Case {
    std::uint8_t ch;
    int mask;
    bool accepted;
  };
  const Case cases[] = {
      {0x82, 35, true},   // é
      {0xA4, 35, true},   // ñ
      {0xA5, 35, true},   // Ñ
      {0x81, 35, true},   // ü
      {0x80, 35, true},   // Ç
      {0x9A, 35, true},   // Ü
      {0xA0, 35, true},   // á
      {0xE1, 35, true},   // ß
      {0xE3, 7, true},    // π
      {0x9C, 35, false},  // £
      {0xA8, 35, false},  // ¿
      {0xAE, 35, false},  // «
      {0xDB, 35, false},  // a full block
      {0xCD, 7, false},   // a double line
      {0xF8, 7, false},   // °
      {0x82, 2, false},   // not a digit
      {0x82, 16, true},   // the upper half as a whole takes it too
      {0xDB, 16, true},
  };
  for (const Case& c : cases) {
    FieldRun f(5);
    f.platform.Key(c.ch).Key(13);
    f.Run(c.mask);
    const std::string expected = c.accepted ? std::string(1, static_cast<char>(c.ch)) : "";
    EXPECT_EQ(f.Content(), expected) << int(c.ch) << " mask " << c.mask;
    EXPECT_EQ(f.platform.Bells(), c.accepted ? 0 : 1) << int(c.ch) << " mask " << c.mask;
  }
}

TEST(EditField, AFullFieldBeepsAndStoresNothingMore) {
  FieldRun f(3);
  f.platform.Type("abcd").Key(13);
  f.Run(35);
  EXPECT_EQ(f.Content(), "abc");
  EXPECT_EQ(f.platform.Bells(), 1);
}

TEST(EditField, OverwriteAndInsertModes) {
  struct Case {
    bool insert;
    int width;
    std::string expected;
  };
  const Case cases[] = {{false, 5, "PxR"}, {true, 5, "PxQR"}, {true, 3, "PQR"}};
  for (const Case& c : cases) {
    FieldRun f(c.width, "PQR", c.insert);
    f.platform.Extended(scan::kHome).Extended(scan::kRight).Type("x").Key(13);
    f.Run(35);
    EXPECT_EQ(f.Content(), c.expected) << c.insert << " " << c.width;
    EXPECT_EQ(f.platform.Bells(), 0);  // insert into a full field is silent
  }
}

TEST(EditField, DeletingKeys) {
  struct Case {
    const char* name;
    std::vector<KeyPress> keys;
    std::string expected;
    int bells;
  };
  const KeyPress bs{8, 0}, del{0, scan::kDel}, home{0, scan::kHome}, left{0, scan::kLeft},
      ctrlEnd{0, scan::kCtrlEnd}, ctrlG{7, 0}, ctrlLeft{0, scan::kCtrlLeft};
  const Case cases[] = {
      {"backspace at 0", {home, bs}, "one two", 1},
      {"del at end", {del}, "one two", 0},
      {"backspace", {bs, bs}, "one t", 0},
      {"del in middle", {home, del}, "ne two", 0},
      {"ctrl-g deletes", {home, ctrlG}, "ne two", 0},
      {"ctrl-end cuts", {ctrlLeft, ctrlEnd}, "one ", 0},
      {"left then del", {left, del}, "one tw", 0},
  };
  for (const Case& c : cases) {
    FieldRun f(10, "one two");
    for (const KeyPress& k : c.keys) f.platform.Key(k.ch, k.scan);
    f.platform.Key(13);
    f.Run(35);
    EXPECT_EQ(f.Content(), c.expected) << c.name;
    EXPECT_EQ(f.platform.Bells(), c.bells) << c.name;
  }
}

TEST(EditField, WordMovesStopAtWordStarts) {
  FieldRun f(20, "ab cd  ef");
  // Ctrl-Left twice from the end: before "ef", then before "cd"; type X there.
  f.platform.Extended(scan::kCtrlLeft).Extended(scan::kCtrlLeft).Type("X").Key(13);
  f.Run(35);
  EXPECT_EQ(f.Content(), "ab Xd  ef");
  FieldRun g(20, "ab cd");
  g.platform.Extended(scan::kHome).Extended(scan::kCtrlRight).Type("Y").Key(13);
  g.Run(35);
  EXPECT_EQ(g.Content(), "ab Yd");
}

TEST(EditField, OtherExtendedKeysExitOnlyWhenAllowed) {
  FieldRun f(10);
  EditFieldSetup(f.console, "", true, true, true, false);
  f.platform.Extended(scan::kUp);
  f.Run(35);
  EXPECT_EQ(f.exitCode, -72);
  FieldRun g(10);
  EditFieldSetup(g.console, "", true, true, true, false);
  g.platform.Key(5);  // Ctrl-E stands for Up
  g.Run(35);
  EXPECT_EQ(g.exitCode, -72);
  FieldRun h(10);
  h.platform.Extended(scan::kUp).Key(5).Key(27);
  h.Run(35);
  EXPECT_EQ(h.exitCode, 27);
  EXPECT_EQ(h.platform.Bells(), 2);
}

TEST(EditField, MustFillRefusesEndingEarly) {
  FieldRun f(3);
  f.platform.Key(13).Key(27).Type("abc").Key(13);
  f.Run(35, true);
  EXPECT_EQ(f.exitCode, 13);
  EXPECT_EQ(f.Content(), "abc");
  EXPECT_EQ(f.platform.Bells(), 2);
}

TEST(EditField, CursorShapeFollowsInsertAndIsRestored) {
  FieldRun f(10);
  f.platform.SetCursorShape(CursorShape::kUnderline);
  f.platform.Extended(scan::kIns);
  EXPECT_THROW(f.Run(35), ScriptExhausted);  // the script ends inside the field
  EXPECT_EQ(f.platform.GetCursorShape(), CursorShape::kFullBlock);
  EXPECT_TRUE(f.platform.InsertState());
  FieldRun g(10);
  g.platform.SetCursorShape(CursorShape::kUnderline);
  g.platform.Key(13);
  g.platform.ShowCursor(false);
  g.Run(35);
  EXPECT_EQ(g.platform.GetCursorShape(), CursorShape::kUnderline);
  EXPECT_FALSE(g.platform.CursorVisible());  // shown while editing, hidden again after
}

TEST(EditField, ZeroWidthReturnsAtOnce) {
  FieldRun f(0);
  f.Run(35);
  EXPECT_EQ(f.exitCode, 0);
}

TEST(GetKeyFromSet, FoldsCaseIgnoresExtendedKeys) {
  HeadlessPlatform p;
  p.Extended(scan::kF1).Key('x').Key('y');
  EXPECT_EQ(GetKeyFromSet(p, "YN"), 'Y');
  p.Key('%');
  EXPECT_EQ(GetKeyFromSet(p, ""), '%');
}

TEST(PollInput, NothingWaitingGivesFourZeros) {
  HeadlessPlatform p;
  p.Wait(100).Key('a');
  int key = 1, scanCode = 1, left = 1, right = 1;
  PollInput(p, 0, key, scanCode, left, right);
  EXPECT_EQ(key + scanCode + left + right, 0);
  EXPECT_GT(p.Ticks(), 0);  // it waited for the clock's next second
  EXPECT_LT(p.Ticks(), 19);
}

TEST(Mouse, PressesAreCountedOnlyWithAMouse) {
  HeadlessPlatform p;
  p.MouseClick(true, 2).MouseClick(false);
  int key, scanCode, left, right;
  PollInput(p, 2, key, scanCode, left, right);
  EXPECT_EQ(left, 2);
  EXPECT_EQ(right, 1);
  p.MouseClick(true).Key('q');
  PollInput(p, 0, key, scanCode, left, right);
  EXPECT_EQ(key, 'q');
  EXPECT_EQ(left, 0);
}

TEST(WaitKey, FunctionKeysArriveAsCharacters) {
  HeadlessPlatform p;
  p.Extended(scan::kF1).Extended(scan::kF9).Extended(scan::kF10);
  EXPECT_EQ(WaitKey(p).ch, 201);
  EXPECT_EQ(WaitKey(p).ch, 209);
  EXPECT_EQ(WaitKey(p).ch, 0);
}

TEST(PressAnyKey, ShowsTheNoticeAndWipesIt) {
  HeadlessPlatform p;
  Console console{p, 0, 7, {}};
  p.SetCursor(12, 40);
  p.Key('z');
  PressAnyKey(console, 0, 7);
  EXPECT_EQ(p.Text(24, 15, 50), std::string(50, ' '));
  EXPECT_EQ(p.Attr(24, 15), 0x0F);
  EXPECT_EQ(p.CursorRow(), 12);
  EXPECT_EQ(p.CursorCol(), 40);
  EXPECT_EQ(console.fg, 0);
  EXPECT_EQ(console.bg, 7);
}

}  // namespace
}  // namespace velmora
