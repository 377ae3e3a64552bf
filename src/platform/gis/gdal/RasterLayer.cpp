/*
 * Reads a raster file through GDAL into a picture in the map's projection, either the whole raster
 * at most maxSide pixels a side or a given window at a given size. ReadRaster first checks the
 * file with the guard and the projection's EPSG code, then opens the raster, turns a colour table
 * or a non-byte type into byte bands through a virtual copy, and asks GDAL for the extent in the
 * map's projection. It then warps into memory with an added alpha band and packs the bands into
 * premultiplied ARGB. Drivers are registered once per process. GDAL's messages are silenced for
 * the call, and the last one becomes the reason given.
 */
#include "gis/RasterLayer.h"
#include "gis/VectorLayer.h"

#include "fileio/GuardedFile.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal.h>
#include <gdal_alg.h>
#include <gdal_utils.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <mutex>

namespace gis {
namespace {

// The guard refuses raster files above 256 GB.
constexpr fileio::FileKind kRasterFiles{"raster files", 256 * fileio::kGB};

// call_once sets the option before the drivers are registered, once per process, even when several
// threads read at the same time.
void RegisterDrivers() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Reading must leave no statistics files (.aux.xml) beside the user's raster.
        CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
        GDALAllRegister();
    });
}

// Closes the dataset on every return path; a null handle is skipped.
struct DatasetCloser {
    void operator()(void* ds) const {
        if (ds)
            GDALClose(ds);
    }
};
using Dataset = std::unique_ptr<void, DatasetCloser>;

// CPLErrorReset is called before each read, so the message is this read's own; the fallback is
// used when GDAL left none.
std::string LastGdalError(const std::string& fallback) {
    const char* message = CPLGetLastErrorMsg();
    return message && *message ? std::string(message) : fallback;
}

// The WKT of the projection, empty when GDAL does not know it.
std::string ProjectionWkt(const std::string& projection) {
    // Only projections with an EPSG code can be given to GDAL; 0 or a negative code gives the
    // empty WKT.
    const int epsg = EpsgOfProjection(projection);
    if (epsg <= 0)
        return {};
    OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
    std::string wkt;
    if (OSRImportFromEPSG(srs, epsg) == OGRERR_NONE) {
        char* text = nullptr;
        if (OSRExportToWkt(srs, &text) == OGRERR_NONE && text)
            wkt = text;
        // The WKT text was allocated by GDAL, so it is freed with CPLFree.
        CPLFree(text);
    }
    OSRDestroySpatialReference(srs);
    return wkt;
}

// Options for the GDAL utilities, as their command lines take them.
class Args {
public:
    Args& operator<<(const std::string& a) {
        m_args.push_back(a);
        return *this;
    }
    // The pointers point into m_args and stay valid only while this Args lives unchanged; the list
    // ends with a null, as GDAL's option parsers expect.
    char** List() {
        m_pointers.clear();
        for (std::string& a : m_args)
            m_pointers.push_back(a.data());
        m_pointers.push_back(nullptr);
        return m_pointers.data();
    }

private:
    std::vector<std::string> m_args;
    std::vector<char*> m_pointers;
};

// The shortest text that reads back to the same double, for the warp's -te bounds; "0" if the
// conversion fails.
std::string Number(double v) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

} // namespace

namespace {
// The whole raster at most maxSide pixels a side, or the window.
bool ReadRaster(const std::string& path, const std::string& projection, int maxSide,
                const RasterWindow* window, RasterPicture& picture, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    {
        // The guard is scoped so that its file is closed again before GDAL opens the path.
        fileio::InFile guard;
        if (const auto failure = guard.Open(path, kRasterFiles))
            return fail("the raster file " + failure->Text());
    }
    const std::string targetWkt = ProjectionWkt(projection);
    if (targetWkt.empty())
        return fail("the map's projection '" + projection + "' has no EPSG code that GDAL knows");
    RegisterDrivers();
    CPLErrorReset();
    // PopHandler removes the quiet handler again on every return below.
    CPLPushErrorHandler(CPLQuietErrorHandler);
    struct PopHandler {
        ~PopHandler() { CPLPopErrorHandler(); }
    } pop;

    Dataset source(GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
    if (!source)
        return fail(LastGdalError("GDAL cannot read it as a raster"));
    const int bands = GDALGetRasterCount(source.get());
    if (bands < 1)
        return fail("it holds no raster bands");
    double transform[6];
    const char* sourceWkt = GDALGetProjectionRef(source.get());
    // Both a CRS and a geotransform are needed, or nothing can be placed on the map.
    if (!sourceWkt || !*sourceWkt || GDALGetGeoTransform(source.get(), transform) != CE_None)
        return fail("it states no coordinate reference system or no georeferencing");

    // Colour tables and data types other than bytes become red, green, blue and alpha bytes
    // before the reprojection mixes neighbouring cells.
    GDALRasterBandH first = GDALGetRasterBand(source.get(), 1);
    // Only a single band is read through its colour table.
    const bool palette = bands == 1 && GDALGetRasterColorTable(first) != nullptr;
    const bool bytes = GDALGetRasterDataType(first) == GDT_Byte;
    Dataset expanded;
    if (palette || !bytes) {
        Args args;
        args << "-of" << "VRT";
        if (palette)
            args << "-expand" << "rgba";
        else
            args << "-ot" << "Byte" << "-scale";
        GDALTranslateOptions* options = GDALTranslateOptionsNew(args.List(), nullptr);
        // An empty name with the VRT format gives a virtual dataset that reads from source;
        // expanded is declared after source, so it is closed first.
        expanded.reset(GDALTranslate("", source.get(), options, nullptr));
        GDALTranslateOptionsFree(options);
        if (!expanded)
            return fail(LastGdalError("its bands cannot be turned into colours"));
    }
    GDALDatasetH input = expanded ? expanded.get() : source.get();

    // The extent and resolution in the map's projection, then fewer cells where the raster
    // is larger than the picture: the warp reads the overview nearest that resolution, and
    // takes the nearest cell of it (six times faster than interpolating, and the picture is
    // scaled again when drawn anyway).
    void* transformer = GDALCreateGenImgProjTransformer(input, sourceWkt, nullptr, targetWkt.c_str(), FALSE, 0, 1);
    if (!transformer)
        return fail(LastGdalError("it cannot be transformed into the map's projection"));
    double outTransform[6];
    int columns = 0, rows = 0;
    const CPLErr suggested =
        GDALSuggestedWarpOutput(input, GDALGenImgProjTransform, transformer, outTransform, &columns, &rows);
    GDALDestroyGenImgProjTransformer(transformer);
    if (suggested != CE_None || columns <= 0 || rows <= 0)
        return fail(LastGdalError("it cannot be transformed into the map's projection"));
    double xMin = outTransform[0], yMax = outTransform[3];
    double xMax = xMin + columns * outTransform[1], yMin = yMax + rows * outTransform[5];
    // For example, 4000 by 3000 cells with maxSide 1000 give shrink 4 and a picture of 1000 by
    // 750. A maxSide below 16 counts as 16, and a raster that is already small is never enlarged.
    const double shrink = std::max(1.0, static_cast<double>(std::max(columns, rows)) / std::max(16, maxSide));
    int width = std::max(1, static_cast<int>(std::lround(columns / shrink)));
    int height = std::max(1, static_cast<int>(std::lround(rows / shrink)));
    // Bilinear only when the raster is read at its own resolution.
    bool nearest = shrink > 1;
    if (window) {
        // A window must have a positive extent and a size from 1 to 16384 pixels a side.
        if (!(window->xMax > window->xMin && window->yMax > window->yMin) || window->width < 1 ||
            window->height < 1 || window->width > 16384 || window->height > 16384)
            return fail("the window asked for is empty or too large");
        xMin = window->xMin, yMin = window->yMin, xMax = window->xMax, yMax = window->yMax;
        width = window->width;
        height = window->height;
        nearest = true; // the cells as they are, however large they are drawn
    }

    Args args;
    args << "-of" << "MEM" << "-t_srs" << targetWkt << "-te" << Number(xMin) << Number(yMin) << Number(xMax)
         << Number(yMax) << "-ts" << std::to_string(width) << std::to_string(height) << "-r"
         << (nearest ? "near" : "bilinear") << "-dstalpha";
    GDALWarpAppOptions* options = GDALWarpAppOptionsNew(args.List(), nullptr);
    GDALDatasetH inputs[] = {input};
    int usage = 0;
    Dataset warped(GDALWarp("", nullptr, 1, inputs, options, &usage));
    GDALWarpAppOptionsFree(options);
    if (!warped)
        return fail(LastGdalError("it cannot be transformed into the map's projection"));

    // The last band is the alpha the warp added; before it grey or red, green, blue (and the
    // file's own alpha, which the warp folded into its own).
    const int count = GDALGetRasterCount(warped.get());
    // The product is taken in size_t, not int.
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<std::vector<unsigned char>> channel(4, std::vector<unsigned char>(cells, 255));
    const int colourBands = count - 1;
    // With grey, the warp gives 2 bands and the sources are {1,1,1,2}; with red, green and blue it
    // gives 4 bands and {1,2,3,4}.
    const int sources[4] = {1, colourBands >= 3 ? 2 : 1, colourBands >= 3 ? 3 : 1, count};
    for (int c = 0; c < 4; ++c) {
        GDALRasterBandH band = GDALGetRasterBand(warped.get(), sources[c]);
        if (!band || GDALRasterIO(band, GF_Read, 0, 0, width, height, channel[c].data(), width, height, GDT_Byte, 0,
                                  0) != CE_None)
            return fail(LastGdalError("its cells cannot be read"));
    }
    picture.width = width;
    picture.height = height;
    picture.xMin = xMin;
    picture.xMax = xMax;
    picture.yMin = yMin;
    picture.yMax = yMax;
    // The cell size is taken from the suggested warp even when a window sets the picture's extent
    // and size.
    picture.cell = std::abs(outTransform[1]);
    picture.argb.resize(cells);
    for (size_t i = 0; i < cells; ++i) {
        const unsigned a = channel[3][i];
        // Each colour is premultiplied by alpha with rounding: v 200 and a 128 give
        // (25600+127)/255, which is 100.
        auto pre = [a](unsigned v) { return (v * a + 127) / 255; };
        picture.argb[i] = (a << 24) | (pre(channel[0][i]) << 16) | (pre(channel[1][i]) << 8) | pre(channel[2][i]);
    }
    return true;
}
} // namespace

bool ReadRasterPicture(const std::string& path, const std::string& projection, int maxSide,
                       RasterPicture& picture, std::string* error) {
    // No window: maxSide bounds the picture.
    return ReadRaster(path, projection, maxSide, nullptr, picture, error);
}

bool ReadRasterWindow(const std::string& path, const std::string& projection,
                      const RasterWindow& window, RasterPicture& picture, std::string* error) {
    // maxSide is 0 here, since the window's own width and height replace the computed size.
    return ReadRaster(path, projection, 0, &window, picture, error);
}

} // namespace gis
