#include "game/system/pad_wrk.h"

PAD_WRK pad_wrk[2];
