// The overlay window "Event browser": the story event catalogue as trees by
// Hour, by room and for the shared events, a text filter, the details of one
// event with its conditions judged live, and the buttons that start
// chapters, jump, teleport and force states through the jump job. It only
// reads the catalogue and requests jobs. Game thread only.
#pragma once

// Draws the window while *open; its close button clears *open.
void Vantor_EventsDrawWindow(bool* open);

namespace VantorEvents {

// The selection, the filter and the hide switch back to their start (tests).
void ResetBrowser();
int SelectedEvent();
// Puts text in the filter field as if typed (tests).
void SetBrowserFilter(const char* text);

}  // namespace VantorEvents
