// A program killed while it writes answers loses at most the answer being
// written: a child records answers in a loop and reports each one once it is
// committed; it is killed at random moments, again and again, and the
// history must then pass its integrity check and hold every reported answer.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <set>
#include <thread>

#include "study/core/history_db.h"
#include "study_fixture.h"

namespace velmora {
namespace {

using namespace study_test;

// The child: opens the history (a kill may land in the middle of creating
// it) and writes answers until it is killed, writing the number of each
// committed answer to the pipe.
[[noreturn]] void WriteAnswersUntilKilled(const std::string& path, int round, int reportFd) {
  HistoryOpenResult open = OpenHistory(path, Day(0));
  if (open.status != HistoryStatus::Opened && open.status != HistoryStatus::Created) ::_exit(3);
  for (int n = 0; n < 1'000'000; ++n) {
    const std::int32_t number = round * 1'000'000 + n;
    AnswerRow row = Answer("Q" + std::to_string(number), n % 3 != 0, Day(n % 40));
    row.subelement = std::string(static_cast<std::size_t>(n % 200), 'x');  // rows of many sizes
    if (!RecordAnswer(open.db, row)) ::_exit(4);
    if (::write(reportFd, &number, sizeof number) != sizeof number) ::_exit(5);
  }
  ::_exit(0);
}

class HistoryKillTest : public HistoryDirTest {};

TEST_F(HistoryKillTest, AKillNeverCorruptsTheHistoryNorLosesACommittedAnswer) {
  const std::string path = Path();
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);

  std::set<std::int32_t> reported;
  constexpr int kRounds = 12;
  for (int round = 0; round < kRounds; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      WriteAnswersUntilKilled(path, round, fds[1]);
    }
    ::close(fds[1]);
    // The first rounds die young, while the file is being made or opened;
    // the others after up to a few hundred answers.
    const int micros = round < 3 ? std::uniform_int_distribution<int>(0, 3000)(random)
                                 : std::uniform_int_distribution<int>(2000, 60000)(random);
    std::this_thread::sleep_for(std::chrono::microseconds(micros));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended by itself with " << WEXITSTATUS(status);
    std::int32_t number;
    while (::read(fds[0], &number, sizeof number) == sizeof number) reported.insert(number);
    ::close(fds[0]);
  }
  EXPECT_GT(reported.size(), 100u) << "the children hardly wrote anything";

  HistoryOpenResult open = OpenHistory(path, Day(0));
  ASSERT_EQ(open.status, HistoryStatus::Opened) << open.notice;
  sqlite3_stmt* check = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(open.db.handle, "PRAGMA integrity_check", -1, &check, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
  sqlite3_finalize(check);

  const auto rows = LoadAnswers(open.db, "Jo");
  ASSERT_TRUE(rows);
  std::set<std::int32_t> stored;
  for (const AnswerRow& row : *rows) stored.insert(std::stoi(row.question.substr(1)));
  std::size_t missing = 0;
  for (const std::int32_t number : reported) missing += stored.count(number) == 0;
  EXPECT_EQ(missing, 0u) << "of " << reported.size() << " reported answers";
  // At most one unreported answer per kill: the one between commit and report.
  EXPECT_LE(stored.size(), reported.size() + kRounds);
}

}  // namespace
}  // namespace velmora
