/*
 * Joins the build's details into one string literal at compile time.
 */
#include "vantor/vantor_build.h"

#include "vantor_build_info.h"

const char* Vantor_BuildDescription() {
    // Both VANTOR_ macros must expand to string literals.
    return __DATE__ " " __TIME__ "  commit " VANTOR_REVISION "  (" VANTOR_BUILD_CONFIG ")";
}
