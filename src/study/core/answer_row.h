// One answer the user gave, as the history keeps it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// What the user was doing when the answer was given.
enum class AnswerMode { Practice, Mock, Study, Review };

// "practice", "mock", "study", "review": the text stored in the database.
std::string_view AnswerModeText(AnswerMode mode);
std::optional<AnswerMode> AnswerModeFromText(std::string_view text);

struct AnswerRow {
  // A pool id such as "T1A01", or a bank question as "TECH.QST:12".
  std::string question;
  std::string chosen;  // the letter the user chose
  bool correct = false;
  std::chrono::sys_seconds at{};  // when it was given (UTC)
  std::string operatorName;
  AnswerMode mode = AnswerMode::Practice;
  int element = 0;         // 2, 3 or 4 for pool questions; 0 for bank questions
  std::string subelement;  // "T1"; empty for bank questions
  std::string group;       // "T1A"; empty for bank questions
  std::int64_t session = 0;

  friend bool operator==(const AnswerRow&, const AnswerRow&) = default;
};

// Sets element, subelement and group from a pool id or a bank caption that
// names one of an exam element ("T1A-V07": 2, "T1", "T1A"); any other text
// leaves them as they are.
void TakePoolPlace(AnswerRow& row, std::string_view poolId);

}  // namespace velmora
