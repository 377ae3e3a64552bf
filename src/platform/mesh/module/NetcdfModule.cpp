// The module's one entry: netCDF's functions, linked here.
#include "mesh/NetcdfApi.h"

MUD_MODULE_ENTRY(NetcdfApi, MUD_NETCDF_FUNCTIONS, mudsetup_netcdf_functions)
