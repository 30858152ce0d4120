// What the event units share about the file in place: setting a loaded
// file (after its check) and forgetting it.
#pragma once

#include <cstdint>

// Checks the file and, when it passes, makes it the event data; 0 (and no
// data) when it fails.
int EvDataSet(const uint8_t* data, uint32_t size);
void EvDataForget();
