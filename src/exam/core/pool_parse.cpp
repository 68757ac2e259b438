#include "exam/core/pool_parse.h"

#include <algorithm>
#include <map>
#include <optional>

namespace velmora {

namespace {

// Pool ids are short ("T1A01"); a longer token is no id, and would not fit
// the answer box as a caption.
constexpr std::size_t kLongestPoolId = 12;

bool IsUpper(char c) {
  return c >= 'A' && c <= 'Z';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsAlphanumeric(char c) {
  return IsUpper(c) || IsDigit(c) || (c >= 'a' && c <= 'z');
}
char Lower(char c) {
  return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}
bool IsPoolElement(char letter) {
  return ElementNumber(letter) != 0;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The words of a text in lower case, punctuation dropped.
std::vector<std::string> WordsOf(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (IsAlphanumeric(c)) {
      word.push_back(Lower(c));
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

bool SaysWithdrawn(const std::string& word) {
  return word == "withdrawn" || word == "deleted";
}

// "Withdrawn", "This question has been deleted", "Question T1A05 was
// withdrawn": the notice errata put in place of a question's text.
bool IsWithdrawalNotice(std::string_view text) {
  const std::vector<std::string> words = WordsOf(text);
  std::size_t i = 0;
  const auto skip = [&](std::initializer_list<std::string_view> these) {
    while (i < words.size() && std::find(these.begin(), these.end(), words[i]) != these.end()) ++i;
  };
  skip({"this"});
  skip({"question"});
  if (i < words.size() && words[i].size() >= 4) {
    std::string upper = words[i];
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (ParsePoolId(upper)) ++i;
  }
  skip({"has", "have", "been", "was", "is"});
  return i < words.size() && SaysWithdrawn(words[i]);
}

// "SUBELEMENT T1 ...": the subelement's id.
std::optional<std::string> SubelementHeader(std::string_view line) {
  constexpr std::string_view kWord = "subelement";
  if (line.size() < kWord.size() + 3) return std::nullopt;
  for (std::size_t i = 0; i < kWord.size(); ++i)
    if (Lower(line[i]) != kWord[i]) return std::nullopt;
  const std::string_view rest = Trimmed(line.substr(kWord.size()));
  if (line[kWord.size()] != ' ' || rest.size() < 2 || !IsPoolElement(rest[0]) ||
      !IsDigit(rest[1]) || (rest.size() > 2 && IsAlphanumeric(rest[2])))
    return std::nullopt;
  return std::string(rest.substr(0, 2));
}

// "[6 Exam Questions - 6 Groups]": the two counts; groups is -1 when the
// bracket gives none.
bool ExamCounts(std::string_view line, int& questions, int& groups) {
  const std::size_t open = line.find('[');
  if (open == std::string_view::npos) return false;
  const std::size_t close = line.find(']', open);
  const std::vector<std::string> words =
      WordsOf(line.substr(open, close == std::string_view::npos ? line.npos : close - open));
  questions = groups = -1;
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    const std::string& count = words[i];
    if (count.empty() || !std::all_of(count.begin(), count.end(), IsDigit) || count.size() > 4)
      continue;
    const int n = std::stoi(count);
    if (words[i + 1] == "exam" || words[i + 1].starts_with("question")) questions = n;
    if (words[i + 1].starts_with("group")) groups = n;
  }
  return questions >= 0;
}

// "T1A - title" (or "T1A: title", "T1A title"): the group's id.
std::optional<std::string> GroupHeader(std::string_view line) {
  if (line.size() < 3 || !IsPoolElement(line[0]) || !IsDigit(line[1]) || !IsUpper(line[2]) ||
      (line.size() > 3 && line[3] != ' ' && line[3] != '-' && line[3] != ':'))
    return std::nullopt;
  return std::string(line.substr(0, 3));
}

struct IdLine {
  std::string id;
  char key = 0;
  std::string rule;
  std::string rest;  // what follows the key and the rule
};

// "T1A01 (C) [97.1]".
std::optional<IdLine> ReadIdLine(std::string_view line) {
  std::size_t end = 0;
  while (end < line.size() && line[end] != ' ' && line[end] != '(' && line[end] != '[') ++end;
  const std::string_view token = line.substr(0, end);
  const std::optional<PoolId> id = ParsePoolId(token);
  if (!id || !IsPoolElement(id->element) || token.size() > kLongestPoolId) return std::nullopt;
  IdLine result;
  result.id = token;
  std::string_view rest = Trimmed(line.substr(end));
  if (rest.size() >= 3 && rest[0] == '(' && rest[2] == ')') {
    const char key =
        rest[1] >= 'a' && rest[1] <= 'z' ? static_cast<char>(rest[1] - 'a' + 'A') : rest[1];
    if (key >= 'A' && key <= 'G') {
      result.key = key;
      rest = Trimmed(rest.substr(3));
    }
  }
  if (rest.starts_with('[')) {
    const std::size_t close = rest.find(']');
    if (close != std::string_view::npos) {
      result.rule = Trimmed(rest.substr(1, close - 1));
      rest = Trimmed(rest.substr(close + 1));
    }
  }
  result.rest = rest;
  return result;
}

// "A. text" or "A) text": the choice's letter, A to G.
char PoolChoiceLetter(std::string_view line) {
  if (line.size() < 2 || line[0] < 'A' || line[0] > 'G' || (line[1] != '.' && line[1] != ')'))
    return 0;
  return line.size() == 2 || line[2] == ' ' ? line[0] : 0;
}

bool IsQuestionEnd(std::string_view line) {
  return line.size() >= 2 && line.find_first_not_of('~') == std::string_view::npos;
}

struct Parser {
  Parser(std::vector<PoolElement>& elements, PoolError& error) : elements(elements), error(error) {}
  std::vector<PoolElement>& elements;
  PoolError& error;

  PoolElement* element = nullptr;
  SubelementOutline* subelement = nullptr;
  int subelementLine = 0;
  int declaredGroups = -1;
  bool countPending = false;  // the exam question count may follow on the next line
  std::string group;
  int groupLine = 0;
  int groupQuestions = 0;           // kept or withdrawn
  std::map<std::string, int> seen;  // ids of subelements, groups and questions: first line

  bool inQuestion = false;
  bool withdrawn = false;
  Question question;
  IdLine idLine;

  bool Fail(int line, std::string message) {
    error = {line, std::move(message)};
    return false;
  }

  bool FirstTime(const std::string& id, int line, const char* what) {
    const auto [at, isNew] = seen.emplace(id, line);
    if (isNew) return true;
    return Fail(line, std::string(what) + " " + id + " again (first at line " +
                          std::to_string(at->second) + ")");
  }

  bool FinishQuestion() {
    if (!inQuestion) return true;
    inQuestion = false;
    ++groupQuestions;
    const std::string& id = idLine.id;
    if (withdrawn || (!question.text.empty() && IsWithdrawalNotice(question.text.front()))) {
      element->withdrawn.push_back(id);
      return true;
    }
    const int line = question.firstLine;
    if (question.text.empty()) return Fail(line, id + " has no question text");
    if (question.choices.size() < 2)
      return Fail(line, id + " has " + std::to_string(question.choices.size()) +
                            " choices; a question needs at least A and B");
    if (idLine.key == 0)
      return Fail(line,
                  id + " gives no key: its id line needs the right choice in brackets, as in " +
                      "\"" + id + " (A)\"");
    if (idLine.key > question.choices.back().letter)
      return Fail(line, id + "'s key is " + idLine.key + ", but it has no choice " + idLine.key);
    question.number = static_cast<int>(element->questions.size()) + 1;
    question.id = id;
    TakePartsFromId(question);
    question.key = idLine.key;
    question.rule = idLine.rule;
    question.figure = FindFigureReference(QuestionText(question));
    element->questions.push_back(std::move(question));
    return true;
  }

  bool FinishGroup() {
    if (!group.empty() && groupQuestions == 0)
      return Fail(groupLine, "group " + group + " has no questions");
    group.clear();
    return true;
  }

  bool FinishSubelement() {
    if (!subelement) return true;
    if (countPending)
      return Fail(subelementLine, "SUBELEMENT " + subelement->id +
                                      " gives no exam question count, as in \"[6 Exam Questions - "
                                      "6 Groups]\"");
    if (subelement->groups.empty())
      return Fail(subelementLine, "SUBELEMENT " + subelement->id + " has no groups");
    if (declaredGroups >= 0 && declaredGroups != static_cast<int>(subelement->groups.size()))
      return Fail(subelementLine, "SUBELEMENT " + subelement->id + " lists " +
                                      std::to_string(declaredGroups) +
                                      (declaredGroups == 1 ? " group, but " : " groups, but ") +
                                      std::to_string(subelement->groups.size()) + " follow it");
    subelement = nullptr;
    return true;
  }

  bool StartSubelement(const PoolLine& line, const std::string& id) {
    if (!FinishQuestion() || !FinishGroup() || !FinishSubelement()) return false;
    if (!FirstTime(id, line.number, "SUBELEMENT")) return false;
    auto it = std::find_if(elements.begin(), elements.end(),
                           [&](const PoolElement& e) { return e.letter == id[0]; });
    if (it == elements.end()) {
      elements.push_back({});
      elements.back().letter = id[0];
      it = elements.end() - 1;
    }
    element = &*it;
    element->subelements.push_back({id, 0, {}});
    subelement = &element->subelements.back();
    subelementLine = line.number;
    int questions = 0;
    countPending = !ExamCounts(line.text, questions, declaredGroups);
    subelement->examQuestions = questions;
    return true;
  }

  bool StartGroup(const PoolLine& line, const std::string& id) {
    if (!FinishQuestion() || !FinishGroup()) return false;
    if (id.compare(0, 2, subelement->id) != 0)
      return Fail(line.number, "group " + id + " stands under SUBELEMENT " + subelement->id);
    if (!FirstTime(id, line.number, "group")) return false;
    if (countPending) return FinishSubelement();  // which says what is missing
    subelement->groups.push_back(id);
    group = id;
    groupLine = line.number;
    groupQuestions = 0;
    return true;
  }

  bool StartQuestion(const PoolLine& line, IdLine id, bool struckOut) {
    if (!FinishQuestion()) return false;
    if (group.empty())
      return Fail(line.number, "question " + id.id + " comes before any group line");
    if (GroupOf(*ParsePoolId(id.id)) != group)
      return Fail(line.number, "question " + id.id + " stands in group " + group);
    if (!FirstTime(id.id, line.number, "question")) return false;
    inQuestion = true;
    withdrawn = struckOut;
    question = Question{};
    question.firstLine = question.lastLine = line.number;
    if (!struckOut) {
      const std::vector<std::string> words = WordsOf(id.rest);
      withdrawn = std::any_of(words.begin(), words.end(), SaysWithdrawn);
      if (!withdrawn && !id.rest.empty()) question.text.push_back(id.rest);
    }
    idLine = std::move(id);
    return true;
  }

  bool TakeContent(const PoolLine& line) {
    if (!inQuestion || withdrawn) return true;
    question.lastLine = line.number;
    const std::string& text = line.text;
    const char letter = PoolChoiceLetter(text);
    const char expected = static_cast<char>('A' + question.choices.size());
    if (letter != 0 && letter == expected) {
      if (question.text.empty())
        return Fail(line.number, idLine.id + " has choice A before any question text");
      question.choices.push_back({letter, std::string(Trimmed(std::string_view(text).substr(2)))});
    } else if (letter != 0 && (letter > expected || !question.choices.empty())) {
      return Fail(line.number,
                  idLine.id + ": choice " + letter + " where choice " + expected + " belongs");
    } else if (question.choices.empty()) {
      question.text.push_back(text);
    } else {
      std::string& choice = question.choices.back().text;
      if (!choice.empty()) choice += ' ';
      choice += text;
    }
    return true;
  }

  bool Take(const PoolLine& line) {
    const std::string& text = line.text;
    if (const std::optional<std::string> id = SubelementHeader(text))
      return StartSubelement(line, *id);
    if (!subelement) return true;  // front matter
    // An id struck through withdraws its question.
    if (!line.struck.empty() && !ReadIdLine(text)) {
      if (std::optional<IdLine> struck = ReadIdLine(line.struck))
        return StartQuestion(line, std::move(*struck), true);
    }
    if (text.empty()) return true;
    if (countPending) {
      int questions = 0;
      countPending = !ExamCounts(text, questions, declaredGroups);
      subelement->examQuestions = questions;
      if (!countPending) return true;
    }
    if (const std::optional<std::string> id = GroupHeader(text)) return StartGroup(line, *id);
    if (std::optional<IdLine> id = ReadIdLine(text))
      return StartQuestion(line, std::move(*id), false);
    if (IsQuestionEnd(text)) return FinishQuestion();
    return TakeContent(line);
  }
};

}  // namespace

int GroupCount(const PoolElement& element) {
  int groups = 0;
  for (const SubelementOutline& s : element.subelements)
    groups += static_cast<int>(s.groups.size());
  return groups;
}

bool ParsePool(const std::vector<PoolLine>& lines, std::vector<PoolElement>& elements,
               PoolError& error) {
  elements.clear();
  error = {};
  // Room for every element up front: the parser holds pointers into them.
  elements.reserve(3);
  Parser parser(elements, error);
  for (const PoolLine& line : lines)
    if (!parser.Take(line)) return false;
  if (!parser.FinishQuestion() || !parser.FinishGroup() || !parser.FinishSubelement()) return false;
  if (elements.empty()) {
    error = {lines.empty() ? 0 : 1, "no SUBELEMENT line: this is not a question pool"};
    return false;
  }
  std::sort(elements.begin(), elements.end(), [](const PoolElement& a, const PoolElement& b) {
    return ElementNumber(a.letter) < ElementNumber(b.letter);
  });
  return true;
}

}  // namespace velmora
