#include "study/core/history_db.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "study/core/history_schema.h"
#include "study/core/trainer_store.h"
#include "study_fixture.h"

namespace velmora {
namespace {

using namespace study_test;
namespace fs = std::filesystem;

class HistoryDbTest : public HistoryDirTest {
 public:
  void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A closed history with rows answers in it.
  void MakeHistory(const std::string& path, int rows) {
    HistoryOpenResult open = OpenHistory(path, Day(0));
    ASSERT_EQ(open.status, HistoryStatus::Created) << open.notice;
    for (int i = 0; i < rows; ++i)
      ASSERT_TRUE(RecordAnswer(open.db, Answer("T1A" + std::to_string(i), i % 2, Day(0))));
  }
  // One value of a query on a connection of its own.
  std::string Query(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::string value = "(error)";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
  }
  void Exec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
};

TEST_F(HistoryDbTest, AnswersComeBackPerOperatorInTheOrderGiven) {
  std::vector<AnswerRow> jo;
  {
    HistoryOpenResult open = OpenHistory(Path(), Day(0));
    ASSERT_EQ(open.status, HistoryStatus::Created);
    EXPECT_EQ(open.notice, "");
    const SessionId first = BeginSession(open.db, {"Jo", AnswerMode::Mock, 2, Day(0)});
    const SessionId second = BeginSession(open.db, {"Jo", AnswerMode::Study, 0, Day(0)});
    EXPECT_TRUE(first.stored && second.stored);
    EXPECT_GT(first.id, 0);
    EXPECT_NE(first.id, second.id);

    AnswerRow full = Answer("T5C12", false, Day(3, 23), first.id);
    full.mode = AnswerMode::Mock;
    full.element = 2;
    full.subelement = "T5";
    full.group = "T5C";
    AnswerRow bank = Answer("TECH.QST:12", true, Day(1), second.id);
    bank.mode = AnswerMode::Practice;
    bank.chosen = "";  // what a quit at the prompt may leave
    AnswerRow quoted = Answer("it's \"x\"; DROP TABLE answers; --", true, Day(0));
    quoted.mode = AnswerMode::Review;
    quoted.operatorName = "Jo";
    jo = {full, bank, quoted};
    AnswerRow other = Answer("T1A01", true, Day(2));
    other.operatorName = "Jo Smith";
    EXPECT_TRUE(RecordAnswer(open.db, full));
    EXPECT_TRUE(RecordAnswer(open.db, other));
    EXPECT_TRUE(RecordAnswer(open.db, bank));
    EXPECT_TRUE(RecordAnswer(open.db, quoted));
  }
  // Rows of an activity this program does not know stay out of its lists.
  Exec(Path(),
       "INSERT INTO answers (question, chosen, correct, at, operator, mode)"
       " VALUES ('K', 'K', 1, '2024-05-01T00:00:00Z', 'Jo', 'copying')");

  HistoryOpenResult open = OpenHistory(Path(), Day(5));
  ASSERT_EQ(open.status, HistoryStatus::Opened);
  EXPECT_EQ(open.notice, "");
  const auto rows = LoadAnswers(open.db, "Jo");
  ASSERT_TRUE(rows);
  EXPECT_EQ(*rows, jo);
  EXPECT_EQ(LoadAnswers(open.db, "Jo Smith")->size(), 1u);
  EXPECT_TRUE(LoadAnswers(open.db, "Nobody")->empty());

  EXPECT_EQ(Query(Path(), "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(Query(Path(), "PRAGMA user_version"), std::to_string(HistorySchemaVersion()));
  EXPECT_EQ(Query(Path(), "PRAGMA application_id"), std::to_string(kHistoryApplicationId));
  EXPECT_EQ(Query(Path(), "SELECT at FROM answers WHERE question = 'T5C12'"),
            "2024-05-04T23:00:00Z");
}

TEST_F(HistoryDbTest, SchemaStepsApplyOnceEachAndAFailedStepLeavesNoTrace) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Path().c_str(), &db), SQLITE_OK);
  const SchemaStep broken[] = {
      {1, "CREATE TABLE a (x); INSERT INTO a VALUES (1);"},
      {2, "CREATE TABLE b (y); INSERT INTO a VALUES (2); CREATE TABLE a (z);"},
  };
  std::string error;
  EXPECT_NE(ApplySchemaSteps(db, broken, error), SQLITE_OK);
  EXPECT_NE(error.find("already exists"), std::string::npos) << error;
  sqlite3_close(db);
  EXPECT_EQ(Query(Path(), "PRAGMA user_version"), "1");
  EXPECT_EQ(Query(Path(), "SELECT count(*) FROM sqlite_schema WHERE name = 'b'"), "0");
  EXPECT_EQ(Query(Path(), "SELECT group_concat(x) FROM a"), "1");

  // Step 1 would fail if it ran again: only step 2 runs.
  const SchemaStep fixed[] = {broken[0], {2, "CREATE TABLE b (y); INSERT INTO a VALUES (2);"}};
  ASSERT_EQ(sqlite3_open(Path().c_str(), &db), SQLITE_OK);
  EXPECT_EQ(ApplySchemaSteps(db, fixed, error), SQLITE_OK) << error;
  EXPECT_EQ(ApplySchemaSteps(db, fixed, error), SQLITE_OK) << error;
  sqlite3_close(db);
  EXPECT_EQ(Query(Path(), "PRAGMA user_version"), "2");
  EXPECT_EQ(Query(Path(), "SELECT group_concat(x) FROM a"), "1,2");
}

TEST_F(HistoryDbTest, AHistoryFromANewerProgramIsReadButNeverWritten) {
  MakeHistory(Path(), 3);
  const std::string newer = std::to_string(HistorySchemaVersion() + 1);
  Exec(Path(), "PRAGMA user_version = " + newer);

  HistoryOpenResult open = OpenHistory(Path(), Day(1));
  EXPECT_EQ(open.status, HistoryStatus::ReadOnly);
  EXPECT_EQ(open.notice, "VELMORA.DB is from a newer VELMORA: answers are not recorded");
  ASSERT_TRUE(LoadAnswers(open.db, "Jo"));
  EXPECT_EQ(LoadAnswers(open.db, "Jo")->size(), 3u);
  EXPECT_FALSE(RecordAnswer(open.db, Answer("T1A01", true, Day(1))));
  EXPECT_FALSE(SetOperatorSetting(open.db, "Jo", kSettingPitchHz, 700));
  EXPECT_FALSE(BeginSession(open.db, {"Jo", AnswerMode::Mock, 2, Day(1)}).stored);
  CloseHistory(open.db);
  EXPECT_EQ(Query(Path(), "PRAGMA user_version"), newer);
  EXPECT_EQ(Query(Path(), "SELECT count(*) FROM answers"), "3");
}

// What a damaged history looks like, made in place of the file.
struct DamageCase {
  const char* what;
  std::function<void(HistoryDbTest&, const std::string&)> make;
  bool logMovesAlong = false;  // the old log must go with the file
};

TEST_F(HistoryDbTest, ADamagedHistoryIsSetAsideAndANewOneBegun) {
  const std::string junk = [] {
    std::string bytes;
    for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 7919 + 13) % 256);
    return bytes;
  }();
  const DamageCase cases[] = {
      {"junk bytes", [&](HistoryDbTest& t, const std::string& p) { t.WriteBytes(p, junk); }},
      {"junk with a log of its own",
       [&](HistoryDbTest& t, const std::string& p) {
         t.WriteBytes(p, junk);
         t.WriteBytes(p + "-wal", junk);
       }},
      {"cut short",
       [](HistoryDbTest& t, const std::string& p) {
         t.MakeHistory(p, 400);
         fs::resize_file(p, fs::file_size(p) * 2 / 5);
       }},
      {"pages overwritten",
       [&](HistoryDbTest& t, const std::string& p) {
         t.MakeHistory(p, 400);
         std::fstream file(p, std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(4096 * 3);
         file.write(junk.data(), 4096);
       }},
      {"a directory with the log of what was there",
       [&](HistoryDbTest& t, const std::string& p) {
         fs::create_directory(p);
         std::ofstream(p + "/inside") << "kept";
         t.WriteBytes(p + "-wal", junk);
       },
       true},
      {"another program's database",
       [](HistoryDbTest& t, const std::string& p) { t.Exec(p, "CREATE TABLE notes (text)"); }},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Path(std::string("H") + std::to_string(&c - cases) + ".DB");
    c.make(*this, path);
    const bool wasDirectory = fs::is_directory(path);
    const std::string before = wasDirectory ? "" : ReadBytes(path);
    const std::string walBefore = c.logMovesAlong ? ReadBytes(path + "-wal") : "";

    HistoryOpenResult open = OpenHistory(path, Day(0, 9));
    EXPECT_EQ(open.status, HistoryStatus::SetAside);
    EXPECT_EQ(open.setAsidePath, path + ".damaged-20240501-090000");
    const std::string name = fs::path(open.setAsidePath).filename().string();
    EXPECT_EQ(open.notice, fs::path(path).filename().string() + " was damaged: kept as " + name +
                               ", new history begun");
    // Binary contents: compared whole, not printed.
    if (wasDirectory) {
      EXPECT_EQ(ReadBytes(open.setAsidePath + "/inside"), "kept");
    } else {
      EXPECT_TRUE(ReadBytes(open.setAsidePath) == before);
    }
    if (c.logMovesAlong) {
      EXPECT_TRUE(ReadBytes(open.setAsidePath + "-wal") == walBefore);
    }

    EXPECT_TRUE(RecordAnswer(open.db, Answer("T1A01", true, Day(0))));
    ASSERT_TRUE(LoadAnswers(open.db, "Jo"));
    EXPECT_EQ(LoadAnswers(open.db, "Jo")->size(), 1u);
  }
}

TEST_F(HistoryDbTest, ASecondDamageInTheSameSecondKeepsTheFirst) {
  WriteBytes(Path(), "first junk, not a database at all, long enough to have a header...");
  const auto first = OpenHistory(Path(), Day(0)).setAsidePath;
  WriteBytes(Path(), "second junk, not a database either, and also long enough to be read.");
  const auto second = OpenHistory(Path(), Day(0)).setAsidePath;
  WriteBytes(Path(), "third junk, the same again, to be sure the numbering goes on counting");
  const auto third = OpenHistory(Path(), Day(0)).setAsidePath;
  EXPECT_EQ(first, Path("VELMORA.DB.damaged-20240501-120000"));
  EXPECT_EQ(second, first + "-2");
  EXPECT_EQ(third, first + "-3");
  EXPECT_EQ(ReadBytes(first).substr(0, 5), "first");
  EXPECT_EQ(ReadBytes(second).substr(0, 6), "second");
  EXPECT_EQ(ReadBytes(third).substr(0, 5), "third");
}

TEST_F(HistoryDbTest, TheNoticeIsOneLineWhateverTheFileIsCalled) {
  WriteBytes(Path("TWO\nLINES.DB"), "not a database, and a name that would break the line");
  const HistoryOpenResult open = OpenHistory(Path("TWO\nLINES.DB"), Day(0));
  EXPECT_EQ(open.status, HistoryStatus::SetAside);
  EXPECT_EQ(open.notice.find('\n'), std::string::npos) << open.notice;
  EXPECT_NE(open.notice.find("TWO?LINES.DB was damaged"), std::string::npos) << open.notice;
}

TEST_F(HistoryDbTest, AnEmptyFileIsANewHistory) {
  WriteBytes(Path(), "");
  HistoryOpenResult open = OpenHistory(Path(), Day(0));
  EXPECT_EQ(open.status, HistoryStatus::Created);
  EXPECT_EQ(open.notice, "");
  EXPECT_TRUE(RecordAnswer(open.db, Answer("T1A01", true, Day(0))));
}

// How an open went, carried out of a child process as text.
struct OpenOutcome {
  int status = -1;
  bool recorded = false;
  int loaded = -1;  // rows loaded, -1 when loading failed
  std::string notice;
};

OpenOutcome TryHistory(const std::string& path) {
  HistoryOpenResult open = OpenHistory(path, Day(0));
  OpenOutcome outcome;
  outcome.status = static_cast<int>(open.status);
  outcome.recorded = RecordAnswer(open.db, Answer("T1A01", true, Day(1)));
  const auto rows = LoadAnswers(open.db, "Jo");
  outcome.loaded = rows ? static_cast<int>(rows->size()) : -1;
  outcome.notice = open.notice;
  return outcome;
}

// Runs TryHistory where file permissions apply: here when the tests do not
// run as root, else in a child that has given root up.
OpenOutcome TryHistoryWithoutRoot(const std::string& path) {
  if (::geteuid() != 0) return TryHistory(path);
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    const OpenOutcome o = TryHistory(path);
    std::ostringstream text;
    text << o.status << ' ' << o.recorded << ' ' << o.loaded << ' ' << o.notice;
    const std::string bytes = text.str();
    if (::write(pipeFds[1], bytes.data(), bytes.size()) < 0) ::_exit(3);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string bytes;
  char buffer[512];
  ssize_t n;
  while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) bytes.append(buffer, n);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  OpenOutcome o;
  std::istringstream in(bytes);
  in >> o.status >> o.recorded >> o.loaded;
  in.get();
  std::getline(in, o.notice);
  return o;
}

TEST_F(HistoryDbTest, WithoutAPlaceToWriteTheProgramGoesOnWithoutHistory) {
  std::ofstream(Path("FILE")) << "a file, not a directory";
  fs::create_directory(Path("RO"));
  fs::permissions(Path("RO"), fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(dir_, fs::perms::all);  // a child without root must get in
  struct Case {
    const char* what;
    std::string path;
    std::string notice;
  } cases[] = {
      {"read-only directory", Path("RO/VELMORA.DB"),
       "No history this time: cannot create VELMORA.DB (Permission denied)"},
      {"missing directory", Path("NONE/VELMORA.DB"),
       "No history this time: cannot create VELMORA.DB (No such file or directory)"},
      {"a file for a directory", Path("FILE/VELMORA.DB"),
       "No history this time: cannot create VELMORA.DB (Not a directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OpenOutcome outcome = TryHistoryWithoutRoot(c.path);
    EXPECT_EQ(outcome.status, static_cast<int>(HistoryStatus::Unavailable));
    EXPECT_EQ(outcome.notice, c.notice);
    EXPECT_FALSE(outcome.recorded);
    EXPECT_EQ(outcome.loaded, -1);
  }
}

TEST_F(HistoryDbTest, AHistoryThatCannotBeWrittenIsStillRead) {
  fs::create_directory(Path("LOCKED"));
  fs::create_directory(Path("SHUT"));
  MakeHistory(Path("LOCKED/VELMORA.DB"), 2);
  MakeHistory(Path("SHUT/VELMORA.DB"), 2);
  ::chmod(Path("LOCKED/VELMORA.DB").c_str(), 0444);  // a read-only file
  ::chmod(Path("SHUT/VELMORA.DB").c_str(), 0666);    // a writable file in
  ::chmod(Path("SHUT").c_str(), 0555);               // a read-only directory
  ::chmod(Path("LOCKED").c_str(), 0777);
  fs::permissions(dir_, fs::perms::all);  // a child without root must get in
  for (const char* where : {"LOCKED/VELMORA.DB", "SHUT/VELMORA.DB"}) {
    SCOPED_TRACE(where);
    const OpenOutcome outcome = TryHistoryWithoutRoot(Path(where));
    EXPECT_EQ(outcome.status, static_cast<int>(HistoryStatus::ReadOnly));
    EXPECT_EQ(outcome.notice, "VELMORA.DB cannot be written: answers are not recorded");
    EXPECT_FALSE(outcome.recorded);
    EXPECT_EQ(outcome.loaded, 2);
  }
}

TEST_F(HistoryDbTest, WithoutHistoryEveryCallReportsFailure) {
  std::ofstream(Path("FILE")) << "x";
  HistoryOpenResult open = OpenHistory(Path("FILE/VELMORA.DB"), Day(0));
  ASSERT_EQ(open.status, HistoryStatus::Unavailable);
  HistoryDb& db = open.db;
  EXPECT_FALSE(RecordAnswer(db, Answer("T1A01", true, Day(0))));
  EXPECT_FALSE(LoadAnswers(db, "Jo"));
  // Sessions still keep apart, though nothing stores them.
  const SessionId a = BeginSession(db, {"Jo", AnswerMode::Study, 2, Day(0)});
  const SessionId b = BeginSession(db, {"Jo", AnswerMode::Study, 2, Day(0)});
  EXPECT_FALSE(a.stored || b.stored);
  EXPECT_NE(a.id, b.id);
  EXPECT_LT(a.id, 0);
  EXPECT_FALSE(SetOperatorSetting(db, "Jo", kSettingKochLesson, "3"));
  EXPECT_FALSE(GetOperatorSetting(db, "Jo", kSettingKochLesson));
  EXPECT_EQ(GetOperatorSetting(db, "Jo", kSettingKochLesson, 1), 1);
  EXPECT_FALSE(RecordCharacterCopies(db, "Jo", {{"K", "K"}}));
  EXPECT_FALSE(LoadCharacterRecords(db, "Jo"));
  EXPECT_NE(db.lastError, "");
}

TEST_F(HistoryDbTest, TrainerSettingsAndCharacterRecordsArePerOperator) {
  HistoryOpenResult open = OpenHistory(Path(), Day(0));
  HistoryDb& db = open.db;
  EXPECT_TRUE(SetOperatorSetting(db, "Jo", kSettingKochLesson, 4));
  EXPECT_TRUE(SetOperatorSetting(db, "Jo", kSettingKochLesson, 5));  // replaces
  EXPECT_TRUE(SetOperatorSetting(db, "Al", kSettingKochLesson, 2));
  EXPECT_TRUE(SetOperatorSetting(db, "Jo", kSettingPitchHz, "7oo"));
  EXPECT_TRUE(SetOperatorSetting(db, "Jo", kSettingCharacterWpm, " 20"));
  EXPECT_EQ(GetOperatorSetting(db, "Jo", kSettingKochLesson, 1), 5);
  EXPECT_EQ(GetOperatorSetting(db, "Al", kSettingKochLesson, 1), 2);
  EXPECT_EQ(GetOperatorSetting(db, "Jo", kSettingPitchHz), "7oo");
  EXPECT_EQ(GetOperatorSetting(db, "Jo", kSettingPitchHz, 600), 600);  // not a number
  EXPECT_EQ(GetOperatorSetting(db, "Jo", kSettingCharacterWpm, 18), 18);
  EXPECT_EQ(GetOperatorSetting(db, "Jo", kSettingEffectiveWpm, 10), 10);  // never set
  EXPECT_FALSE(GetOperatorSetting(db, "Al", kSettingPitchHz));

  EXPECT_TRUE(RecordCharacterCopies(db, "Jo", {{"K", "K"}, {"K", "R"}, {"M", ""}, {"R", "R"}}));
  EXPECT_TRUE(RecordCharacterCopies(db, "Jo", {{"K", "R"}, {"K", "C"}, {"<AR>", "+"}}));
  EXPECT_TRUE(RecordCharacterCopies(db, "Al", {{"K", "K"}}));
  EXPECT_TRUE(RecordCharacterCopies(db, "Jo", {}));
  const auto records = LoadCharacterRecords(db, "Jo");
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 4u);
  const auto& ar = (*records)[0];
  EXPECT_EQ(ar.character, "<AR>");
  EXPECT_EQ(ar.confusedWith, (std::vector<std::pair<std::string, long>>{{"+", 1}}));
  const auto& k = (*records)[1];
  EXPECT_EQ(k.character, "K");
  EXPECT_EQ(k.sent, 4);
  EXPECT_EQ(k.copiedRight, 1);
  EXPECT_EQ(k.confusedWith, (std::vector<std::pair<std::string, long>>{{"R", 2}, {"C", 1}}));
  const auto& m = (*records)[2];
  EXPECT_EQ(m.character, "M");
  EXPECT_EQ(m.sent, 1);
  EXPECT_EQ(m.copiedRight, 0);
  EXPECT_TRUE(m.confusedWith.empty());
  EXPECT_EQ((*records)[3].character, "R");
  EXPECT_EQ((*records)[3].copiedRight, 1);
  EXPECT_EQ(LoadCharacterRecords(db, "Al")->size(), 1u);
}

}  // namespace
}  // namespace velmora
