// The module's one entry: netCDF's functions, linked here.
#include "mesh/NetcdfApi.h"

extern "C" __attribute__((visibility("default"))) const NetcdfApi* mudsetup_netcdf_functions() {
#define MUD_NETCDF_ADDRESS(name) &::name,
    static const NetcdfApi api{{sizeof(NetcdfApi), MUDSETUP_VERSION},
                               MUD_NETCDF_FUNCTIONS(MUD_NETCDF_ADDRESS)};
#undef MUD_NETCDF_ADDRESS
    return &api;
}
