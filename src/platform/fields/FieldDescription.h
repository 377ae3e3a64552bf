// What made a field, kept beside its mesh data file (FIELD.qrdu.field) so that the editor can
// open the field again with its polygons and points rather than only its values. A small
// text file of our own, described in docs/fields.md.
#pragma once

#include "FieldMaker.h"
#include "MeshField.h"

#include <string>
#include <string_view>
#include <vector>

namespace fields {

struct FieldDescription {
    Location location = Location::Elements;
    double base = 0;
    Method method = Method::Linear;
    Outside outside = Outside::Nearest;
    // As written: relative to the description's folder where the file lies in it.
    std::string points;
    std::string valueField;        // of a GIS point layer
    std::vector<Polygon> polygons; // in the mesh's coordinates, later over earlier
    double gridCell = 0;           // the cells' size where the field was written as a grid, else 0
};

// FIELD.qrdu -> FIELD.qrdu.field (FIELD.qrd2 likewise)
std::string DescriptionPath(const std::string& fieldPath);

std::string FormatDescription(const FieldDescription& d);
// name: how the text is called in messages ("FIELD.qrdu.field"); error "name:LINE: why".
bool ParseDescription(std::string_view text, const std::string& name, FieldDescription* d,
                      std::string* error);
// Through the file guards; false with "path: why" when it cannot be read or parsed.
bool ReadDescription(const std::string& path, FieldDescription* d, std::string* error);
bool WriteDescription(const std::string& path, const FieldDescription& d, std::string* error);

// The options that make a description's field (its points named from folder), with
// FieldOptions' other members (mesh, crs, check) left to the caller; its own polygons are
// painted by PaintDescribed once the rest is made.
void ApplyDescription(const FieldDescription& d, const std::string& folder, FieldOptions* o);
// Paints d's polygons over the field made with o, after o.check has taken each polygon's
// value; name: how d is called in the error ("FIELD.qrdu.field: polygon 2 has ...").
bool PaintDescribed(const FieldDescription& d, const FieldOptions& o, const std::string& name,
                    FieldResult* field, std::string* error);
// What made the field, to keep beside it in folder: o's values and the polygons it took.
FieldDescription Describe(const FieldOptions& o, const FieldResult& field, const std::string& folder);

// The points' file as a description names it, and back: a file in folder (or below it) by
// its relative name, any other by its absolute one.
std::string RelativeToFolder(const std::string& path, const std::string& folder);
std::string ResolveInFolder(const std::string& name, const std::string& folder);

} // namespace fields
