// GDAL, PROJ, netCDF and libcrypto come in modules loaded on first use: the layouts they are installed
// in must be where the programs look, and the modules of this build must load.
#include "common/Modules.h"
#include "gis/GdalModule.h"
#include "host/CryptoApi.h"
#include "mesh/NetcdfApi.h"
#include "projection/ProjApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

bool Looks(const std::string& folder, const std::string& module) {
    const std::vector<std::string> c = modules::Candidates(folder, "libx.so");
    return std::find(c.begin(), c.end(), module) != c.end();
}

TEST(Modules, ProgramsAndThePythonPackageLookWhereTheModulesAreInstalled) {
    const std::string installed = "/usr/lib/mudsetup/modules/libx.so";
    EXPECT_TRUE(Looks("/usr/bin", installed));
    EXPECT_TRUE(Looks("/usr/bin/", installed));
    EXPECT_TRUE(Looks("/usr/lib/python3/dist-packages/mudsetup", installed));
    EXPECT_TRUE(Looks("/opt/x/bin", "/opt/x/lib/mudsetup/modules/libx.so"));
    // The build folder's programs, tests and Python package share the modules.
    EXPECT_TRUE(Looks("/b/tests", "/b/lib/mudsetup/modules/libx.so"));
    EXPECT_TRUE(Looks("/b/python/mudsetup", "/b/lib/mudsetup/modules/libx.so"));
    // The nearest first: a build folder inside an installed tree takes its own.
    const std::vector<std::string> c = modules::Candidates("/usr/src/b", "libx.so");
    ASSERT_GE(c.size(), 2u);
    EXPECT_EQ(c[0], "/usr/src/b/lib/mudsetup/modules/libx.so");
}

TEST(Modules, TheModulesOfThisBuildLoadAndAMissingOneSaysWhere) {
    std::string why;
    const gis::GdalFunctions* gdal = gis::Gdal(&why);
    ASSERT_NE(gdal, nullptr) << why;
    std::vector<gis::LayerInfo> layers;
    EXPECT_FALSE(gis::ListLayers("/nonexistent/x.gpkg", &layers, &why));
    EXPECT_NE(why.find("x.gpkg"), std::string::npos) << why;
    ASSERT_NE(Proj(&why), nullptr) << why;
    EXPECT_NE(Proj()->proj_context_create, nullptr);
    ASSERT_NE(Netcdf(&why), nullptr) << why;
    EXPECT_STREQ(Netcdf()->nc_strerror(0), "No error");
    ASSERT_NE(Crypto(&why), nullptr) << why;
    EXPECT_NE(Crypto()->EVP_sha256(), nullptr);

    struct Table {
        modules::TableHead head;
    };
    const modules::Loaded<Table> none("libmudsetup-none.so", "entry");
    EXPECT_EQ(none.table, nullptr);
    EXPECT_NE(none.why.find("libmudsetup-none.so is needed in lib/mudsetup/modules"),
              std::string::npos) << none.why;
    // A module whose table is of another form is refused, not called.
    const modules::Loaded<Table> other("libmudsetup-proj.so", "mudsetup_proj_functions");
    EXPECT_EQ(other.table, nullptr);
    EXPECT_NE(other.why.find("of another build"), std::string::npos) << other.why;
}

}  // namespace
