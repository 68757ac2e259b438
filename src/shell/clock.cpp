#include "shell/clock.h"

#include <cstdio>

#include "base/strings.h"
#include "ui/screen.h"

namespace velmora {

std::string ClockText(const DateTime& now) {
  const char* suffix = now.hour >= 12 ? " PM " : " AM ";
  const int hour = now.hour > 12 ? now.hour - 12 : now.hour;
  char text[32];
  std::snprintf(text, sizeof text, " %d:%02d:%02d%s", hour, now.minute, now.second, suffix);
  return text;
}

void ShowClock(App& app, int fg, int bg) {
  CenterAttr(app.platform, 19, ClockText(app.platform.Now()), MakeAttr(15, 56));
  SetColors(app, fg, bg);
}

int GetMonthName(std::string& text, int month) {
  // One packed text; each name starts at a capital and the final X closes
  // December.
  static const std::string kNames =
      "JanuaryFebruaryMarchAprilMayJuneJulyAugustSeptemberOctoberNovemberDecemberX";
  int capitals = 0;
  std::size_t i = 0;
  for (; i < kNames.size(); ++i) {
    if (kNames[i] < 'a' && ++capitals == month) break;
  }
  if (i >= kNames.size()) return 0;
  std::size_t j = i + 1;
  while (j < kNames.size() && kNames[j] >= 'a') ++j;
  const std::string name = kNames.substr(i, j - i);
  if (text.size() < name.size()) text.resize(name.size(), ' ');
  text.replace(0, name.size(), name);
  return static_cast<int>(name.size());
}

int GetWeekday(App& app) {
  return app.platform.Now().weekday + 1;
}

void GetDateText(App& app, std::string& dateText, std::string& weekdayText) {
  const DateTime now = app.platform.Now();
  const std::string days =
      std::string("Sunday,Monday,Tuesday,Wednesday,") + "Thursday,Friday,Saturday";
  int start = 0, length = 0;
  // The weekday comes from the same reading of the clock as the date, so
  // the two cannot straddle midnight.
  FieldOf(days, ",", now.weekday + 1, start, length);
  weekdayText = days.substr(start - 1, length);
  std::string month(9, ' ');
  const int monthLength = GetMonthName(month, now.month);
  dateText = month.substr(0, monthLength) + " " + " " + std::to_string(now.day) + ", " +
             std::to_string(now.year);
}

}  // namespace velmora
