// Stand-ins for the player services of the room scene; see the header.
#include "game/player/plyr_map_standin.h"


namespace PlyrMapStandin {

State& Get() {
    static State state;
    return state;
}

}  // namespace PlyrMapStandin

using PlyrMapStandin::Get;





int PlyrMdlLightIsOn() { return PlyrMapStandin::Get().modelLight; }

