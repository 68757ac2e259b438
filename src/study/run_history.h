// The history as the simulator's screens use it: the operator's answers,
// and each new one recorded as it is given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/app.h"
#include "exam/core/question.h"
#include "study/core/answer_row.h"
#include "study/core/spaced_repetition.h"

namespace velmora {

struct HistoryDb;

// The run's history; an empty one (that records nothing) when the run has
// not opened one.
HistoryDb& RunHistory(App& app);

// The current time as the study intervals count it, in the machine's zone.
StudyTime StudyTimeNow();

// What a run of the simulator knows of the operator's answers: loaded once,
// then kept up to date by RecordPoolAnswer.
struct OperatorHistory {
  std::vector<AnswerRow> answers;
};
OperatorHistory LoadOperatorHistory(App& app);

// Why answers given now are not kept (empty when they are).
std::string NotRecordingReason(App& app);

// A session for the answers to come (never stored without a history).
std::int64_t BeginPoolSession(App& app, AnswerMode mode, int element);

// The answer to a pool question, added to history and stored.
void RecordPoolAnswer(App& app, OperatorHistory& history, const Question& question, char chosen,
                      AnswerMode mode, std::int64_t session);

}  // namespace velmora
