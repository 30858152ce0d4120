// The photographable subjects of a room switched on when it is entered and
// off when it is left. Until the subjects are built these are played by
// stand-ins.
#pragma once

void PhotoObjAreaOn(int room);
void PhotoObjAreaOff(int room);
