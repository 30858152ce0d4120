// Stand-in for what the loading screens call of the mission-mode screens,
// which are not built yet. It keeps the name and signature of the real call
// and is weak, so that tests can replace it and the unit that owns it takes
// its place.
#pragma once

// Installs the mission loading screen's number hooks on its layout.
// Stand-in: installs nothing.
void MissionLoadSetHooks();
