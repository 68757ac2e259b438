// Any VELMORA.CFG text is read without a crash, and whatever it gives is
// written back so that reading the written file gives it again, for every
// value the file format can carry (a quote, a line end or a NUL cannot be
// written inside a quoted value).
#include <string>

#include "app/config.h"
#include "fuzz/fuzz_support.h"

namespace {

bool Writable(const std::string& value) {
  return value.find_first_of(std::string("\"\r\n\0", 4)) == std::string::npos;
}

bool AllWritable(const velmora::Config& c) {
  for (const std::string* value : {&c.dataDir, &c.spareText, &c.operatorName, &c.monitorType,
                                   &c.printerPort, &c.callSign, &c.soundSwitch, &c.reservedText})
    if (!Writable(*value)) return false;
  return true;
}

bool Same(const velmora::Config& a, const velmora::Config& b) {
  return a.dataDir == b.dataDir && a.spareText == b.spareText && a.operatorName == b.operatorName &&
         a.fgColor == b.fgColor && a.bgColor == b.bgColor && a.monitorType == b.monitorType &&
         a.printerPort == b.printerPort && a.callSign == b.callSign &&
         a.soundSwitch == b.soundSwitch && a.reservedText == b.reservedText;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(velmora::fuzz::AsText(data, size));
  velmora::Config read;
  velmora::ParseConfig(text, read);
  if (!AllWritable(read)) return 0;

  const std::string written = velmora::FormatConfig(read);
  velmora::Config reread;
  FUZZ_CHECK(velmora::ParseConfig(written, reread),
             "the written file reads as damaged:\n" + written);
  FUZZ_CHECK(Same(read, reread), "the written file reads differently:\n" + written);
  return 0;
}
