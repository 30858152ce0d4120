// Stand-in for the photographable objects' room change; see the header.
#include "game/photo/photo_map_standin.h"

namespace PhotoMapStandin {

State& Get() {
    static State state;
    return state;
}

}  // namespace PhotoMapStandin

void PhotoObjAreaOn(int room) {
    ++PhotoMapStandin::Get().changes;
    PhotoMapStandin::Get().lastRoom = room;
}
