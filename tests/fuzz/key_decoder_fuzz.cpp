// The key decoder sees the terminal's bytes in whatever pieces read() hands
// over: the same bytes must give the same keys whether they arrive at once
// or one at a time, and leave the decoder in the same state.
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/terminal/key_decoder.h"

// Set to 1 to pass over inputs holding an ESC [ or ESC O run longer than 32
// bytes, while the decoder's known difference on such runs stands.
#ifndef VELMORA_FUZZ_SKIP_LONG_CSI
#define VELMORA_FUZZ_SKIP_LONG_CSI 0
#endif

namespace {

using velmora::InputEvent;
using velmora::KeyDecoder;

bool HasLongCsi(std::string_view bytes) {
  for (std::size_t at = bytes.find('\x1b'); at != std::string_view::npos;
       at = bytes.find('\x1b', at + 1)) {
    if (at + 1 >= bytes.size() || (bytes[at + 1] != '[' && bytes[at + 1] != 'O')) continue;
    std::size_t end = at + 2;
    while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x3F) ++end;
    if (end - at > 32) return true;
  }
  return false;
}

std::string Describe(const std::vector<InputEvent>& events) {
  std::string text;
  char item[48];
  for (const InputEvent& e : events) {
    if (e.kind == InputEvent::Kind::kKey) {
      std::snprintf(item, sizeof item, " key(%d,%d)", e.key.ch, e.key.scan);
    } else {
      std::snprintf(item, sizeof item, " mouse(%d,%d,%d)", e.mouse.row, e.mouse.col,
                    static_cast<int>(e.mouse.press));
    }
    text += item;
  }
  return text;
}

bool SameState(const KeyDecoder& a, const KeyDecoder& b) {
  return a.pending == b.pending && a.skippingCsi == b.skippingCsi && a.x10Owed == b.x10Owed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = velmora::fuzz::AsText(data, size);
  if (VELMORA_FUZZ_SKIP_LONG_CSI && HasLongCsi(bytes)) return 0;

  // Each ends with the Esc timeout, which is what follows the last byte
  // when the terminal goes quiet.
  KeyDecoder whole;
  std::vector<InputEvent> wholeEvents;
  velmora::DecodeBytes(whole, bytes, wholeEvents);
  velmora::DecodeTimeout(whole, wholeEvents);

  KeyDecoder single;
  std::vector<InputEvent> singleEvents;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    velmora::DecodeBytes(single, bytes.substr(i, 1), singleEvents);
  velmora::DecodeTimeout(single, singleEvents);

  FUZZ_CHECK(wholeEvents == singleEvents,
             "at once:" + Describe(wholeEvents) + "\n  one by one:" + Describe(singleEvents));
  FUZZ_CHECK(SameState(whole, single), "the decoders end in different states");
  FUZZ_CHECK(!velmora::DecoderPending(whole), "bytes still wait after the timeout");
  return 0;
}
