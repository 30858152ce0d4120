// The event marks of the 2D map: six saved flags that show or hide a few map
// items, and the two marks of room 42 replaced while its special stage runs.
// Game thread only.
#pragma once

#include <cstdint>

// Marks the presence of event marks on the map screen.
class CMarkEvent {
public:
    CMarkEvent() {}
    virtual ~CMarkEvent() {}
};

extern int8_t mark_event_flag[16];

void MarkEventFlagClear();
// Flags 0-5; other numbers are ignored.
void MarkEventFlagSet(int flag, int value);
int MarkEventFlagSaveGet(void** out);  // 16 bytes
// Not 0 when the event mark item is shown.
int MarkEventIsDrawn(int floor, int layer, int item);
// 1 in room 42 while the current player's special-room stage is 2-9.
int MarkEventIsSpecialRoom();
// 1 with the replacement sprite of the two special marks, else 0.
int MarkEventSpecialSprite(int layer, int floor, int item, void* unused, int* x, int* u, int* v, int* w, int* h);
