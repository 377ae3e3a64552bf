// The PROJ functions the projections call, from the module libmudsetup-proj.so
// (common/Modules.h), loaded the first time a coordinate reference system is looked up or a
// transformation made: most sessions never do.
#pragma once

#include "common/Modules.h"

#include <proj.h>

#include <string>

#define MUD_PROJ_FUNCTIONS(X)                                                                   \
    X(proj_context_create) X(proj_context_destroy) X(proj_log_level) X(proj_create)            \
    X(proj_destroy) X(proj_get_type) X(proj_errno_reset) X(proj_errno) X(proj_get_id_auth_name) \
    X(proj_get_id_code) X(proj_identify) X(proj_list_get_count) X(proj_list_get)                \
    X(proj_list_destroy) X(proj_int_list_destroy) X(proj_create_crs_to_crs)                     \
    X(proj_normalize_for_visualization) X(proj_context_errno) X(proj_context_errno_string)      \
    X(proj_trans) X(proj_coord)

struct ProjApi {
    modules::TableHead head;
    MUD_PROJ_FUNCTIONS(MUD_MODULE_POINTER)
};

inline constexpr const char* kProjModuleName = "libmudsetup-proj.so";

// The functions, loaded on the first call; null with the reason (why may be null) when the
// module cannot be loaded. A program that links the module's source gets them from there.
const ProjApi* Proj(std::string* why = nullptr);
