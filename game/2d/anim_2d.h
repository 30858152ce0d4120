// The layout-animation windows (message views, yes/no questions, the pause
// menu and the other pop-up windows). Not in place yet: no window is ever
// open.
#pragma once

// 1 when some open window is visible (its alpha times its fade reaches 128).
int LayoutAnimIsAnyVisible(void);
