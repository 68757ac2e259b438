// The questions to go over again: those whose latest answer was wrong. A
// question stays on the list until it is answered right.
#pragma once

#include <string>
#include <vector>

#include "study/core/answer_row.h"

namespace velmora {

// The questions of poolIds whose latest answer in history (one operator's
// answers, in the order given) is wrong, the most recently missed first.
std::vector<std::string> ReviewMissedQuestions(const std::vector<AnswerRow>& history,
                                               const std::vector<std::string>& poolIds);

}  // namespace velmora
