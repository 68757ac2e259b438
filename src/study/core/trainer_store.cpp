#include "study/core/trainer_store.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>

#include "study/core/history_sql.h"

namespace velmora {

bool SetOperatorSetting(HistoryDb& db, std::string_view operatorName, std::string_view key,
                        std::string_view value) {
  return InWriteTransaction(db, [&] {
    sqlite3_stmt* upsert = Prepared(db, HistorySql::SetSetting);
    if (!upsert) return false;
    StatementUse use(upsert);
    if (!BindText(upsert, 1, operatorName) || !BindText(upsert, 2, key) ||
        !BindText(upsert, 3, value))
      return Failed(db, "set setting");
    return StepDone(db, upsert, "set setting");
  });
}

bool SetOperatorSetting(HistoryDb& db, std::string_view operatorName, std::string_view key,
                        long value) {
  return SetOperatorSetting(db, operatorName, key, std::string_view(std::to_string(value)));
}

std::optional<std::string> GetOperatorSetting(HistoryDb& db, std::string_view operatorName,
                                              std::string_view key) {
  sqlite3_stmt* select = Prepared(db, HistorySql::GetSetting);
  if (!select) return std::nullopt;
  StatementUse use(select);
  if (!BindText(select, 1, operatorName) || !BindText(select, 2, key)) {
    Failed(db, "get setting");
    return std::nullopt;
  }
  const int rc = sqlite3_step(select);
  if (rc == SQLITE_ROW) return ColumnText(select, 0);
  if (rc != SQLITE_DONE) Failed(db, "get setting");
  return std::nullopt;
}

long GetOperatorSetting(HistoryDb& db, std::string_view operatorName, std::string_view key,
                        long fallback) {
  const auto text = GetOperatorSetting(db, operatorName, key);
  if (!text || text->empty()) return fallback;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text->c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || text->front() == ' ') return fallback;
  return value;
}

namespace {

// Counts one copied character, and what it was taken for when it was
// copied wrong. Both statements are prepared by the caller.
bool RecordCharacterCopy(HistoryDb& db, sqlite3_stmt* count, sqlite3_stmt* confusion,
                         std::string_view operatorName, const CharacterCopy& copy) {
  const bool right = copy.copied == copy.sent;
  {
    StatementUse use(count);
    if (!BindText(count, 1, operatorName) || !BindText(count, 2, copy.sent) ||
        !BindInt(count, 3, right ? 1 : 0))
      return Failed(db, "count character");
    if (!StepDone(db, count, "count character")) return false;
  }
  if (right || copy.copied.empty()) return true;
  StatementUse use(confusion);
  if (!BindText(confusion, 1, operatorName) || !BindText(confusion, 2, copy.sent) ||
      !BindText(confusion, 3, copy.copied))
    return Failed(db, "count confusion");
  return StepDone(db, confusion, "count confusion");
}

}  // namespace

bool RecordCharacterCopies(HistoryDb& db, std::string_view operatorName,
                           const std::vector<CharacterCopy>& copies) {
  return InWriteTransaction(db, [&] {
    sqlite3_stmt* count = Prepared(db, HistorySql::CountCharacter);
    sqlite3_stmt* confusion = Prepared(db, HistorySql::CountConfusion);
    if (!count || !confusion) return false;
    for (const CharacterCopy& copy : copies)
      if (!RecordCharacterCopy(db, count, confusion, operatorName, copy)) return false;
    return true;
  });
}

std::optional<std::vector<CharacterRecord>> LoadCharacterRecords(HistoryDb& db,
                                                                 std::string_view operatorName) {
  sqlite3_stmt* characters = Prepared(db, HistorySql::LoadCharacters);
  sqlite3_stmt* confusions = Prepared(db, HistorySql::LoadConfusions);
  if (!characters || !confusions) return std::nullopt;
  std::vector<CharacterRecord> records;
  {
    StatementUse use(characters);
    if (!BindText(characters, 1, operatorName)) {
      Failed(db, "load characters");
      return std::nullopt;
    }
    int rc;
    while ((rc = sqlite3_step(characters)) == SQLITE_ROW)
      records.push_back({ColumnText(characters, 0),
                         sqlite3_column_int64(characters, 1),
                         sqlite3_column_int64(characters, 2),
                         {}});
    if (rc != SQLITE_DONE) {
      Failed(db, "load characters");
      return std::nullopt;
    }
  }
  // Both lists are in character order, so one pass pairs them.
  StatementUse use(confusions);
  if (!BindText(confusions, 1, operatorName)) {
    Failed(db, "load confusions");
    return std::nullopt;
  }
  std::size_t at = 0;
  int rc;
  while ((rc = sqlite3_step(confusions)) == SQLITE_ROW) {
    const std::string character = ColumnText(confusions, 0);
    while (at < records.size() && records[at].character < character) ++at;
    if (at == records.size() || records[at].character != character) continue;
    records[at].confusedWith.emplace_back(ColumnText(confusions, 1),
                                          sqlite3_column_int64(confusions, 2));
  }
  if (rc != SQLITE_DONE) {
    Failed(db, "load confusions");
    return std::nullopt;
  }
  return records;
}

}  // namespace velmora
