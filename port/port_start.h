// The port's start-up: hands the host and the console emulation what they
// take from the game (the mesh bridge, the over-the-shoulder camera, the IOP driver, the menu sounds, the
// options pages, the menu mouse's game side, the font files, the save icons and the play
// file's block sizes). The program's entry calls it before anything else
// runs, and so do the test and benchmark programs.
#pragma once

void Vantor_PortStart();
