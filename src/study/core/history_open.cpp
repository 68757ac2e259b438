// Opening the history: what counts as damage (and is set aside), what only
// keeps the history from being written, and what leaves the run without one.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "study/core/history_db.h"
#include "study/core/history_schema.h"
#include "study/core/utc_time.h"

namespace velmora {

namespace {

enum class Outcome {
  Ready,     // usable (read-write, or read-only when readOnlyReason is set)
  Damaged,   // the file is not a usable history: set it aside
  Unusable,  // cannot be had this run; the file is left alone
};

struct Attempt {
  Outcome outcome = Outcome::Unusable;
  HistoryDb db;
  bool created = false;
  std::string readOnlyReason;  // a notice when Ready but not writable
  std::string reason;          // why Damaged or Unusable
  bool busy = false;           // Unusable because another program holds it
};

// Codes that say the file's content is wrong, as opposed to the file being
// busy, locked or in a place that cannot be written.
bool IsDamage(int rc) {
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == SQLITE_FORMAT;
}

std::string BaseName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The one value of a query, as text; the SQLite code of the step.
int QueryValue(sqlite3* db, const char* sql, std::string& value) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(statement, 0);
      value = text ? reinterpret_cast<const char*>(text) : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      value.clear();
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(statement);
  return rc;
}

// An SQLite failure, sorted into damage or a plain failure to use the file.
Attempt Fail(int rc, const std::string& reason) {
  Attempt attempt;
  attempt.outcome = IsDamage(rc) ? Outcome::Damaged : Outcome::Unusable;
  attempt.reason = reason;
  attempt.busy = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
  return attempt;
}

std::string SqliteReason(sqlite3* db, int rc) {
  if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) return "in use by another program";
  const int system = db ? sqlite3_system_errno(db) : 0;
  if (system != 0 && (rc == SQLITE_CANTOPEN || rc == SQLITE_IOERR || rc == SQLITE_READONLY ||
                      rc == SQLITE_PERM || rc == SQLITE_FULL))
    return std::strerror(system);
  return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

Attempt OpenConnection(const std::string& path, int flags) {
  Attempt attempt;
  sqlite3* handle = nullptr;
  // One thread uses a connection: SQLite's own locking would only cost time.
  const int rc = sqlite3_open_v2(path.c_str(), &handle, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    attempt = Fail(rc, SqliteReason(handle, rc));
    sqlite3_close(handle);
    return attempt;
  }
  attempt.outcome = Outcome::Ready;
  attempt.db.handle = handle;
  attempt.db.writable = sqlite3_db_readonly(handle, "main") == 0;
  // Another copy of the program may hold the write lock for a moment.
  sqlite3_busy_timeout(handle, 1000);
  return attempt;
}

// Checks what the file holds and brings it to this program's schema.
Attempt Prepare(Attempt attempt, const std::string& path) {
  sqlite3* db = attempt.db.handle;
  std::string value;
  int rc = SQLITE_OK;
  // Reading the schema is the first read of the file: it finds a file that
  // is not a database, or one cut short in its first pages.
  rc = QueryValue(db, "SELECT count(*) FROM sqlite_schema", value);
  if (rc != SQLITE_OK) return Fail(rc, SqliteReason(db, rc));
  const bool empty = value == "0";
  rc = QueryValue(db, "PRAGMA application_id", value);
  if (rc != SQLITE_OK) return Fail(rc, SqliteReason(db, rc));
  const long applicationId = std::strtol(value.c_str(), nullptr, 10);
  rc = QueryValue(db, "PRAGMA user_version", value);
  if (rc != SQLITE_OK) return Fail(rc, SqliteReason(db, rc));
  const long version = std::strtol(value.c_str(), nullptr, 10);

  if (!empty && applicationId != kHistoryApplicationId)
    return Fail(SQLITE_NOTADB, "not a VELMORA history");
  if (!empty) {
    rc = QueryValue(db, "PRAGMA quick_check", value);
    if (rc != SQLITE_OK) return Fail(rc, SqliteReason(db, rc));
    if (value != "ok") return Fail(SQLITE_CORRUPT, "failed its check");
  }

  const std::string name = BaseName(path);
  if (version > HistorySchemaVersion()) {
    // Written by a newer program: it is read as it is and left as it is.
    CloseHistory(attempt.db);
    Attempt readOnly = OpenConnection(path, SQLITE_OPEN_READONLY);
    if (readOnly.outcome != Outcome::Ready) return readOnly;
    readOnly.readOnlyReason = name + " is from a newer VELMORA: answers are not recorded";
    return readOnly;
  }
  if (!attempt.db.writable) {
    attempt.readOnlyReason = name + " cannot be written: answers are not recorded";
    return attempt;
  }

  // WAL: a commit is one append to the log, and a kill at any point leaves
  // either the whole transaction there or none of it.
  rc = QueryValue(db, "PRAGMA journal_mode = WAL", value);
  if (rc != SQLITE_OK) return Fail(rc, SqliteReason(db, rc));
  // NORMAL: a committed transaction is in the operating system's hands when
  // the commit returns, so a killed program loses nothing it committed; only
  // a power cut can take back the last few, and never corrupts the file.
  rc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Fail(rc, SqliteReason(db, rc));

  if (version < HistorySchemaVersion()) {
    std::string error;
    rc = ApplySchemaSteps(db, HistorySchemaSteps(), error);
    // A step that clashes with what is there (SQLITE_ERROR: a table of the
    // same name, say) means the file is not ours after all.
    if (rc == SQLITE_ERROR) return Fail(SQLITE_NOTADB, "not a VELMORA history: " + error);
    if (rc != SQLITE_OK) return Fail(rc, SqliteReason(db, rc));
  }
  attempt.created = empty;
  return attempt;
}

Attempt TryOpen(const std::string& path) {
  struct stat info;
  const bool exists = ::stat(path.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) return Fail(SQLITE_NOTADB, "not a file");
  Attempt attempt = OpenConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (attempt.outcome != Outcome::Ready) return attempt;
  return Prepare(std::move(attempt), path);
}

bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// Why a file cannot be made at path: SQLite's own error number is of its
// last attempt, which after a refused creation is a read-only open of a file
// that does not exist.
std::string CreateFailureReason(const std::string& path, const std::string& fallback) {
  const auto slash = path.find_last_of('/');
  const std::string parent = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  struct stat info;
  if (::stat(parent.c_str(), &info) != 0) return std::strerror(errno);
  if (!S_ISDIR(info.st_mode)) return std::strerror(ENOTDIR);
  if (::access(parent.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return fallback;
}

// The path as an SQLite file URI.
std::string FileUri(const std::string& path) {
  std::string uri = "file:";
  for (const unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
      uri += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri;
}

// Renames from to to unless something is called to already.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the no-replace flag: check, then rename.
  if (Exists(to)) {
    errno = EEXIST;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

// Moves the damaged file and its journals aside; the new name, or empty
// (with errno) when it could not be moved.
std::string SetAside(const std::string& path, std::chrono::sys_seconds now) {
  const std::string stamp = FormatUtcTime(now);  // YYYY-MM-DDTHH:MM:SSZ
  const std::string base = path + ".damaged-" + stamp.substr(0, 4) + stamp.substr(5, 2) +
                           stamp.substr(8, 2) + "-" + stamp.substr(11, 2) + stamp.substr(14, 2) +
                           stamp.substr(17, 2);
  std::string target;
  for (int n = 1;; ++n) {
    target = n == 1 ? base : base + "-" + std::to_string(n);
    if (RenameNoReplace(path, target)) break;
    if (errno != EEXIST && errno != ENOTEMPTY) return {};
  }
  // The journals follow the file: left behind, a log of the old database
  // would be played into the new one.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const std::string journal = path + suffix;
    if (Exists(journal) && !RenameNoReplace(journal, target + suffix)) {
      const int saved = errno;
      if (std::remove(journal.c_str()) != 0) {
        errno = saved;
        return {};
      }
    }
  }
  return target;
}

HistoryOpenResult Finish(Attempt attempt, HistoryStatus ready) {
  HistoryOpenResult result;
  if (!attempt.readOnlyReason.empty()) {
    result.status = HistoryStatus::ReadOnly;
    result.notice = attempt.readOnlyReason;
  } else {
    result.status = ready;
  }
  result.db = std::move(attempt.db);
  return result;
}

HistoryOpenResult Open(const std::string& path, std::chrono::sys_seconds now) {
  const std::string name = BaseName(path);
  Attempt first = TryOpen(path);
  if (first.outcome == Outcome::Ready) {
    const HistoryStatus status = first.created ? HistoryStatus::Created : HistoryStatus::Opened;
    return Finish(std::move(first), status);
  }

  HistoryOpenResult result;
  if (first.outcome == Outcome::Unusable && !first.busy && Exists(path)) {
    // A history in a directory that cannot be written has no room for the
    // files SQLite shares between readers; read as a file that nothing
    // changes, it can still be shown (without what a log beside it holds).
    Attempt reading =
        OpenConnection(FileUri(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    if (reading.outcome == Outcome::Ready) reading = Prepare(std::move(reading), path);
    if (reading.outcome == Outcome::Ready)
      return Finish(std::move(reading), HistoryStatus::ReadOnly);
  }
  if (first.outcome == Outcome::Unusable) {
    result.notice = Exists(path) ? "No history this time: " + name + ": " + first.reason
                                 : "No history this time: cannot create " + name + " (" +
                                       CreateFailureReason(path, first.reason) + ")";
    return result;
  }

  CloseHistory(first.db);
  const std::string target = SetAside(path, now);
  if (target.empty()) {
    result.notice = "No history this time: " + name + " is damaged and cannot be moved (" +
                    std::strerror(errno) + ")";
    return result;
  }
  Attempt fresh = TryOpen(path);
  if (fresh.outcome != Outcome::Ready) {
    result.notice =
        name + " was damaged (kept as " + BaseName(target) + "); no new history: " + fresh.reason;
    result.setAsidePath = target;
    return result;
  }
  result = Finish(std::move(fresh), HistoryStatus::SetAside);
  result.setAsidePath = target;
  if (result.notice.empty())
    result.notice = name + " was damaged: kept as " + BaseName(target) + ", new history begun";
  return result;
}

}  // namespace

HistoryOpenResult OpenHistory(const std::string& path, std::chrono::sys_seconds now) {
  HistoryOpenResult result = Open(path, now);
  // The notice is one line of text whatever bytes the file's name holds.
  for (char& c : result.notice)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return result;
}

HistoryOpenResult OpenHistory(const std::string& path) {
  return OpenHistory(path,
                     std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
}

}  // namespace velmora
