// The program's one control loop: full passes draw the main screen, menu
// passes show the menu bar and start the chosen activity.
#pragma once

#include "app/app.h"
#include "shell/menu_table.h"
#include "ui/menu.h"

namespace velmora {

// The engine's arguments for the main menu.
MenuRequest MainMenuRequest(App& app);

// Returns when the user chooses QUIT.
void MainMenuLoop(App& app);

// The whole program: start-up, the loop, and the cleared screen at the end.
void RunProgram(App& app);

}  // namespace velmora
