// The documents that ship in data/ must suit the reader: CR LF lines of
// printable characters, each fitting one record, all of them fitting the
// store.
#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"

namespace velmora {
namespace {

// What is wrong with a document's bytes, or nothing.
std::string DocumentFault(const std::string& text) {
  int lineNumber = 0;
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
}

}  // namespace
}  // namespace velmora
