// Small GIS layers written through GDAL for the import tests, and layers read back for the
// export tests.
#pragma once

#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace gistest {

// One feature to write: its geometry as WKT and the text for its "name" field.
struct Written {
    std::string wkt;
    std::string name;
};

// One layer of features (WKT) with a "name" field, in the CRS of epsg (0: none stated).
inline void WriteLayer(const std::string& path, const char* driverName, const std::string& layer,
                       int epsg, const std::vector<Written>& features,
                       OGRwkbGeometryType type = wkbUnknown, bool append = false) {
    // The drivers must be registered before GetDriverByName can find them.
    GDALAllRegister();
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driverName);
    ASSERT_NE(driver, nullptr) << driverName;
    // With append, the existing file is opened for update so another layer goes beside the first;
    // otherwise the driver creates a new vector dataset of zero raster size.
    GDALDataset* ds = append ? GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_UPDATE)
                             : driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    ASSERT_NE(ds, nullptr) << path << ": " << CPLGetLastErrorMsg();
    OGRSpatialReference srs;
    if (epsg) {
        srs.importFromEPSG(epsg);
        // Traditional GIS order keeps WKT x as easting or longitude even for EPSG:4326, whose
        // official axis order is latitude first.
        srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    }
    OGRLayer* l = ds->CreateLayer(layer.c_str(), epsg ? &srs : nullptr, type, nullptr);
    ASSERT_NE(l, nullptr) << CPLGetLastErrorMsg();
    OGRFieldDefn name("name", OFTString);
    l->CreateField(&name);
    for (const Written& w : features) {
        OGRFeature f(l->GetLayerDefn());
        f.SetField("name", w.name.c_str());
        OGRGeometry* g = nullptr;
        // createFromWkt allocates the geometry; SetGeometryDirectly hands it over to the feature.
        ASSERT_EQ(OGRGeometryFactory::createFromWkt(w.wkt.c_str(), nullptr, &g), OGRERR_NONE) << w.wkt;
        f.SetGeometryDirectly(g);
        ASSERT_EQ(l->CreateFeature(&f), OGRERR_NONE) << CPLGetLastErrorMsg();
    }
    // Closing flushes the layer to disk, so the import that follows reads it complete.
    GDALClose(ds);
}

struct ReadBack {
    std::string wkt;
    std::map<std::string, std::string> fields;
};

// Every feature of a layer as WKT with its fields as text; the layer's EPSG code in epsg.
inline std::vector<ReadBack> ReadLayerBack(const std::string& path, const std::string& layer,
                                           int* epsg = nullptr) {
    std::vector<ReadBack> out;
    GDALAllRegister();
    GDALDataset* ds = GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR);
    EXPECT_NE(ds, nullptr) << path;
    if (!ds)
        return out;
    // An empty layer name takes the first layer, which suits the one-layer formats.
    OGRLayer* l = layer.empty() ? ds->GetLayer(0) : ds->GetLayerByName(layer.c_str());
    EXPECT_NE(l, nullptr) << layer;
    if (l) {
        if (epsg) {
            const OGRSpatialReference* srs = l->GetSpatialRef();
            // No spatial reference, or none with an authority code, gives 0.
            const char* code = srs ? srs->GetAuthorityCode(nullptr) : nullptr;
            *epsg = code ? std::atoi(code) : 0;
        }
        for (auto& f : *l) {
            ReadBack r;
            if (const OGRGeometry* g = f->GetGeometryRef())
                r.wkt = g->exportToWkt();
            // Fields are keyed by name; unset or null ones read back as empty text.
            for (int i = 0; i < f->GetFieldCount(); ++i)
                r.fields[f->GetFieldDefnRef(i)->GetNameRef()] =
                    f->IsFieldSetAndNotNull(i) ? f->GetFieldAsString(i) : "";
            out.push_back(std::move(r));
        }
    }
    GDALClose(ds);
    return out;
}

}  // namespace gistest
