#include "study/core/history_sql.h"

#include <array>
#include <iterator>

namespace velmora {

namespace {

constexpr const char* kSql[] = {
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "INSERT INTO answers (question, chosen, correct, at, operator, mode, element, subelement,"
    " question_group, session) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
    "SELECT count(*) FROM answers WHERE operator = ?",
    "SELECT question, chosen, correct, at, operator, mode, element, subelement, question_group,"
    " session FROM answers WHERE operator = ? ORDER BY id",
    "INSERT INTO sessions (operator, mode, element, started_at) VALUES (?, ?, ?, ?)",
    "SELECT value FROM operator_settings WHERE operator = ? AND key = ?",
    "INSERT INTO operator_settings (operator, key, value) VALUES (?, ?, ?)"
    " ON CONFLICT (operator, key) DO UPDATE SET value = excluded.value",
    "INSERT INTO morse_characters (operator, character, sent, copied) VALUES (?, ?, 1, ?)"
    " ON CONFLICT (operator, character) DO UPDATE SET sent = sent + 1, copied = copied + "
    "excluded.copied",
    "INSERT INTO morse_confusions (operator, character, confused_with, count) VALUES (?, ?, ?, 1)"
    " ON CONFLICT (operator, character, confused_with) DO UPDATE SET count = count + 1",
    "SELECT character, sent, copied FROM morse_characters WHERE operator = ? ORDER BY character",
    "SELECT character, confused_with, count FROM morse_confusions WHERE operator = ?"
    " ORDER BY character, count DESC, confused_with",
};
static_assert(std::size(kSql) == static_cast<std::size_t>(HistorySql::Count));
static_assert(static_cast<std::size_t>(HistorySql::Count) <=
              std::tuple_size_v<decltype(HistoryDb::statements)>);

}  // namespace

sqlite3_stmt* Prepared(HistoryDb& db, HistorySql which) {
  if (!db.handle) {
    db.lastError = "no history database";
    return nullptr;
  }
  sqlite3_stmt*& slot = db.statements[static_cast<std::size_t>(which)];
  if (!slot && sqlite3_prepare_v3(db.handle, kSql[static_cast<std::size_t>(which)], -1,
                                  SQLITE_PREPARE_PERSISTENT, &slot, nullptr) != SQLITE_OK) {
    Failed(db, "prepare");
    sqlite3_finalize(slot);
    slot = nullptr;
  }
  return slot;
}

StatementUse::~StatementUse() {
  if (!statement) return;
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
}

bool BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // An empty view may have no data at all, which SQLite would bind as NULL.
  const char* data = text.empty() ? "" : text.data();
  return sqlite3_bind_text(statement, index, data, static_cast<int>(text.size()),
                           SQLITE_TRANSIENT) == SQLITE_OK;
}

bool BindInt(sqlite3_stmt* statement, int index, std::int64_t value) {
  return sqlite3_bind_int64(statement, index, value) == SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = sqlite3_column_text(statement, column);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

bool Failed(HistoryDb& db, std::string_view what) {
  db.lastError = std::string(what) + ": " + (db.handle ? sqlite3_errmsg(db.handle) : "no database");
  return false;
}

bool StepDone(HistoryDb& db, sqlite3_stmt* statement, std::string_view what) {
  if (sqlite3_step(statement) != SQLITE_DONE) return Failed(db, what);
  return true;
}

bool CanWrite(HistoryDb& db) {
  if (!db.handle) {
    db.lastError = "no history database";
    return false;
  }
  if (!db.writable) {
    db.lastError = "the history is read-only";
    return false;
  }
  return true;
}

bool StepSimple(HistoryDb& db, HistorySql which) {
  sqlite3_stmt* statement = Prepared(db, which);
  if (!statement) return false;
  StatementUse use(statement);
  return StepDone(db, statement, "transaction");
}

}  // namespace velmora
