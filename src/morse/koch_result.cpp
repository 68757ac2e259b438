// The result of a run: the copy with what was sent beneath it, column by
// column as the check aligned them, every difference marked; the score and
// the characters missed most; the offer of the next lesson.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "morse/core/koch_course.h"
#include "morse/koch_trainer.h"
#include "ui/console.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace velmora {

namespace {

constexpr int kTop = 3, kLeft = 3, kBottom = 22, kRight = 78;
constexpr int kScoreRow = 4, kMissedRow = 5, kFirstPairRow = 7, kPairs = 4;
constexpr int kMoreRow = 19, kLegendRow = 20, kAnswerRow = 21;
constexpr int kLabelColumn = 5, kStepColumn = 11;
constexpr int kLineWidth = kRight - kStepColumn;  // 67 columns
constexpr std::size_t kMissedShown = 6;
constexpr std::uint8_t kEnterKey = 13, kEscKey = 27;

Attr TextAttr() {
  return MakeAttr(color::kBlack, color::kLightGrey);
}
Attr MatchAttr() {
  return MakeAttr(color::kGreen, color::kLightGrey);
}
Attr MarkAttr() {
  return MakeAttr(color::kBrightWhite, color::kRed);
}

// Where a character stands in the course; those outside it come last.
std::size_t KochRank(char ch) {
  const std::size_t at = KochOrder().find(ch);
  return at == std::string_view::npos ? KochOrder().size() : at;
}

// The alignment cut into lines of at most kLineWidth steps, each line
// ending after a word space where one fits.
std::vector<std::vector<CopyStep>> AlignmentLines(const std::vector<CopyStep>& steps) {
  constexpr std::size_t kWidth = kLineWidth;
  std::vector<std::vector<CopyStep>> lines(1);
  std::vector<CopyStep> group;
  // A group that does not fit in what is left of the line begins the next;
  // one longer than a whole line is cut.
  auto place = [&] {
    if (!lines.back().empty() && lines.back().size() + group.size() > kWidth) lines.emplace_back();
    for (const CopyStep& step : group) {
      if (lines.back().size() == kWidth) lines.emplace_back();
      lines.back().push_back(step);
    }
    group.clear();
  };
  for (const CopyStep& step : steps) {
    group.push_back(step);
    if (step.sent == ' ' || step.copied == ' ') place();
  }
  place();
  return lines;
}

void ShowPair(Platform& p, int row, const std::vector<CopyStep>& line) {
  PutText(p.Screen(), std::string(kRight - kLeft + 1, ' '), row, kLeft, TextAttr());
  PutText(p.Screen(), std::string(kRight - kLeft + 1, ' '), row + 1, kLeft, TextAttr());
  if (line.empty()) return;
  PutText(p.Screen(), "Copy", row, kLabelColumn, TextAttr());
  PutText(p.Screen(), "Sent", row + 1, kLabelColumn, TextAttr());
  int col = kStepColumn;
  for (const CopyStep& step : line) {
    const Attr attr = step.mark == CopyMark::kMatch ? MatchAttr() : MarkAttr();
    // A word space left out of the copy costs nothing; it shows as a
    // marked blank rather than as a missed character.
    const char copied = step.mark != CopyMark::kDropped ? step.copied
                        : step.sent == ' '              ? ' '
                                                        : '_';
    const char sent = step.mark == CopyMark::kAdded ? ' ' : step.sent;
    PutText(p.Screen(), std::string(1, copied), row, col, attr);
    PutText(p.Screen(), std::string(1, sent), row + 1, col, attr);
    ++col;
  }
}

void ShowPage(Platform& p, const std::vector<std::vector<CopyStep>>& lines, int first) {
  for (int i = 0; i < kPairs; ++i) {
    const std::size_t at = static_cast<std::size_t>(first + i);
    ShowPair(p, kFirstPairRow + 3 * i, at < lines.size() ? lines[at] : std::vector<CopyStep>{});
  }
  PutText(p.Screen(), std::string(kRight - kLeft + 1, ' '), kMoreRow, kLeft, TextAttr());
  const int count = static_cast<int>(lines.size());
  if (count > kPairs) {
    const int last = std::min(count, first + kPairs);
    CenterAttr(p, kMoreRow,
               "PgUp PgDn: lines " + std::to_string(first + 1) + " to " + std::to_string(last) +
                   " of " + std::to_string(count),
               TextAttr());
  }
}

std::string ScoreText(const CopyCheck& check) {
  const int percent = check.sentCount ? check.rightCount * 100 / check.sentCount : 0;
  std::string text = "Score: " + std::to_string(percent) + " %   " +
                     std::to_string(check.rightCount) + " of " + std::to_string(check.sentCount) +
                     " characters copied right";
  if (check.addedCount > 0) text += ", " + std::to_string(check.addedCount) + " extra";
  return text;
}

std::string MissedText(const CopyCheck& check) {
  std::string text = "Missed most:";
  const auto missed = MostMissed(check, kMissedShown);
  if (missed.empty()) return text + " none";
  for (const auto& [ch, count] : missed)
    text += "  " + std::string(1, ch) + " " + std::to_string(count);
  return text;
}

// How far a key moves the first line shown.
int ScrollStep(std::uint8_t scanCode) {
  switch (scanCode) {
    case scan::kDown:
      return 1;
    case scan::kPgDn:
      return kPairs;
    case scan::kUp:
      return -1;
    case scan::kPgUp:
      return -kPairs;
    default:
      return 0;
  }
}

// Whether the next lesson was taken, once a key answers; without the offer
// Enter, Esc or the space bar go on.
std::optional<bool> Answer(char ch, bool offerNext) {
  if (!offerNext) {
    if (ch == kEnterKey || ch == kEscKey || ch == ' ') return false;
    return std::nullopt;
  }
  if (ch == 'Y' || ch == 'y') return true;
  if (ch == 'N' || ch == 'n' || ch == kEscKey) return false;
  return std::nullopt;
}

}  // namespace

std::vector<CharacterCopy> CharacterCopies(const CopyCheck& check) {
  std::vector<CharacterCopy> copies;
  for (const CopyStep& step : check.steps) {
    if (step.mark == CopyMark::kAdded || step.sent == ' ') continue;
    copies.push_back({std::string(1, step.sent),
                      step.mark == CopyMark::kDropped ? "" : std::string(1, step.copied)});
  }
  return copies;
}

std::vector<std::pair<char, int>> MostMissed(const CopyCheck& check, std::size_t count) {
  std::vector<std::pair<char, int>> missed;
  for (const auto& [ch, tally] : check.perCharacter)
    if (tally.sent > tally.right) missed.emplace_back(ch, tally.sent - tally.right);
  std::sort(missed.begin(), missed.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : KochRank(a.first) < KochRank(b.first);
  });
  if (missed.size() > count) missed.resize(count);
  return missed;
}

bool ShowKochResult(App& app, int lesson, const CopyCheck& check, bool offerNext) {
  Platform& p = app.platform;
  BWINDOW(p, kTop, kLeft, kBottom, kRight, kDoubleFrame, color::kBlack, color::kLightGrey, kNoGrow,
          kNoShadow, color::kYellow, " Koch Trainer: Lesson " + std::to_string(lesson) + " ");
  PutText(p.Screen(), ScoreText(check), kScoreRow, kLabelColumn, TextAttr());
  PutText(p.Screen(), MissedText(check), kMissedRow, kLabelColumn, TextAttr());
  CenterAttr(p, kLegendRow, "Green: copied right    Red: wrong, missed (_) or extra", TextAttr());
  const std::string answer = offerNext ? "Go on to lesson " + std::to_string(lesson + 1) + "? (Y/N)"
                                       : "Press Enter to go on";
  CenterAttr(p, kAnswerRow, answer, MakeAttr(color::kBlue, color::kLightGrey));
  p.SetCursor(kAnswerRow, CenterColumn(answer.size()) + static_cast<int>(answer.size()) + 1);

  const auto lines = AlignmentLines(check.steps);
  const int lastFirst = std::max(0, static_cast<int>(lines.size()) - kPairs);
  int first = 0;
  for (;;) {
    ShowPage(p, lines, first);
    const KeyPress key = WaitKey(p);
    if (key.ch == 0) {
      first = std::clamp(first + ScrollStep(key.scan), 0, lastFirst);
    } else if (const auto answered = Answer(static_cast<char>(key.ch), offerNext)) {
      return *answered;
    }
  }
}

}  // namespace velmora
