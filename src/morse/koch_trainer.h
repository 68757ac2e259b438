// The Koch trainer's parts: the settings it keeps per operator, the set-up
// window, the copying run, the result and the statistics window.
#pragma once

#include <string>
#include <vector>

#include "app/app.h"
#include "morse/core/copy_check.h"
#include "morse/core/keying.h"
#include "study/core/history_db.h"
#include "study/core/trainer_store.h"

namespace velmora {

// What a run is sent with; kept for each operator in the history.
struct KochSettings {
  int lesson = 1;
  int characterWpm = 20;
  // Below characterWpm the characters keep their speed and only the gaps
  // between them stretch.
  int overallWpm = 20;
  int pitch = 600;
  int minutes = 2;  // the length of a run
  bool operator==(const KochSettings&) const = default;
};

constexpr int kMinRunMinutes = 1, kMaxRunMinutes = 10;
// A run with at least this percentage of its characters copied right offers
// the next lesson.
constexpr int kNextLessonPercent = 90;

// Every value brought into its range; the overall speed never above the
// character speed.
KochSettings ClampKochSettings(KochSettings settings);
// The operator's settings, defaults for what was never stored.
KochSettings LoadKochSettings(HistoryDb& db, const std::string& operatorName);
void SaveKochSettings(HistoryDb& db, const std::string& operatorName, const KochSettings& settings);
// The keyer's lengths in clock ticks; wpm holds the overall speed, which the
// live speed keys step.
KeyingTiming KochKeyingTiming(const KochSettings& settings);

// What the set-up window was left with.
enum class KochChoice { kStart, kStatistics, kBack };
// Shows the set-up window and lets the user change the settings. notice is a
// line about the history, shown when not empty.
KochChoice RunKochSetup(App& app, KochSettings& settings, const std::string& notice);

// What one run sent (groups with a blank between them) and what was typed.
struct KochCopy {
  std::string sent;
  std::string copied;
};
// Sends groups of the lesson until the run's time is up (and the user has
// finished the copy) or until F8. The live keys' changes of pitch and speed
// are left in settings.
KochCopy RunKochSession(App& app, KochSettings& settings, std::uint32_t seed);

// The copy checked against what was sent, one entry for every sent
// character (empty copied text when it was missed).
std::vector<CharacterCopy> CharacterCopies(const CopyCheck& check);
// The sent characters missed most often, most first, ties in Koch order.
std::vector<std::pair<char, int>> MostMissed(const CopyCheck& check, std::size_t count);

// Shows the result of a run. With offerNext the user is asked to go on to
// the next lesson; true when they said yes.
bool ShowKochResult(App& app, int lesson, const CopyCheck& check, bool offerNext);

// Every character of the lesson (and any other with a record) with its
// accuracy as a bar, in Koch order, until a key is pressed.
void ShowKochStatistics(App& app, const std::vector<CharacterRecord>& records, int lesson);

}  // namespace velmora
