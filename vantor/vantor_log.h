// The process log: a "port" stream for the port's own messages (everything
// sent through SDL_Log lands there) and a "rom" stream for the game's printf
// output. Both go to "vantor.log" in the user folder (4 MiB a file, three
// rotated files kept, rotated at every start) and to a coloured console.
//
// Environment: VANTOR_LOG_LEVEL (trace, debug, info, warn, error, critical,
// off), VANTOR_LOG_ROM and VANTOR_LOG_CONSOLE ("0", "off", "false", "no"
// switch the rom stream or the console copy off).
#pragma once

#include <cstdarg>

extern "C" {

// Opens the log. Called first thing in the process entry; idempotent.
void Vantor_LogInit(void);

// The game's printf. Text is collected per thread and logged a line at a
// time; lines starting with the game's error, warning or assert markers are
// raised to that severity. Returns the formatted length (8191 when cut), 0
// for a null or rejected format.
int Vantor_LogPrintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int Vantor_LogVPrintf(const char* fmt, va_list args);

// Logs this thread's unfinished line, then flushes both streams.
void Vantor_LogFlush(void);

// The log file's path, or null when the log runs on the console only.
const char* Vantor_LogPath(void);

}  // extern "C"
