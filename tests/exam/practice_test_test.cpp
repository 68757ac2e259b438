#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "exam/exam.h"
#include "exam/feedback.h"
#include "support/test_app.h"

namespace velmora {
namespace {

using testing::RunUntilScriptEnds;
using testing::TempDirTest;

std::string Bank(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Three questions whose right answers are A, B and C.
const std::vector<std::string> kThreeQuestions = {
    "A small bank for the practice test",
    "!1. First question?",
    "A. right",
    "B. wrong",
    "#Answer:A",
    "@N1A-01",
    "!2. Second question?",
    "A. wrong",
    "B. right",
    "#Answer:B",
    "@N1A-02",
    "!3. Third question?",
    "C. right",
    "#Answer:C",
    "@N1A-03",
};

const std::vector<RecordedTone> kTune = {
    {1047, 43.0 / 22}, {32767, 6.0 / 22}, {1319, 43.0 / 22}, {32767, 6.0 / 22}, {1568, 43.0 / 22},
    {32767, 6.0 / 22}, {1760, 43.0 / 22}, {32767, 6.0 / 22}, {1568, 43.0 / 22}, {32767, 6.0 / 22}};
const std::vector<RecordedTone> kBuzz = {{100, 2}, {50, 4}};
const std::vector<RecordedTone> kEndOfBank = {{50, 1}};

std::vector<RecordedTone> Join(std::initializer_list<std::vector<RecordedTone>> parts) {
  std::vector<RecordedTone> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// One run of the activity on a platform of its own, the App as the menu
// dispatch leaves it before a test on NOVICE.QST.
template <typename P = HeadlessPlatform>
struct Session {
  P platform;
  App app{platform};
  explicit Session(int soundOn = 1) {
    app.config.fgColor = 0;
    app.config.bgColor = 7;
    app.selectedFile = "NOVICE.QST";
    app.soundOn = soundOn;
    platform.SetBlink(false);
  }
  // Runs the test with these keys added to the script; true when it
  // returned by itself before the keys ran out.
  bool Run(const std::string& keys) {
    platform.Type(keys);
    return !RunUntilScriptEnds([&] { RunPracticeTest(app); });
  }
  std::string Text(int row, int col, int length) const { return platform.Text(row, col, length); }
  std::uint8_t Attr(int row, int col) const { return platform.Attr(row, col); }
  char Char(int row, int col) const { return static_cast<char>(platform.Screen().at(row, col).ch); }
  std::string ScoreLine(int row) const { return Text(row, 61, 14); }
};

// Stops at the "Another Y-N" prompt once to do something to the bank.
struct AnotherPromptHook : HeadlessPlatform {
  std::function<void()> action;
  void WaitForInput() override {
    if (action && Text(4, 15, 11) == "Another Y-N") {
      action();
      action = nullptr;
    }
    HeadlessPlatform::WaitForInput();
  }
};

class ExamPracticeTest : public TempDirTest {
 protected:
  void UseBank(const std::vector<std::string>& lines) { WriteFile("NOVICE.QST", Bank(lines)); }
};

TEST_F(ExamPracticeTest, FirstQuestionScreen) {
  UseBank(kThreeQuestions);
  Session s;
  EXPECT_FALSE(s.Run(""));  // waits at the answer prompt
  EXPECT_EQ(s.platform.RowText(1),
            std::string(29, ' ') + "VELMORA TEST MODULE" + std::string(32, ' '));
  EXPECT_EQ(s.Attr(1, 30), 0x0E);
  EXPECT_EQ(s.Attr(2, 1), 0x0F);  // the rest of the screen: bright white on black
  // The question window, now titled with the caption in black on grey.
  EXPECT_EQ(s.Char(8, 1), '\xc9');
  EXPECT_EQ(s.Char(24, 79), '\xbc');
  EXPECT_EQ(s.Text(8, 2, 9), "[N1A-01]\xcd");
  EXPECT_EQ(s.Attr(8, 3), 0x70);
  // Header line red on grey, the rest black on grey, from column 4.
  EXPECT_EQ(s.Text(10, 3, 20), " 1. First question? ");
  EXPECT_EQ(s.Attr(10, 4), 0x74);
  EXPECT_EQ(s.Text(11, 4, 8), "A. right");
  EXPECT_EQ(s.Attr(11, 4), 0x70);
  EXPECT_EQ(s.Text(12, 4, 8), "B. wrong");
  EXPECT_EQ(s.Text(13, 1, 79), "\xba" + std::string(77, ' ') + "\xba");  // answer and end unseen
  // The answer box, titled with the caption, and its prompt.
  EXPECT_EQ(s.Text(3, 9, 9), "\xc9[N1A-01]");
  EXPECT_EQ(s.Attr(3, 11), 0x30);
  EXPECT_EQ(s.Attr(3, 9), 0x3F);
  EXPECT_EQ(s.Text(4, 14, 12), "Enter Answer");
  EXPECT_EQ(s.Attr(4, 14), 0x3F);
  EXPECT_EQ(s.platform.CursorRow(), 4);
  EXPECT_EQ(s.platform.CursorCol(), 26);
  EXPECT_EQ(s.Text(3, 60, 16), std::string(16, ' '));  // no score yet
  EXPECT_TRUE(s.platform.Tones().empty());
}

TEST_F(ExamPracticeTest, ScoresWithSoundOnAndOff) {
  struct Case {
    const char* what;
    int soundOn;
    std::string keys;
    std::string asked, correct, percent;
    std::vector<RecordedTone> tones;
  };
  const Case cases[] = {
      {"right, then wrong once and right: every try counts", 1, "AYAB", " 3 ASKED", " 2 CORRECT",
       " 66%", Join({kTune, kBuzz, kTune})},
      {"sound off: a wrong answer moves on", 0, "AYA", " 2 ASKED", " 1 CORRECT", " 50%", {}},
      {"one right of three asked rounds down", 1, "BBA", " 3 ASKED", " 1 CORRECT", " 33%",
       Join({kBuzz, kBuzz, kTune})},
      {"lower-case keys count as capitals", 0, "aybyc", " 3 ASKED", " 3 CORRECT", " 100%", {}},
  };
  UseBank(kThreeQuestions);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s(c.soundOn);
    EXPECT_FALSE(s.Run(c.keys));  // waits at "Another Y-N"
    EXPECT_EQ(s.ScoreLine(3), c.asked + std::string(14 - c.asked.size(), ' '));
    EXPECT_EQ(s.ScoreLine(4), c.correct + std::string(14 - c.correct.size(), ' '));
    EXPECT_EQ(s.ScoreLine(5), c.percent + std::string(14 - c.percent.size(), ' '));
    EXPECT_EQ(s.Text(4, 15, 11), "Another Y-N");
    EXPECT_EQ(s.Attr(4, 15), 0x70);
    EXPECT_EQ(s.platform.Tones(), c.tones);
  }
}

TEST_F(ExamPracticeTest, ScoreAndContinueBoxes) {
  UseBank(kThreeQuestions);
  Session s;
  EXPECT_FALSE(s.Run("A"));
  EXPECT_EQ(s.Text(2, 59, 18), "\xc9[ Score ]" + std::string(7, '\xcd') + "\xbb");
  EXPECT_EQ(s.Attr(2, 60), 0x3F);  // brackets in the frame color
  EXPECT_EQ(s.Attr(2, 61), 0x3E);  // the title in yellow on cyan
  EXPECT_EQ(s.Attr(3, 61), 0x3F);
  EXPECT_EQ(s.Text(3, 10, 9), "[ Score ]");  // the continue box over the answer box
  EXPECT_EQ(s.Attr(3, 11), 0x70);
  EXPECT_EQ(s.Attr(4, 12), 0x70);
  EXPECT_EQ(s.Text(4, 14, 13), " Another Y-N ");  // the prompt box was cleared first
}

TEST(ExamPercentage, RoundedDownInSinglePrecision) {
  struct Case {
    int correct, asked, percent;
  };
  const Case cases[] = {{1, 3, 33},  {2, 3, 66}, {1, 2, 50}, {0, 4, 0},
                        {7, 7, 100}, {2, 7, 28}, {5, 6, 83}, {57, 100, 57}};
  for (const Case& c : cases)
    EXPECT_EQ(ScorePercentage(c.correct, c.asked), c.percent) << c.correct << "/" << c.asked;
}

TEST_F(ExamPracticeTest, QAtTheFirstPromptEndsWithoutAScore) {
  UseBank(kThreeQuestions);
  Session s;
  EXPECT_TRUE(s.Run("q"));
  EXPECT_EQ(s.Text(3, 60, 16), std::string(16, ' '));
  EXPECT_TRUE(s.platform.Tones().empty());
}

TEST_F(ExamPracticeTest, QAtARetryPromptEndsAtOnce) {
  UseBank(kThreeQuestions);
  Session s;
  EXPECT_TRUE(s.Run("BQ"));
  EXPECT_EQ(s.platform.Tones(), kBuzz);
  EXPECT_EQ(s.ScoreLine(3), " 2 ASKED      ");
}

TEST_F(ExamPracticeTest, AnotherAcceptsYNAndEscMeansN) {
  struct Case {
    const char* keys;
    bool ends;  // the test returns by itself
    const char* asked;
  };
  const Case cases[] = {
      {"AN", true, " 1 ASKED      "},
      {"An", true, " 1 ASKED      "},
      {"A\x1b", true, " 1 ASKED      "},
      {"AY", false, " 1 ASKED      "},     // waits at the second question
      {"AxQ\r", false, " 1 ASKED      "},  // other keys wait on at the prompt
  };
  UseBank(kThreeQuestions);
  for (const Case& c : cases) {
    Session s(0);
    EXPECT_EQ(s.Run(c.keys), c.ends) << c.keys;
    EXPECT_EQ(s.ScoreLine(3), c.asked) << c.keys;
  }
}

// Looks at the question window whenever the program waits a while.
struct FlashWatcher : HeadlessPlatform {
  std::vector<std::uint8_t> attrsDuringWaits;
  void SleepTicks(double ticks) override {
    attrsDuringWaits.push_back(Screen().at(10, 4).attr);
    attrsDuringWaits.push_back(Screen().at(23, 78).attr);
    attrsDuringWaits.push_back(Screen().at(24, 78).attr);
    HeadlessPlatform::SleepTicks(ticks);
  }
};

TEST_F(ExamPracticeTest, WrongAnswerWithSoundOnFlashesAndAsksAgain) {
  UseBank(kThreeQuestions);
  Session<FlashWatcher> s;
  EXPECT_FALSE(s.Run("B"));
  // One wait of one second, with the whole interior bright white on dark
  // grey and the frame left alone; afterwards black on grey, header included.
  EXPECT_EQ(s.platform.attrsDuringWaits, (std::vector<std::uint8_t>{0x8F, 0x8F, 0x70}));
  EXPECT_DOUBLE_EQ(s.platform.Ticks(), 6 + 18);
  EXPECT_EQ(s.Attr(10, 4), 0x70);
  EXPECT_EQ(s.Attr(23, 78), 0x70);
  EXPECT_EQ(s.app.currentAttr, 0x70);
  EXPECT_EQ(s.platform.Tones(), kBuzz);
  // Asked again on the same screen, the score already counting the try.
  EXPECT_EQ(s.Text(4, 14, 12), "Enter Answer");
  EXPECT_EQ(s.Text(3, 61, 8), " 2 ASKED");
  EXPECT_EQ(s.Text(10, 4, 18), "1. First question?");
}

TEST_F(ExamPracticeTest, WrongAnswerWithSoundOffDoesNotFlash) {
  UseBank(kThreeQuestions);
  Session<FlashWatcher> s(0);
  EXPECT_FALSE(s.Run("B"));
  EXPECT_TRUE(s.platform.attrsDuringWaits.empty());
  EXPECT_EQ(s.Attr(10, 4), 0x74);
  EXPECT_EQ(s.app.currentAttr, 0x0F);
}

TEST_F(ExamPracticeTest, FourteenLinesWrapOverTheFirstRows) {
  std::vector<std::string> bank = {"!1 line 1"};
  for (int i = 2; i <= 14; ++i) bank.push_back("L" + std::to_string(i));
  bank.push_back("#:A");
  bank.push_back("@W");
  UseBank(bank);
  Session s;
  EXPECT_FALSE(s.Run(""));
  EXPECT_EQ(s.Text(10, 4, 9), "L13ine 1 ");  // written over the header's start
  EXPECT_EQ(s.Attr(10, 4), 0x70);
  EXPECT_EQ(s.Attr(10, 7), 0x74);  // what is left of the red header
  EXPECT_EQ(s.Text(11, 4, 3), "L14");
  EXPECT_EQ(s.Text(12, 4, 3), "L3 ");
  EXPECT_EQ(s.Text(21, 4, 3), "L12");
  EXPECT_EQ(s.Text(22, 4, 3), "   ");
}

TEST_F(ExamPracticeTest, LongLinesAreCutAt74) {
  UseBank({"!1 " + std::string(80, 'h'), std::string(90, 't'), "#:A", "@C"});
  Session s;
  EXPECT_FALSE(s.Run(""));
  EXPECT_EQ(s.Text(10, 4, 75), "1 " + std::string(72, 'h') + " ");
  EXPECT_EQ(s.Text(11, 4, 76), std::string(74, 't') + " \xba");
}

TEST_F(ExamPracticeTest, CaptionsTooLongForAFrameAreNotShownThere) {
  struct Case {
    std::string caption;
    bool onWindow, onAnswerBox;
  };
  const Case cases[] = {{std::string(18, 'c'), true, true},
                        {std::string(19, 'c'), true, false},
                        {std::string(74, 'c'), true, false},
                        {std::string(75, 'c'), false, false}};
  for (const Case& c : cases) {
    UseBank({"!1 Q", "#:A", "@" + c.caption});
    Session s;
    EXPECT_FALSE(s.Run(""));
    EXPECT_EQ(s.Char(8, 2), c.onWindow ? '[' : '\xcd') << c.caption.size();
    EXPECT_EQ(s.Char(3, 10), c.onAnswerBox ? '[' : '\xcd') << c.caption.size();
  }
}

const std::string kMissingBankMessage = "Couldn't find NOVICE.QST. Please check parameters.";

TEST_F(ExamPracticeTest, MissingBankGivesTheLowToneAndSaysWhichFile) {
  // A bank elsewhere than the current directory does not count.
  std::filesystem::create_directory(dir_ / "DATA");
  WriteFile("DATA/NOVICE.QST", Bank(kThreeQuestions));
  Session s;
  const ScreenImage before = s.platform.Screen();
  EXPECT_TRUE(s.Run(""));
  EXPECT_EQ(s.platform.Tones(), (std::vector<RecordedTone>{{50, 2}}));
  // The message of a missing document, on row 25 for two seconds; the rest
  // of the screen is left for the menu to restore.
  EXPECT_EQ(s.Text(25, 15, static_cast<int>(kMissingBankMessage.size())), kMissingBankMessage);
  EXPECT_EQ(s.Attr(25, 15), 0x0F);
  EXPECT_NEAR(s.platform.Ticks(), 2 + 2 * 18.2, 0.5);
  for (int i = 0; i < kCells - kCols; ++i)
    ASSERT_EQ(s.platform.Screen().cells[i], before.cells[i]) << i;
}

TEST_F(ExamPracticeTest, BankRemovedBetweenQuestionsGivesTheLowToneAndTheMessage) {
  UseBank(kThreeQuestions);
  Session<AnotherPromptHook> s(0);
  s.platform.action = [&] { std::filesystem::remove(dir_ / "NOVICE.QST"); };
  s.platform.Wait(1).Type("A").Wait(1);
  EXPECT_TRUE(s.Run("Y"));
  EXPECT_EQ(s.platform.Tones(), (std::vector<RecordedTone>{{50, 2}}));
  EXPECT_EQ(s.Text(4, 11, 17), "    Another Y-N  ");  // no end-of-bank box
  EXPECT_EQ(s.Text(25, 15, static_cast<int>(kMissingBankMessage.size())), kMissingBankMessage);
}

TEST_F(ExamPracticeTest, ABankChangedBetweenTwoQuestionsIsSeen) {
  UseBank(kThreeQuestions);
  Session<AnotherPromptHook> s(0);
  s.platform.action = [&] { UseBank({"!1 one", "#:A", "@C1", "!2 Rewritten", "#:D", "@NEW-2"}); };
  s.platform.Wait(1).Type("A").Wait(1);
  EXPECT_FALSE(s.Run("YD"));
  EXPECT_EQ(s.Text(10, 4, 11), "2 Rewritten");
  EXPECT_EQ(s.Text(8, 2, 8), "[NEW-2]\xcd");
  EXPECT_EQ(s.ScoreLine(4), " 2 CORRECT    ");
}

TEST_F(ExamPracticeTest, TheEndOfTheBankEndsTheTest) {
  struct Case {
    const char* what;
    std::vector<std::string> bank;
    std::string keys;
    std::string windowTitle;  // the question window keeps the title it had
    std::string boxTitle;     // the end-of-bank box takes the title used last
  };
  const Case cases[] = {
      {"after the last question", kThreeQuestions, "AYBYCY", "N1A-03", " Score "},
      {"a first question numbered 5 goes on with 6",
       {"!5 Five", "#:A", "@C5", "!6 Six", "#:A", "@C6", "!8 Eight", "#:A", "@C8"},
       "AYAY",
       "C6",
       " Score "},
      {"a gap in the numbering",
       {"!1 a", "#:A", "@C1", "!2 b", "#:A", "@C2", "!4 d", "#:A", "@C4"},
       "AYAY",
       "C2",
       " Score "},
      {"a gap before a number that begins with the missing one's digits",
       {"!1 a", "#:A", "@C1", "!2 b", "#:A", "@C2", "!30 c", "#:A", "@C30"},
       "AYAY",
       "C2",
       " Score "},
      {"a block whose end line never comes",
       {"!1 a", "#:A", "@C1", "!2 b", "#:A"},
       "AY",
       "C1",
       " Score "},
      {"no header at all", {"just text", "#:A", "@C1"}, "", "Velmora Testing", "Velmora Testing"},
      {"a first number outside 16 bits",
       {"!99999 far", "#:A", "@C"},
       "",
       "Velmora Testing",
       "Velmora Testing"},
      {"the step past 32767", {"!32767 last", "#:A", "@C32767"}, "AY", "C32767", " Score "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseBank(c.bank);
    Session s(0);
    ASSERT_TRUE(s.Run(c.keys));
    EXPECT_EQ(s.platform.Tones(), kEndOfBank);
    EXPECT_DOUBLE_EQ(s.platform.Ticks(), 1 + 18);  // the tone, then one second
    EXPECT_EQ(s.Text(4, 11, 17), "Exceeds Questions");
    EXPECT_EQ(s.Text(5, 14, 12), "Available...");
    EXPECT_EQ(s.Attr(4, 11), 0x0E);
    EXPECT_EQ(s.Attr(5, 10), 0x0E);  // the box is yellow on black
    const std::string boxTitle = "[" + c.boxTitle + "]";
    EXPECT_EQ(s.Text(3, 10, static_cast<int>(boxTitle.size())), boxTitle);
    EXPECT_EQ(s.Attr(3, 10), 0x0E);
    EXPECT_EQ(s.Attr(3, 11), 0x00);  // only the brackets show
    const std::string windowTitle = "[" + c.windowTitle + "]";
    EXPECT_EQ(s.Text(8, 2, static_cast<int>(windowTitle.size())), windowTitle);
  }
}

TEST_F(ExamPracticeTest, AnswerOutsideAToGCannotBeAnsweredRight) {
  UseBank({"!1 Q", "a. x", "#Answer:a", "@C1"});
  Session s;
  EXPECT_TRUE(s.Run("AAQ"));
  EXPECT_EQ(s.platform.Tones(), Join({kBuzz, kBuzz}));
  EXPECT_EQ(s.ScoreLine(4), " 0 CORRECT    ");
}

TEST_F(ExamPracticeTest, AnswerIsKeptFromTheBlockBeforeAndFromTestToTest) {
  UseBank({"!1 Q", "#:C", "@C1", "!2 Q without answer", "@C2"});
  Session s(0);
  EXPECT_FALSE(s.Run("CYC"));
  EXPECT_EQ(s.ScoreLine(4), " 2 CORRECT    ");
  // A later test on a bank that never gives an answer still knows C.
  UseBank({"!1 Q", "@C1"});
  EXPECT_FALSE(s.Run("C"));
  EXPECT_EQ(s.ScoreLine(3), " 1 ASKED      ");
  EXPECT_EQ(s.ScoreLine(4), " 1 CORRECT    ");
}

}  // namespace
}  // namespace velmora
