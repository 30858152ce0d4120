// Motion math shared with the 3D layer.
#pragma once

// The rotation matrix of a unit quaternion (x, y, z, w); row 3 is (0, 0, 0, 1).
void motQuaternion2Matrix(float (*m)[4], const float* q);
