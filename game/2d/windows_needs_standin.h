// Stand-in for what the windows call of the menu mouse that is not built
// yet. It keeps the name and signature of the real call and is weak; the
// menu mouse replaces it.
#pragma once

// Notes the yes/no choice (0, 1, or -1 none) a window is drawing this frame
// with the layout being drawn. Stand-in: nothing is noted.
void MenuMouseNoteChoice(int choice);
