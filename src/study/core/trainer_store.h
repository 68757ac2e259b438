// What the Morse trainer keeps in the history database for each operator:
// its settings (lesson, speeds, pitch) as key/value pairs, and for every
// character how often it was sent, how often copied right, and what it was
// taken for when it was not.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "study/core/history_db.h"

namespace velmora {

// Suggested keys; any key may be used.
inline constexpr std::string_view kSettingKochLesson = "koch_lesson";
inline constexpr std::string_view kSettingCharacterWpm = "character_wpm";
inline constexpr std::string_view kSettingEffectiveWpm = "effective_wpm";
inline constexpr std::string_view kSettingPitchHz = "pitch_hz";

bool SetOperatorSetting(HistoryDb& db, std::string_view operatorName, std::string_view key,
                        std::string_view value);
bool SetOperatorSetting(HistoryDb& db, std::string_view operatorName, std::string_view key,
                        long value);
// Nothing when the key was never set or there is no history.
std::optional<std::string> GetOperatorSetting(HistoryDb& db, std::string_view operatorName,
                                              std::string_view key);
// The setting as a whole decimal number, or fallback when it is missing or
// is not one.
long GetOperatorSetting(HistoryDb& db, std::string_view operatorName, std::string_view key,
                        long fallback);

// One character of a copying exercise: what was sent and what the user
// copied in its place (empty when nothing was copied for it).
struct CharacterCopy {
  std::string sent;
  std::string copied;
};
// Counts a whole exercise in one transaction.
bool RecordCharacterCopies(HistoryDb& db, std::string_view operatorName,
                           const std::vector<CharacterCopy>& copies);

struct CharacterRecord {
  std::string character;
  long sent = 0;
  long copiedRight = 0;
  // What it was copied as instead, most frequent first.
  std::vector<std::pair<std::string, long>> confusedWith;
};
// Every character the operator was sent, in character order.
std::optional<std::vector<CharacterRecord>> LoadCharacterRecords(HistoryDb& db,
                                                                 std::string_view operatorName);

}  // namespace velmora
