// What the history's procedures share: the prepared statements kept in the
// HistoryDb record, binding and reading values, and the write transaction.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "study/core/history_db.h"

namespace velmora {

enum class HistorySql {
  Begin,
  Commit,
  Rollback,
  InsertAnswer,
  CountAnswers,
  LoadAnswers,
  InsertSession,
  GetSetting,
  SetSetting,
  CountCharacter,
  CountConfusion,
  LoadCharacters,
  LoadConfusions,
  Count,
};

// The statement, prepared on its first use; null (with lastError set) when
// there is no database or it cannot be prepared. Its bindings and state are
// cleared by the StatementUse that the caller puts around it.
sqlite3_stmt* Prepared(HistoryDb& db, HistorySql which);

struct StatementUse {
  explicit StatementUse(sqlite3_stmt* s) : statement(s) {}
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  ~StatementUse();
  sqlite3_stmt* statement;
};

// Binds by 1-based index; the text is copied by SQLite when it is stepped.
bool BindText(sqlite3_stmt* statement, int index, std::string_view text);
bool BindInt(sqlite3_stmt* statement, int index, std::int64_t value);
std::string ColumnText(sqlite3_stmt* statement, int column);

// Records the database's last error in db.lastError; returns false.
bool Failed(HistoryDb& db, std::string_view what);

// Steps a statement that returns no rows; false (with lastError) on failure.
bool StepDone(HistoryDb& db, sqlite3_stmt* statement, std::string_view what);

// True when the history can take writes; otherwise sets lastError.
bool CanWrite(HistoryDb& db);

// Steps one of the statements without parameters or rows (Begin, Commit,
// Rollback).
bool StepSimple(HistoryDb& db, HistorySql which);

// Runs body (which returns false on failure) in one write transaction:
// committed when body succeeds, rolled back otherwise.
template <typename Body>
bool InWriteTransaction(HistoryDb& db, Body&& body) {
  if (!CanWrite(db) || !StepSimple(db, HistorySql::Begin)) return false;
  if (body() && StepSimple(db, HistorySql::Commit)) return true;
  const std::string error = db.lastError;
  StepSimple(db, HistorySql::Rollback);
  db.lastError = error;
  return false;
}

}  // namespace velmora
