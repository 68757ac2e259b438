// Code > KOCH TRAINER: the set-up window, runs with their results, and the
// statistics, over the operator's records in the run's history.
#include "morse/koch_trainer.h"

#include <cstdint>
#include <string>

#include "morse/core/copy_check.h"
#include "morse/core/koch_course.h"
#include "morse/morse.h"
#include "study/core/history_db.h"

namespace velmora {

namespace {

// Every second of the day sends other groups.
std::uint32_t ClockSeed(Platform& p) {
  const DateTime t = p.Now();
  return static_cast<std::uint32_t>(t.hour * 3600 + t.minute * 60 + t.second);
}

bool PassesLesson(const CopyCheck& check) {
  return check.sentCount > 0 && check.rightCount * 100 >= kNextLessonPercent * check.sentCount;
}

void Train(App& app, HistoryDb& db, const std::string& notice) {
  const std::string& op = app.config.operatorName;
  KochSettings settings = LoadKochSettings(db, op);
  for (;;) {
    RestoreMainScreen(app);
    const KochChoice choice = RunKochSetup(app, settings, notice);
    SaveKochSettings(db, op, settings);
    if (choice == KochChoice::kBack) return;
    // The set-up window's shadow reaches past the windows that follow it.
    RestoreMainScreen(app);
    if (choice == KochChoice::kStatistics) {
      const auto records = LoadCharacterRecords(db, op);
      ShowKochStatistics(app, records.value_or(std::vector<CharacterRecord>{}), settings.lesson);
      continue;
    }
    const KochCopy copy = RunKochSession(app, settings, ClockSeed(app.platform));
    const CopyCheck check = CheckCopy(copy.sent, copy.copied);
    // The pitch and speeds the live keys left are kept even if the result
    // is never answered.
    SaveKochSettings(db, op, settings);
    // A run left before its first character has nothing to show.
    if (check.sentCount == 0) continue;
    RecordCharacterCopies(db, op, CharacterCopies(check));
    const bool offer = PassesLesson(check) && settings.lesson < kKochLessons;
    if (ShowKochResult(app, settings.lesson, check, offer)) {
      ++settings.lesson;
      SaveKochSettings(db, op, settings);
    }
  }
}

}  // namespace

void RunKochTrainer(App& app) {
  // A run that has no history (it could not be opened) trains all the
  // same and keeps nothing.
  if (app.history) {
    Train(app, *app.history, app.historyNotice);
  } else {
    HistoryDb none;
    Train(app, none, app.historyNotice);
  }
  RestoreConfigColors(app);
}

}  // namespace velmora
