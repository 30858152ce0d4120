// Per room buffer, the first free byte after what the buffer has loaded.
#pragma once

#include <cstdint>

void RoomLoadAddrSetBase(int buffer, void* p);
void* RoomLoadAddrReset(int buffer);
void* RoomLoadAddrGetCur(int buffer);
void RoomLoadAddrSetCur(int buffer, void* p);
void* RoomLoadAddrAdd(int buffer, uint32_t bytes);
