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

using Fields = std::vector<std::string>;

// What reading has gathered so far: the index and the count its pool line
// promises.
struct IndexReading {
  PoolIndex& index;
  int listed = -1;
};

// Each record reader returns the complaint about its line, empty when the
// line is good.
std::string TakePool(const Fields& f, IndexReading& r) {
  PoolIndex& index = r.index;
  if (f.size() != 6 || index.letter != 0 || f[2].size() != 1 || !ToNumber(f[1], index.element) ||
      !ToNumber(f[5], r.listed))
    return "a pool line reads \"pool <element> <letter> <name> <bank> <questions>\"";
  index.letter = f[2][0];
  index.name = f[3];
  index.bank = f[4];
  return {};
}

std::string TakeSubelement(const Fields& f, IndexReading& r) {
  SubelementOutline s;
  if (f.size() < 4 || !ToNumber(f[2], s.examQuestions))
    return "a subelement line reads \"subelement <id> <exam questions> <groups...>\"";
  s.id = f[1];
  s.groups.assign(f.begin() + 3, f.end());
  r.index.subelements.push_back(std::move(s));
  return {};
}

std::string TakeQuestion(const Fields& f, IndexReading& r) {
  PoolIndexQuestion q;
  if (f.size() != 7 || !ToNumber(f[2], q.element) || !IsKey(f[5]) || !ToNumber(f[6], q.bankNumber))
    return "a question line reads \"question <pool id> <element> <subelement> <group> <key> "
           "<bank number>\"";
  q.id = f[1];
  q.subelement = f[3];
  q.group = f[4];
  q.key = f[5][0];
  r.index.questions.push_back(std::move(q));
  return {};
}

std::string UnknownLine(const std::string& record) {
  return "unknown line \"" + record + "\"";
}

std::string TakeWithdrawn(const Fields& f, IndexReading& r) {
  if (f.size() != 2) return UnknownLine(f[0]);
  r.index.withdrawn.push_back(f[1]);
  return {};
}

struct RecordReader {
  const char* record;
  std::string (*take)(const Fields&, IndexReading&);
};

constexpr RecordReader kRecordReaders[] = {
    {"pool", TakePool},
    {"subelement", TakeSubelement},
    {"question", TakeQuestion},
    {"withdrawn", TakeWithdrawn},
};

// One line of the index; the complaint about it, empty when it is good or
// is a comment or blank.
std::string TakeIndexLine(const std::string& line, IndexReading& r) {
  const Fields f = FieldsOf(line);
  if (f.empty() || f[0].starts_with(';')) return {};
  const std::string& record = f[0];
  if (record != "pool" && r.index.letter == 0) return "the index does not begin with its pool line";
  for (const RecordReader& reader : kRecordReaders)
    if (record == reader.record) return reader.take(f, r);
  return UnknownLine(record);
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
  const auto fail = [&](const std::string& message) {
    error = {number, message};
    return false;
  };
  IndexReading reading{index};
  for (const std::string& line : SplitLines(*content)) {
    ++number;
    const std::string complaint = TakeIndexLine(line, reading);
    if (!complaint.empty()) return fail(complaint);
  }
  const int listed = reading.listed;
  if (index.letter == 0) return fail("the index has no pool line");
  if (listed != static_cast<int>(index.questions.size()))
    return fail("the pool line counts " + std::to_string(listed) + " questions, the index lists " +
                std::to_string(index.questions.size()));
  return true;
}

}  // namespace velmora
