// The module's one entry: PROJ's functions, linked here.
#include "projection/ProjApi.h"

MUD_MODULE_ENTRY(ProjApi, MUD_PROJ_FUNCTIONS, mudsetup_proj_functions)
