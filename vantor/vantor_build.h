// What the log's banner says of the build itself. It lives in a unit of its
// own, so that a new source revision or build time recompiles only that unit.
#pragma once

// "<date> <time>  commit <revision>  (<configuration>)"
const char* Vantor_BuildDescription();
