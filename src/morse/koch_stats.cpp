// The statistics window: for each character of the course so far, how much
// of it was copied right, drawn as a bar of block characters, with how
// often it was sent and what it was most often taken for.
#include <cmath>
#include <string>
#include <vector>

#include "morse/core/koch_course.h"
#include "morse/koch_trainer.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace velmora {

namespace {

constexpr int kTop = 3, kLeft = 3, kBottom = 23, kRight = 78;
constexpr int kHeaderRow = 3, kFirstRow = 4, kRowsPerColumn = 20;
constexpr int kColumnStarts[] = {5, 43};
constexpr int kBarOffset = 2, kBarCells = 16, kPercentOffset = 19, kSentOffset = 24,
              kTakenOffset = 31;
// Code page 437: a full block, its left half, and the light shade of the
// part of the bar not reached.
constexpr char kFullBlock = '\xDB', kHalfBlock = '\xDD', kLightShade = '\xB0';

Attr TextAttr() {
  return MakeAttr(color::kBlack, color::kLightGrey);
}

// Numbers right-aligned in width columns.
std::string RightAligned(long value, std::size_t width) {
  std::string text = std::to_string(value);
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The bar of an accuracy from 0 to 1, to the nearest half cell.
std::string Bar(double accuracy) {
  const int halves = static_cast<int>(std::lround(accuracy * 2 * kBarCells));
  std::string bar(static_cast<std::size_t>(halves / 2), kFullBlock);
  if (halves % 2) bar += kHalfBlock;
  bar.resize(kBarCells, kLightShade);
  return bar;
}

// The characters to show, in Koch order: the lesson's and any other the
// operator has a record of.
std::vector<std::string> ShownCharacters(const std::vector<CharacterRecord>& records, int lesson) {
  const std::string taught = KochCharacters(lesson);
  std::vector<std::string> shown;
  for (const char ch : KochOrder()) {
    const std::string c(1, ch);
    bool recorded = false;
    for (const CharacterRecord& r : records) recorded = recorded || r.character == c;
    if (taught.find(ch) != std::string::npos || recorded) shown.push_back(c);
  }
  return shown;
}

void ShowCharacter(Platform& p, int row, int col, const std::string& character,
                   const CharacterRecord* record) {
  PutText(p.Screen(), character, row, col, TextAttr());
  if (!record || record->sent <= 0) {
    PutText(p.Screen(), Bar(0), row, col + kBarOffset, TextAttr());
    PutText(p.Screen(), "  --", row, col + kPercentOffset, TextAttr());
    PutText(p.Screen(), RightAligned(0, 5), row, col + kSentOffset, TextAttr());
    return;
  }
  const double accuracy = static_cast<double>(record->copiedRight) / record->sent;
  const Attr barAttr = MakeAttr(accuracy * 100 >= kNextLessonPercent ? color::kGreen : color::kRed,
                                color::kLightGrey);
  PutText(p.Screen(), Bar(accuracy), row, col + kBarOffset, barAttr);
  const long percent = record->copiedRight * 100 / record->sent;
  PutText(p.Screen(), RightAligned(percent, 3) + "%", row, col + kPercentOffset, TextAttr());
  PutText(p.Screen(), RightAligned(record->sent, 5), row, col + kSentOffset, TextAttr());
  if (!record->confusedWith.empty())
    PutText(p.Screen(), record->confusedWith.front().first, row, col + kTakenOffset, TextAttr());
}

}  // namespace

void ShowKochStatistics(App& app, const std::vector<CharacterRecord>& records, int lesson) {
  Platform& p = app.platform;
  BWINDOW(p, kTop, kLeft, kBottom, kRight, kDoubleFrame, color::kBlack, color::kLightGrey, kNoGrow,
          kNoShadow, color::kYellow, " Koch Statistics: " + app.config.operatorName + " ");
  const std::vector<std::string> shown = ShownCharacters(records, lesson);
  for (int column = 0; column < 2; ++column) {
    const int col = kColumnStarts[column];
    if (column * kRowsPerColumn >= static_cast<int>(shown.size())) break;
    PutText(p.Screen(), "Copied right", kHeaderRow, col + kBarOffset, TextAttr());
    PutText(p.Screen(), "Sent", kHeaderRow, col + kSentOffset + 1, TextAttr());
    PutText(p.Screen(), "As", kHeaderRow, col + kTakenOffset, TextAttr());
  }
  for (std::size_t i = 0; i < shown.size() && i < 2 * kRowsPerColumn; ++i) {
    const CharacterRecord* record = nullptr;
    for (const CharacterRecord& r : records)
      if (r.character == shown[i]) record = &r;
    const int row = kFirstRow + static_cast<int>(i) % kRowsPerColumn;
    ShowCharacter(p, row, kColumnStarts[i / kRowsPerColumn], shown[i], record);
  }
  CenterAttr(p, kBottom + 1, " Press any key ", MakeAttr(color::kBlack, color::kLightGrey));
  WaitKey(p);
}

}  // namespace velmora
