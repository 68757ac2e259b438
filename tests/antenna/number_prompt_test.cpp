#include "antenna/number_prompt.h"

#include <gtest/gtest.h>

#include "support/test_app.h"

namespace velmora {
namespace {

using testing::AppTest;

TEST(AntennaReadReal, ReadsRepliesAsTheClassicConsoleDid) {
  struct Case {
    const char* reply;
    bool ok;
    float value;
  };
  const Case cases[] = {
      {"", true, 0.0f},        {"   ", true, 0.0f},     {" 7.15 ", true, 7.15f},
      {"7.15", true, 7.15f},   {"1e3", true, 1000.0f},  {"1E3", true, 1000.0f},
      {"2.5D-1", true, 0.25f}, {"-146", true, -146.0f}, {"+50", true, 50.0f},
      {".5", true, 0.5f},      {"5.", true, 5.0f},      {"1e-60", true, 0.0f},
      {"abc", false, 0},       {"7.1.5", false, 0},     {"1e", false, 0},
      {"1e+", false, 0},       {".", false, 0},         {"-", false, 0},
      {"1 2", false, 0},       {"14,2", false, 0},      {"1e39", false, 0},
      {"\xC9", false, 0},
  };
  for (const Case& c : cases) {
    float value = -99;
    EXPECT_EQ(ReadReal(c.reply, value), c.ok) << '"' << c.reply << '"';
    if (c.ok) {
      EXPECT_EQ(value, c.value) << '"' << c.reply << '"';
    }
  }
}

TEST(AntennaReadInteger, RoundsHalfEvenAndKeepsToSixteenBits) {
  struct Case {
    const char* reply;
    bool ok;
    int value;
  };
  const Case cases[] = {
      {"5", true, 5},         {"2.5", true, 2},         {"3.5", true, 4},
      {"-2.5", true, -2},     {"4.49", true, 4},        {"", true, 0},
      {"32767", true, 32767}, {"-32768", true, -32768}, {"-32768.5", true, -32768},
      {"32767.5", false, 0},  {"40000", false, 0},      {"-32769", false, 0},
      {"1e5", false, 0},      {"abc", false, 0},
  };
  for (const Case& c : cases) {
    int value = -99;
    EXPECT_EQ(ReadInteger(c.reply, value), c.ok) << '"' << c.reply << '"';
    if (c.ok) {
      EXPECT_EQ(value, c.value) << '"' << c.reply << '"';
    }
  }
}

class AntennaNumberPrompt : public AppTest {
 protected:
  void Enter() { platform.Key(13, scan::kEnter); }
  void Backspace() { platform.Key(8, scan::kBackspace); }
};

TEST_F(AntennaNumberPrompt, EchoesTheReplyAfterTheQuestionAndMovesToTheNextLine) {
  SetColors(app, 15, 4);
  Locate(app.console, 10, 12);
  platform.Type(" 7.15 ");
  Enter();
  float f = -1;
  NumberPrompt(app, "WHAT FREQUENCY (MHZ) ", f);
  EXPECT_EQ(f, 7.15f);
  EXPECT_EQ(Text(10, 12, 30), "WHAT FREQUENCY (MHZ) ?  7.15  ");
  EXPECT_EQ(AttrAt(10, 12), MakeAttr(15, 4));
  EXPECT_EQ(AttrAt(10, 36), MakeAttr(15, 4));  // the echo is in the current colors too
  EXPECT_EQ(platform.CursorRow(), 11);
  EXPECT_EQ(platform.CursorCol(), 1);
}

TEST_F(AntennaNumberPrompt, BackspaceTakesBackTheLastCharacter) {
  Locate(app.console, 3, 1);
  platform.Type("14.77");
  Backspace();
  Backspace();
  platform.Type("2");
  Enter();
  float f = 0;
  NumberPrompt(app, "F", f);
  EXPECT_EQ(f, 14.2f);
  EXPECT_EQ(Text(3, 1, 9), "F? 14.2  ");
}

TEST_F(AntennaNumberPrompt, EmptyReplyIsZero) {
  Locate(app.console, 3, 1);
  Backspace();  // nothing to take back: ignored
  Enter();
  int n = 7;
  NumberPrompt(app, "N", n);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(Text(4, 1, 15), std::string(15, ' '));  // no "Redo from start"
}

TEST_F(AntennaNumberPrompt, RefusedReplyAsksAgainTwoLinesDown) {
  Locate(app.console, 3, 5);
  platform.Type("abc");
  Enter();
  platform.Type("1e3");
  Enter();
  float f = 0;
  NumberPrompt(app, "F", f);
  EXPECT_EQ(f, 1000.0f);
  EXPECT_EQ(Text(3, 5, 6), "F? abc");
  EXPECT_EQ(Text(4, 1, 16), "Redo from start ");
  EXPECT_EQ(Text(5, 1, 7), "F? 1e3 ");
  EXPECT_EQ(platform.CursorRow(), 6);
}

TEST_F(AntennaNumberPrompt, IntegerOutsideSixteenBitsIsRefused) {
  Locate(app.console, 3, 1);
  platform.Type("40000");
  Enter();
  platform.Type("2.5");
  Enter();
  int n = 0;
  NumberPrompt(app, "N", n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(Text(4, 1, 15), "Redo from start");
  EXPECT_EQ(Text(5, 1, 6), "N? 2.5");
}

TEST_F(AntennaNumberPrompt, FunctionKeyArrivesAsACharacterThatIsNoDigit) {
  Locate(app.console, 3, 1);
  platform.Type("7");
  platform.Extended(scan::kF1);
  platform.Extended(scan::kLeft);  // other extended keys do nothing
  Enter();
  platform.Type("7");
  Enter();
  float f = 0;
  NumberPrompt(app, "F", f);
  EXPECT_EQ(f, 7.0f);
  EXPECT_EQ(Text(3, 1, 6), "F? 7\xC9 ");
  EXPECT_EQ(Text(4, 1, 15), "Redo from start");
}

// A question in a window: its reply stops at the window's right column, and
// a refusal asks again in the same place with the message under it, however
// often it happens.
TEST_F(AntennaNumberPrompt, InsideAnAreaTheRepeatStaysInPlace) {
  SetColors(app, 15, 4);
  ClearScreenAttr(platform.Screen(), MakeAttr(7, 0));
  PutText(platform.Screen(), "|", 5, 77, MakeAttr(7, 0));  // stands for the frame
  Locate(app.console, 5, 67);
  platform.Type("abcdefgh");  // one more than the seven cells up to column 76
  Enter();
  platform.Type("x");
  Enter();
  platform.Type("14.2");
  Enter();
  float f = 0;
  NumberPrompt(app, " ", f, PromptArea{40, 6, 76});
  EXPECT_EQ(f, 14.2f);
  EXPECT_EQ(platform.Bells(), 1);
  EXPECT_EQ(Text(5, 67, 11), " ? 14.2   |");
  EXPECT_EQ(Text(6, 40, 37), "Redo from start" + std::string(22, ' '));
  EXPECT_EQ(AttrAt(6, 76), MakeAttr(15, 4));  // the wipe covered the area's row
  EXPECT_EQ(AttrAt(6, 77), MakeAttr(7, 0));   // and nothing beyond it
  EXPECT_EQ(Row(7), std::string(80, ' '));
  EXPECT_EQ(platform.CursorRow(), 6);
  EXPECT_EQ(platform.CursorCol(), 40);
}

}  // namespace
}  // namespace velmora
