/*
 * Keeps called names in one list and set values in one map; StandinQuery logs through StandinLog,
 * so a query reaches the hook too.
 */
#include "game/game_standin_log.h"

#include <map>

namespace {

std::vector<std::string> standin_log;
std::map<std::string, int> standin_values;
void (*standin_hook)(const char*) = nullptr;

}  // namespace

void StandinLog(const char* name) {
    // The stand-ins run every frame in the program too: keep the newest part.
    if (standin_log.size() >= 65536) standin_log.erase(standin_log.begin(), standin_log.begin() + 32768);
    standin_log.emplace_back(name);
    // The name is already in the log here, so the hook finds it as the last entry.
    if (standin_hook != nullptr) standin_hook(name);
}

void StandinLogSetHook(void (*hook)(const char* name)) { standin_hook = hook; }

std::vector<std::string>& StandinLogGet() { return standin_log; }

void StandinLogClear() { standin_log.clear(); }

int StandinQuery(const char* name, int fallback) {
    StandinLog(name);
    auto it = standin_values.find(name);
    return it == standin_values.end() ? fallback : it->second;
}

// Setting a name again overwrites its earlier value.
void StandinQuerySet(const char* name, int value) { standin_values[name] = value; }

void StandinQueryReset() { standin_values.clear(); }
