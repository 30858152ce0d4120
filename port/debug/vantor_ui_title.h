// The overlay window "Vantor Title Screen": edits the title backdrop's
// settings ([title] and its scenes) in the settings record while the title
// room shows them, steers and previews the title camera, and copies scenes
// to and from the clipboard as settings-file text. The overlay's autosave
// writes the file. Game thread only, inside an overlay frame.
#pragma once

#include <string>

namespace VantorUiTitle {

// The Settings menu's "Title screen..." item, which opens the window.
void MenuItem();
// Every overlay frame, open or not: a closed window releases the title's
// scene hold and forgets the selection.
void Draw();
// Copies one scene (or, when negative, the whole title text) to the
// clipboard; the note says what.
void CopyText(int scene);
// Takes the clipboard's scene sections, appended or replacing all.
void PasteText(bool replace);

// The Room list's choice for the selected scene: a room on the disc
// becomes the scene's, whose camera then places itself when the room
// loads; false (nothing changed) for a room that cannot be picked.
bool PickRoom(int area);

// The window's state, for tests.
bool IsOpen();
void SetOpen(bool open);
int Selected();
void SetRotateWhileOpen(bool rotate);
int CaptureMovedRoom();
const std::string& ClipNote();

}  // namespace VantorUiTitle
