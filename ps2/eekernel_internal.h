// Shared between the kernel's thread and gate units.
#pragma once

namespace VantorEeKernel {

// Stops the caller while another thread holds the suspend gate.
void PassSuspendGate();
// Passes the gate when no other thread holds it; false (not passed) when one
// does.
bool TryPassSuspendGate();
bool ThreadExists(int id);

}  // namespace VantorEeKernel
