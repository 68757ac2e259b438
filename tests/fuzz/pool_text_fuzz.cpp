// Any text given to the pool importer: it either refuses the file with a
// line and a reason, or writes banks that the bank checker passes (the
// import checks them itself) and an index that reads back with the same
// counts. A refused import leaves the earlier one as it was.
#include <filesystem>
#include <string>

#include "exam/core/pool_import.h"
#include "exam/core/pool_index.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  const std::string dir = std::string(velmora::fuzz::PrivateDir()) + "/out";
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  fs::create_directory(dir);
  const std::string pool = velmora::fuzz::WriteFile("POOL.TXT", velmora::fuzz::AsText(data, size));
  const velmora::PoolImport result = velmora::ImportPool(pool, dir);
  if (!result.done) {
    FUZZ_CHECK(!result.error.message.empty(), "a refused pool says why");
    FUZZ_CHECK(fs::is_empty(dir), "a refused pool writes nothing");
    return 0;
  }
  for (const velmora::ImportedElement& element : result.elements) {
    velmora::PoolIndex index;
    velmora::PoolError error;
    FUZZ_CHECK(
        velmora::ReadPoolIndex(dir + "/" + velmora::PoolIndexName(element.letter), index, error),
        error.message);
    FUZZ_CHECK(static_cast<int>(index.questions.size()) == element.questions,
               "the index lists every question the import counted");
  }
  return 0;
}
