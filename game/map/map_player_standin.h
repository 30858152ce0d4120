// Stand-ins for what the player's camera-cut check reads of the cameras
// until those are built: the event camera's change flag. Answers come from a
// record tests can fill.
#pragma once

// The event camera's change flag, and its reset.
int MapCamGetEventChangeFlg();
void MapCamClearEventChangeFlg();

namespace MapPlayerStandin {

struct State {
    int eventChange = 0;
};
State& Get();

}  // namespace MapPlayerStandin
