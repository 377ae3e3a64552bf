// What made a field, kept beside its mesh data file (FIELD.qrdu.field) so that the editor can
// open the field again with its polygons and points rather than only its values. A small
// text file of our own, described in docs/fields.md.
#pragma once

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

// The points' file as a description names it, and back: a file in folder (or below it) by
// its relative name, any other by its absolute one.
std::string RelativeToFolder(const std::string& path, const std::string& folder);
std::string ResolveInFolder(const std::string& name, const std::string& folder);

} // namespace fields
