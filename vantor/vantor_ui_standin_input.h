// Stand-in for the developer overlay's menu-bar query until the overlay is
// built; the overlay's own header replaces this one.
#pragma once

namespace VantorUi {

// 1 while the overlay's main menu bar is shown.
int MainMenuBarVisible();

}  // namespace VantorUi
