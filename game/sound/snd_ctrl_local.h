// What the front end's system calls share with its effect and music tables.
#pragma once

// Empties the bank table without releasing anything.
void SndSeBankClearTable(void);
// Both music channels hold nothing.
void SndBgmClearChannels(void);
