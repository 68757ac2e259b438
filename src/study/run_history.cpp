#include "study/run_history.h"

#include <time.h>

#include <filesystem>

#include "study/core/history_db.h"
#include "study/study.h"
#include "ui/row_message.h"

namespace velmora {

namespace {

void CloseAndFree(HistoryDb* db) {
  delete db;
}

std::chrono::sys_seconds Now() {
  return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

// The notice as one row holds it: a set-aside file's long name keeps its
// place, the rest is cut.
std::string RowNotice(const HistoryOpenResult& opened) {
  if (opened.notice.size() <= static_cast<std::size_t>(kCols)) return opened.notice;
  if (opened.status == HistoryStatus::SetAside) {
    const std::string name = std::filesystem::path(opened.setAsidePath).filename().string();
    const std::string shorter = "History damaged: kept as " + name + ", new one begun";
    if (shorter.size() <= static_cast<std::size_t>(kCols)) return shorter;
  }
  return opened.notice.substr(0, kCols - 3) + "...";
}

}  // namespace

void OpenRunHistory(App& app) {
  HistoryOpenResult opened = OpenHistory(kHistoryFileName);
  app.history = {new HistoryDb(std::move(opened.db)), CloseAndFree};
  app.historyNotice = opened.notice;
  if (!app.historyNotice.empty()) ShowRowMessage(app.console, RowNotice(opened));
}

HistoryDb& RunHistory(App& app) {
  // A run that never opened one still hands out sessions and keeps its
  // answers on screen; a closed history records nothing.
  if (!app.history) app.history = {new HistoryDb(), CloseAndFree};
  return *app.history;
}

StudyTime StudyTimeNow() {
  StudyTime time;
  time.now = Now();
  const time_t seconds = time.now.time_since_epoch().count();
  tm local{};
  if (localtime_r(&seconds, &local)) time.utcOffset = std::chrono::seconds(local.tm_gmtoff);
  return time;
}

OperatorHistory LoadOperatorHistory(App& app) {
  OperatorHistory history;
  HistoryDb& db = RunHistory(app);
  if (auto answers = LoadAnswers(db, app.config.operatorName))
    history.answers = std::move(*answers);
  return history;
}

std::string NotRecordingReason(App& app) {
  if (RunHistory(app).writable) return {};
  return "Answers are not recorded this time" +
         (app.historyNotice.empty() ? std::string(".") : ": " + app.historyNotice);
}

std::int64_t BeginPoolSession(App& app, AnswerMode mode, int element) {
  return BeginSession(RunHistory(app), SessionStart{app.config.operatorName, mode, element, Now()})
      .id;
}

void RecordPoolAnswer(App& app, OperatorHistory& history, const Question& question, char chosen,
                      AnswerMode mode, std::int64_t session) {
  AnswerRow row;
  row.question = question.id;
  row.chosen = std::string(1, chosen);
  row.correct = chosen == question.key;
  row.at = Now();
  row.operatorName = app.config.operatorName;
  row.mode = mode;
  TakePoolPlace(row, question.id);
  row.session = session;
  RecordAnswer(RunHistory(app), row);
  history.answers.push_back(std::move(row));
}

}  // namespace velmora
