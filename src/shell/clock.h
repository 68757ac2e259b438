// The clock and calendar of the main screen.
#pragma once

#include <string>

#include "app/app.h"

namespace velmora {

// The time as the main screen shows it: " 9:41:07 AM ", " 12:00:00 PM ",
// " 0:05:00 AM " (hour 0 stays 0).
std::string ClockText(const DateTime& now);
// Writes the time centered on row 19 in white on dark grey; the current
// colors become fg on bg.
void ShowClock(App& app, int fg, int bg);
// The English name of month 1..12 copied into the front of text; gives its
// length.
int GetMonthName(std::string& text, int month);
// 1 = Sunday .. 7 = Saturday, for the system date.
int GetWeekday(App& app);
// "December  19, 1990" and "Wednesday".
void GetDateText(App& app, std::string& dateText, std::string& weekdayText);

}  // namespace velmora
