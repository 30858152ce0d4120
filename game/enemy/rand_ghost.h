// The random ghosts' answer to an area change. Until the random ghosts are
// built it is played by a stand-in.
#pragma once

void RandGhostAreaChange(short area);
