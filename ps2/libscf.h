// System configuration: the console's language and clock settings.
#pragma once

struct sceCdCLOCK;

enum {
    SCE_JAPANESE_LANGUAGE = 0,
    SCE_ENGLISH_LANGUAGE = 1,
    SCE_FRENCH_LANGUAGE = 2,
    SCE_SPANISH_LANGUAGE = 3,
    SCE_GERMAN_LANGUAGE = 4,
    SCE_ITALIAN_LANGUAGE = 5,
};

extern "C" {

// Always English on the host.
int sceScfGetLanguage(void);
// Leaves the record as it is: the disc library's clock already reads local time.
void sceScfGetLocalTimefromRTC(sceCdCLOCK* clock);

}  // extern "C"
