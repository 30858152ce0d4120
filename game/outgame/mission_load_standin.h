// Stand-in for what the loading screens call of the mission-mode screens,
// which are not built yet. It keeps the name and signature of the real call;
// the unit that owns it replaces this file (both together fail the link).
#pragma once

// Installs the mission loading screen's number hooks on its layout.
// Stand-in: installs nothing.
void MissionLoadSetHooks();
