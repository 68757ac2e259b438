#include "study/core/history_db.h"

#include <sqlite3.h>

#include <utility>

#include "study/core/history_sql.h"
#include "study/core/utc_time.h"

namespace velmora {

HistoryDb::HistoryDb(HistoryDb&& other) noexcept {
  *this = std::move(other);
}

HistoryDb& HistoryDb::operator=(HistoryDb&& other) noexcept {
  if (this != &other) {
    CloseHistory(*this);
    handle = std::exchange(other.handle, nullptr);
    writable = std::exchange(other.writable, false);
    statements = std::exchange(other.statements, {});
    unstoredSessions = other.unstoredSessions;
    lastError = std::move(other.lastError);
  }
  return *this;
}

HistoryDb::~HistoryDb() {
  CloseHistory(*this);
}

void CloseHistory(HistoryDb& db) {
  for (sqlite3_stmt*& statement : db.statements) {
    sqlite3_finalize(statement);
    statement = nullptr;
  }
  sqlite3_close(db.handle);
  db.handle = nullptr;
  db.writable = false;
}

bool RecordAnswer(HistoryDb& db, const AnswerRow& row) {
  return InWriteTransaction(db, [&] {
    sqlite3_stmt* insert = Prepared(db, HistorySql::InsertAnswer);
    if (!insert) return false;
    StatementUse use(insert);
    const bool bound =
        BindText(insert, 1, row.question) && BindText(insert, 2, row.chosen) &&
        BindInt(insert, 3, row.correct ? 1 : 0) && BindText(insert, 4, FormatUtcTime(row.at)) &&
        BindText(insert, 5, row.operatorName) && BindText(insert, 6, AnswerModeText(row.mode)) &&
        BindInt(insert, 7, row.element) && BindText(insert, 8, row.subelement) &&
        BindText(insert, 9, row.group) && BindInt(insert, 10, row.session);
    return bound ? StepDone(db, insert, "record answer") : Failed(db, "record answer");
  });
}

namespace {

// The number of the operator's answers, to make room for them at once
// (tens of thousands of rows moved again and again cost more than this).
std::size_t CountAnswers(HistoryDb& db, std::string_view operatorName) {
  sqlite3_stmt* count = Prepared(db, HistorySql::CountAnswers);
  if (!count) return 0;
  StatementUse use(count);
  if (!BindText(count, 1, operatorName) || sqlite3_step(count) != SQLITE_ROW) return 0;
  return static_cast<std::size_t>(sqlite3_column_int64(count, 0));
}

}  // namespace

std::optional<std::vector<AnswerRow>> LoadAnswers(HistoryDb& db, std::string_view operatorName) {
  const std::size_t expected = CountAnswers(db, operatorName);
  sqlite3_stmt* select = Prepared(db, HistorySql::LoadAnswers);
  if (!select) return std::nullopt;
  StatementUse use(select);
  if (!BindText(select, 1, operatorName)) {
    Failed(db, "load answers");
    return std::nullopt;
  }
  std::vector<AnswerRow> rows;
  rows.reserve(expected);
  int rc;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    const auto mode = AnswerModeFromText(ColumnText(select, 5));
    if (!mode) continue;
    AnswerRow& row = rows.emplace_back();
    row.question = ColumnText(select, 0);
    row.chosen = ColumnText(select, 1);
    row.correct = sqlite3_column_int(select, 2) != 0;
    // A time that cannot be read (the file was edited by hand) counts as
    // long ago, which makes the question due rather than hidden.
    row.at = ParseUtcTime(ColumnText(select, 3)).value_or(std::chrono::sys_seconds{});
    row.operatorName = ColumnText(select, 4);
    row.mode = *mode;
    row.element = sqlite3_column_int(select, 6);
    row.subelement = ColumnText(select, 7);
    row.group = ColumnText(select, 8);
    row.session = sqlite3_column_int64(select, 9);
  }
  if (rc != SQLITE_DONE) {
    Failed(db, "load answers");
    return std::nullopt;
  }
  return rows;
}

SessionId BeginSession(HistoryDb& db, const SessionStart& start) {
  std::int64_t id = 0;
  const bool stored = InWriteTransaction(db, [&] {
    sqlite3_stmt* insert = Prepared(db, HistorySql::InsertSession);
    if (!insert) return false;
    StatementUse use(insert);
    if (!BindText(insert, 1, start.operatorName) ||
        !BindText(insert, 2, AnswerModeText(start.mode)) || !BindInt(insert, 3, start.element) ||
        !BindText(insert, 4, FormatUtcTime(start.at)))
      return Failed(db, "begin session");
    if (!StepDone(db, insert, "begin session")) return false;
    id = sqlite3_last_insert_rowid(db.handle);
    return true;
  });
  if (stored) return {id, true};
  return {--db.unstoredSessions, false};
}

}  // namespace velmora
