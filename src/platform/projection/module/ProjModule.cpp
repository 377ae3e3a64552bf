// The module's one entry: PROJ's functions, linked here.
#include "projection/ProjApi.h"

extern "C" __attribute__((visibility("default"))) const ProjApi* mudsetup_proj_functions() {
#define MUD_PROJ_ADDRESS(name) &::name,
    static const ProjApi api{{sizeof(ProjApi), MUDSETUP_VERSION},
                             MUD_PROJ_FUNCTIONS(MUD_PROJ_ADDRESS)};
#undef MUD_PROJ_ADDRESS
    return &api;
}
