// Stand-ins for what the player's movement and camera-cut check read of the
// cameras until those are built: whether the over-the-shoulder camera owns
// movement and the yaw it gives, and the cut flags of the event and rail
// cameras. Answers come from a record tests can fill.
#pragma once

// 1 while the over-the-shoulder camera decides movement directions.
int Vantor_OverShoulderOwnsMovement();
// While that camera is on: 1 and the yaw movement refers to, else 0.
int Vantor_OverShoulderMoveYaw(int moving, float* out, float yaw);
// The event camera's change flag, and its reset; the rail camera's cut
// flag.
int MapCamGetEventChangeFlg();
void MapCamClearEventChangeFlg();
int CamRailGetCutFlg();

namespace MapPlayerStandin {

struct State {
    int ownsMovement = 0;
    int shoulderYawSet = 0;  // MoveYaw answers 1 with shoulderYaw
    float shoulderYaw = 0.0f;
    int eventChange = 0;
    int railCut = 0;
};
State& Get();

}  // namespace MapPlayerStandin
