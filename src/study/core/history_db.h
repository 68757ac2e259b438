// The history database: every answer given in the program, one row each, in
// VELMORA.DB beside VELMORA.CFG. A kill at any moment loses at most the
// answer being written; a file that is damaged is set aside and a new one
// begun; when no database can be had the program runs without history and
// every call here reports failure without doing anything.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "study/core/answer_row.h"

struct sqlite3;
struct sqlite3_stmt;

namespace velmora {

inline constexpr const char* kHistoryFileName = "VELMORA.DB";

// The open database (or none) and its prepared statements.
struct HistoryDb {
  HistoryDb() = default;
  HistoryDb(HistoryDb&& other) noexcept;
  HistoryDb& operator=(HistoryDb&& other) noexcept;
  HistoryDb(const HistoryDb&) = delete;
  HistoryDb& operator=(const HistoryDb&) = delete;
  ~HistoryDb();

  sqlite3* handle = nullptr;  // null: no history this run
  bool writable = false;
  // Prepared on first use, kept until the database is closed.
  std::array<sqlite3_stmt*, 16> statements{};
  // Sessions handed out while nothing can be stored count down from -1, so
  // that they stay apart from each other and from stored ones.
  std::int64_t unstoredSessions = 0;
  // What went wrong in the last call that failed, for a status line.
  std::string lastError;
};

enum class HistoryStatus {
  Opened,       // an existing history, ready
  Created,      // there was none; a new one was made
  SetAside,     // the file was damaged; it was renamed and a new one made
  ReadOnly,     // answers are read but not recorded (see the notice)
  Unavailable,  // no history this run (see the notice)
};

struct HistoryOpenResult {
  HistoryDb db;
  HistoryStatus status = HistoryStatus::Unavailable;
  // One line for the user; empty when the history opened or was created
  // without trouble.
  std::string notice;
  // The new name of a damaged file (SetAside).
  std::string setAsidePath;
};

// Opens the history at path, creating it when missing and bringing an older
// one up to this program's schema. A damaged file (not a database, cut
// short, failing its check, a directory or anything but a file, another
// program's database) is renamed to path + ".damaged-YYYYMMDD-HHMMSS" (with
// "-2", "-3" ... when that name is taken) together with its journal files.
// A history written by a newer program opens read-only, so that it is kept
// as that program left it. now names the set-aside file.
HistoryOpenResult OpenHistory(const std::string& path, std::chrono::sys_seconds now);
HistoryOpenResult OpenHistory(const std::string& path);

// Closes the database; every call afterwards reports failure.
void CloseHistory(HistoryDb& db);

// Stores one answer in its own transaction; true once it is committed.
bool RecordAnswer(HistoryDb& db, const AnswerRow& row);

// Every answer of the operator, in the order they were given. Rows of an
// activity this program does not know (a mode it cannot read) are left out.
std::optional<std::vector<AnswerRow>> LoadAnswers(HistoryDb& db, std::string_view operatorName);

// A run of answers that belong together: one mock exam, one study stretch.
struct SessionStart {
  std::string operatorName;
  AnswerMode mode = AnswerMode::Practice;
  int element = 0;
  std::chrono::sys_seconds at{};
};
struct SessionId {
  std::int64_t id = 0;  // always usable in AnswerRow::session
  bool stored = false;  // false: the history could not record it
};
SessionId BeginSession(HistoryDb& db, const SessionStart& start);

}  // namespace velmora
