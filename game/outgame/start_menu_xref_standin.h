// Stand-ins for the start menu's calls into its pages that are not built
// yet: binding the hook lists of the mission page, the points shop and the
// gallery menu. Each keeps the name and signature of the real call and only
// logs it; when a page is built, its stand-in here goes.
#pragma once

void StartMenuMissionSetHooks();
void StartMenuOptionSetHooks();
void StartMenuGallerySetHooks();
