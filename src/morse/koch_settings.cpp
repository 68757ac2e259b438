// The trainer's settings and their place in the history: one value per key
// for each operator, so that every run starts where the last one ended.
#include <algorithm>

#include "morse/core/koch_course.h"
#include "morse/koch_trainer.h"
#include "morse/practice_run.h"

namespace velmora {

namespace {
// The run length has no suggested key of its own.
constexpr std::string_view kSettingRunMinutes = "koch_minutes";
}  // namespace

KochSettings ClampKochSettings(KochSettings s) {
  s.lesson = std::clamp(s.lesson, 1, kKochLessons);
  s.characterWpm = std::clamp(s.characterWpm, kMinWpm, kMaxWpm);
  s.overallWpm = std::clamp(s.overallWpm, kMinWpm, s.characterWpm);
  s.pitch = std::clamp(s.pitch, kMinPitch, kMaxPitch);
  s.minutes = std::clamp(s.minutes, kMinRunMinutes, kMaxRunMinutes);
  return s;
}

KochSettings LoadKochSettings(HistoryDb& db, const std::string& op) {
  const KochSettings d;
  KochSettings s;
  // A stored value far out of range must not overflow on its way to int.
  auto get = [&](std::string_view key, int fallback) {
    const long value = GetOperatorSetting(db, op, key, fallback);
    return static_cast<int>(std::clamp(value, -1000000L, 1000000L));
  };
  s.lesson = get(kSettingKochLesson, d.lesson);
  s.characterWpm = get(kSettingCharacterWpm, d.characterWpm);
  // A missing overall speed is the character speed.
  s.overallWpm = get(kSettingEffectiveWpm, s.characterWpm);
  s.pitch = get(kSettingPitchHz, d.pitch);
  s.minutes = get(kSettingRunMinutes, d.minutes);
  return ClampKochSettings(s);
}

void SaveKochSettings(HistoryDb& db, const std::string& op, const KochSettings& s) {
  // Without a history (or a writable one) the settings last for this run.
  SetOperatorSetting(db, op, kSettingKochLesson, long{s.lesson});
  SetOperatorSetting(db, op, kSettingCharacterWpm, long{s.characterWpm});
  SetOperatorSetting(db, op, kSettingEffectiveWpm, long{s.overallWpm});
  SetOperatorSetting(db, op, kSettingPitchHz, long{s.pitch});
  SetOperatorSetting(db, op, kSettingRunMinutes, long{s.minutes});
}

KeyingTiming KochKeyingTiming(const KochSettings& s) {
  KeyingTiming k;
  SetKeyingSpeeds(k, s.characterWpm, s.overallWpm);
  return k;
}

}  // namespace velmora
