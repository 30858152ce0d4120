// Radios. Until they are in place their save block is a zero-filled record
// of the saved size.
#pragma once

int RadioSaveGet(void** out);  // 12 bytes
