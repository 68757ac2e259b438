#include "reader/text_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/line_store.h"
#include "support/test_app.h"

namespace velmora {
namespace {

class ReaderLoader : public testing::TempDirTest {
 protected:
  ReaderLoader() { ResizeLineStore(store, kDocumentStoreElements); }

  // Loads the bytes as a file and gives every stored record.
  std::vector<std::string> Load(const std::string& bytes, int width = 70, bool continueCut = true) {
    WriteFile("DOC.TXT", bytes);
    count = -7;
    failed = true;
    LoadTextFile("DOC.TXT", width, continueCut, store, count, failed);
    EXPECT_FALSE(failed);
    std::vector<std::string> records;
    for (int n = 1; n <= count; ++n) {
      std::string record(static_cast<std::size_t>(width), ' ');
      LineStoreGet(store, n, record);
      records.push_back(record);
    }
    return records;
  }
  static std::string Padded(const std::string& text, std::size_t width = 70) {
    return text + std::string(width - text.size(), ' ');
  }
  static std::string Lines(int n, const std::string& text) {
    std::string bytes;
    for (int i = 0; i < n; ++i) bytes += text + "\r\n";
    return bytes;
  }

  LineStore store;
  int count = -7;
  bool failed = true;
};

TEST_F(ReaderLoader, CutsLinesHardIntoPaddedRecords) {
  const std::string a71 = std::string(70, 'a') + "Z";
  const std::string b140 = std::string(70, 'b') + std::string(70, 'c');
  const auto records = Load(a71 + "\r\n" + b140 + "\r\n\r\nlast\r\n");
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[0], std::string(70, 'a'));
  EXPECT_EQ(records[1], Padded("Z"));  // the 71st character starts a record of its own
  EXPECT_EQ(records[2], std::string(70, 'b'));
  EXPECT_EQ(records[3], std::string(70, 'c'));  // 140 characters: two records, no blank one
  EXPECT_EQ(records[4], Padded(""));            // an empty line is a blank record
  EXPECT_EQ(records[5], Padded("last"));
}

TEST_F(ReaderLoader, WithoutContinueCutALongLineKeepsOnlyItsFirstPiece) {
  const auto records =
      Load(std::string(70, 'x') + "dropped" + std::string(200, 'y') + "\r\nnext\r\n", 70, false);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], std::string(70, 'x'));
  EXPECT_EQ(records[1], Padded("next"));
}

TEST_F(ReaderLoader, LineEndsAndTheLastLine) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"LF alone", "one\ntwo\n", {"one", "two"}},
      {"no line end at the end", "one\r\ntwo", {"one", "two"}},
      {"a lone CR is a character", "a\rb\r\n", {"a\rb"}},
      {"CR CR LF keeps the first CR", "a\r\r\n", {"a\r"}},
      {"Ctrl-Z after the last line", "one\r\n\x1a", {"one", "\x1a"}},
      {"blank lines", "\r\n\n\r\n", {"", "", ""}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> expected;
    for (const auto& line : c.lines) expected.push_back(Padded(line));
    EXPECT_EQ(Load(c.bytes), expected) << c.what;
  }
}

TEST_F(ReaderLoader, StoresEveryByteUnchanged) {
  std::string line;
  for (int b = 0; b < 256; ++b)
    if (b != '\n' && b != '\r') line.push_back(static_cast<char>(b));
  const auto records = Load(line + "\n", 254);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0], line);
}

TEST_F(ReaderLoader, StartsNoLineOnceTheCapacityIsReached) {
  // 32,000 / 70 = 457 records may be started.
  EXPECT_EQ(LineStoreCapacity(store, 70), 457);
  EXPECT_EQ(Load(Lines(457, "short") + "beyond\r\n").size(), 457u);

  // The line begun as record 457 is stored whole, all three pieces of it.
  const std::string long200 = std::string(70, '1') + std::string(70, '2') + std::string(60, '3');
  const auto records = Load(Lines(456, "short") + long200 + "\r\nbeyond\r\n");
  ASSERT_EQ(records.size(), 459u);
  EXPECT_EQ(records[456], std::string(70, '1'));
  EXPECT_EQ(records[458], Padded(std::string(60, '3')));

  // One record short of the limit the next line is still read.
  EXPECT_EQ(Load(Lines(456, "short") + "fits\r\nbeyond\r\n").back(), Padded("fits"));
}

TEST_F(ReaderLoader, ALineLongerThanTheBlockIsCutAtItsEnd) {
  // 64,002 bytes hold 914 records of 70; the rest of the line is dropped.
  std::string huge(10 * 1024 * 1024, 'h');
  for (std::size_t i = 0; i < huge.size(); i += 70) huge[i] = 'S';
  const auto records = Load(huge + "\r\nnever\r\n");
  ASSERT_EQ(records.size(), 914u);
  EXPECT_EQ(records[913], "S" + std::string(69, 'h'));

  // A small block: 33 elements are 66 bytes, six records of 10.
  ResizeLineStore(store, kIdleStoreElements);
  const auto small = Load(std::string(100, 'q'), 10);
  EXPECT_EQ(small.size(), 6u);
  EXPECT_EQ(store.elements.size(), 33u);
}

TEST_F(ReaderLoader, FailsWithoutTouchingTheCount) {
  WriteFile("THERE.TXT", "text\r\n");
  struct Case {
    const char* what;
    const char* name;
    int width;
    int elements;
  };
  const Case cases[] = {
      {"width 0", "THERE.TXT", 0, kDocumentStoreElements},
      {"negative width", "THERE.TXT", -70, kDocumentStoreElements},
      {"no room for one record", "THERE.TXT", 70, kIdleStoreElements},
      {"empty store", "THERE.TXT", 1, 0},
      {"missing file", "MISSING.TXT", 70, kDocumentStoreElements},
      {"empty name", "", 70, kDocumentStoreElements},
      {"a directory", ".", 70, kDocumentStoreElements},
  };
  for (const Case& c : cases) {
    ResizeLineStore(store, c.elements);
    count = -7;
    failed = false;
    LoadTextFile(c.name, c.width, true, store, count, failed);
    EXPECT_TRUE(failed) << c.what;
    EXPECT_EQ(count, -7) << c.what;
  }
}

}  // namespace
}  // namespace velmora
