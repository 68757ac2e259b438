#include "study/core/history_schema.h"

#include <iterator>

namespace velmora {

namespace {

// Step 1: answers, the sessions they belong to, and what the Morse trainer
// keeps per operator (its settings and a record per character).
constexpr const char* kStep1 = R"sql(
PRAGMA application_id = 1447841106;
CREATE TABLE answers (
  id INTEGER PRIMARY KEY,
  question TEXT NOT NULL,
  chosen TEXT NOT NULL,
  correct INTEGER NOT NULL CHECK (correct IN (0, 1)),
  at TEXT NOT NULL,
  operator TEXT NOT NULL,
  mode TEXT NOT NULL,
  element INTEGER NOT NULL DEFAULT 0,
  subelement TEXT NOT NULL DEFAULT '',
  question_group TEXT NOT NULL DEFAULT '',
  session INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX answers_by_operator ON answers (operator);
CREATE TABLE sessions (
  id INTEGER PRIMARY KEY,
  operator TEXT NOT NULL,
  mode TEXT NOT NULL,
  element INTEGER NOT NULL DEFAULT 0,
  started_at TEXT NOT NULL
);
CREATE TABLE operator_settings (
  operator TEXT NOT NULL,
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  PRIMARY KEY (operator, key)
) WITHOUT ROWID;
CREATE TABLE morse_characters (
  operator TEXT NOT NULL,
  character TEXT NOT NULL,
  sent INTEGER NOT NULL DEFAULT 0,
  copied INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (operator, character)
) WITHOUT ROWID;
CREATE TABLE morse_confusions (
  operator TEXT NOT NULL,
  character TEXT NOT NULL,
  confused_with TEXT NOT NULL,
  count INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (operator, character, confused_with)
) WITHOUT ROWID;
)sql";

static_assert(kHistoryApplicationId == 1447841106, "step 1 writes the id as a literal");

constexpr SchemaStep kSteps[] = {
    {1, kStep1},
};

int UserVersion(sqlite3* db, int& version) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      version = sqlite3_column_int(statement, 0);
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(statement);
  return rc;
}

int Exec(sqlite3* db, const std::string& sql, std::string& error) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) error = message ? message : sqlite3_errstr(rc);
  sqlite3_free(message);
  return rc;
}

}  // namespace

std::span<const SchemaStep> HistorySchemaSteps() {
  return kSteps;
}

int HistorySchemaVersion() {
  return std::prev(std::end(kSteps))->version;
}

int ApplySchemaSteps(sqlite3* db, std::span<const SchemaStep> steps, std::string& error) {
  for (const SchemaStep& step : steps) {
    // The version is read inside the write transaction: another copy of the
    // program starting at the same moment may have applied the step already.
    int rc = Exec(db, "BEGIN IMMEDIATE", error);
    if (rc != SQLITE_OK) return rc;
    int version = 0;
    rc = UserVersion(db, version);
    if (rc == SQLITE_OK && version < step.version) {
      rc = Exec(db, step.sql, error);
      if (rc == SQLITE_OK)
        rc = Exec(db, "PRAGMA user_version = " + std::to_string(step.version), error);
    } else if (rc != SQLITE_OK) {
      error = sqlite3_errmsg(db);
    }
    if (rc == SQLITE_OK) rc = Exec(db, "COMMIT", error);
    if (rc != SQLITE_OK) {
      std::string ignored;
      Exec(db, "ROLLBACK", ignored);
      return rc;
    }
  }
  return SQLITE_OK;
}

}  // namespace velmora
