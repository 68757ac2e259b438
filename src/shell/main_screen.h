// The main screen behind the menu: the framed light-grey backdrop with the
// block logo, the operator box with the date and the clock, and the version
// banner. Also the loading and saving of the configuration.
#pragma once

#include <string>

#include "shell/app.h"

namespace velmora {

// Fills config and soundOn from VELMORA.CFG, creating the file with the
// defaults when it is missing. Gives the one-line notice the user needs when
// the file could not be read, is damaged or could not be created; empty
// when all went well.
std::string LoadConfig(App& app);
// Writes config to VELMORA.CFG; false, with the reason in words, when the
// file could not be written.
bool SaveConfig(App& app, std::string& reason);
// soundOn as the configuration's sound switch says.
void ApplySoundSwitch(App& app);

// What the user is told about the settings file.
constexpr const char* kConfigUnreadable = "VELMORA.CFG could not be read: using defaults";
constexpr const char* kConfigDamaged = "VELMORA.CFG is damaged: defaults stand in for bad values";
constexpr const char* kNotSaved = "Settings not saved: ";
// The keyboard's Insert, Caps Lock, Num Lock and Scroll Lock toggles; only
// Insert can be reached from a terminal.
void SetLockKeys(App& app, int insert, int capsLock, int numLock, int scrollLock);

void DrawBackdrop(App& app, int fg, int bg);
void DrawMainScreen(App& app);
void SaveMainScreen(App& app);
void RestoreMainScreen(App& app);

// The banner on row 25.
extern const char* const kVersionBanner;

}  // namespace velmora
