// The game's save directories on the card: their names and file names, the
// icon file and icon.sys record written into each, and the sizes used to
// decide whether a card has room. Kinds as for the save files: 0 the game
// directory, 1..5 the album directories.
#pragma once

#include <cstdint>

enum {
    MC_NAME_MAX = 64,        // card names and paths, the NUL included
    MC_ICON_SYS_SIZE = 964,
    MC_ICON_TITLE_MAX = 68,  // the two title lines of icon.sys, the NUL included
};

// The directory name; empty for kinds above 5.
void MemoryCardSetDirName(char* destination, int kind);
// The directory + "/*", the name that lists it.
void MemoryCardMakeSearchDirPath(char* destination, int kind);
// "/" + directory + "/" + data file `index` ("//" for kinds above 5).
void MemoryCardSetFilePath(char* destination, int kind, int index);
void MemoryCardSetIconSysPath(char* destination, int kind);
void MemoryCardSetIconFilePath(char* destination, int kind, int index);
void MemoryCardSetIconFileName(char* destination, int kind, int index);
// The title as stored in icon.sys: the game's title line directly followed
// by the kind's second line (the first line alone for kinds above 5).
void MemoryCardSetIconTitleName(char* destination, int kind);
// Fills a record of MC_ICON_SYS_SIZE bytes.
void MemoryCardSetIconSysData(uint8_t* record, int kind);

// The game file holding the icon, and that file's size.
int GetIconDataLabel(int kind, int index);
int GetIconDataSize(int kind, int index);

// Data files of the kind; entries of its listing ("." and ".." included).
int GetMemoryCardDataFileNum(int kind);
int GetMemoryCardAllFileNum(int kind);
// Bytes and clusters a directory of the kind takes on the card.
int GetMemoryCardDirSize(int kind);
int GetMemoryCardDirSizeCluster(int kind);
// After a listing of the directory: true when it holds what it should. Play
// files may have either the console's or this program's size.
bool MemoryCardCheckDirBroken(int kind);
