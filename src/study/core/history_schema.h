// The history's schema as a list of steps. PRAGMA user_version holds the
// number of the last step applied; each step runs in its own transaction, so
// a database is always at one step or the next, never between them.
#pragma once

#include <sqlite3.h>

#include <span>
#include <string>

namespace velmora {

// Marks a database as a VELMORA history (PRAGMA application_id, "VLMR").
inline constexpr int kHistoryApplicationId = 0x564C4D52;

struct SchemaStep {
  int version;      // user_version once the step is applied: 1, 2, 3 ...
  const char* sql;  // one or more statements
};

// This program's steps; the last one's version is the schema it writes.
std::span<const SchemaStep> HistorySchemaSteps();
int HistorySchemaVersion();

// Applies every step above the database's user_version, in order. A step that
// fails is rolled back and ends the run: the steps before it stay applied.
// Returns the SQLite result code (SQLITE_OK when all are applied); the message
// of a failure goes to error.
int ApplySchemaSteps(sqlite3* db, std::span<const SchemaStep> steps, std::string& error);

}  // namespace velmora
