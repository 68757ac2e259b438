// What the simulator's tests share: a made-up Technician pool of one
// question per group (so a mock exam is always the whole pool, in order),
// imported into the test's directory, the history opened there, and a run
// of the simulator on scripted keys.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "exam/core/pool_import.h"
#include "study/core/history_db.h"
#include "study/study.h"
#include "support/test_app.h"

namespace velmora::study_test {

// The groups per subelement of a Technician exam: T1 to T9, then T0.
inline constexpr int kGroupsPerSubelement[] = {6, 3, 3, 2, 4, 4, 4, 4, 2, 3};

struct MadeUpQuestion {
  std::string id;  // "T1A01"
  char key;
};

// The pool's questions in pool order; the keys run A, B, C, D, A, ...
inline std::vector<MadeUpQuestion> MadeUpQuestions(int perGroup = 1) {
  std::vector<MadeUpQuestion> questions;
  int n = 0;
  for (int s = 0; s < 10; ++s)
    for (int g = 0; g < kGroupsPerSubelement[s]; ++g)
      for (int q = 1; q <= perGroup; ++q)
        questions.push_back({"T" + std::to_string((s + 1) % 10) + static_cast<char>('A' + g) + "0" +
                                 std::to_string(q),
                             static_cast<char>('A' + n++ % 4)});
  return questions;
}

// The pool as the text of a published one, every sentence made up.
inline std::string MadeUpPoolText(int perGroup = 1) {
  std::string text = "Made-up practice pool for the simulator's tests\r\n\r\n";
  const std::vector<MadeUpQuestion> questions = MadeUpQuestions(perGroup);
  std::size_t next = 0;
  for (int s = 0; s < 10; ++s) {
    const std::string sub = "T" + std::to_string((s + 1) % 10);
    const std::string count = std::to_string(kGroupsPerSubelement[s]);
    text += "SUBELEMENT " + sub + " - TOPIC " + std::to_string(s + 1) + " - [" + count +
            " Exam Questions - " + count + " Groups]\r\n";
    for (int g = 0; g < kGroupsPerSubelement[s]; ++g) {
      const std::string group = sub + static_cast<char>('A' + g);
      text += group + " - Things of group " + group + "\r\n";
      for (int q = 0; q < perGroup; ++q) {
        const MadeUpQuestion& mq = questions[next++];
        text += mq.id + " (" + mq.key + ")\r\n";
        text += "Which choice is the right one for question " + mq.id + "?\r\n";
        for (char c = 'A'; c <= 'D'; ++c)
          text += std::string{c, '.', ' '} + (c == mq.key ? "The right one" : "A wrong one") +
                  " of " + mq.id + "\r\n";
        text += "~~\r\n";
      }
    }
  }
  return text;
}

// Keys that answer the questions in order, right but for those listed.
inline std::string AnswerKeys(const std::vector<MadeUpQuestion>& questions,
                              const std::vector<int>& wrong = {}) {
  std::string keys;
  for (std::size_t i = 0; i < questions.size(); ++i) {
    const bool miss = std::find(wrong.begin(), wrong.end(), static_cast<int>(i)) != wrong.end();
    keys += miss ? static_cast<char>('A' + (questions[i].key - 'A' + 1) % 4) : questions[i].key;
  }
  return keys;
}

// Keeps the screen as it stood each time the program waited for a key, so a
// test can look at every step of one run.
class SnapshotPlatform : public HeadlessPlatform {
 public:
  void WaitForInput() override {
    snapshots.push_back(Screen());
    HeadlessPlatform::WaitForInput();
  }
  std::vector<ScreenImage> snapshots;
};

inline std::string RowOf(const ScreenImage& image, int row) {
  std::string text;
  for (int col = 1; col <= kCols; ++col) text += static_cast<char>(image.at(row, col).ch);
  return text;
}

class SimulatorTest : public testing::BasicAppTest<SnapshotPlatform> {
 protected:
  void SetUp() override {
    testing::BasicAppTest<SnapshotPlatform>::SetUp();
    app.config.operatorName = "Jo";
    WriteFile("pool.txt", MadeUpPoolText());
    ASSERT_TRUE(ImportPool("pool.txt", ".").done);
    OpenRunHistory(app);
    ASSERT_TRUE(app.history && app.history->writable);
  }
  // Keys one after another, each a moment after the last, so that the
  // program waits for every one (and a snapshot shows what it answered).
  void Keys(const std::string& keys) {
    for (char c : keys) platform.Wait(1).Key(static_cast<std::uint8_t>(c));
  }
  void Extended(std::uint8_t scanCode) { platform.Wait(1).Extended(scanCode); }
  // Runs the simulator on what the script holds; true when it returned by
  // itself (Esc at its menu) before the script ran out.
  bool RunSimulator() {
    platform.snapshots.clear();
    return !testing::RunUntilScriptEnds([&] { RunExamSimulator(app); });
  }
  // The first screen the program waited on that shows the text in the row
  // (0: in any row), or null.
  const ScreenImage* Seen(const std::string& text, int row = 0) const {
    for (const ScreenImage& image : platform.snapshots)
      for (int r = row == 0 ? 1 : row; r <= (row == 0 ? kRows : row); ++r)
        if (RowOf(image, r).find(text) != std::string::npos) return &image;
    return nullptr;
  }
  std::vector<AnswerRow> Answers() {
    auto answers = LoadAnswers(*app.history, "Jo");
    return answers ? *answers : std::vector<AnswerRow>{};
  }
  // Whether the text stands anywhere on the screen.
  bool OnScreen(const std::string& text) const {
    for (int row = 1; row <= kRows; ++row)
      if (Row(row).find(text) != std::string::npos) return true;
    return false;
  }
  std::string Screen() const {
    std::string all;
    for (int row = 1; row <= kRows; ++row) all += Row(row) + "\n";
    return all;
  }
};

}  // namespace velmora::study_test
