// The event data of the synthetic disc.
#include "tools/gamedata/event_writer.h"
#include "tools/synthdisc/synthdisc.h"

#include <string>

namespace SynthDisc {

void AddEvents(TestData::DataSet& set) {
    const Bytes scripts = TestData::EventScriptFile({{0, TestData::EventStreams{}}});
    for (uint32_t file : kEventScripts) set.Add(file, scripts).name = "event_" + std::to_string(file) + ".bin";
    set.Add(kLadders, TestData::LadderFile({})).name = "ladder.ecb";
}

}  // namespace SynthDisc
