// Shared by the card machines.
#pragma once

// True when the read (write) machine's last failure closed its file itself.
bool McFileReadClosedFile(void);
bool McFileWriteClosedFile(void);
