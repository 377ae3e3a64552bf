#include "NetcdfApi.h"

// Defined where the module's source is linked in (the fuzzers).
extern "C" const NetcdfApi* mudsetup_netcdf_functions() __attribute__((weak));

const NetcdfApi* Netcdf(std::string* why) {
    return modules::TableOf(mudsetup_netcdf_functions, kNetcdfModuleName,
                            "mudsetup_netcdf_functions", "netCDF meshes need netCDF: ", why);
}
