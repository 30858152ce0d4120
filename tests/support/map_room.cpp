/*
 * Sets up the map's global room buffers directly, or polls the real loader until it is done. A
 * buffer is emptied before a room is put into it, so rooms can replace each other between tests.
 */
#include "support/map_room.h"

#include <cstring>

#include "game/file/fileload.h"
#include "game/map/MapDraw.h"
#include "game/map/MapLoad.h"
#include "game/map/MapRoomFile.h"
#include "game/map/map_height.h"
#include "support/model_writer.h"
#include "support/sound_system.h"

namespace TestData {

void MapNoRooms() {
    MapLoadDeleteRoom(0);
    MapLoadDeleteRoom(1);
}

MAP_ROOM_DAT* MapResidentRoom(int b, int room, const std::vector<Bytes>& entries, uint32_t at) {
    MAP_ROOM_DAT& r = MapLoadBuff[b];
    MapLoadDeleteRoom(b);
    r.room = room;
    r.flags = 0;
    std::memset(MapDrawGetLightPtr4BuffBank(b, 0), 0, sizeof(GRA3DLIGHTDATA));
    std::memset(MapDrawGetLightPtr4BuffBank(b, 1), 0, sizeof(GRA3DLIGHTDATA));
    // Without entries the room has no container set here and no height map is prepared; the lights
    // are already cleared.
    if (entries.empty()) return &r;
    const Bytes container = Pk4(entries);
    PlaceBytes(at, container);
    r.file[1] = at;
    r.file_size[1] = static_cast<uint32_t>(container.size());
    uint32_t size = 0;
    if (void* height = MapLoadGetRoomData(&r, ROOM_DATA_HEIGHT, &size)) MhInitMapHeight(height, size, r.offset, b);
    return &r;
}

bool MapLoadFinish() {
    bool arrived = false;
    const bool done = TestSound::WaitUntil([&] {
        if (MapLoadWaitMain() != 0) return false;
        // Sampled in the same poll that sees the room load end; on a time-out it stays false.
        arrived = IsLoadEndAll() == 1;
        return true;
    });
    return done && arrived;
}

}  // namespace TestData
