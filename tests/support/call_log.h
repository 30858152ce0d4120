// A log of calls that tests keep: test doubles and marks append their names
// in call order, and the doubles that answer a query take the value a test
// set (or their fallback). Game thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace CallLogDetail {
inline std::vector<std::string> log;
inline std::map<std::string, int> values;
inline void (*hook)(const char*) = nullptr;
}  // namespace CallLogDetail

// Appends a call to the log.
inline void CallLogAdd(const char* name) {
    CallLogDetail::log.emplace_back(name);
    if (CallLogDetail::hook != nullptr) CallLogDetail::hook(name);
}
inline std::vector<std::string>& CallLogGet() { return CallLogDetail::log; }
inline void CallLogClear() { CallLogDetail::log.clear(); }
// Called with each name as it is logged (null: none), so a test can look at
// state in the middle of a frame.
inline void CallLogSetHook(void (*hook)(const char* name)) { CallLogDetail::hook = hook; }

// Logs the query and returns its value: the one set, else `fallback`.
inline int CallQuery(const char* name, int fallback) {
    CallLogAdd(name);
    auto it = CallLogDetail::values.find(name);
    return it == CallLogDetail::values.end() ? fallback : it->second;
}
inline void CallQuerySet(const char* name, int value) { CallLogDetail::values[name] = value; }
// Forgets every set value.
inline void CallQueryReset() { CallLogDetail::values.clear(); }
