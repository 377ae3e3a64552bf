// GDAL comes in a module loaded on first use: the layouts it is installed in must be where
// the programs look, and the module of this build must load.
#include "gis/GdalModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

bool Looks(const std::string& folder, const std::string& module) {
    const std::vector<std::string> c = gis::GdalModuleCandidates(folder);
    return std::find(c.begin(), c.end(), module) != c.end();
}

TEST(GdalModule, ProgramsAndThePythonPackageLookWhereTheModuleIsInstalled) {
    const std::string installed = "/usr/lib/mudsetup/modules/libmudsetup-gdal.so";
    EXPECT_TRUE(Looks("/usr/bin", installed));
    EXPECT_TRUE(Looks("/usr/bin/", installed));
    EXPECT_TRUE(Looks("/usr/lib/python3/dist-packages/mudsetup", installed));
    EXPECT_TRUE(Looks("/opt/x/bin", "/opt/x/lib/mudsetup/modules/libmudsetup-gdal.so"));
    // The build folder's programs, tests and Python package share one module.
    EXPECT_TRUE(Looks("/b/tests", "/b/lib/mudsetup/modules/libmudsetup-gdal.so"));
    EXPECT_TRUE(Looks("/b/python/mudsetup", "/b/lib/mudsetup/modules/libmudsetup-gdal.so"));
    // The nearest first: a build folder inside an installed tree takes its own.
    const std::vector<std::string> c = gis::GdalModuleCandidates("/usr/src/b");
    ASSERT_GE(c.size(), 2u);
    EXPECT_EQ(c[0], "/usr/src/b/lib/mudsetup/modules/libmudsetup-gdal.so");
}

TEST(GdalModule, TheModuleOfThisBuildLoads) {
    std::string error;
    const gis::GdalFunctions* f = gis::Gdal(&error);
    ASSERT_NE(f, nullptr) << error;
    EXPECT_EQ(f->size, sizeof(gis::GdalFunctions));
    std::vector<gis::LayerInfo> layers;
    EXPECT_FALSE(gis::ListLayers("/nonexistent/x.gpkg", &layers, &error));
    EXPECT_NE(error.find("x.gpkg"), std::string::npos) << error;
}

}  // namespace
