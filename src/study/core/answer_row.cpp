#include "study/core/answer_row.h"

#include <array>
#include <utility>

#include "exam/core/question.h"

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

void TakePoolPlace(AnswerRow& row, std::string_view poolId) {
  const std::optional<PoolId> id = ParsePoolId(poolId);
  if (!id || ElementNumber(id->element) == 0) return;
  row.element = ElementNumber(id->element);
  row.subelement = SubelementOf(*id);
  row.group = GroupOf(*id);
}

}  // namespace velmora
