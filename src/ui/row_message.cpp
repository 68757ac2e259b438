#include "ui/row_message.h"

#include "ui/input.h"

namespace velmora {

void ShowRowMessage(Console& console, const std::string& message) {
  console.platform.PlayTone(50, 2);
  SetColors(console, 15, 0);
  CenterText(console, 25, std::string(65, ' '));
  CenterText(console, 25, message);
  DelaySeconds(console.platform, 2);
}

}  // namespace velmora
