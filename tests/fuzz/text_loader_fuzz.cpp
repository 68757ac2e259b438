// Any file loaded as a document, at any record width, into stores of every
// size: the records are those of the file's lines cut into pieces, in
// order, and the loading stops short of the file's end only when the store
// is full.
#include <string>
#include <string_view>
#include <vector>

#include "app/line_store.h"
#include "fuzz/fuzz_support.h"
#include "reader/text_loader.h"

namespace {

// The records a store of unlimited size would get: lines end at LF or
// CR LF, a line is cut into pieces of width (only the first kept unless
// continueCut), the last piece and an empty line padded with blanks.
std::vector<std::string> ExpectedRecords(std::string_view bytes, std::size_t width,
                                         bool continueCut) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;  // some of a line has been read after the last line end
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\n' || (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) {
      if (c == '\r') ++i;
      lines.push_back(line);
      line.clear();
      open = false;
    } else {
      line.push_back(c);
      open = true;
    }
  }
  if (open) lines.push_back(line);

  std::vector<std::string> records;
  for (const std::string& l : lines) {
    std::size_t at = 0;
    do {
      std::string piece = l.substr(at, width);
      piece.resize(width, ' ');
      records.push_back(piece);
      at += width;
    } while (continueCut && at < l.size());
  }
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::fuzz::ByteReader in{data, size};
  const std::uint8_t setup = in.Byte();
  const bool continueCut = setup & 1;
  const int width = 1 + in.Below(160);
  // The reading activity's block, the idle one, or a small one of any size.
  int elements = velmora::kDocumentStoreElements;
  if ((setup >> 1 & 3) == 1) elements = velmora::kIdleStoreElements;
  if ((setup >> 1 & 3) == 2) elements = in.Below(256);
  const std::string_view bytes = in.Rest();
  const std::string name = velmora::fuzz::WriteFile("DOC.TXT", bytes);

  velmora::LineStore store;
  velmora::ResizeLineStore(store, elements);
  const int capacity = velmora::LineStoreCapacity(store, width);
  int count = -1;
  bool failed = true;
  velmora::LoadTextFile(name, width, continueCut, store, count, failed);
  if (capacity < 1) {
    FUZZ_CHECK(failed, "a store without room for a record took the file");
    return 0;
  }
  FUZZ_CHECK(!failed, "the file could not be loaded");

  const std::vector<std::string> expected =
      ExpectedRecords(bytes, static_cast<std::size_t>(width), continueCut);
  const std::string counts = std::to_string(count) + " records of " +
                             std::to_string(expected.size()) + ", width " + std::to_string(width) +
                             ", room for " + std::to_string(capacity);
  FUZZ_CHECK(count >= 0 && count <= static_cast<int>(expected.size()), counts);
  if (count < static_cast<int>(expected.size())) {
    // Stopped early: the store could start no more lines or hold no more
    // pieces.
    FUZZ_CHECK(count >= capacity || !velmora::LineStoreHolds(store, count + 1, width),
               "stopped with room left: " + counts);
  }
  for (int n = 1; n <= count; ++n) {
    std::string record(static_cast<std::size_t>(width), ' ');
    velmora::LineStoreGet(store, n, record);
    FUZZ_CHECK(record == expected[n - 1], "record " + std::to_string(n) + " differs: " + counts);
  }
  return 0;
}
