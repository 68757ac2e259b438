// The Koch trainer on the headless platform: runs copied by scripted keys
// and checked, the set-up window's keys, what the history keeps from run to
// run, and the statistics window.
#include "morse/koch_trainer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "morse/core/koch_course.h"
#include "morse/practice_fixture.h"
#include "morse/practice_run.h"
#include "study/core/history_db.h"
#include "study/core/trainer_store.h"
#include "study/study.h"

namespace velmora::testing {
namespace {

// Keeps a copy of the screen as it stood when the code first reached a tick.
struct KochPlatform : BoundedPlatform {
  double snapshotAt = -1;
  ScreenImage snapshot{};
  void QueueTone(int frequency, double ticks) override {
    if (snapshotAt >= 0 && Ticks() >= snapshotAt) {
      snapshot = Screen();
      snapshotAt = -1;
    }
    BoundedPlatform::QueueTone(frequency, ticks);
  }
};

// The trainer as the menu starts it, with the run's history open.
void Train(App& a) {
  if (!a.history) OpenRunHistory(a);
  RunKochTrainer(a);
}

KeyingTiming KochTiming(int characterWpm, int overallWpm) {
  KeyingTiming t;
  SetKeyingSpeeds(t, characterWpm, overallWpm);
  return t;
}

constexpr std::uint8_t kEnter = 13, kEsc = 27;
constexpr int kCopyRow = 7, kStepColumn = 11, kStepWidth = 67;

// From the set-up window with the defaults: a one-minute run of lesson 1.
void StartOneMinuteRun(HeadlessPlatform& p) {
  for (int i = 0; i < 4; ++i) p.Extended(scan::kDown);
  p.Extended(scan::kLeft).Key(kEnter);
}

// Types the first count heard characters (the blanks too, letters in lower
// case) each just after it has sounded. changes puts another character in
// place of the one at a position, or none for 0.
void TypeCopy(HeadlessPlatform& p, const std::vector<HeardCharacter>& heard, std::size_t count,
              const std::map<std::size_t, char>& changes = {}) {
  double at = 0;
  for (std::size_t i = 0; i < count && i < heard.size(); ++i) {
    const double when = heard[i].end + 0.1;
    p.Wait(when - at);
    at = when;
    const auto change = changes.find(i);
    const char typed = change == changes.end() ? heard[i].ch : change->second;
    if (typed) p.Key(static_cast<std::uint8_t>(std::tolower(static_cast<unsigned char>(typed))));
  }
}

std::string Joined(const std::vector<HeardCharacter>& heard, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count && i < heard.size(); ++i) text += heard[i].ch;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::size_t Characters(const std::string& text) {
  return text.size() - static_cast<std::size_t>(std::count(text.begin(), text.end(), ' '));
}

std::string RightTrimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class KochTrainer : public BasicAppTest<KochPlatform> {
 protected:
  // True when the trainer returned rather than waiting for more keys.
  template <typename F>
  bool Ends(F&& activity) {
    return !RunUntilScriptEnds([&] { activity(app); });
  }
  // What a one-minute run of lesson 1 sends at the platform's clock, read
  // back from a run of another operator that nobody copies.
  static std::vector<HeardCharacter> SentInOneMinute() {
    KochPlatform p;
    App a(p);
    a.config.operatorName = "Nobody";
    StartOneMinuteRun(p);
    p.Wait(3000).Key(kEnter);
    RunUntilScriptEnds([&] { Train(a); });  // it waits at the result
    return DecodeTimed(p.Tones(), KochTiming(20, 20));
  }
  // The copy rows of the result, or the sent rows below them, as one text.
  std::string ResultRows(int below) const {
    std::string text;
    for (int pair = 0; pair < 4; ++pair) {
      const std::string row =
          RightTrimmed(Text(kCopyRow + 3 * pair + below, kStepColumn, kStepWidth));
      if (row.empty()) break;
      if (!text.empty()) text += ' ';
      text += row;
    }
    return text;
  }
  KochSettings Stored(const std::string& op) {
    HistoryOpenResult h = OpenHistory(kHistoryFileName);
    return LoadKochSettings(h.db, op);
  }
};

TEST_F(KochTrainer, AnExactCopyScoresFullMarksAndOffersTheNextLesson) {
  const std::vector<HeardCharacter> heard = SentInOneMinute();
  const std::string sent = Joined(heard, heard.size());
  ASSERT_GT(Characters(sent), 40u) << sent;
  ASSERT_EQ(sent.find_first_not_of("KM "), std::string::npos) << sent;

  StartOneMinuteRun(platform);
  TypeCopy(platform, heard, heard.size());
  platform.Wait(20).Key(kEnter);
  ASSERT_FALSE(Ends(Train)) << "waits at the result";
  const std::string n = std::to_string(Characters(sent));
  EXPECT_EQ(RightTrimmed(Text(4, 5, 74)),
            "Score: 100 %   " + n + " of " + n + " characters copied right");
  EXPECT_EQ(RightTrimmed(Text(5, 5, 74)), "Missed most: none");
  EXPECT_NE(Row(21).find("Go on to lesson 2? (Y/N)"), std::string::npos);
  EXPECT_EQ(ResultRows(0), sent);
  EXPECT_EQ(ResultRows(1), sent);
  EXPECT_EQ(AttrAt(kCopyRow, kStepColumn), MakeAttr(color::kGreen, color::kLightGrey));

  // Y takes the next lesson; the set-up window shows it and the history
  // keeps it.
  KochPlatform again;
  App a(again);
  StartOneMinuteRun(again);
  TypeCopy(again, heard, heard.size());
  again.Wait(20).Key(kEnter).Wait(1).Key('y');
  RunUntilScriptEnds([&] { Train(a); });
  EXPECT_NE(again.RowText(8).find("2 of 39"), std::string::npos) << again.RowText(8);
  EXPECT_NE(again.RowText(9).find("KMR "), std::string::npos) << again.RowText(9);
  EXPECT_EQ(Stored("Super Ham").lesson, 2);
}

TEST_F(KochTrainer, ADroppedAndAWrongCharacterAreMarkedAndScored) {
  const std::vector<HeardCharacter> heard = SentInOneMinute();
  const std::string sent = Joined(heard, heard.size());
  // Characters whose neighbors differ from them, so that the alignment
  // can place the mistake in one way only.
  std::vector<std::size_t> lone;
  for (std::size_t i = 1; i + 1 < 40 && i + 1 < sent.size(); ++i)
    if (sent[i] != ' ' && sent[i - 1] != sent[i] && sent[i + 1] != sent[i]) lone.push_back(i);
  ASSERT_GE(lone.size(), 2u) << sent;
  const std::size_t dropped = lone.front(), wrong = lone.back();
  const char typedInstead = sent[wrong] == 'K' ? 'M' : 'K';

  StartOneMinuteRun(platform);
  TypeCopy(platform, heard, heard.size(), {{dropped, 0}, {wrong, typedInstead}});
  platform.Wait(20).Key(kEnter);
  ASSERT_FALSE(Ends(Train));

  const std::size_t n = Characters(sent);
  EXPECT_EQ(RightTrimmed(Text(4, 5, 74)), "Score: " + std::to_string((n - 2) * 100 / n) + " %   " +
                                              std::to_string(n - 2) + " of " + std::to_string(n) +
                                              " characters copied right");
  const std::string missed = sent[dropped] == sent[wrong]
                                 ? std::string(1, sent[dropped]) + " 2"
                                 : "K 1  M 1";  // equal counts: in Koch order
  EXPECT_EQ(RightTrimmed(Text(5, 5, 74)), "Missed most:  " + missed);

  const Attr mark = MakeAttr(color::kBrightWhite, color::kRed);
  const Attr match = MakeAttr(color::kGreen, color::kLightGrey);
  const int droppedCol = kStepColumn + static_cast<int>(dropped);
  const int wrongCol = kStepColumn + static_cast<int>(wrong);
  EXPECT_EQ(Text(kCopyRow, droppedCol, 1), "_");
  EXPECT_EQ(Text(kCopyRow + 1, droppedCol, 1), sent.substr(dropped, 1));
  EXPECT_EQ(Text(kCopyRow, wrongCol, 1), std::string(1, typedInstead));
  EXPECT_EQ(Text(kCopyRow + 1, wrongCol, 1), sent.substr(wrong, 1));
  for (int row : {kCopyRow, kCopyRow + 1}) {
    EXPECT_EQ(AttrAt(row, droppedCol), mark);
    EXPECT_EQ(AttrAt(row, wrongCol), mark);
    EXPECT_EQ(AttrAt(row, kStepColumn), match);
  }
  EXPECT_EQ(ResultRows(1), sent);
}

TEST_F(KochTrainer, NinetyPercentIsWhereTheNextLessonIsOffered) {
  const std::vector<HeardCharacter> heard = SentInOneMinute();
  const std::string sent = Joined(heard, heard.size());
  const std::size_t n = Characters(sent);
  // Copying stops early: the characters not copied are the ones missed.
  struct Case {
    std::size_t missed;
    bool offered;
  };
  for (const Case c : {Case{n / 10, true}, Case{n / 10 + 1, false}}) {
    SCOPED_TRACE(c.missed);
    KochPlatform p;
    App a(p);
    a.config.operatorName = "Missed " + std::to_string(c.missed);
    std::size_t typed = heard.size();
    for (std::size_t left = c.missed; left > 0; --typed)
      if (heard[typed - 1].ch != ' ') --left;
    StartOneMinuteRun(p);
    TypeCopy(p, heard, typed);
    p.Wait(3000).Key(kEnter);
    RunUntilScriptEnds([&] { Train(a); });
    EXPECT_EQ(p.RowText(21).find("Go on to lesson 2? (Y/N)") != std::string::npos, c.offered);
    EXPECT_EQ(p.RowText(21).find("Press Enter to go on") != std::string::npos, !c.offered);
  }
}

TEST_F(KochTrainer, ALongResultPagesThroughTheWholeAlignment) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> scans;
    int firstLine;  // 0: the last page
  };
  const std::vector<Case> cases = {
      {"first page", {}, 1},
      {"one line down", {scan::kDown}, 2},
      {"down and back up", {scan::kPgDn, scan::kPgUp}, 1},
      {"past the end", std::vector<std::uint8_t>(10, scan::kPgDn), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KochPlatform p;
    App a(p);
    a.config.operatorName = c.name;
    // Three minutes that nobody copies.
    for (int i = 0; i < 4; ++i) p.Extended(scan::kDown);
    p.Extended(scan::kRight).Key(kEnter).Wait(5000).Key(kEnter).Wait(1);
    for (const std::uint8_t key : c.scans) p.Extended(key);
    RunUntilScriptEnds([&] { Train(a); });
    const std::string sent = Decode(p.Tones(), KochTiming(20, 20));

    const std::string more = p.RowText(19);
    int from = 0, to = 0, lines = 0;
    const std::size_t hint = more.find("PgUp");
    ASSERT_NE(hint, std::string::npos) << more;
    ASSERT_EQ(
        std::sscanf(more.c_str() + hint, "PgUp PgDn: lines %d to %d of %d", &from, &to, &lines), 3)
        << more;
    ASSERT_GT(lines, 4);
    const int first = c.firstLine ? c.firstLine : lines - 3;
    EXPECT_EQ(from, first);
    EXPECT_EQ(to, first + 3);
    std::string shown;
    for (int pair = 0; pair < 4; ++pair)
      shown += RightTrimmed(p.Text(kCopyRow + 3 * pair + 1, kStepColumn, kStepWidth)) + " ";
    shown.pop_back();
    const std::size_t at = sent.find(shown);
    ASSERT_NE(at, std::string::npos) << shown;
    if (first == 1) {
      EXPECT_EQ(at, 0u);
    }
    if (first == lines - 3) {
      EXPECT_EQ(at + shown.size(), sent.size());
    }
  }
}

TEST_F(KochTrainer, F8OrEscEndsTheRunAndTheResultCoversWhatWasSent) {
  const std::vector<HeardCharacter> heard = SentInOneMinute();
  // Quit during the first element of a character some way in: that
  // character is cut short and not counted.
  std::size_t cut = 20;
  while (heard[cut].ch == ' ') ++cut;
  const std::string before = Joined(heard, cut);
  for (const KeyPress quit : {KeyPress{0, scan::kF8}, KeyPress{kEsc, scan::kEsc}}) {
    SCOPED_TRACE(quit.scan);
    KochPlatform p;
    App a(p);
    a.config.operatorName = "Quit " + std::to_string(quit.scan);
    p.snapshotAt = heard[9].end + 2;
    StartOneMinuteRun(p);
    TypeCopy(p, heard, 10);
    p.Wait(heard[cut - 1].end + 0.5 - (heard[9].end + 0.1)).Key(quit.ch, quit.scan);
    ASSERT_TRUE(RunUntilScriptEnds([&] { Train(a); })) << "waits at the result";

    // What was typed shows while the code goes out; nothing else does.
    const std::string typed = Joined(heard, 10);
    std::string shown;
    for (int col = 6; col < 6 + static_cast<int>(typed.size()); ++col)
      shown += static_cast<char>(p.snapshot.at(10, col).ch);
    EXPECT_EQ(shown, typed);
    for (int row = 11; row <= 17; ++row)
      for (int col = 6; col <= 75; ++col) EXPECT_EQ(p.snapshot.at(row, col).ch, ' ');
    for (int col = 68; col <= 75; ++col) EXPECT_EQ(p.snapshot.at(5, col).ch, ' ');

    // The cut character's first dash was silenced, and nothing followed.
    EXPECT_EQ(RightTrimmed(Decode(p.Tones(), KochTiming(20, 20))), before);
    ASSERT_FALSE(p.Tones().empty());
    EXPECT_EQ(p.Tones().back().frequency, 600);
    EXPECT_LT(p.Tones().back().ticks, KochTiming(20, 20).dash);
    std::string sentRows;
    for (int pair = 0; pair < 4; ++pair) {
      const std::string row =
          RightTrimmed(p.Text(kCopyRow + 3 * pair + 1, kStepColumn, kStepWidth));
      if (row.empty()) break;
      sentRows += (sentRows.empty() ? "" : " ") + row;
    }
    EXPECT_EQ(sentRows, before);
    const std::size_t n = Characters(before), right = Characters(typed);
    EXPECT_NE(p.RowText(4).find("Score: " + std::to_string(right * 100 / n) + " %   " +
                                std::to_string(right) + " of " + std::to_string(n) + " "),
              std::string::npos)
        << p.RowText(4);
  }
}

TEST_F(KochTrainer, F8BeforeTheFirstCharacterGoesBackToTheSetUpWindow) {
  platform.Key(kEnter).Extended(scan::kF8);
  ASSERT_FALSE(Ends(Train));
  EXPECT_TRUE(platform.Tones().empty());
  EXPECT_NE(Row(6).find("Operator: Super Ham"), std::string::npos) << Row(6);
  EXPECT_EQ(Row(4).find("Score:"), std::string::npos);
}

TEST_F(KochTrainer, TheSpeedKeysStepTheOverallSpeedAndTakeTheCharactersAlong) {
  // With tones queued ahead of the sound, as a sound device keeps them, the
  // change reaches those not heard yet at the trainer's lengths too.
  for (const double lead : {0.0, 4.0}) {
    SCOPED_TRACE(lead);
    KochPlatform p;
    App a(p);
    a.config.operatorName = "Lead " + std::to_string(lead);
    p.SetToneLead(lead);
    StartOneMinuteRun(p);
    p.Wait(0.5).Extended(scan::kLeft);  // during the first dash
    p.Wait(30).Extended(scan::kRight).Extended(scan::kRight).Extended(scan::kRight);
    p.Wait(3000).Key(kEnter).Wait(1).Key(kEnter).Wait(1).Key(kEsc);
    ASSERT_FALSE(RunUntilScriptEnds([&] { Train(a); }));

    // Characters at 20 with the spacing of 19, then everything at 22.
    std::vector<RecordedTone> early, late;
    double at = 0;
    for (const RecordedTone& tone : p.Tones()) {
      (at < 30 ? early : late).push_back(tone);
      at += tone.ticks;
    }
    const std::string slow = Decode(early, KochTiming(20, 19));
    EXPECT_EQ(slow.find('#'), std::string::npos) << slow;
    EXPECT_GE(slow.size(), 2u);
    const std::string fast = Decode(late, KochTiming(22, 22));
    ASSERT_GT(fast.size(), 20u);
    // Only the character going out when the keys came is of mixed lengths.
    const std::size_t lastMixed = fast.find_last_of('#');
    EXPECT_TRUE(lastMixed == std::string::npos || lastMixed < 8) << fast;
    const KochSettings kept = Stored(a.config.operatorName);
    EXPECT_EQ(kept.characterWpm, 22);
    EXPECT_EQ(kept.overallWpm, 22);
  }
}

TEST_F(KochTrainer, SettingsAndCharacterRecordsCarryOverToTheNextRun) {
  // Lesson 2, characters at 25 with the spacing of 15, 610 Hz, one minute;
  // Up raises the pitch while the code goes out.
  platform.Extended(scan::kRight).Extended(scan::kDown).Type("25").Extended(scan::kDown);
  platform.Type("15").Key(kEnter).Extended(scan::kDown).Extended(scan::kRight);
  platform.Extended(scan::kDown).Extended(scan::kLeft).Key(kEnter);
  platform.Wait(5).Extended(scan::kUp);
  platform.Wait(3000).Key(kEnter).Wait(1).Key(kEnter).Wait(1).Key(kEsc);
  ASSERT_TRUE(Ends(Train));
  const KeyingTiming farnsworth = KochTiming(25, 15);
  const std::string first = Decode(platform.Tones(), farnsworth);
  ASSERT_EQ(first.find('#'), std::string::npos) << first;
  const int raised = RaisedPitch(610);
  EXPECT_EQ(Stored("Super Ham"), (KochSettings{2, 25, 15, raised, 1}));

  // The second run starts with them.
  KochPlatform second;
  App b(second);
  second.Key(kEnter).Wait(3000).Key(kEnter).Wait(1).Key(kEnter).Wait(1).Key(kEsc);
  Train(b);
  ASSERT_FALSE(second.Tones().empty());
  EXPECT_EQ(second.Tones()[0].frequency, raised);
  const std::string next = Decode(second.Tones(), farnsworth);
  ASSERT_EQ(next.find('#'), std::string::npos) << next;
  EXPECT_EQ(next.find_first_not_of("KMR "), std::string::npos) << next;

  // Every character sent in both runs is on record, none copied right.
  HistoryOpenResult h = OpenHistory(kHistoryFileName);
  const auto records = LoadCharacterRecords(h.db, "Super Ham");
  ASSERT_TRUE(records);
  std::map<std::string, long> counted;
  for (const char ch : first + next)
    if (ch != ' ') ++counted[std::string(1, ch)];
  std::map<std::string, long> recorded;
  for (const CharacterRecord& r : *records) {
    recorded[r.character] = r.sent;
    EXPECT_EQ(r.copiedRight, 0) << r.character;
  }
  EXPECT_EQ(recorded, counted);
  CloseHistory(h.db);

  // The set-up window shows them.
  KochPlatform third;
  App c(third);
  RunUntilScriptEnds([&] { Train(c); });
  EXPECT_NE(third.RowText(8).find("2 of 39"), std::string::npos);
  EXPECT_NE(third.RowText(9).find("KMR "), std::string::npos);
  EXPECT_NE(third.RowText(10).find("25 wpm "), std::string::npos);
  EXPECT_NE(third.RowText(11).find("15 wpm  (Farnsworth spacing)"), std::string::npos);
  EXPECT_NE(third.RowText(12).find(std::to_string(raised) + " Hz"), std::string::npos);
  EXPECT_NE(third.RowText(13).find("1 minute "), std::string::npos);
}

TEST_F(KochTrainer, TheSetUpKeysChangeEachLineWithinItsRange) {
  const KeyPress up{0, scan::kUp}, down{0, scan::kDown}, left{0, scan::kLeft},
      right{0, scan::kRight}, enter{kEnter, 0}, back{8, scan::kBackspace};
  auto digits = [](const std::string& d) {
    std::vector<KeyPress> keys;
    for (char c : d) keys.push_back({static_cast<std::uint8_t>(c), 0});
    return keys;
  };
  auto join = [](std::initializer_list<std::vector<KeyPress>> parts) {
    std::vector<KeyPress> keys;
    for (const auto& p : parts) keys.insert(keys.end(), p.begin(), p.end());
    return keys;
  };
  const KochSettings d;
  auto with = [&d](auto change) {
    KochSettings s = d;
    change(s);
    return s;
  };
  struct Case {
    const char* name;
    std::vector<KeyPress> keys;
    KochSettings expected;
    int bells;
  };
  const std::vector<Case> cases = {
      {"lesson steps", {right, right}, with([](auto& s) { s.lesson = 3; }), 0},
      {"lesson stays at 1", {left}, d, 0},
      {"lesson typed past the last", join({digits("99"), {enter}}),
       with([](auto& s) { s.lesson = kKochLessons; }), 1},
      {"slower characters take the overall speed down", join({{down}, digits("12"), {enter}}),
       with([](auto& s) { s.characterWpm = s.overallWpm = 12; }), 0},
      {"overall speed held to the character speed", join({{down, down}, digits("30"), {down}}), d,
       1},
      {"Backspace edits and Esc drops what was typed",
       join({{down}, digits("3"), {back}, digits("4"), {KeyPress{kEsc, 0}}}), d, 0},
      {"pitch steps by ten", {down, down, down, left}, with([](auto& s) { s.pitch = 590; }), 0},
      {"run length up to ten", join({{down, down, down, down}, std::vector<KeyPress>(12, right)}),
       with([](auto& s) { s.minutes = kMaxRunMinutes; }), 0},
      {"Up from the lesson wraps to the run length",
       {up, right},
       with([](auto& s) { s.minutes = 3; }),
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KochPlatform p;
    App a(p);
    a.config.operatorName = c.name;
    for (const KeyPress& k : c.keys) p.Key(k.ch, k.scan);
    p.Key(kEsc);
    Train(a);
    EXPECT_TRUE(p.Tones().empty());
    EXPECT_EQ(Stored(c.name), c.expected);
    EXPECT_EQ(p.Bells(), c.bells);
    EXPECT_NE(p.RowText(9).find(" " + KochCharacters(c.expected.lesson) + " "), std::string::npos)
        << p.RowText(9);
  }
}

TEST_F(KochTrainer, TheStatisticsShowABarForEachCharacterInKochOrder) {
  {
    HistoryOpenResult h = OpenHistory(kHistoryFileName);
    ASSERT_TRUE(SetOperatorSetting(h.db, "Super Ham", kSettingKochLesson, 2L));
    ASSERT_TRUE(RecordCharacterCopies(
        h.db, "Super Ham",
        {{"M", "M"}, {"M", "K"}, {"M", ""}, {"M", "M"}, {"K", "K"}, {"K", "K"}, {"X", "X"}}));
  }
  platform.Key('s');
  ASSERT_FALSE(Ends(Train)) << "waits in the statistics";
  const std::string full(16, '\xDB'), half = std::string(8, '\xDB') + std::string(8, '\xB0');
  // K, then M (half right, once taken for K), R never sent; X is on record
  // though not taught yet, and comes last in Koch order.
  EXPECT_EQ(Text(4, 5, 36), "K " + full + " 100%     2       ");
  EXPECT_EQ(Text(5, 5, 36), "M " + half + "  50%     4  K    ");
  EXPECT_EQ(Text(6, 5, 36), "R " + std::string(16, '\xB0') + "   --     0       ");
  EXPECT_EQ(Text(7, 5, 36), "X " + full + " 100%     1       ");
  EXPECT_EQ(Text(8, 5, 20), std::string(20, ' '));
  EXPECT_EQ(AttrAt(4, 7), MakeAttr(color::kGreen, color::kLightGrey));
  EXPECT_EQ(AttrAt(5, 7), MakeAttr(color::kRed, color::kLightGrey));
  EXPECT_NE(Row(2).find(" Koch Statistics: Super Ham "), std::string::npos);
}

}  // namespace
}  // namespace velmora::testing
