// Stand-in for the door and light-region walls until the room contents are
// built: there are no such walls, so nothing is pushed and no line is blocked.
#pragma once

// 1 when a wall of the label (negative: any) pushed pos; here 0.
int MapLBuffWallPushOut(float radius, int label, float* pos);
// 1 when the segment p-q crosses a wall of the label; here 0.
int MapLBuffLineCheck(int ignored, int label, const float* p, const float* q);
