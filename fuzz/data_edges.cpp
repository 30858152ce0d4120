// The data readers ask the settings for a stored data folder and write a found
// one back. Fuzz targets of those readers keep the default settings and no
// settings file: there is nothing to load, and nothing is written. The file
// table lets the font packs prepare themselves: there are none here.
#include "vantor/vantor_config.h"
#include "vantor/vantor_fonts.h"

void Vantor_ConfigLoad(void) {}

bool Vantor_ConfigSetDataFolder(const char*) { return false; }

int Vantor_ConfigDataFolderProblem(const char*) { return 0; }

void VantorFonts::Prepare() {}
