// Any bytes as a Word document: either the archive itself (libzip and the
// reader must refuse or read it, never crash), or, when the first byte is
// even, the document's main XML part inside a well-formed archive, so the
// XML reader sees every kind of damaged or odd WordprocessingML.
#include <string>
#include <vector>

#include "exam/core/word_document.h"
#include "fuzz/fuzz_support.h"
#include "support/word_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::fuzz::ByteReader in{data, size};
  const bool wrapped = (in.Byte() & 1) == 0;
  const std::string_view rest = in.Rest();
  std::string path;
  if (wrapped) {
    path = std::string(velmora::fuzz::PrivateDir()) + "/POOL.DOCX";
    FUZZ_CHECK(velmora::testing::WriteWordDocument(path, std::string(rest)), "archive written");
  } else {
    path = velmora::fuzz::WriteFile("POOL.DOCX", rest);
  }
  std::vector<velmora::DocumentLine> lines;
  std::string error;
  const bool read = velmora::ReadWordDocument(path, lines, error);
  FUZZ_CHECK(read || !error.empty(), "a refused document says why");
  return 0;
}
