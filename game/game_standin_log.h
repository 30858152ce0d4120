// The record the stand-ins of later units keep: each logs its name when
// called, in call order, and the readiness and enable queries answer from a
// table of named values that tests set (readiness 1 unless set). Game
// thread only.
#pragma once

#include <string>
#include <vector>

// Appends a call to the log.
void StandinLog(const char* name);
std::vector<std::string>& StandinLogGet();
void StandinLogClear();
// Called with each name as it is logged (null: none), so a test can look at
// state in the middle of a frame.
void StandinLogSetHook(void (*hook)(const char* name));

// Logs the query and returns its value: the one set, else `fallback`.
int StandinQuery(const char* name, int fallback);
void StandinQuerySet(const char* name, int value);
// Forgets every set value.
void StandinQueryReset();
