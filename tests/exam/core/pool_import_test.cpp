#include "exam/core/pool_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "exam/core/bank_check.h"
#include "exam/core/bank_reader.h"
#include "exam/core/pool_bank.h"
#include "exam/core/pool_index.h"
#include "support/test_app.h"
#include "support/word_fixture.h"

namespace velmora {
namespace {

using testing::StruckWordRun;
using testing::TempDirTest;
using testing::WordParagraph;
using testing::WordRun;

// A made-up Technician pool as a text export would give it: front matter,
// typographic quotes and dashes, a no-break space, a page break (form
// feed), stray blank lines, CR LF, two questions withdrawn.
const char* const kTextPool =
    "Practice Pool of Made-Up Questions\r\n"
    "Nothing here comes from a real pool. T1A \xE2\x80\x93 not a group yet\r\n"
    "\r\n"
    "SUBELEMENT T1 \xE2\x80\x93 HOUSEKEEPING \xE2\x80\x93 [2 Exam Questions \xE2\x80\x93 2 "
    "Groups]\r\n"
    "\r\n"
    "T1A \xE2\x80\x93 Logs and notes\r\n"
    "T1A01 (B) [97.1]\r\n"
    "Why might an operator keep a \xE2\x80\x9Cpaper\xE2\x80\x9D log beside the computer?\r\n"
    "A. The rules demand two logs\r\n"
    "B.\xC2\xA0It still works when the computer does not\r\n"
    "C. Paper improves the signal\r\n"
    "D. Logs are only kept on paper\r\n"
    "~~\r\n"
    "\r\n"
    "T1A02 (C)\r\n"
    "Which item in Figure T-1 is the antenna tuner?\r\n"
    "A. Item 1\r\n"
    "B. Item 2\r\n"
    "C. Item 3\r\n"
    "D. Item 4\r\n"
    "~~\r\n"
    "T1A03 (A) [97.3(a)(2), 97.5]\r\n"
    "5 operators share a club station. Who writes in the station\xE2\x80\x99s log?\r\n"
    "A. Whoever is on the air at the time\r\n"
    "B. Only the club\xE2\x80\x99s oldest member\r\n"
    "C. Nobody; club stations keep no log\r\n"
    "D. The landlord\r\n"
    "~~\r\n"
    "T1A04 (D) [97.7]\r\n"
    "This question has been withdrawn.\r\n"
    "~~\r\n"
    "\r\n"
    "T1B \xE2\x80\x93 Tidy stations\r\n"
    "T1B01 (C) [97.9]\r\n"
    "What is the safest way to route a feed line across a room where people walk, when it "
    "cannot go around the edge of the room and nobody wants holes drilled in the walls?\r\n"
    "A. Loose across the floor\r\n"
    "B. Under a rug with no cover\r\n"
    "C. Inside a flat cable cover taped down along its whole length, so that\r\n"
    "nobody trips over it\r\n"
    "D. Hung at ankle height\r\n"
    "~~\r\n"
    "T1B02 (A)  [97.11]\r\n"
    "Which of these keeps a shack tidy?\r\n"
    "A. Labels on every cable\r\n"
    "B. Spare parts in the doorway\r\n"
    "C. Cups of coffee on the amplifier\r\n"
    "D. A \xE2\x80\x94 \xE2\x80\x9C"
    "dash\xE2\x80\x9D of chaos\r\n"
    "~~\r\n"
    "T1B03 (B) [97.13] WITHDRAWN\r\n"
    "Which of these is an old question?\r\n"
    "A. This one\r\n"
    "B. That one\r\n"
    "~~\r\n"
    "\r\n"
    "\f2024 practice pool, page 2\r\n"
    "SUBELEMENT T2 - BASIC NUMBERS - [1 Exam Question - 1 Group]\r\n"
    "T2A - Small sums\r\n"
    "T2A01 (A)\r\n"
    "What is 2 + 2\xE2\x80\xA6\xC2\xA0 times one?\r\n"
    "A. 4\r\n"
    "B. 22\r\n"
    "C. 0\r\n"
    "D. 5\r\n"
    "~~\r\n"
    "T2A02 (D)\r\n"
    "A question whose text runs over\r\n"
    "two lines of the file.\r\n"
    "A. One\r\n"
    "B. Two\r\n"
    "C. Three\r\n"
    "D. Four\r\n";

// The same text in Windows-1252, for the characters the pool uses.
std::string ToWindows1252(const std::string& utf8) {
  const std::map<std::string, char> codes = {{"\xE2\x80\x93", '\x96'}, {"\xE2\x80\x94", '\x97'},
                                             {"\xE2\x80\x9C", '\x93'}, {"\xE2\x80\x9D", '\x94'},
                                             {"\xE2\x80\x99", '\x92'}, {"\xE2\x80\xA6", '\x85'},
                                             {"\xC2\xA0", '\xA0'}};
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    bool mapped = false;
    for (const auto& [sequence, code] : codes) {
      if (utf8.compare(i, sequence.size(), sequence) == 0) {
        out.push_back(code);
        i += sequence.size();
        mapped = true;
        break;
      }
    }
    if (!mapped) out.push_back(utf8[i++]);
  }
  return out;
}

std::vector<std::string> Ids(const std::vector<Question>& questions) {
  std::vector<std::string> ids;
  for (const Question& q : questions) ids.push_back(q.id);
  return ids;
}

const Question& Find(const std::vector<Question>& questions, const std::string& id) {
  for (const Question& q : questions)
    if (q.id == id) return q;
  ADD_FAILURE() << "no question " << id;
  static const Question none;
  return none;
}

// Every file of the directory, hidden ones included.
std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// An import that worked, of the one element expected.
::testing::AssertionResult ImportedOne(const PoolImport& imported, ImportedElement expected) {
  if (!imported.done)
    return ::testing::AssertionFailure()
           << imported.where << ":" << imported.error.line << ": " << imported.error.message;
  if (imported.elements.size() != 1)
    return ::testing::AssertionFailure() << imported.elements.size() << " elements";
  const ImportedElement& e = imported.elements[0];
  if (e.letter != expected.letter || e.questions != expected.questions ||
      e.groups != expected.groups || e.withdrawn != expected.withdrawn)
    return ::testing::AssertionFailure() << e.letter << ": " << e.questions << " questions, "
                                         << e.groups << " groups, " << e.withdrawn << " withdrawn";
  return ::testing::AssertionSuccess();
}

class PoolImportTest : public TempDirTest {
 protected:
  // Imports into a new directory of that name.
  PoolImport Import(const std::string& file, const std::string& dir) {
    std::filesystem::create_directories(dir_ / dir);
    return ImportPool(file, dir);
  }
};

std::string WithLineEnds(std::string text, const std::string& end) {
  for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += end.size())
    text.replace(at, 2, end);
  return text;
}

TEST_F(PoolImportTest, TextPoolInEitherEncodingBecomesOneCleanBankAndIndex) {
  WriteFile("pool-utf8.txt", kTextPool);
  WriteFile("pool-1252.txt", ToWindows1252(kTextPool));
  WriteFile("pool-lf.txt", WithLineEnds(kTextPool, "\n"));
  WriteFile("pool-cr.txt", WithLineEnds(ToWindows1252(kTextPool), "\r"));
  for (const auto& [file, dir] : {std::pair{"pool-utf8.txt", "u"},
                                  {"pool-1252.txt", "w"},
                                  {"pool-lf.txt", "lf"},
                                  {"pool-cr.txt", "cr"}}) {
    SCOPED_TRACE(file);
    const PoolImport imported = Import(file, dir);
    ASSERT_TRUE(ImportedOne(imported, {'T', 7, 3, 2}));
    EXPECT_EQ(FilesIn(dir_ / dir), (std::vector<std::string>{"POOLT.IDX", "POOLT.QST"}));
  }
  for (const char* dir : {"w", "lf", "cr"}) {
    SCOPED_TRACE(dir);
    EXPECT_EQ(ReadFile(std::string(dir) + "/POOLT.QST"), ReadFile("u/POOLT.QST"));
    EXPECT_EQ(ReadFile(std::string(dir) + "/POOLT.IDX"), ReadFile("u/POOLT.IDX"));
  }

  const BankCheck check = CheckBank("u/POOLT.QST");
  EXPECT_EQ(check.questions, 7);
  for (const BankProblem& p : check.problems) ADD_FAILURE() << p.line << ": " << p.message;

  const std::vector<Question> bank = *ReadBankQuestions("u/POOLT.QST");
  EXPECT_EQ(Ids(bank), (std::vector<std::string>{"T1A01", "T1A02", "T1A03", "T1B01", "T1B02",
                                                 "T2A01", "T2A02"}));
  const Question& log = Find(bank, "T1A01");
  EXPECT_EQ(QuestionText(log), "Why might an operator keep a \"paper\" log beside the computer?");
  EXPECT_EQ(log.choices[1].text, "It still works when the computer does not");
  EXPECT_EQ(log.key, 'B');
  EXPECT_EQ(log.rule, "97.1");
  EXPECT_EQ(log.element, 'T');
  EXPECT_EQ(Find(bank, "T1A02").figure, "T-1");
  EXPECT_EQ(Find(bank, "T1A02").rule, "");
  const Question& club = Find(bank, "T1A03");
  EXPECT_EQ(club.rule, "97.3(a)(2), 97.5");
  EXPECT_EQ(QuestionText(club),
            "5 operators share a club station. Who writes in the station's log?");
  const Question& feed = Find(bank, "T1B01");
  EXPECT_GE(feed.text.size(), 2u);
  EXPECT_EQ(feed.choices[2].text,
            "Inside a flat cable cover taped down along its whole length, so that nobody trips "
            "over it");
  EXPECT_EQ(Find(bank, "T1B02").choices[3].text, "A - \"dash\" of chaos");
  EXPECT_EQ(QuestionText(Find(bank, "T2A01")), "What is 2 + 2... times one?");
  EXPECT_EQ(QuestionText(Find(bank, "T2A02")),
            "A question whose text runs over two lines of the file.");
  // "3. 5 operators" would read as question 3.5; the header says "3)".
  EXPECT_NE(ReadFile("u/POOLT.QST").find("\r\n!3) 5 operators share"), std::string::npos);

  PoolIndex index;
  PoolError error;
  ASSERT_TRUE(ReadPoolIndex("u/POOLT.IDX", index, error)) << error.line << ": " << error.message;
  EXPECT_EQ(index.element, 2);
  EXPECT_EQ(index.letter, 'T');
  EXPECT_EQ(index.name, "Technician");
  EXPECT_EQ(index.bank, "POOLT.QST");
  ASSERT_EQ(index.subelements.size(), 2u);
  EXPECT_EQ(index.subelements[0].id, "T1");
  EXPECT_EQ(index.subelements[0].examQuestions, 2);
  EXPECT_EQ(index.subelements[0].groups, (std::vector<std::string>{"T1A", "T1B"}));
  EXPECT_EQ(index.subelements[1].examQuestions, 1);
  ASSERT_EQ(index.questions.size(), bank.size());
  for (std::size_t i = 0; i < bank.size(); ++i) {
    SCOPED_TRACE(bank[i].id);
    EXPECT_EQ(index.questions[i].id, bank[i].id);
    EXPECT_EQ(index.questions[i].bankNumber, bank[i].number);
    EXPECT_EQ(index.questions[i].key, bank[i].key);
    EXPECT_EQ(index.questions[i].element, 2);
    EXPECT_EQ(index.questions[i].subelement, bank[i].id.substr(0, 2));
    EXPECT_EQ(index.questions[i].group, bank[i].id.substr(0, 3));
  }
  EXPECT_EQ(index.withdrawn, (std::vector<std::string>{"T1A04", "T1B03"}));
}

// A General pool as Word keeps it: runs split in mid-word, a tab after a
// choice letter, smart quotes, no-break spaces, soft hyphens, a page break,
// a line break inside a paragraph, tracked changes, a field code, text and
// a whole question struck through by errata.
std::string WordPoolBody() {
  const std::string pageBreak = "<w:r><w:br w:type=\"page\"/></w:r>";
  const std::string tab = "<w:r><w:tab/></w:r>";
  return WordParagraph(WordRun("General practice pool ") +
                       "<w:r><w:instrText> PAGE </w:instrText></w:r>") +
         WordParagraph("") +
         WordParagraph(WordRun("SUBELE") +
                       WordRun("MENT G1 \xE2\x80\x93 OPERATING \xE2\x80\x93 [1 Exam "
                               "Question \xE2\x80\x93 2 Groups]")) +
         WordParagraph(WordRun("G1A") + WordRun(" \xE2\x80\x93 Calling")) +
         WordParagraph(WordRun("G1A0") + WordRun("1 (C) [97.") + WordRun("101]")) +
         WordParagraph(WordRun("When is it polite to call \xE2\x80\x9C") + WordRun("CQ") +
                       WordRun("\xE2\x80\x9D on a band that is busy?")) +
         WordParagraph(WordRun("A.") + tab + WordRun("Alw") + WordRun("ays")) +
         WordParagraph(WordRun("B.\xC2\xA0Only on Sun\xC2\xAD") + WordRun("days")) +
         WordParagraph(WordRun("C. After listening to be sure the fre") +
                       "<w:r><w:softHyphen/></w:r>" + WordRun("quency is clear")) +
         WordParagraph(WordRun("D. Never")) + WordParagraph(WordRun("~~")) +
         WordParagraph(WordRun("G1A02 (A)")) +
         WordParagraph(WordRun("How far apart should two stations' signals be, at least?") +
                       "<w:r><w:br/></w:r>" + WordRun("(Think of the filter width.)")) +
         WordParagraph(WordRun("A. Enough that neither hears the other")) +
         WordParagraph(WordRun("B. ") + StruckWordRun("5") + WordRun("10 hertz")) +
         WordParagraph(WordRun("C. ") + "<w:del><w:r><w:delText>Zero</w:delText></w:r></w:del>" +
                       "<w:ins><w:r><w:t>One metre</w:t></w:r></w:ins>") +
         WordParagraph(WordRun("D. It does not matter")) + WordParagraph(WordRun("~~")) +
         WordParagraph(WordRun("G1B \xE2\x80\x93 Manners")) +
         WordParagraph(StruckWordRun("G1B01 (B) [97.103]")) +
         WordParagraph(StruckWordRun("Which question was taken out?")) +
         WordParagraph(StruckWordRun("A. This one")) + WordParagraph(StruckWordRun("B. That one")) +
         WordParagraph(WordRun("~~")) + WordParagraph(WordRun("G1B02 (D)")) +
         WordParagraph(WordRun("What should you say when you leave a frequency?")) +
         WordParagraph(WordRun("A. Nothing")) + WordParagraph(WordRun("B. Your name backwards")) +
         WordParagraph(WordRun("C. A long story")) + WordParagraph(WordRun("D. Your call sign")) +
         WordParagraph(WordRun("~~")) + WordParagraph(pageBreak) +
         WordParagraph(WordRun("SUBELEMENT G2 - SAFETY - [1 Exam Question - 1 Group]")) +
         WordParagraph(WordRun("G2A - Power lines")) +
         WordParagraph(WordRun("G2A01 (B) [97.105]")) +
         WordParagraph(WordRun("What is the first thing to do near a fallen power line?")) +
         WordParagraph(WordRun("A. Touch it to see")) +
         WordParagraph(WordRun("B. Keep away and report it")) +
         WordParagraph(WordRun("C. Move it with a dry stick")) +
         WordParagraph(WordRun("D. Attach an antenna")) + WordParagraph(WordRun("~~"));
}

TEST_F(PoolImportTest, WordDocumentPoolReadsAsAReaderSeesIt) {
  ASSERT_TRUE(testing::WriteWordDocument((dir_ / "pool.docx").string(), WordPoolBody()));
  const PoolImport imported = Import("pool.docx", "out");
  ASSERT_TRUE(ImportedOne(imported, {'G', 4, 3, 1}));
  EXPECT_EQ(imported.written, (std::vector<std::string>{"POOLG.QST", "POOLG.IDX"}));

  const BankCheck check = CheckBank("out/POOLG.QST");
  EXPECT_EQ(check.questions, 4);
  for (const BankProblem& p : check.problems) ADD_FAILURE() << p.line << ": " << p.message;
  const std::vector<Question> bank = *ReadBankQuestions("out/POOLG.QST");
  EXPECT_EQ(Ids(bank), (std::vector<std::string>{"G1A01", "G1A02", "G1B02", "G2A01"}));
  const Question& cq = Find(bank, "G1A01");
  EXPECT_EQ(QuestionText(cq), "When is it polite to call \"CQ\" on a band that is busy?");
  EXPECT_EQ(cq.rule, "97.101");
  ASSERT_EQ(cq.choices.size(), 4u);
  EXPECT_EQ(cq.choices[0].text, "Always");
  EXPECT_EQ(cq.choices[1].text, "Only on Sundays");
  EXPECT_EQ(cq.choices[2].text, "After listening to be sure the frequency is clear");
  const Question& spacing = Find(bank, "G1A02");
  EXPECT_EQ(
      QuestionText(spacing),
      "How far apart should two stations' signals be, at least? (Think of the filter width.)");
  EXPECT_EQ(spacing.choices[1].text, "10 hertz");
  EXPECT_EQ(spacing.choices[2].text, "One metre");
  PoolIndex index;
  PoolError error;
  ASSERT_TRUE(ReadPoolIndex("out/POOLG.IDX", index, error)) << error.message;
  EXPECT_EQ(index.name, "General");
  EXPECT_EQ(index.withdrawn, std::vector<std::string>{"G1B01"});
}

TEST_F(PoolImportTest, FilesThatAreNoPoolSayWhereAndWriteNothing) {
  const std::string head = "SUBELEMENT T1 - X - [1 Exam Question - 1 Group]\nT1A - Group\n";
  const std::string good = "T1A01 (A)\nQ?\nA. a\nB. b\n~~\n";
  std::string tall = head + "T1A01 (A)\nQ?\n";
  for (char c = 'A'; c <= 'F'; ++c)
    tall += std::string(1, c) + ". " + std::string(70, 'x') + " " + std::string(70, 'y') + "\n";
  struct Case {
    const char* what;
    std::string pool;
    int line;
    const char* fragment;
  };
  const Case cases[] = {
      {"no subelement line", "Just a letter\nto a friend\n", 1, "no SUBELEMENT line"},
      {"an empty file", "", 0, "no SUBELEMENT line"},
      {"no key", head + "T1A01 [97.1]\nQ?\nA. a\nB. b\n~~\n", 3, "T1A01 gives no key"},
      {"a key without its choice", head + "T1A01 (D)\nQ?\nA. a\nB. b\nC. c\n~~\n", 3,
       "T1A01's key is D, but it has no choice D"},
      {"choices out of order", head + "T1A01 (A)\nQ?\nA. a\nC. c\n~~\n", 6,
       "choice C where choice B belongs"},
      {"a choice before the text", head + "T1A01 (A)\nA. a\nB. b\n~~\n", 4,
       "choice A before any question text"},
      {"one choice only", head + "T1A01 (A)\nQ?\nA. a\n~~\n", 3, "needs at least A and B"},
      {"no text", head + "T1A01 (A)\n~~\n", 3, "has no question text"},
      {"a group of another subelement", head + good + "T2A - Other\n", 8,
       "group T2A stands under SUBELEMENT T1"},
      {"a question of another group", head + "T1B01 (A)\nQ?\nA. a\nB. b\n~~\n", 3,
       "question T1B01 stands in group T1A"},
      {"a question before any group", "SUBELEMENT T1 - X - [1 Exam Question - 1 Group]\n" + good, 2,
       "comes before any group"},
      {"a question twice", head + good + good, 8, "question T1A01 again (first at line 3)"},
      {"a group count that does not match",
       head + good + "T1B - More\nT1B01 (A)\nQ?\nA. a\nB. b\n~~\n", 1,
       "lists 1 group, but 2 follow it"},
      {"no exam question count", "SUBELEMENT T1 - X\nT1A - Group\n" + good, 1,
       "gives no exam question count"},
      {"a group without questions",
       "SUBELEMENT T1 - X - [1 Exam Question - 2 Groups]\nT1A - G\nT1B - H\n" + good, 2,
       "group T1A has no questions"},
      {"a question too tall for the window", tall, 3, "T1A01 takes 13 lines of 74 characters"},
      {"a PDF", "%PDF-1.7\n...", 0, "a PDF cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir_ / "out");
    WriteFile("bad.txt", c.pool);
    const PoolImport imported = Import("bad.txt", "out");
    EXPECT_FALSE(imported.done);
    EXPECT_EQ(imported.where, "bad.txt");
    EXPECT_EQ(imported.error.line, c.line) << imported.error.message;
    EXPECT_NE(imported.error.message.find(c.fragment), std::string::npos) << imported.error.message;
    EXPECT_TRUE(FilesIn(dir_ / "out").empty());
  }
  EXPECT_EQ(ImportPool("missing.txt", ".").error.message, "cannot be read");
  WriteFile("not.docx", std::string("PK\x03\x04", 4) + "damaged");
  EXPECT_NE(ImportPool("not.docx", ".").error.message.find("not a Word document"),
            std::string::npos);
  ASSERT_TRUE(testing::WriteWordDocument(
      (dir_ / "keyless.docx").string(),
      WordParagraph(WordRun("SUBELEMENT E1 - X - [1 Exam Question]")) + WordParagraph("") +
          WordParagraph(WordRun("E1A - Group")) + WordParagraph(WordRun("E1A01")) +
          WordParagraph(WordRun("Q?")) + WordParagraph(WordRun("A. a")) +
          WordParagraph(WordRun("B. b"))));
  const PoolImport keyless = ImportPool("keyless.docx", ".");
  EXPECT_EQ(keyless.error.line, 4);
  EXPECT_NE(keyless.error.message.find("E1A01 gives no key"), std::string::npos);
}

TEST_F(PoolImportTest, ImportAgainReplacesAndABadPoolLeavesTheLastImport) {
  WriteFile("tech.txt", kTextPool);
  ASSERT_TRUE(testing::WriteWordDocument((dir_ / "general.docx").string(), WordPoolBody()));
  ASSERT_TRUE(Import("tech.txt", "banks").done);
  ASSERT_TRUE(Import("general.docx", "banks").done);
  const std::string general = ReadFile("banks/POOLG.QST");

  WriteFile("smaller.txt",
            "SUBELEMENT T1 - X - [1 Exam Question - 1 Group]\r\nT1A - Group\r\n"
            "T1A01 (B)\r\nQ?\r\nA. a\r\nB. b\r\n~~\r\nT1A02 (A)\r\nR?\r\nA. a\r\nB. b\r\n~~\r\n");
  const PoolImport again = Import("smaller.txt", "banks");
  ASSERT_TRUE(again.done);
  EXPECT_EQ(Ids(*ReadBankQuestions("banks/POOLT.QST")),
            (std::vector<std::string>{"T1A01", "T1A02"}));
  EXPECT_EQ(CheckBank("banks/POOLT.QST").questions, 2);
  EXPECT_EQ(ReadFile("banks/POOLG.QST"), general);

  const std::string tech = ReadFile("banks/POOLT.QST"), index = ReadFile("banks/POOLT.IDX");
  std::string broken = kTextPool;
  broken.replace(broken.find("T1A02 (C)"), 9, "T1A02");
  WriteFile("broken.txt", broken);
  EXPECT_FALSE(Import("broken.txt", "banks").done);
  EXPECT_EQ(ReadFile("banks/POOLT.QST"), tech);
  EXPECT_EQ(ReadFile("banks/POOLT.IDX"), index);
  EXPECT_EQ(FilesIn(dir_ / "banks"),
            (std::vector<std::string>{"POOLG.IDX", "POOLG.QST", "POOLT.IDX", "POOLT.QST"}));

  const PoolImport nowhere = ImportPool("smaller.txt", "no-such-dir");
  EXPECT_FALSE(nowhere.done);
  EXPECT_EQ(nowhere.where, "no-such-dir");
}

TEST(WrapForBankTest, LinesFitAndNoneAfterTheFirstLooksLikeAMarkerOrAChoice) {
  struct Case {
    std::string text;
    std::size_t width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"one two three four", 9, {"one two", "three", "four"}},
      {"", 10, {}},
      {"abcdefghijkl mn", 5, {"abcde", "fghij", "kl mn"}},
      // A break before "A", "#5" or "(B)" would start a choice or an answer
      // line: the break comes a word earlier.
      {"cable of type A is used", 13, {"cable of", "type A is", "used"}},
      {"use a #5 screw here", 6, {"use", "a #5", "screw", "here"}},
      {"we see (B) below", 7, {"we", "see (B)", "below"}},
      // With no word before it to take along, it stays.
      {"xxxxxxxxxx B.", 10, {"xxxxxxxxxx", "B."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WrapForBank(c.text, c.width), c.lines);
  }
}

}  // namespace
}  // namespace velmora
