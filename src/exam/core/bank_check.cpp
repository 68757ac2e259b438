#include "exam/core/bank_check.h"

#include <algorithm>
#include <compare>
#include <map>
#include <utility>

#include "exam/core/bank_reader.h"

namespace velmora {

namespace {

// Question numbers are 16-bit, so a table with a slot for every number stays
// small whatever the bank holds. kPastHighest is where a test that found
// every number would stop, and so also the bound of "no block at all".
constexpr long kLowest = -32768;
constexpr long kPastHighest = 32768;
constexpr std::size_t kSlots = kPastHighest - kLowest + 1;
std::size_t Slot(long n) {
  return static_cast<std::size_t>(n - kLowest);
}

std::string Number(double n) {
  // Numbers past any integer type are printed as the reals they are.
  if (n > -1e15 && n < 1e15) return std::to_string(static_cast<long long>(n));
  return std::to_string(n);
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

bool IsBlankLine(const std::string& line) {
  return std::all_of(line.begin(), line.end(),
                     [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

// Reports are listed by line; on one line in the order the checks run: the
// numbering, then each block in the order the test asks for them, then
// headers the test never reaches, then lines it never shows.
enum Phase { kNumberingPhase, kBlockPhase, kNeverReachedPhase, kNeverShownPhase };
// Within one block, the order of its checks.
enum BlockCheck {
  kRunsOn,
  kInnerHeader,
  kDropped,
  kAnswerCount,
  kAnswerLetter,
  kShownCount,
  kWidth,
  kCaption
};

struct Order {
  int line = 0;
  int phase = 0;
  long question = 0;  // the first question whose block reports it
  int check = 0;
  auto operator<=>(const Order&) const = default;
};

// The test ends at the first number from its start that it cannot find,
// which the end of the bank may still change: a block that meets no end
// line is never found, a header further on may supply a missing number.
// So a report may hold only if the test asks for a certain question
// ("end > bound"), or only if it never gets that far ("end <= bound").
enum class Holds { kAlways, kIfAsked, kIfNotAsked };

// Two reports are worded only when the whole bank is known.
enum class Wording {
  kReady,
  kGapOrOrder,  // first: the number before, second: this header's
  kNeverAsked,  // first: the header's number
};

struct Report {
  Order order;
  Holds holds = Holds::kAlways;
  long bound = 0;
  Wording wording = Wording::kReady;
  std::string message;
  double first = 0, second = 0;
};

bool HoldsAt(const Report& r, long end) {
  switch (r.holds) {
    case Holds::kAlways:
      return true;
    case Holds::kIfAsked:
      return end > r.bound;
    case Holds::kIfNotAsked:
      return end <= r.bound;
  }
  return false;
}

// Counts over question numbers, for the reports still undecided: how many
// have a bound up to (or from) a number.
struct BoundCounts {
  std::vector<int> tree;  // a Fenwick tree, made on first use
  void Add(long bound, int step) {
    if (tree.empty()) tree.assign(kSlots + 1, 0);
    for (std::size_t i = Slot(bound) + 1; i < tree.size(); i += i & (~i + 1)) tree[i] += step;
  }
  int UpTo(long bound) const {
    int sum = 0;
    if (tree.empty() || bound < kLowest) return 0;
    for (std::size_t i = Slot(bound) + 1; i > 0; i -= i & (~i + 1)) sum += tree[i];
    return sum;
  }
  int From(long bound) const { return UpTo(kPastHighest) - UpTo(bound - 1); }
};

// A block the test would collect, from its header to the next end line,
// where every block still open ends.
struct OpenBlock {
  int start = 0;
  long bound = 0;         // the lowest question number it is found for
  int shown = 0;          // lines it keeps that the window shows
  unsigned choices = 0;   // letters A to G that begin a kept line after its header
  int answersBefore = 0;  // answer lines of the run before its header
  int innerHeader = 0;    // the first header after its own, 0 for none yet
};

struct Checker {
  explicit Checker(int limit) : limit(limit) {}
  int limit;

  // The numbering.
  bool haveStart = false;
  double start = 0;
  bool startFits = false;
  bool havePrevious = false;
  double previous = 0;
  std::vector<int> firstLineOf = std::vector<int>(kSlots, 0);
  std::vector<bool> present = std::vector<bool>(kSlots, false);

  // The test's lookups: which numbers have a header the search finds, whose
  // block ends, and the lowest number the test may yet end at.
  std::vector<bool> matched = std::vector<bool>(kSlots, false);
  std::vector<bool> found = std::vector<bool>(kSlots, false);
  long lowestEnd = kPastHighest;

  // The blocks open now, in the order of their headers; those from
  // firstCounting on still keep lines, those from firstWithoutInner on have
  // met no other header yet.
  std::vector<OpenBlock> open;
  std::vector<long> openNumbers;
  std::size_t firstCounting = 0;
  std::size_t firstWithoutInner = 0;
  long runBound = kPastHighest;
  int runAnswers = 0;
  int lastAnswerLine = 0;
  std::string lastAnswer;

  // Since the last end line of a block.
  bool afterBlock = false;
  long afterBound = kPastHighest;

  // Every report counts; only those that can still be among the first
  // `limit` are kept: the settled ones in a heap, the rest in a list that
  // is thinned out as it grows.
  long long always = 0;
  std::map<long, long long> ifAsked, ifNotAsked;  // by bound
  std::vector<Report> settled;
  std::vector<Report> undecided;
  std::size_t thinAt = 1024;
  BoundCounts askedBefore, notAskedBefore;  // scratch of Thin
};

bool Earlier(const Report& a, const Report& b) {
  return a.order < b.order;
}

void KeepSettled(Checker& c, Report&& r) {
  c.settled.push_back(std::move(r));
  std::push_heap(c.settled.begin(), c.settled.end(), Earlier);
  if (static_cast<int>(c.settled.size()) > c.limit) {
    std::pop_heap(c.settled.begin(), c.settled.end(), Earlier);
    c.settled.pop_back();
  }
}

// Drops the undecided reports that can no longer be among the first: those
// the test has got past, and those with `limit` reports before them that
// hold wherever they do.
void Thin(Checker& c) {
  std::vector<Report> kept;
  for (Report& r : c.undecided) {
    if (r.bound < c.lowestEnd) {
      if (r.holds == Holds::kIfAsked) {
        r.holds = Holds::kAlways;
        KeepSettled(c, std::move(r));
      }
      continue;
    }
    kept.push_back(std::move(r));
  }
  std::sort(kept.begin(), kept.end(), Earlier);
  std::vector<Order> settledOrders;
  for (const Report& r : c.settled) settledOrders.push_back(r.order);
  std::sort(settledOrders.begin(), settledOrders.end());

  BoundCounts& asked = c.askedBefore;
  BoundCounts& notAsked = c.notAskedBefore;
  std::size_t settledBefore = 0;
  std::vector<Report> thinned;
  for (Report& r : kept) {
    while (settledBefore < settledOrders.size() && settledOrders[settledBefore] < r.order)
      ++settledBefore;
    // A lower bound holds wherever a higher one does for "asked", a higher
    // one for "not asked".
    const int before = r.holds == Holds::kIfAsked ? asked.UpTo(r.bound) : notAsked.From(r.bound);
    if (static_cast<long>(settledBefore) + before >= c.limit) continue;
    (r.holds == Holds::kIfAsked ? asked : notAsked).Add(r.bound, 1);
    thinned.push_back(std::move(r));
  }
  for (const Report& r : thinned) (r.holds == Holds::kIfAsked ? asked : notAsked).Add(r.bound, -1);
  c.undecided = std::move(thinned);
  c.thinAt = std::max<std::size_t>(1024, 2 * c.undecided.size());
}

// Counts a report and keeps it while it can be among the first; `word`
// fills in its wording, and is called only for a report that is kept.
template <typename Word>
void AddWorded(Checker& c, Order order, Holds holds, long bound, Word&& word) {
  if (holds == Holds::kIfAsked) {
    if (bound >= kPastHighest) return;
    if (bound < c.lowestEnd) holds = Holds::kAlways;
  } else if (holds == Holds::kIfNotAsked) {
    if (bound >= kPastHighest)
      holds = Holds::kAlways;
    else if (bound < c.lowestEnd)
      return;
  }
  switch (holds) {
    case Holds::kAlways:
      ++c.always;
      break;
    case Holds::kIfAsked:
      ++c.ifAsked[bound];
      break;
    case Holds::kIfNotAsked:
      ++c.ifNotAsked[bound];
      break;
  }
  if (c.limit <= 0) return;
  if (static_cast<int>(c.settled.size()) >= c.limit && !(order < c.settled.front().order)) return;
  Report r;
  r.order = order;
  r.holds = holds;
  r.bound = bound;
  word(r);
  if (holds == Holds::kAlways) {
    KeepSettled(c, std::move(r));
  } else {
    c.undecided.push_back(std::move(r));
    if (c.undecided.size() >= c.thinAt) Thin(c);
  }
}

void Add(Checker& c, Order order, Holds holds, long bound, std::string message) {
  AddWorded(c, order, holds, bound, [&](Report& r) { r.message = std::move(message); });
}

void AddAlways(Checker& c, Order order, std::string message) {
  Add(c, order, Holds::kAlways, 0, std::move(message));
}

// The header numbers in file order: they start at 1 and rise by one, and
// each can be found by the text the test searches for. True when the
// header got a report.
bool CheckNumbering(Checker& c, const BankLine& line, double number) {
  const auto at = [&](int check) { return Order{line.number, kNumberingPhase, 0, check}; };
  if (!FitsQuestionNumber(number)) {
    AddAlways(c, at(0),
              "question number " + Number(number) +
                  " is outside -32768 to 32767: the test ends when it gets there");
    return true;
  }
  bool reported = false;
  const long n = static_cast<long>(number);
  c.present[Slot(n)] = true;
  const std::string search = HeaderSearchText(static_cast<int>(n));
  if (!CleanedLineBeginsWith(line.cleaned, search)) {
    AddAlways(c, at(1),
              "the header reads as question " + Number(number) + " but does not begin with " +
                  Quoted(search) + ", the text the test looks for");
    reported = true;
  }
  int& firstLine = c.firstLineOf[Slot(n)];
  if (firstLine != 0) {
    AddAlways(
        c, at(2),
        "question " + Number(number) + " again (first at line " + std::to_string(firstLine) + ")");
    reported = true;
  } else {
    firstLine = line.number;
    if (!c.havePrevious) {
      if (number != 1) {
        AddAlways(c, at(2), "numbering starts at " + Number(number) + ", not at 1");
        reported = true;
      }
    } else if (number > c.previous + 1) {
      // A gap, unless a header anywhere in the bank fills it.
      AddWorded(c, at(2), Holds::kAlways, 0, [&](Report& r) {
        r.wording = Wording::kGapOrOrder;
        r.first = c.previous;
        r.second = number;
      });
      reported = true;
    } else if (number != c.previous + 1) {
      AddAlways(c, at(2),
                "question " + Number(number) + " follows question " + Number(c.previous) +
                    ": numbers must rise by one");
      reported = true;
    }
  }
  c.havePrevious = true;
  c.previous = number;
  return reported;
}

// Opens a block when the test, asking for this header's number, finds it
// here: only a header that begins with the search text of its own number.
void OpenBlocks(Checker& c, const BankLine& line, double number) {
  if (!c.startFits || !FitsQuestionNumber(number)) return;
  const long n = static_cast<long>(number);
  if (n < static_cast<long>(c.start) || c.matched[Slot(n)]) return;
  if (!IsHeaderOf(line.cleaned, static_cast<int>(n))) return;
  c.matched[Slot(n)] = true;
  OpenBlock block;
  block.start = line.number;
  block.bound = n;
  block.answersBefore = c.runAnswers;
  c.openNumbers.push_back(n);
  c.runBound = std::min(c.runBound, block.bound);
  c.open.push_back(block);
}

void TakeHeader(Checker& c, const BankLine& line) {
  const double number = QuestionNumberOf(line.cleaned);
  if (!c.haveStart) {
    c.haveStart = true;
    c.start = number;
    c.startFits = FitsQuestionNumber(number);
    c.lowestEnd = c.startFits ? static_cast<long>(number) : kPastHighest;
  }
  const bool reported = CheckNumbering(c, line, number);
  if (!c.open.empty()) {
    Add(c, {line.number, kBlockPhase, c.runBound, kInnerHeader}, Holds::kIfAsked, c.runBound,
        "this header is shown as part of the question before");
    for (; c.firstWithoutInner < c.open.size(); ++c.firstWithoutInner)
      c.open[c.firstWithoutInner].innerHeader = line.number;
  }
  OpenBlocks(c, line, number);
  // A header no block the test asks for takes in is never reached.
  if (!reported) {
    AddWorded(c, {line.number, kNeverReachedPhase, 0, 0}, Holds::kIfNotAsked,
              c.open.empty() ? kPastHighest : c.runBound, [&](Report& r) {
                r.wording = Wording::kNeverAsked;
                r.first = number;
              });
  }
}

Order BlockOrder(int where, long bound, int check) {
  return Order{where, kBlockPhase, bound, check};
}

// What one open block makes of its run of lines. Returns whether it holds
// an answer line at all.
bool CheckClosedBlock(Checker& c, const OpenBlock& b, int end) {
  const int lines = end - b.start + 1;
  const int answers = c.runAnswers - b.answersBefore;
  if (b.innerHeader != 0) {
    Add(c, BlockOrder(b.start, b.bound, kRunsOn), Holds::kIfAsked, b.bound,
        "no end line before the header at line " + std::to_string(b.innerHeader) +
            ": the question runs on to line " + std::to_string(end));
  }
  if (lines > kQuestionLinesRoom) {
    Add(c, BlockOrder(b.start, b.bound, kDropped), Holds::kIfAsked, b.bound,
        "the block has " + std::to_string(lines) + " lines; only the first " +
            std::to_string(kQuestionLinesRoom) + " are kept");
  }
  if (answers == 0) {
    Add(c, BlockOrder(b.start, b.bound, kAnswerCount), Holds::kIfAsked, b.bound,
        "no answer line: the answer of the question before would count");
  }
  if (b.shown > kShownRows) {
    Add(c, BlockOrder(b.start, b.bound, kShownCount), Holds::kIfAsked, b.bound,
        std::to_string(b.shown) + " lines to show; the window holds " + std::to_string(kShownRows) +
            ", so line " + std::to_string(kShownRows + 1) + " covers line 1");
  }
  return answers != 0;
}

// The last answer line is shared by every block that reaches back to it;
// blocks opened later hold fewer answer lines, so equal counts are
// neighbors.
void CheckAnswerCounts(Checker& c) {
  for (std::size_t i = 0; i < c.open.size();) {
    const int answers = c.runAnswers - c.open[i].answersBefore;
    long bound = kPastHighest;
    for (; i < c.open.size() && c.runAnswers - c.open[i].answersBefore == answers; ++i)
      bound = std::min(bound, c.open[i].bound);
    if (answers > 1) {
      Add(c, BlockOrder(c.lastAnswerLine, bound, kAnswerCount), Holds::kIfAsked, bound,
          std::to_string(answers) + " answer lines in one question; only the last counts");
    }
  }
}

// The answer letter must be one a key can give and one the block offers as
// a choice; each report holds from the lowest block it applies to.
void CheckAnswerLetter(Checker& c, long answeredBound, long noChoiceBound, bool answerIsLetter) {
  const std::string& answer = c.lastAnswer;
  if (!answerIsLetter) {
    Add(c, BlockOrder(c.lastAnswerLine, answeredBound, kAnswerLetter), Holds::kIfAsked,
        answeredBound,
        "answer " + Quoted(answer) + " is not one letter A to G: no key can answer it");
  } else {
    Add(c, BlockOrder(c.lastAnswerLine, noChoiceBound, kAnswerLetter), Holds::kIfAsked,
        noChoiceBound,
        "answer " + answer + " names no choice: no line begins with " + Quoted(answer + ".") +
            " or " + Quoted("(" + answer + ")"));
  }
}

void CheckCaption(Checker& c, const BankLine& line) {
  const int end = line.number;
  const std::string caption = CaptionOf(line.collected);
  const int captionLength = static_cast<int>(caption.size());
  if (captionLength == 0) {
    Add(c, BlockOrder(end, c.runBound, kCaption), Holds::kIfAsked, c.runBound,
        "the end line carries no caption");
  } else if (captionLength > kAnswerBoxTitleMax) {
    std::string where = "the answer box shows at most " + std::to_string(kAnswerBoxTitleMax);
    if (captionLength > kQuestionWindowTitleMax)
      where += " and the question window " + std::to_string(kQuestionWindowTitleMax);
    Add(c, BlockOrder(end, c.runBound, kCaption), Holds::kIfAsked, c.runBound,
        "caption " + Quoted(caption) + " has " + std::to_string(captionLength) + " characters; " +
            where);
  }
}

// Marks the run's questions found and starts afresh for the next run.
void EndRun(Checker& c, const BankLine& line) {
  for (long n : c.openNumbers) c.found[Slot(n)] = true;
  while (c.lowestEnd < kPastHighest && c.found[Slot(c.lowestEnd)]) ++c.lowestEnd;
  // An end line that is a header too ("!@") is followed by lines of no
  // block, like any header.
  c.afterBlock = line.kind != LineKind::kHeader;
  c.afterBound = c.runBound;
  c.open.clear();
  c.openNumbers.clear();
  c.firstCounting = c.firstWithoutInner = 0;
  c.runBound = kPastHighest;
  c.runAnswers = 0;
  c.lastAnswerLine = 0;
  c.lastAnswer.clear();
}

// The end line every open block ends at: what the test would make of each.
void CloseBlocks(Checker& c, const BankLine& line) {
  const std::string& answer = c.lastAnswer;
  const bool answerIsLetter = answer.size() == 1 && answer[0] >= 'A' && answer[0] <= 'G';
  const unsigned answerBit = answerIsLetter ? 1u << (answer[0] - 'A') : 0;
  long answeredBound = kPastHighest, noChoiceBound = kPastHighest;
  for (const OpenBlock& b : c.open) {
    if (!CheckClosedBlock(c, b, line.number)) continue;
    answeredBound = std::min(answeredBound, b.bound);
    if (answerIsLetter && (b.choices & answerBit) == 0)
      noChoiceBound = std::min(noChoiceBound, b.bound);
  }
  CheckAnswerCounts(c);
  CheckAnswerLetter(c, answeredBound, noChoiceBound, answerIsLetter);
  CheckCaption(c, line);
  EndRun(c, line);
}

// One line of the open blocks.
void CollectLine(Checker& c, const BankLine& line) {
  // A block keeps its first kQuestionLinesRoom lines; the blocks opened
  // earliest are the first to be full.
  while (c.firstCounting < c.open.size() &&
         line.number - c.open[c.firstCounting].start >= kQuestionLinesRoom)
    ++c.firstCounting;
  const bool shown = line.blockKind == LineKind::kText || line.blockKind == LineKind::kHeader;
  if (shown && c.firstCounting < c.open.size()) {
    const char letter = ChoiceLetterOf(line.collected);
    const unsigned bit = letter >= 'A' && letter <= 'G' ? 1u << (letter - 'A') : 0;
    long bound = kPastHighest;
    for (std::size_t i = c.firstCounting; i < c.open.size(); ++i) {
      OpenBlock& b = c.open[i];
      ++b.shown;
      if (line.number > b.start) b.choices |= bit;
      bound = std::min(bound, b.bound);
    }
    if (static_cast<int>(line.collected.size()) > kShownWidth) {
      Add(c, {line.number, kBlockPhase, bound, kWidth}, Holds::kIfAsked, bound,
          "the line has " + std::to_string(line.collected.size()) +
              " characters; the window shows " + std::to_string(kShownWidth));
    }
  }
  if (line.blockKind == LineKind::kAnswer) {
    ++c.runAnswers;
    c.lastAnswerLine = line.number;
    c.lastAnswer = AnswerOf(line.collected);
  } else if (line.blockKind == LineKind::kEnd) {
    CloseBlocks(c, line);
  }
}

void TakeLine(Checker& c, const BankLine& line) {
  if (line.kind == LineKind::kHeader) {
    c.afterBlock = false;
    TakeHeader(c, line);
  } else if (c.open.empty()) {
    // Lines after a shown question's end line and before the next header
    // are never shown, which is seldom what their author meant.
    if (c.afterBlock && !IsBlankLine(line.cleaned)) {
      Add(c, {line.number, kNeverShownPhase, 0, 0}, Holds::kIfAsked, c.afterBound,
          "the line stands outside any question and is never shown");
    }
    return;
  }
  if (!c.open.empty()) CollectLine(c, line);
}

void Word(const Checker& c, long end, Report& r) {
  if (r.wording == Wording::kGapOrOrder) {
    const long previous = static_cast<long>(r.first), number = static_cast<long>(r.second);
    bool filled = false;
    for (long n = previous + 1; n < number && !filled; ++n) filled = c.present[Slot(n)];
    if (filled) {
      r.message = "question " + Number(r.second) + " follows question " + Number(r.first) +
                  ": numbers must rise by one";
    } else if (number == previous + 2) {
      r.message = "question " + Number(r.first + 1) + " is missing";
    } else {
      r.message =
          "questions " + Number(r.first + 1) + " to " + Number(r.second - 1) + " are missing";
    }
  } else if (r.wording == Wording::kNeverAsked) {
    if (r.first == static_cast<double>(end)) {
      r.message = "no end line before the end of the bank: the test ends here";
    } else {
      r.message = "question " + Number(r.first) + " is never asked: the test ends at question " +
                  Number(static_cast<double>(end)) + ", which it cannot find";
    }
  }
}

void Finish(Checker& c, BankCheck& check) {
  if (!c.haveStart) {
    AddAlways(c, {0, kNumberingPhase, 0, 0},
              "no question header line (\"!\" and the question number)");
  }
  const long end = c.lowestEnd;
  check.questions = c.startFits ? static_cast<int>(end - static_cast<long>(c.start)) : 0;
  check.problemCount = c.always;
  for (const auto& [bound, count] : c.ifAsked)
    if (end > bound) check.problemCount += count;
  for (const auto& [bound, count] : c.ifNotAsked)
    if (end <= bound) check.problemCount += count;
  std::vector<Report> reports = std::move(c.settled);
  for (Report& r : c.undecided)
    if (HoldsAt(r, end)) reports.push_back(std::move(r));
  std::sort(reports.begin(), reports.end(), Earlier);
  if (static_cast<int>(reports.size()) > c.limit) reports.resize(std::max(0, c.limit));
  for (Report& r : reports) {
    Word(c, end, r);
    check.problems.push_back({r.order.line, std::move(r.message)});
  }
}

}  // namespace

BankCheck CheckBank(const std::string& bank, int limit) {
  BankCheck check;
  Checker c(limit);
  if (!ReadBank(bank, {[&](const BankLine& line) { TakeLine(c, line); }, {}})) return check;
  check.readable = true;
  Finish(c, check);
  return check;
}

}  // namespace velmora
