// The documents that ship in data/ must suit the reader: CR LF lines of
// printable characters, each fitting one record, all of them fitting the
// store, and every framed table short enough to be read in one window.
#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"

namespace velmora {
namespace {

// The viewer's window shows this many rows at once.
constexpr int kViewerRows = 14;

// The first byte of a line that is not a blank; 0 for a blank line.
unsigned char FirstMark(const std::string& line) {
  const std::size_t at = line.find_first_not_of(' ');
  return at == std::string::npos ? 0 : static_cast<unsigned char>(line[at]);
}

// What is wrong with a document's bytes, or nothing. A framed table runs
// from a line that begins with a top-left corner (code page 437: 0xDA) to
// one that begins with a bottom-left corner (0xC0).
std::string DocumentFault(const std::string& text) {
  int lineNumber = 0;
  int tableTop = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    ++lineNumber;
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    const std::size_t lf = text.find('\n', start);
    if (lf == std::string::npos) return where + "no line end";
    if (lf == start || text[lf - 1] != '\r') return where + "LF without CR";
    const std::string line = text.substr(start, lf - 1 - start);
    if (line.size() > 70) return where + std::to_string(line.size()) + " characters";
    for (std::size_t i = 0; i < line.size(); ++i) {
      const auto c = static_cast<unsigned char>(line[i]);
      if (c < 32 || c == 127)
        return where + "control code " + std::to_string(c) + " in column " + std::to_string(i + 1);
    }
    const unsigned char mark = FirstMark(line);
    if (mark == 0xDA) tableTop = lineNumber;
    if (mark == 0xC0 && tableTop != 0) {
      const int rows = lineNumber - tableTop + 1;
      if (rows > kViewerRows)
        return where + "a table of " + std::to_string(rows) + " rows from line " +
               std::to_string(tableTop);
      tableTop = 0;
    }
    start = lf + 1;
  }
  if (lineNumber > 457) return std::to_string(lineNumber) + " lines, 457 are shown";
  return "";
}

TEST(ReaderShippedDocuments, EachFitsTheViewer) {
  const char* const names[] = {"ACDC.CHP",   "AMPS.CHP",     "RFTHEORY.CHP", "PWRSUP.CHP",
                               "RXTX.CHP",   "DGI.CHP",      "OPERATE.CHP",  "FCC97A.DOC",
                               "FCC97B.DOC", "FCC97C.DOC",   "FCC97D.DOC",   "FCC97E.DOC",
                               "FCC97F.DOC", "FCC97REF.DOC", "VELMORA.HLP"};
  for (const char* name : names) {
    const std::string path = std::string(VELMORA_SOURCE_DIR) + "/data/" + name;
    const auto text = ReadWholeFile(path);
    if (!text) {
      ADD_FAILURE() << name << " is missing";
      continue;
    }
    EXPECT_EQ(DocumentFault(*text), "") << name;
  }
}

TEST(ReaderShippedDocuments, TheCheckFindsEachFault) {
  const std::string line70(70, 'x');
  EXPECT_EQ(DocumentFault("one\r\n" + line70 + "\r\n\r\n"), "");
  EXPECT_EQ(DocumentFault(""), "");
  EXPECT_EQ(DocumentFault("one\r\ntwo"), "line 2: no line end");
  EXPECT_EQ(DocumentFault("one\ntwo\r\n"), "line 1: LF without CR");
  EXPECT_EQ(DocumentFault("\n"), "line 1: LF without CR");
  EXPECT_EQ(DocumentFault(line70 + "y\r\n"), "line 1: 71 characters");
  EXPECT_EQ(DocumentFault("a\tb\r\n"), "line 1: control code 9 in column 2");
  EXPECT_EQ(DocumentFault("a\rb\r\n"), "line 1: control code 13 in column 2");
  EXPECT_EQ(DocumentFault("ok\r\n\x1a"), "line 2: no line end");
  std::string many;
  for (int i = 0; i < 458; ++i) many += "l\r\n";
  EXPECT_EQ(DocumentFault(many), "458 lines, 457 are shown");

  // A framed table of `rows` rows, indented as the documents indent them.
  const auto table = [](int rows) {
    std::string t = "  \xDA\xC4\xBF\r\n";
    for (int i = 0; i < rows - 2; ++i) t += "  \xB3x\xB3\r\n";
    return t + "  \xC0\xC4\xD9\r\n";
  };
  EXPECT_EQ(DocumentFault("text\r\n" + table(14) + table(14)), "");
  EXPECT_EQ(DocumentFault("text\r\n" + table(15)), "line 16: a table of 15 rows from line 2");
  EXPECT_EQ(DocumentFault(table(3) + "\r\n" + table(16)),
            "line 20: a table of 16 rows from line 5");
  // A bottom corner with no top before it starts nothing to measure.
  EXPECT_EQ(DocumentFault("  \xC0\xC4\xD9\r\n"), "");
}

}  // namespace
}  // namespace velmora
