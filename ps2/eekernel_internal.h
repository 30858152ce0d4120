// Shared between the kernel's thread and gate units.
#pragma once

namespace VantorEeKernel {

// Stops the caller while another thread holds the suspend gate.
void PassSuspendGate();
bool ThreadExists(int id);

}  // namespace VantorEeKernel
