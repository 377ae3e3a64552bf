// The netCDF functions the UGRID reader calls, from the module libmudsetup-netcdf.so
// (common/Modules.h), loaded the first time a netCDF mesh is read.
#pragma once

#include "common/Modules.h"

#include <netcdf.h>

#include <string>

#define MUD_NETCDF_FUNCTIONS(X)                                                                 \
    X(nc_open) X(nc_close) X(nc_strerror) X(nc_inq_att) X(nc_inq_attid) X(nc_get_att_text)      \
    X(nc_get_att_double) X(nc_inq_varid) X(nc_inq_dimid) X(nc_inq_vartype) X(nc_inq_varndims)   \
    X(nc_inq_vardimid) X(nc_inq_dimlen) X(nc_inq_dimname) X(nc_inq_varname) X(nc_inq_nvars)     \
    X(nc_get_var_double) X(nc_get_var_int)

struct NetcdfApi {
    modules::TableHead head;
    MUD_NETCDF_FUNCTIONS(MUD_MODULE_POINTER)
};

inline constexpr const char* kNetcdfModuleName = "libmudsetup-netcdf.so";

// The functions, loaded on the first call; null with the reason (why may be null) when the
// module cannot be loaded. A program that links the module's source gets them from there.
const NetcdfApi* Netcdf(std::string* why = nullptr);
