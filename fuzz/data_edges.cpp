// The data readers ask the settings for a stored data folder and write a found
// one back. Fuzz targets of those readers keep the default settings and no
// settings file: there is nothing to load, and nothing is written.
#include "vantor/vantor_config.h"

void Vantor_ConfigLoad(void) {}

bool Vantor_ConfigSetDataFolder(const char*) { return false; }
