/*
 * Holds one output of a simulation setup: its kind, format, time window and geometry, which is a
 * point list, a line between two ends or a corner polygon. It reads and writes that output as a
 * parameter-file section with nested POINT_n, LINE and AREA subsections, and still accepts older
 * keywords when reading. The constructor seeds defaults from the simulation period and the
 * domain's mesh, adds five child properties and listens to the domain so that Notify can follow 3D
 * and layer changes. CheckData and CheckPointsInMesh validate the output. GeometryToCoordList and
 * CoordListToGeometry copy the active geometry to and from the editable coordinate list child.
 */
#include "MTOutputItemMainKiv.h"

#include "setupeditor/Keywords.h"
#include "MTOutputCoordListKiv.h"
#include "MTOutputItemSubDischargeKiv.h"
#include "MTOutputItemSubKiv.h"
#include "MTOutputItemSubMassbudgetKiv.h"
#include "datafile/ZoFileSelector.h"
#include "fem/DomainKiv.h"
#include "fem/NewItemPlace.h"
#include "fem/FemEditorUtil.h"
#include "fem/SimulationPeriodKiv.h"
#include "mesh/MeshIndex.h"
#include "paramfile/Kiv.h"
#include "projection/ZoMapProjection.h"
#include "paramfile/ParamFile.h"
#include "setupeditor/MessageTable.h"
#include "setupeditor/MissingSections.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>

namespace {

using T = KeywordType;
// Each declaration gives keyword, type, default and description. Where present, the trailing
// strings give the allowed range, the meaning of each value and the subsection holding the
// keyword, relative to the output section.
const KeywordDecl kInclude{"include", T::Int, "1", "Whether the simulation writes the output", 0, "", "0 excluded, 1 included"};
const KeywordDecl kTitle{"title", T::String, "\"Output %d\"", "Name of the output, shown in the list and the tree (an output made without one is \"OUTPUTXXX\" until the editor or set adds it to the list)"};
const KeywordDecl kResultFile{"file_name", T::ResultFileName, "''", "Result file the output writes: .qrd0 for format 0, .qrd1 for 1, .qrdu for 2 and 3"};
const KeywordDecl kType{"type", T::Int, DefaultRule::kOutputType, "Kind of output, and so which parameter section it writes", 0, "", "1 2D (horizontal), 2 3D, 3 Mass Budget, 4 Discharge"};
const KeywordDecl kFormat{"format", T::Int, "0", "Geometry over which the output is taken; with format 0 a mass budget takes its polygon and a discharge its cross-section line", 0, "", "0 Point series (Domain series for a mass budget; Cross section series for a discharge), 1 Line series, 2 Area series, 3 Volume series"};
const KeywordDecl kFloodAndDry{"flood_and_dry", T::Int, "2", "Treatment of flooding and drying: which part of the area the output covers", 0, "", "0 Whole area, 1 Only wet area, 2 Only real wet area"};
const KeywordDecl kCoordinateType{"coordinate_type", T::String, DefaultRule::kProjection, "Map projection of the output's point coordinates"};
const KeywordDecl kZone{"zone", T::Int, "0", "Map zone for the engine; always written as 0 and not read"};
const KeywordDecl kInputFileName{"input_file_name", T::FileName, "''", "Point file (lines \"x y z name\") whose points are added to the output's when the setup is read with input_format 2"};
const KeywordDecl kInputFormat{"input_format", T::Int, "1", "Where the output's points come from; 2 falls back to 1 once the import succeeded", 0, "", "1 Points stored in the section, 2 Points stored and those of input_file_name, imported on reading"};
const KeywordDecl kInterpolationType{"interpolation_type", T::Int, "2", "Whether a point addresses a layer or a z level; written as 2 for a line and as 1 for an area or a volume", 0, "", "1 Discrete values, 2 Interpolated values"};
const KeywordDecl kFirstTimeStep{"first_time_step", T::Int, "0", "First time step the output writes", 100370, "0 .. number_of_time_steps"};
const KeywordDecl kLastTimeStep{"last_time_step", T::Int, DefaultRule::kTimeSteps, "Last time step the output writes", 100370, "first_time_step .. number_of_time_steps"};
const KeywordDecl kTimeStepFrequency{"time_step_frequency", T::Int, "1", "Time steps from one record written to the next", 100370, "1 .. number_of_time_steps"};
// Same keyword name as kAreaPoints, which lives in AREA. ReadPointCount reads the count through
// this declaration both for the output's points and for the area's corners.
const KeywordDecl kNumberOfPoints{"number_of_points", T::Int, DefaultRule::kOutputPoints, "Number of the output's points, each in a section POINT_n", 0, "0 .. 100000"};
const KeywordDecl kPointName{"name", T::String, "\"Point %d\"", "Name of the point (read without one: POINT_n)", 0, "", "", "POINT_%d"};
const KeywordDecl kPointX{"x", T::Double, DefaultRule::kMeshCentre, "Easting of the point, or its longitude in a geographical projection", 100183, "", "", "POINT_%d"};
const KeywordDecl kPointY{"y", T::Double, DefaultRule::kMeshCentre, "Northing of the point, or its latitude in a geographical projection", 100183, "", "", "POINT_%d"};
const KeywordDecl kPointZ{"z", T::Double, DefaultRule::kMeshCentre, "Elevation of the point, for interpolated values", 100280, "", "", "POINT_%d"};
const KeywordDecl kPointLayer{"layer", T::Int, "1", "Layer the point addresses, for discrete values", 0, "", "", "POINT_%d"};
const KeywordDecl kLinePoints{"npoints", T::Int, "3", "Number of points along the line at which the output writes", 100370, "", "", "LINE"};
const KeywordDecl kXFirst{"x_first", T::Double, DefaultRule::kMeshLow, "Easting of the line's first point", 100183, "", "", "LINE"};
const KeywordDecl kYFirst{"y_first", T::Double, DefaultRule::kMeshLow, "Northing of the line's first point", 100183, "", "", "LINE"};
const KeywordDecl kZFirst{"z_first", T::Double, DefaultRule::kMeshLow, "Elevation of the line's first point", 100280, "", "", "LINE"};
const KeywordDecl kXLast{"x_last", T::Double, DefaultRule::kMeshHigh, "Easting of the line's last point", 100183, "", "", "LINE"};
const KeywordDecl kYLast{"y_last", T::Double, DefaultRule::kMeshHigh, "Northing of the line's last point", 100183, "", "", "LINE"};
const KeywordDecl kZLast{"z_last", T::Double, DefaultRule::kMeshHigh, "Elevation of the line's last point", 100280, "", "", "LINE"};
const KeywordDecl kAreaPoints{"number_of_points", T::Int, DefaultRule::kAreaCorners, "Number of corners of the polygon of an area, a volume or a mass budget, each in a section POINT_n", 0, "0 .. 100000", "", "AREA"};
const KeywordDecl kCornerX{"x", T::Double, DefaultRule::kMeshArea, "Easting of the corner", 100183, "", "", "AREA/POINT_%d"};
const KeywordDecl kCornerY{"y", T::Double, DefaultRule::kMeshArea, "Northing of the corner", 100183, "", "", "AREA/POINT_%d"};
const KeywordDecl kLayerMin{"layer_min", T::Int, "1", "Lowest layer of a volume output", 0, "", "", "AREA"};
// Older forms that reading still takes; saving writes the line's and the area's own.
const KeywordDecl kOldLinePoints{"no_of_points_on_line", T::Int, "", "Number of points along the line"};
const KeywordDecl kOldXMin{"x_min", T::Double, "", "Western edge of the area, a rectangle", 100183, "", "", "AREA"};
const KeywordDecl kOldXMax{"x_max", T::Double, "", "Eastern edge of the area, a rectangle", 100183, "", "", "AREA"};
const KeywordDecl kOldYMin{"y_min", T::Double, "", "Southern edge of the area, a rectangle", 100183, "", "", "AREA"};
const KeywordDecl kOldYMax{"y_max", T::Double, "", "Northern edge of the area, a rectangle", 100183, "", "", "AREA"};
const KeywordDecl kLayerMax{"layer_max", T::Int, DefaultRule::kDomainLayers, "Highest layer of a volume output", 0, "", "", "AREA"};

// The count of points or corners. One that is missing, empty or refused reads as 0, so that
// sections beyond it are reported as unread rather than read on a guess.
int ReadPointCount(void* h) {
    int n = 0;
    kivGet(h, kNumberOfPoints, &n);
    // Example: number_of_points = 100001 with a limit of 100000 is warned about and read as 0, so
    // no POINT_n section is read at all.
    if (n < 0 || n > kMaxOutputPoints) {
        kivWarn(h, kNumberOfPoints.keyword,
                FormatString("number_of_points = %d is not between 0 and %d; read as 0", n,
                             kMaxOutputPoints));
        return 0;
    }
    return n;
}

// The numbered POINT_n sections of h up to count, in order; the missing ones reported once.
std::vector<void*> PointSections(void* h, int count) {
    // Only the present numbers below the count are looked up. Missing ones produce a single
    // warning rather than one per gap.
    const std::vector<int> present = NumberedSections(h, "POINT_%d", count);
    std::vector<void*> sections;
    sections.reserve(present.size());
    for (int i : present)
        sections.push_back(kivSectionByNameNum(h, FormatString("POINT_%d", i).c_str(), 1));
    const MissingNumbers missing = FindMissingNumbers(present, count);
    std::vector<CString> names;
    // Names are built only from missing.first, while the total missing.count is passed separately,
    // so the warning can name those and still give the full number.
    for (int i : missing.first)
        names.push_back(FormatString("POINT_%d", i));
    WarnMissingSections(h, kNumberOfPoints.keyword, count, missing.count, names,
                        "those points are left out");
    return sections;
}

// Converts z to an int layer by truncation toward zero, e.g. 12.7 gives 12 and -3.9 gives -3. NaN,
// infinities and values outside the int range give 0, because casting them would be undefined.
int Truncated(double z) {
    if (!std::isfinite(z) || z >= 2147483647.0 || z <= -2147483648.0)
        return 0;
    return static_cast<int>(z);
}

// Case-insensitive suffix test, so "run/out.QRD0" ends with ".qrd0". An empty suffix matches any
// string, which is what ExtensionOfFormat returns for an unknown format.
bool EndsWithNoCase(const CString& s, const char* suffix) {
    const size_t n = std::char_traits<char>::length(suffix);
    if (s.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) !=
            std::tolower(static_cast<unsigned char>(suffix[i])))
            return false;
    return true;
}

}  // namespace

CMTOutputItemMainKiv::CMTOutputItemMainKiv(CZoSEKivBase* parent)
    : CZoSEKivBase("Outputs", "OUTPUT_%d", parent) {
    // Without a simulation period, m_lastTimeStep keeps its member default.
    if (const CSimulationPeriodKiv* period = SimulationPeriod(this))
        m_lastTimeStep = period->TimeStepCount();
    m_coordinateType = CZoMapProjection::IDtoProjectionString(CZoMapProjection::kDefaultId);
    CDomainKiv* domain = Domain(this);
    // Without a mesh, the geometry members keep their defaults and only the projection default set
    // just above applies.
    if (domain && domain->MeshExist()) {
        const MeshInfo b = domain->GetMeshInfo();
        NewItemPlace place;
        PlaceOfNewItem(domain, &place);
        // One starting point at the place the editor picks for new items, on layer 1.
        m_points.push_back({place.x, place.y, place.z, 1, "Point 1"});
        m_line.xFirst = b.xMin;
        m_line.yFirst = b.yMin;
        m_line.zFirst = b.zMin;
        m_line.xLast = b.xMax;
        m_line.yLast = b.yMax;
        m_line.zLast = b.zMax;
        // The polygon is the mesh's bounding box widened by 1% on each side. Example: x from 0 to
        // 1000 gives dx = 10 and corners at x = -10 and 1010, listed clockwise from the low
        // corner.
        const double dx = 0.01 * (b.xMax - b.xMin);
        const double dy = 0.01 * (b.yMax - b.yMin);
        m_polygon = {{b.xMin - dx, b.yMin - dy},
                     {b.xMin - dx, b.yMax + dy},
                     {b.xMax + dx, b.yMax + dy},
                     {b.xMax + dx, b.yMin - dy}};
        m_layerMax = domain->LayerTotNum();
        m_coordinateType = domain->Projection();
        // Only 2D or 3D is chosen here; mass budget and discharge are set by the user.
        m_type = domain->ThreeD() ? kType3D : kType2D;
    }
    // Each child is registered with AddProperty right after creation. The raw pointers stay in
    // members for direct use by the geometry copy methods.
    m_coordList = new CMTOutputCoordListKiv(this);
    AddProperty(m_coordList);
    m_sub2D = new CMTOutputItemSub2DKiv(this);
    AddProperty(m_sub2D);
    m_sub3D = new CMTOutputItemSub3DKiv(this);
    AddProperty(m_sub3D);
    m_discharge = new CMTOutputItemSubDischargeKiv(this);
    AddProperty(m_discharge);
    m_massbudget = new CMTOutputItemSubMassbudgetKiv(this);
    AddProperty(m_massbudget);
    // Listening lets Notify follow the domain's 3D and layer changes.
    if (domain)
        Listen(domain);
}

// The selections listen to the model definition; they go before the listener base does.
CMTOutputItemMainKiv::~CMTOutputItemMainKiv() { DeleteChildren(); }

// Only the property-sheet request is answered here; every other code goes to the base class.
const char* CMTOutputItemMainKiv::GetDlgRuntimeClass(unsigned code) {
    return code == kDlgRuntimeClassRequest ? "CMTOutputItemPropertySheet"
                                           : CZoSEKivBase::GetDlgRuntimeClass(code);
}

// Formats 2 and 3 share .qrdu. Any other format gives "", which CheckData's suffix test accepts
// for any name.
const char* CMTOutputItemMainKiv::ExtensionOfFormat(int format) {
    switch (format) {
    case 0: return ".qrd0";
    case 1: return ".qrd1";
    case 2:
    case 3: return ".qrdu";
    default: return "";
    }
}

// Resolves a stored, possibly relative file name through a file selector built on this item.
// CheckData and the point import both use it.
CString CMTOutputItemMainKiv::AbsolutePath(const CString& name) const {
    return CZoFileSelector(this).AbsolutePath(name);
}

// All three geometries are written whatever the format, so switching format in the editor and
// saving loses none of them.
void CMTOutputItemMainKiv::WriteData(void* h) {
    kivPut(h, kInclude, m_include);
    kivPut(h, kTitle, m_title);
    kivPut(h, kResultFile, m_fileName);
    kivPut(h, kType, m_type);
    kivPut(h, kFormat, m_format);
    kivPut(h, kFloodAndDry, m_floodAndDry);
    kivPut(h, kCoordinateType, m_coordinateType);
    kivPut(h, kZone, 0);
    kivPut(h, kInputFileName, m_inputFileName);
    // Only point and line formats keep the stored input_format. Areas and volumes always save 1,
    // so they never import a point file on reading.
    kivPut(h, kInputFormat, m_format == 0 || m_format == 1 ? m_inputFormat : 1);
    // Format 0 keeps the stored choice, a line saves 2 and an area or volume saves 1. Example: a
    // volume output holding 2 is saved with 1.
    kivPut(h, kInterpolationType, m_format == 0 ? m_interpolationType : (m_format == 1 ? 2 : 1));
    kivPut(h, kFirstTimeStep, m_firstTimeStep);
    kivPut(h, kLastTimeStep, m_lastTimeStep);
    kivPut(h, kTimeStepFrequency, m_timeStepFrequency);
    // Points are stored as they are held, in the base units of their quantities: the user's
    // display units play no part in the file.
    kivPut(h, kNumberOfPoints, static_cast<int>(m_points.size()));
    for (size_t i = 0; i < m_points.size(); ++i) {
        const MTOutputPoint& p = m_points[i];
        // Sections are numbered from 1 to match number_of_points, the form ReadPoints expects.
        kivAddSection(h, FormatString("POINT_%d", static_cast<int>(i + 1)).c_str());
        kivPut(h, kPointName, p.name);
        kivPut(h, kPointX, p.x);
        kivPut(h, kPointY, p.y);
        kivPut(h, kPointZ, p.z);
        kivPut(h, kPointLayer, p.layer);
        kivEndSection(h);
    }
    // Each kivAddSection is closed by a kivEndSection, so POINT_n, LINE and AREA nest inside the
    // output's section.
    kivAddSection(h, "LINE");
    kivPut(h, kLinePoints, m_line.npoints);
    kivPut(h, kXFirst, m_line.xFirst);
    kivPut(h, kYFirst, m_line.yFirst);
    kivPut(h, kZFirst, m_line.zFirst);
    kivPut(h, kXLast, m_line.xLast);
    kivPut(h, kYLast, m_line.yLast);
    kivPut(h, kZLast, m_line.zLast);
    kivEndSection(h);
    kivAddSection(h, "AREA");
    // The corners' POINT_n sections are opened inside AREA, so they do not clash with the
    // output-level POINT_n of the point list.
    kivPut(h, kAreaPoints, static_cast<int>(m_polygon.size()));
    for (size_t i = 0; i < m_polygon.size(); ++i) {
        kivAddSection(h, FormatString("POINT_%d", static_cast<int>(i + 1)).c_str());
        kivPut(h, kCornerX, m_polygon[i].x);
        kivPut(h, kCornerY, m_polygon[i].y);
        kivEndSection(h);
    }
    // Layer bounds go inside AREA before it is closed by the last kivEndSection, which is where
    // ReadArea looks for them.
    kivPut(h, kLayerMin, m_layerMin);
    kivPut(h, kLayerMax, m_layerMax);
    kivEndSection(h);
}

void CMTOutputItemMainKiv::ReadData(void* h) {
    kivGet(h, kInclude, &m_include);
    kivGet(h, kTitle, &m_title);
    // A result-file keyword with a parameter sets the name and one without clears it. An absent
    // keyword leaves the current name as it was.
    if (void* keyword = kivKeywordByNameNum(h, kResultFile.keyword, 1); keyword && kivParamCount(keyword) > 0)
        m_fileName = kivGetResultFilename(kivParamByNum(keyword, 1));
    else if (keyword)
        m_fileName.clear();
    kivGet(h, kType, &m_type);
    kivGet(h, kFormat, &m_format);
    kivGet(h, kFloodAndDry, &m_floodAndDry);
    kivGet(h, kCoordinateType, &m_coordinateType);
    // Always written as 0 and of no use when read; looked at so that it counts as known.
    kivKeywordByNameNum(h, kZone.keyword, 1);
    kivGet(h, kInputFileName, &m_inputFileName);
    kivGet(h, kInputFormat, &m_inputFormat);
    kivGet(h, kInterpolationType, &m_interpolationType);
    kivGet(h, kFirstTimeStep, &m_firstTimeStep);
    kivGet(h, kLastTimeStep, &m_lastTimeStep);
    kivGet(h, kTimeStepFrequency, &m_timeStepFrequency);
    // Read before LINE so that the current keyword, read after, wins when both exist.
    kivGet(h, kOldLinePoints, &m_line.npoints);
    // ReadPoints replaces the points first, so an input-file import below appends to those stored
    // in the section.
    ReadPoints(h);
    if (void* line = kivSectionByNameNum(h, "LINE", 1)) {
        kivGet(line, kLinePoints, &m_line.npoints);
        kivGet(line, kXFirst, &m_line.xFirst);
        kivGet(line, kYFirst, &m_line.yFirst);
        kivGet(line, kZFirst, &m_line.zFirst);
        kivGet(line, kXLast, &m_line.xLast);
        kivGet(line, kYLast, &m_line.yLast);
        kivGet(line, kZLast, &m_line.zLast);
    }
    if (void* area = kivSectionByNameNum(h, "AREA", 1))
        ReadArea(area);
    // On success input_format becomes 1. A later save then writes every point, imported ones
    // included, as POINT_n sections, and the next reading does not add them a second time.
    if (m_inputFormat == 2) {
        // Whether or not it imports, the state read depends on the file as it is now.
        if (CZoSEKivGlobalBase* root = GetRoot())
            root->NoteOutsideRead();
        std::vector<double> x, y, z;
        std::vector<CString> names;
        CString error;
        // The stored input file name is resolved first, so a relative name follows the setup's
        // location.
        if (CFemEditorUtil::ImportXYZ(AbsolutePath(m_inputFileName), x, y, z, names, false, &error)) {
            m_points.reserve(m_points.size() + x.size());
            for (size_t i = 0; i < x.size(); ++i)
                m_points.push_back({x[i], y[i], z[i], Truncated(z[i]), names[i]});
            m_inputFormat = 1;
        } else {
            // The points stay as read and the import is tried again at the next reading.
            kivWarn(h, kInputFileName.keyword, "the points of the input file could not be imported: " + error);
        }
    }
}

// The count is read first; the list is then rebuilt from the POINT_n sections found, in order,
// skipping missing numbers.
void CMTOutputItemMainKiv::ReadPoints(void* h) {
    const int count = ReadPointCount(h);
    m_points.clear();
    for (void* s : PointSections(h, count)) {
        MTOutputPoint p;
        // The section's own name, e.g. "POINT_3", stays the point's name if the section has no
        // name keyword.
        p.name = CString(static_cast<const paramfile::Section*>(s)->Name());
        kivGet(s, kPointName, &p.name);
        kivGet(s, kPointX, &p.x);
        kivGet(s, kPointY, &p.y);
        kivGet(s, kPointZ, &p.z);
        kivGet(s, kPointLayer, &p.layer);
        m_points.push_back(std::move(p));
    }
}

// Corners come from AREA/POINT_n when the area's count is positive; the older rectangle form is
// used only when the count is 0.
void CMTOutputItemMainKiv::ReadArea(void* area) {
    const int count = ReadPointCount(area);
    m_polygon.clear();
    if (count > 0) {
        for (void* s : PointSections(area, count)) {
            MTOutputCorner c;
            kivGet(s, kCornerX, &c.x);
            kivGet(s, kCornerY, &c.y);
            m_polygon.push_back(c);
        }
    } else if (kivKeywordByNameNum(area, kOldXMin.keyword, 1) ||
               kivKeywordByNameNum(area, kOldXMax.keyword, 1) ||
               kivKeywordByNameNum(area, kOldYMin.keyword, 1) ||
               kivKeywordByNameNum(area, kOldYMax.keyword, 1)) {
        // The older form gives a rectangle by its bounds. Without them an area of no corners
        // is empty (validation says so) rather than four corners at the origin.
        double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
        // A bound missing from the older form stays 0. Example: x_min 0, x_max 10, y_min 0, y_max
        // 5 gives corners (0,0), (0,5), (10,5), (10,0), in the same order the constructor uses.
        kivGet(area, kOldXMin, &xMin);
        kivGet(area, kOldXMax, &xMax);
        kivGet(area, kOldYMin, &yMin);
        kivGet(area, kOldYMax, &yMax);
        m_polygon = {{xMin, yMin}, {xMin, yMax}, {xMax, yMax}, {xMax, yMin}};
    }
    // Layer bounds are read for both area forms.
    kivGet(area, kLayerMin, &m_layerMin);
    kivGet(area, kLayerMax, &m_layerMax);
}

// Checks run in order and stop at the first failure. With report false nothing is added, so the
// same checks can be used as a silent test.
bool CMTOutputItemMainKiv::CheckData(bool report) {
    auto fail = [&](unsigned id, const CString& why = {}) {
        if (report)
            AddError(id, why);
        return false;
    };
    // An excluded output is never checked.
    if (m_include == 0)
        return true;
    const CSimulationPeriodKiv* period = SimulationPeriod(this);
    // Without a simulation period n is 0, so first and last time step must both be 0 and the
    // frequency is not checked.
    const int n = period ? period->TimeStepCount() : 0;
    if (m_firstTimeStep < 0 || m_firstTimeStep > n)
        return fail(4122);
    // Example: with n = 100, first 10 and last 5 fails here, as does last 101.
    if (m_lastTimeStep < 0 || m_lastTimeStep > n || m_lastTimeStep < m_firstTimeStep)
        return fail(4124);
    if (n > 0 && (m_timeStepFrequency < 1 || m_timeStepFrequency > n))
        return fail(4123);

    CString name = m_fileName;
    // Backslashes become slashes so that std::filesystem finds the folder part on every platform.
    std::replace(name.begin(), name.end(), '\\', '/');
    const std::filesystem::path folder = std::filesystem::path(name).parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        // The error_code overload makes a filesystem failure count as a missing folder instead of
        // throwing.
        if (!std::filesystem::is_directory(AbsolutePath(folder.string()), ec))
            return fail(4112, FormatString("the folder '%s' does not exist",
                                           folder.string().c_str()));
    }
    // Example: format 1 with "run/out.qrd0" fails, since format 1 needs .qrd1.
    if (!EndsWithNoCase(name, ExtensionOfFormat(m_format)))
        return fail(4112, FormatString("the file name does not end in %s (format %d)",
                                       ExtensionOfFormat(m_format), m_format));

    const CDomainKiv* domain = Domain(this);
    // Without a domain, layers is 0, so every 3D layer check below fails.
    const int layers = domain ? domain->LayerTotNum() : 0;
    if (m_type == kType3D) {
        // Only discrete-valued points address a layer; interpolated ones use z instead.
        if (m_format == 0 && m_interpolationType == 1) {
            for (const MTOutputPoint& p : m_points)
                if (p.layer < 1 || p.layer > layers) {
                    if (report)
                        AddError(FormatString(LoadMessage(4117).c_str(), p.name.c_str()));
                    return false;
                }
        } else if (m_format == 3) {
            if (m_layerMin < 1 || m_layerMin > layers || m_layerMax < 1 || m_layerMax > layers ||
                m_layerMin > m_layerMax)
                return fail(4118);
        }
    }
    // An area, a volume or any mass budget needs a polygon of at least 3 corners.
    if ((m_format == 2 || m_format == 3 || m_type == kTypeMassBudget) && m_polygon.size() < 3)
        return fail(4107);
    return true;
}

int CMTOutputItemMainKiv::ValidateData() {
    // && makes the mesh check run only after CheckData passes. Its errors are always added, since
    // it has no report switch.
    return CheckData(true) && CheckPointsInMesh() ? 1 : 0;
}

bool CMTOutputItemMainKiv::CheckPointsInMesh() {
    // An excluded output has no domain here, so the check is skipped.
    CDomainKiv* domain = m_include ? Domain(this) : nullptr;
    // A mesh that cannot be read is the domain's message.
    const CMeshIndex* index = UsesPoints() && domain ? domain->NamedMeshIndex() : nullptr;
    if (!index || m_points.empty())
        return true;
    // Points are given in the output's projection, the mesh in the domain's.
    std::optional<CZoMapProjection> toMesh;
    // A conversion is set up only when the output's projection differs from the domain's.
    if (m_coordinateType != domain->Projection()) {
        toMesh.emplace(m_coordinateType, domain->Projection());
        if (!toMesh->IsValid())
            return true;  // no place on the mesh to check against
    }
    const MTOutputPoint* first = nullptr;
    int outside = 0;
    for (const MTOutputPoint& p : m_points) {
        double x = p.x, y = p.y;
        // A point counts as outside when its conversion fails or when no mesh element contains it.
        if ((!toMesh || toMesh->Transform(x, y)) && index->ElementAt(x, y) >= 0)
            continue;
        if (!first)
            first = &p;
        ++outside;
    }
    if (!first)
        return true;
    // The message names the first outside point and counts the rest. Example: 4 outside gives
    // "Point "A" and 3 more points lie outside the mesh".
    AddError(outside == 1
                 ? FormatString("Point \"%s\" lies outside the mesh", first->name.c_str())
                 : outside == 2 ? FormatString("Point \"%s\" and 1 more point lie outside the mesh", first->name.c_str())
                                : FormatString("Point \"%s\" and %d more points lie outside the mesh",
                                               first->name.c_str(), outside - 1));
    return false;
}

bool CMTOutputItemMainKiv::ImportXyz(const CString& path, CString* error) {
    std::vector<double> x, y, z;
    std::vector<CString> names;
    // On a failed import every member is left unchanged.
    if (!CFemEditorUtil::ImportXYZ(path, x, y, z, names, false, error))
        return false;
    // The line is tested first. The first imported point sets its first end and the second sets
    // its last end; further points are ignored, and a single point changes only the first end.
    if (UsesLine()) {
        if (!x.empty()) {
            m_line.xFirst = x[0];
            m_line.yFirst = y[0];
            m_line.zFirst = z[0];
        }
        if (x.size() >= 2) {
            m_line.xLast = x[1];
            m_line.yLast = y[1];
            m_line.zLast = z[1];
        }
    } else if (UsesPoints()) {
        // Points are appended, not replaced, each with its layer from the truncated z.
        for (size_t i = 0; i < x.size(); ++i)
            m_points.push_back({x[i], y[i], z[i], Truncated(z[i]), names[i]});
    } else {
        // Polygon corners are appended with z dropped.
        for (size_t i = 0; i < x.size(); ++i)
            m_polygon.push_back({x[i], y[i]});
    }
    return true;
}

namespace {
// 0 rows give no polygon. 1 or 2 rows give 3 corners, so this never yields a 1- or 2-corner
// polygon, e.g. 2 gives 3 and 5 gives 5.
size_t PolygonSize(int rows) { return rows <= 0 ? 0 : static_cast<size_t>(std::max(rows, 3)); }
}  // namespace

// With resize false the member is first resized to the list's current row count (new points zeroed
// with an empty name); with resize true the list takes the member's size.
void CMTOutputItemMainKiv::GeometryToCoordList(bool resize) {
    CMTOutputCoordListKiv* list = m_coordList;
    if (UsesPoints()) {
        if (!resize)
            m_points.resize(static_cast<size_t>(list->GetItemCount()), MTOutputPoint{0, 0, 0, 0, ""});
        list->SetItemCount(static_cast<int>(m_points.size()), 1);
        for (size_t i = 0; i < m_points.size(); ++i) {
            CMTOutputCoordItemKiv* row = list->GetItem(static_cast<int>(i + 1));
            const MTOutputPoint& p = m_points[i];
            row->X(p.x), row->Y(p.y), row->Z(p.z), row->Layer(p.layer), row->Name(p.name);
        }
    } else if (!UsesLine()) {
        if (!resize)
            m_polygon.resize(PolygonSize(list->GetItemCount()));
        list->SetItemCount(static_cast<int>(m_polygon.size()), 1);
        for (size_t i = 0; i < m_polygon.size(); ++i) {
            CMTOutputCoordItemKiv* row = list->GetItem(static_cast<int>(i + 1));
            row->X(m_polygon[i].x), row->Y(m_polygon[i].y);
        }
    } else {
        // A line always shows as exactly two rows, its first and last end.
        list->SetItemCount(2, 1);
        CMTOutputCoordItemKiv* first = list->GetItem(1);
        CMTOutputCoordItemKiv* last = list->GetItem(2);
        first->X(m_line.xFirst), first->Y(m_line.yFirst), first->Z(m_line.zFirst);
        last->X(m_line.xLast), last->Y(m_line.yLast), last->Z(m_line.zLast);
    }
}

// The reverse of GeometryToCoordList, using the same test order on the geometry kind.
void CMTOutputItemMainKiv::CoordListToGeometry() {
    CMTOutputCoordListKiv* list = m_coordList;
    const int rows = list->GetItemCount();
    if (UsesLine()) {
        // Each end is taken only if its row exists.
        if (const CMTOutputCoordItemKiv* first = list->GetItem(1))
            m_line.xFirst = first->X(), m_line.yFirst = first->Y(), m_line.zFirst = first->Z();
        if (const CMTOutputCoordItemKiv* last = list->GetItem(2))
            m_line.xLast = last->X(), m_line.yLast = last->Y(), m_line.zLast = last->Z();
    } else if (!UsesPoints()) {
        // With 1 or 2 rows the polygon still gets 3 corners; resize keeps corners already beyond
        // the rows and value-initialises new ones.
        m_polygon.resize(PolygonSize(rows));
        for (int i = 1; i <= rows; ++i)
            m_polygon[static_cast<size_t>(i - 1)] = {list->GetItem(i)->X(), list->GetItem(i)->Y()};
    } else {
        // List rows replace the points one for one.
        m_points.resize(static_cast<size_t>(rows));
        for (int i = 1; i <= rows; ++i) {
            const CMTOutputCoordItemKiv* row = list->GetItem(i);
            m_points[static_cast<size_t>(i - 1)] = {row->X(), row->Y(), row->Z(), row->Layer(), row->Name()};
        }
    }
}

void CMTOutputItemMainKiv::Notify(CFemNotifier* notifier, ENotifyMessage message) {
    const CDomainKiv* domain = Domain(this);
    // Only the switch to 2D is handled. Turning 3D on leaves type and format as they are.
    if (message == CDomainKiv::kThreeDChanged && domain && !domain->ThreeD()) {
        // Only 3D outputs lose their kind; mass budgets and discharges keep theirs. No
        // output keeps a volume in two dimensions.
        if (m_type == kType3D)
            m_type = kType2D;
        if (m_format == 3)
            m_format = 2;
    } else if (message == CDomainKiv::kLayersChanged && domain) {
        // The highest layer follows the domain's new total; the lowest layer is left as set.
        m_layerMax = domain->LayerTotNum();
    }
    // The base listener still gets every message after the adjustments above.
    CFemListener::Notify(notifier, message);
}

void CMTOutputItemMainKiv::DescribeKeywords(KeywordSink& sink) {
    // Current keywords in the order WriteData writes them.
    sink.Add({&kInclude, &kTitle, &kResultFile, &kType, &kFormat, &kFloodAndDry,
              &kCoordinateType, &kZone, &kInputFileName, &kInputFormat, &kInterpolationType,
              &kFirstTimeStep, &kLastTimeStep, &kTimeStepFrequency, &kNumberOfPoints,
              &kPointName, &kPointX, &kPointY, &kPointZ, &kPointLayer, &kLinePoints, &kXFirst,
              &kYFirst, &kZFirst, &kXLast, &kYLast, &kZLast, &kAreaPoints, &kCornerX,
              &kCornerY, &kLayerMin, &kLayerMax});
    // Each older keyword is paired with the current keyword or keywords that replace it.
    const std::pair<const KeywordDecl*, const char*> older[] = {
        {&kOldLinePoints, "LINE/npoints"},
        {&kOldXMin, "AREA/number_of_points and AREA/POINT_%d"},
        {&kOldXMax, "AREA/number_of_points and AREA/POINT_%d"},
        {&kOldYMin, "AREA/number_of_points and AREA/POINT_%d"},
        {&kOldYMax, "AREA/number_of_points and AREA/POINT_%d"},
    };
    for (const auto& [decl, current] : older) {
        // Each entry starts from the sink's current path and is then marked with its replacement
        // before being added.
        KeywordEntry e = MakeKeywordEntry(sink.Path(), *decl);
        e.olderFormOf = current;
        sink.Add(std::move(e));
    }
}
