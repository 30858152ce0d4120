// The room data the player's sight tests read: walls for the line tests (a
// region file on floor 0 whose outline spans a large square around the
// origin, so lines start inside a room, with line blockers as walls; the
// region registry is emptied when it goes), and a collision file whose map
// objects lie under the character.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace TestData {

// Makes `room` resident in buffer 0 and the current area, with this
// collision file as entry 3 of its room data (placed at console address
// `at`), prepared; the file's address, null when it was refused.
void* CollisionRoom(int room, const std::vector<uint8_t>& rcb, uint32_t at = 0x01400000);

class SightRoom {
public:
    // The outline x -half..half, z about the same (shifted by 0.37 half),
    // without walls.
    explicit SightRoom(float half = 10000.0f);
    ~SightRoom();
    SightRoom(const SightRoom&) = delete;
    SightRoom& operator=(const SightRoom&) = delete;
    // Adds a wall square x0..x1, z0..z1 (world x and z). A see-through wall
    // (a pass-flagged blocker) stops only the strict line tests.
    void Wall(float x0, float z0, float x1, float z1, bool seeThrough = false);
    // Takes every wall away.
    void NoWalls();

private:
    void Register();
    float half_;
    struct WallSquare {
        std::array<float, 4> xz;
        bool seeThrough;
    };
    std::vector<WallSquare> walls_;
};

}  // namespace TestData
