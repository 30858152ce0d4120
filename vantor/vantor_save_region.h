// Regional conversion of gameplay slots: between the European side (native
// or European console layout) and the console layout of the European, US or
// Japanese release, through the European console layout and the regional
// tables. A refusal is false with one fixed sentence in error; out is
// replaced only on success. Mission times of a European console save count
// 25 or 30 frames a second, the rate the caller passes.
#pragma once

#include "vantor/vantor_save_codec.h"
#include "vantor/vantor_save_tables.h"

#include <string>

namespace VantorSave {

// Save directory, display label and console slot size of a region (0 to 2);
// another value throws std::runtime_error("Unknown save region.").
std::string RegionFolder(int region);
std::string RegionLabel(int region);
size_t RegionalSize(int region);

// What a conversion between the two regions loses; empty for the same one.
std::string RegionNotice(int from, int to);

// Rescales the timed mission records of a native slot from one frame rate
// (25 or 30) to another and reseals it; throws on a bad rate or time.
void Timing(Bytes& native, int from_rate, int to_rate, const RegionTables& tables);

bool ExportRegion(const Bytes& slot, int target, Bytes& out, std::string& error, int rate);
bool ImportRegion(const Bytes& slot, int source, Bytes& out, std::string& error, int rate);
// The same over other tables.
bool ExportRegion(const Bytes& slot, int target, Bytes& out, std::string& error, int rate, const RegionTables& tables);
bool ImportRegion(const Bytes& slot, int source, Bytes& out, std::string& error, int rate, const RegionTables& tables);

}  // namespace VantorSave
