// The module's one entry: the table of what it does.
#include "gis/GdalModule.h"

extern "C" __attribute__((visibility("default"))) const gis::GdalFunctions*
mudsetup_gdal_functions() {
    static const gis::GdalFunctions functions{
        {sizeof(gis::GdalFunctions), MUDSETUP_VERSION},
        gis::ReadRasterPicture,
        gis::ReadRasterWindow,
        gis::ReadLayer,
        gis::ListLayers,
        gis::WriteLayers,
    };
    return &functions;
}
