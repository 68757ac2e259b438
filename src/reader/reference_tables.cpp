#include "reader/dissolve.h"
#include "reader/reader.h"
#include "ui/input.h"
#include "ui/window.h"

namespace velmora {

namespace {

// The texts of the two screens. The blanks inside them are part of the
// layout: the lines of a table line up with each other and fill their
// window's width.
constexpr const char* kRstLines[6] = {
    "[R] stands for readability on a scale of 1 to 5.    ", " 1=UNREADABLE  5=PERFECT",
    "[S] stands for signal strength on a scale of 1 to 9.", " 1=FAINT       9=STRONG ",
    "[T] stands for quality of tone on a scale of 1 to 9.", " 1=POOR        9=PERFECT",
};

constexpr const char* kAmLines[7] = {
    "AM UNMODULATED     = NON", "KEYED ON/OFF       = A1A", "TONES KEYED ON/OFF = A2A",
    "AM VOICE           = A3E", "VOICE SSB          = J3E", "AM FACSIMILE       = A3C",
    "AM TELEVISION      = A3F",
};

constexpr const char* kFmLines[8] = {
    "UNMODULATED    = NON", "TWO FREQS      = F1B", "TWO TONES      = F2A", "FM DATA        = F2D",
    "FM VOICE       = F3E", "FM FACSIMILE   = F3C", "FM TELEVISION  = F3F", "PM VOICE       = G3E",
};

// The last line holds the punctuation that code practice sends; its hyphen
// goes out as the double-dash sign, so the chart shows that pattern.
constexpr const char* kMorseLines[5] = {
    "A= .-   B= -...  C= -.-.  D= -..   E= .   F= ..-.   G= --.   H= ....  I= ..  ",
    "J= .--- K= -.-   L= .-..  M= --    N= -.  O= ---    P= .--.  Q= --.-  R= .-. ",
    "S= ...  T= -     U= ..-   V= ...-  W= .-- X= -..-   Y= -.--  Z= --..  0=-----",
    "1=.---- 2=..---  3=...--  4=....-  5=..... 6=-....  7=--...  8=---..  9=----.",
    ".=.-.-.- ,=--..--  /=-..-.  ?=..--..  -=-...- (BT, DOUBLE DASH)              ",
};

constexpr const char* kPhoneticLines[4] = {
    "  A=ALFA   B=BRAVO   C=CHARLIE   D=DELTA   E=ECHO   F=FOXTROT   G=GOLF       ",
    "  H=HOTEL  I=INDIA   J=JULIETT   K=KILO    L=LIMA   M=MIKE      N=NOVEMBER   ",
    "  O=OSCAR  P=PAPA    Q=QUEBEC    R=ROMEO   S=SIERRA T=TANGO     U=UNIFORM    ",
    "  V=VICTOR W=WHISKEY X=X-RAY     Y=YANKEE  Z=ZULU                            ",
};

void PressAnyKeyAndWait(App& app) {
  SetColors(app, color::kBrightWhite, color::kBlack);
  WaitKeyWithNotice(app.console, 25, "Press Any Key");
}

void DrawSignalReportScreen(App& app) {
  Platform& p = app.platform;
  BWINDOW(p, 2, 9, 7, 70, kDoubleFrame, color::kRed, color::kLightGrey, kGrow, kBlackShadow,
          color::kYellow, " RST Reporting System ");
  SetColors(app, color::kRed, color::kLightGrey);
  for (int i = 0; i < 6; ++i) CenterText(app.console, 2 + i, kRstLines[i]);

  BWINDOW(p, 12, 8, 19, 34, kDoubleFrame, color::kBrown, color::kLightGrey, kGrow, kBlackShadow,
          color::kYellow, " AM Table of Emissions ");
  SetColors(app, color::kBrown, color::kLightGrey);
  for (int i = 0; i < 7; ++i) PrintAt(app, 13 + i, 9, kAmLines[i]);
  // The whole AM window, frame and title included, goes brown on gray; its
  // shadow lies outside and keeps its color.
  PaintAttr(p.Screen(), 11, 7, 20, 35, MakeAttr(color::kBrown, color::kLightGrey));

  BWINDOW(p, 12, 39, 20, 64, kDoubleFrame, color::kBlue, color::kLightGrey, kGrow, kNoShadow,
          color::kRed, "FM Table of Emissions");
  // Still in the AM table's colors; the repaint below gives the final ones.
  for (int i = 0; i < 8; ++i) PrintAt(app, 13 + i, 40, kFmLines[i]);
  PaintAttr(p.Screen(), 11, 38, 21, 65, MakeAttr(color::kBrightWhite, color::kBrown));
}

void DrawMorseAndPhoneticsScreen(App& app) {
  Platform& p = app.platform;
  BWINDOW(p, 2, 2, 6, 78, kDoubleFrame, color::kBlack, color::kLightGrey, kGrow, kNoShadow,
          color::kRed, " International Morse Code  ");
  SetColors(app, color::kBlack, color::kLightGrey);
  for (int i = 0; i < 5; ++i) PrintAt(app, 2 + i, 2, kMorseLines[i]);

  BWINDOW(p, 10, 2, 15, 78, kDoubleFrame, color::kRed, color::kLightGrey, kGrow, kNoShadow,
          color::kBlack, "   International Phonetics   ");
  SetColors(app, color::kRed, color::kLightGrey);
  for (int i = 0; i < 4; ++i) PrintAt(app, 11 + i, 2, kPhoneticLines[i]);
}

}  // namespace

void ShowReferenceTables(App& app) {
  SetColors(app, color::kBrightWhite, color::kBlack);
  ClearScreen(app.console);
  DrawSignalReportScreen(app);
  PressAnyKeyAndWait(app);

  app.currentAttr = MakeAttr(color::kBrightWhite, color::kBlack);
  DissolveClear(app.platform, app.currentAttr);

  DrawMorseAndPhoneticsScreen(app);
  PressAnyKeyAndWait(app);
}

}  // namespace velmora
