// Free slots of the emulated kernel, counted by taking them all and giving
// them back: what a leak test compares before and after.
#pragma once

namespace TestKernel {

int FreeSemaphores();
int FreeThreads();

}  // namespace TestKernel
