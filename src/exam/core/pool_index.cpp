#include "exam/core/pool_index.h"

#include <charconv>

#include "base/strings.h"
#include "platform/files.h"

namespace velmora {

namespace {

std::vector<std::string> FieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    if (end > i) fields.push_back(line.substr(i, end - i));
    i = end;
  }
  return fields;
}

bool ToNumber(const std::string& text, int& number) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size() && number >= 0;
}

bool IsKey(const std::string& text) {
  return text.size() == 1 && text[0] >= 'A' && text[0] <= 'G';
}

}  // namespace

std::string PoolBankName(char letter) {
  return std::string("POOL") + letter + ".QST";
}

std::string PoolIndexName(char letter) {
  return std::string("POOL") + letter + ".IDX";
}

std::string PoolIndexText(const PoolElement& element) {
  const char letter = element.letter;
  const std::string number = std::to_string(ElementNumber(letter));
  std::string text = "; Velmora pool index: the questions of " + PoolBankName(letter) +
                     ", for drawing exams.\r\n"
                     "; pool <element> <letter> <name> <bank> <questions>\r\n"
                     "; subelement <id> <exam questions> <groups...>\r\n"
                     "; question <pool id> <element> <subelement> <group> <key> <bank number>\r\n"
                     "; withdrawn <pool id>\r\n";
  text += "pool " + number + " " + letter + " " + ElementName(letter) + " " + PoolBankName(letter) +
          " " + std::to_string(element.questions.size()) + "\r\n";
  for (const SubelementOutline& s : element.subelements) {
    text += "subelement " + s.id + " " + std::to_string(s.examQuestions);
    for (const std::string& group : s.groups) text += " " + group;
    text += "\r\n";
  }
  for (const Question& q : element.questions) {
    const PoolId id = *ParsePoolId(q.id);
    text += "question " + q.id + " " + number + " " + SubelementOf(id) + " " + GroupOf(id) + " " +
            q.key + " " + std::to_string(q.number) + "\r\n";
  }
  for (const std::string& id : element.withdrawn) text += "withdrawn " + id + "\r\n";
  return text;
}

bool ReadPoolIndex(const std::string& path, PoolIndex& index, PoolError& error) {
  index = {};
  error = {};
  const std::optional<std::string> content = ReadWholeFile(path);
  if (!content) {
    error.message = "cannot be read";
    return false;
  }
  int number = 0;
  int listed = -1;
  const auto fail = [&](const std::string& message) {
    error = {number, message};
    return false;
  };
  for (const std::string& line : SplitLines(*content)) {
    ++number;
    const std::vector<std::string> f = FieldsOf(line);
    if (f.empty() || f[0].starts_with(';')) continue;
    const std::string& record = f[0];
    if (record != "pool" && index.letter == 0)
      return fail("the index does not begin with its pool line");
    if (record == "pool") {
      if (f.size() != 6 || index.letter != 0 || f[2].size() != 1 ||
          !ToNumber(f[1], index.element) || !ToNumber(f[5], listed))
        return fail("a pool line reads \"pool <element> <letter> <name> <bank> <questions>\"");
      index.letter = f[2][0];
      index.name = f[3];
      index.bank = f[4];
    } else if (record == "subelement") {
      SubelementOutline s;
      if (f.size() < 4 || !ToNumber(f[2], s.examQuestions))
        return fail("a subelement line reads \"subelement <id> <exam questions> <groups...>\"");
      s.id = f[1];
      s.groups.assign(f.begin() + 3, f.end());
      index.subelements.push_back(std::move(s));
    } else if (record == "question") {
      PoolIndexQuestion q;
      if (f.size() != 7 || !ToNumber(f[2], q.element) || !IsKey(f[5]) ||
          !ToNumber(f[6], q.bankNumber))
        return fail(
            "a question line reads \"question <pool id> <element> <subelement> <group> <key> "
            "<bank number>\"");
      q.id = f[1];
      q.subelement = f[3];
      q.group = f[4];
      q.key = f[5][0];
      index.questions.push_back(std::move(q));
    } else if (record == "withdrawn" && f.size() == 2) {
      index.withdrawn.push_back(f[1]);
    } else {
      return fail("unknown line \"" + record + "\"");
    }
  }
  if (index.letter == 0) return fail("the index has no pool line");
  if (listed != static_cast<int>(index.questions.size()))
    return fail("the pool line counts " + std::to_string(listed) + " questions, the index lists " +
                std::to_string(index.questions.size()));
  return true;
}

}  // namespace velmora
