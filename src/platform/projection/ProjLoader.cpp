#include "ProjApi.h"

// Defined where the module's source is linked in (the GDAL module, the fuzzers).
extern "C" const ProjApi* mudsetup_proj_functions() __attribute__((weak));

const ProjApi* Proj(std::string* why) {
    return modules::TableOf(mudsetup_proj_functions, kProjModuleName, "mudsetup_proj_functions",
                            "map projections need PROJ: ", why);
}
