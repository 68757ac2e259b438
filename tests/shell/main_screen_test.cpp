#include "shell/main_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/clock.h"
#include "support/screen_picture.h"
#include "support/test_app.h"

namespace velmora {
namespace {

TEST(Clock, TwelveHourTextWithBlanksAroundIt) {
  struct Case {
    int h, m, s;
    const char* text;
  };
  const Case cases[] = {{9, 41, 7, " 9:41:07 AM "},   {12, 0, 0, " 12:00:00 PM "},
                        {0, 5, 0, " 0:05:00 AM "},    {13, 5, 9, " 1:05:09 PM "},
                        {12, 30, 0, " 12:30:00 PM "}, {0, 15, 0, " 0:15:00 AM "},
                        {23, 59, 59, " 11:59:59 PM "}};
  for (const Case& c : cases) {
    DateTime t;
    t.hour = c.h, t.minute = c.m, t.second = c.s;
    EXPECT_EQ(ClockText(t), c.text);
  }
}

TEST(Calendar, MonthNamesAndDateText) {
  std::string text(9, ' ');
  EXPECT_EQ(GetMonthName(text, 9), 9);
  EXPECT_EQ(text, "September");
  std::string may(9, ' ');
  EXPECT_EQ(GetMonthName(may, 5), 3);
  EXPECT_EQ(may, "May      ");

  HeadlessPlatform p;
  App app(p);
  p.SetNow({1991, 7, 4, 0, 9, 0, 0});
  std::string date, weekday;
  GetDateText(app, date, weekday);
  EXPECT_EQ(weekday, "Thursday");  // computed from the date, not taken as given
  EXPECT_EQ(date, "July  4, 1991");
  p.SetNow({1990, 12, 19, 0, 23, 59, 59});
  GetDateText(app, date, weekday);
  EXPECT_EQ(weekday, "Wednesday");
  EXPECT_EQ(date, "December  19, 1990");
  p.SleepTicks(18.2 * 2);  // two seconds later it is the next day
  GetDateText(app, date, weekday);
  EXPECT_EQ(date, "December  20, 1990");
  EXPECT_EQ(GetWeekday(app), 5);
}

class MainScreenTest : public testing::AppTest {};

using testing::ShowsAttrs;
using testing::ShowsText;

TEST_F(MainScreenTest, DrawsTheBackdropLogoOperatorBoxAndBanner) {
  platform.SetNow({1991, 7, 4, 0, 9, 41, 7});
  LoadConfig(app);
  DrawMainScreen(app);
  // The backdrop, framed on rows 1 and 21 and columns 1 and 79, white on
  // light grey; the logo block, 23 columns from 28 and rows 4 to 14, and
  // the operator box with its double frame, white on dark grey.
  const std::vector<std::string> glyphs = {
      "┌─────────────────────────────────────────────────────────────────────────────┐ ",
      "│                                                                             │ ",
      "│                                                                             │ ",
      "│                                                                             │ ",
      "│                             █   █ █▀▀▀▀ █                                   │ ",
      "│                             █   █ █▄▄▄  █                                   │ ",
      "│                             ▀▄ ▄▀ █     █                                   │ ",
      "│                               █   █▄▄▄▄ █▄▄▄▄                               │ ",
      "│                                                                             │ ",
      "│                          █▄ ▄█ ▄▀▀▀▄ █▀▀▀▄ ▄▀▀▀▄                            │ ",
      "│                          █ ▀ █ █   █ █▄▄▄▀ █▄▄▄█                            │ ",
      "│                          █   █ █   █ █ ▀▄  █   █                            │ ",
      "│                          █   █ ▀▄▄▄▀ █   █ █   █                            │ ",
      "│                                                                             │ ",
      "│                                                                             │ ",
      "│                 ╔═════════════════════════════════════════╗                 │ ",
      "│                 ║           Super Ham , NOVICE            ║                 │ ",
      "│                 ║       Thursday -  July  4, 1991         ║                 │ ",
      "│                 ║               9:41:07 AM                ║                 │ ",
      "│                 ╚═════════════════════════════════════════╝                 │ ",
      "└─────────────────────────────────────────────────────────────────────────────┘ "};
  EXPECT_TRUE(ShowsText(platform.Screen(), 1, 1, glyphs));
  const testing::AttrLegend legend = {{'w', 0x7F}, {'d', 0x8F}, {'.', 0x0F}};
  const std::vector<std::string> attrs = {
      "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww.",
      "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww.",
      "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww.",
      "wwwwwwwwwwwwwwwwwwwwwwwwwwwdddddddddddddddddddddddwwwwwwwwwwwwwwwwwwwwwwwwwwwww.",
      "wwwwwwwwwwwwwwwwwwwwwwwwwwwdddddddddddddddddddddddwwwwwwwwwwwwwwwwwwwwwwwwwwwww.",
      "wwwwwwwwwwwwwwwwwwwwwwwwwwwdddddddddddddddddddddddwwwwwwwwwwwwwwwwwwwwwwwwwwwww.",
      "wwwwwwwwwwwwwwwwwwwwwwwwwwwdddddddddddddddddddddddwwwwwwwwwwwwwwwwwwwwwwwwwwwww.",
      "wwwwwwwwwwwwwwwwwwwwwwwwwwwdddddddddddddddddddddddwwwwwwwwwwwwwwwwwwwwwwwwwwwww.",
      "wwwwwwwwwwwwwwwwwwwwwwwwwwwdddddddddddddddddddddddwwwwwwwwwwwwwwwwwwwwwwwwwwwww.",
      "wwwwwwwwwwwwwwwwwwwwwwwwwwwdddddddddddddddddddddddwwwwwwwwwwwwwwwwwwwwwwwwwwwww.",
      "wwwwwwwwwwwwwwwwwwwwwwwwwwwdddddddddddddddddddddddwwwwwwwwwwwwwwwwwwwwwwwwwwwww.",
      "wwwwwwwwwwwwwwwwwwwwwwwwwwwdddddddddddddddddddddddwwwwwwwwwwwwwwwwwwwwwwwwwwwww.",
      "wwwwwwwwwwwwwwwwwwwwwwwwwwwdddddddddddddddddddddddwwwwwwwwwwwwwwwwwwwwwwwwwwwww.",
      "wwwwwwwwwwwwwwwwwwwwwwwwwwwdddddddddddddddddddddddwwwwwwwwwwwwwwwwwwwwwwwwwwwww.",
      "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww.",
      "wwwwwwwwwwwwwwwwwwdddddddddddddddddddddddddddddddddddddddddddwwwwwwwwwwwwwwwwww.",
      "wwwwwwwwwwwwwwwwwwdddddddddddddddddddddddddddddddddddddddddddwwwwwwwwwwwwwwwwww.",
      "wwwwwwwwwwwwwwwwwwdddddddddddddddddddddddddddddddddddddddddddwwwwwwwwwwwwwwwwww.",
      "wwwwwwwwwwwwwwwwwwdddddddddddddddddddddddddddddddddddddddddddwwwwwwwwwwwwwwwwww.",
      "wwwwwwwwwwwwwwwwwwdddddddddddddddddddddddddddddddddddddddddddwwwwwwwwwwwwwwwwww.",
      "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww."};
  EXPECT_TRUE(ShowsAttrs(platform.Screen(), 1, 1, legend, attrs));
  // The banner, red on black, centered on row 25.
  const std::string banner = kVersionBanner;
  EXPECT_LE(banner.size(), 78u);
  EXPECT_NE(banner.find("2.3"), std::string::npos);
  EXPECT_EQ(Text(25, CenterColumn(banner.size()), static_cast<int>(banner.size())), banner);
  EXPECT_EQ(AttrAt(25, 40), 0x04);
  // What the main screen leaves behind.
  EXPECT_EQ(app.config.fgColor, 0);
  EXPECT_EQ(app.config.bgColor, 7);
  EXPECT_EQ(app.console.fg, 0);
  EXPECT_EQ(app.console.bg, 7);
  EXPECT_EQ(app.currentAttr, 0x8F);
  EXPECT_FALSE(platform.Blink());
  EXPECT_EQ(app.mainScreenImage, platform.Screen());
}

TEST_F(MainScreenTest, ALongOperatorLineRunsOverTheBoxFrame) {
  LoadConfig(app);
  app.config.operatorName = std::string(30, 'N');
  app.config.callSign = "W1AWW1AWW1";
  DrawMainScreen(app);
  EXPECT_EQ(Text(17, 18, 44), " " + std::string(30, 'N') + " , W1AWW1AWW1");
  EXPECT_EQ(AttrAt(17, 18), 0x8F);
}

TEST_F(MainScreenTest, RestoreBringsBackTheSavedImage) {
  LoadConfig(app);
  DrawMainScreen(app);
  const ScreenImage saved = platform.Screen();
  ClearScreenAttr(platform.Screen(), 0x1E);
  RestoreMainScreen(app);
  EXPECT_EQ(platform.Screen(), saved);
}

}  // namespace
}  // namespace velmora
