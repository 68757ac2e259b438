#include "study/core/answer_row.h"

#include <array>
#include <utility>

namespace velmora {

namespace {

constexpr std::array<std::pair<AnswerMode, std::string_view>, 4> kModeTexts{{
    {AnswerMode::Practice, "practice"},
    {AnswerMode::Mock, "mock"},
    {AnswerMode::Study, "study"},
    {AnswerMode::Review, "review"},
}};

}  // namespace

std::string_view AnswerModeText(AnswerMode mode) {
  for (const auto& [m, text] : kModeTexts)
    if (m == mode) return text;
  return "practice";
}

std::optional<AnswerMode> AnswerModeFromText(std::string_view text) {
  for (const auto& [m, t] : kModeTexts)
    if (t == text) return m;
  return std::nullopt;
}

}  // namespace velmora
