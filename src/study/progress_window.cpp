// How far the operator has come through the element's pool: a bar per
// subelement for the share of its questions seen and for the share of
// those answered right the last time, and the chance of passing a mock
// exam today.
#include <algorithm>
#include <cmath>

#include "study/core/progress.h"
#include "study/simulator_screen.h"

namespace velmora {

namespace {

constexpr int kBarCells = 18;
constexpr char kFull = '\xDB', kHalf = '\xDD', kEmpty = '\xB0';

// A share from 0 to 1 as a bar of whole and half cells, then its percentage.
std::string Bar(int part, int whole) {
  if (whole <= 0) return std::string(kBarCells, kEmpty) + "   --";
  const double share = static_cast<double>(part) / whole;
  const int halves = static_cast<int>(std::floor(share * kBarCells * 2 + 1e-9));
  std::string bar(halves / 2, kFull);
  if (halves % 2 != 0) bar += kHalf;
  bar.resize(kBarCells, kEmpty);
  const std::string percent = std::to_string(static_cast<int>(std::floor(share * 100 + 1e-9)));
  return bar + std::string(5 - percent.size(), ' ') + percent + "%";
}

// The columns: the subelement, its questions, the two bars and their
// percentages.
constexpr std::size_t kIdWidth = 11, kCountWidth = 10, kBarWidth = kBarCells + 6;

std::string Row(const std::string& id, int questions, int seen, int right) {
  std::string line = " " + id;
  line.resize(kIdWidth, ' ');
  const std::string count = std::to_string(questions);
  line += std::string(kCountWidth - std::min(count.size(), kCountWidth), ' ') + count + "  ";
  line += Bar(seen, questions) + "  " + Bar(right, seen);
  return line;
}

std::string HeaderRow() {
  std::string line = " Subelement";
  line.resize(kIdWidth, ' ');
  line += " Questions  ";
  std::string seen = "Seen";
  seen.resize(kBarWidth + 2, ' ');
  return line + seen + "Right (of those seen)";
}

}  // namespace

std::vector<ShownTextLine> ProgressLines(const PoolStructure& pool,
                                         const std::vector<AnswerRow>& history) {
  const PoolProgress progress = ComputeProgress(pool, history);
  std::vector<ShownTextLine> lines;
  const Attr text = 0x70, head = MakeAttr(1, 7);
  lines.push_back({HeaderRow(), head});
  for (const SubelementProgress& s : progress.subelements)
    lines.push_back({Row(s.id, s.questions, s.seen, s.latestRight), text});
  lines.push_back({Row("All", progress.questions, progress.seen, progress.latestRight), head});
  lines.push_back({"", text});
  if (progress.passProbability) {
    const int percent = static_cast<int>(std::lround(*progress.passProbability * 100));
    lines.push_back({" Chance of passing a mock exam now: " + std::to_string(percent) + "%",
                     MakeAttr(percent >= 50 ? 2 : 4, 7)});
  } else {
    lines.push_back(
        {" No mock exam can be drawn from this pool: " + CheckPoolForExam(pool), MakeAttr(4, 7)});
  }
  return lines;
}

void ShowProgress(SimulatorRun& run) {
  ShowTextWindow(run.app, " Progress: " + ElementTitle(run.pool.letter) + " ",
                 ProgressLines(run.pool.structure, run.history.answers));
}

}  // namespace velmora
