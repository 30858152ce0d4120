// Stand-ins for what the tattoo event calls of units not built yet: the
// ghosts' object effects. Each keeps the name and signature of the real call, logs it to the stand-in log and does the least
// its callers need; the units that own them replace this file (both
// together fail the link).
#pragma once

struct ENE_WRK;

void EneObjEffSetRate(ENE_WRK* ene, float rate);
