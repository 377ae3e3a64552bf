/*
 * Moves geometry between a setup and GIS layers. An import runs in stages: ParseImportTarget reads
 * the --into text, PlanImport reads and checks the layer into an ImportPlan, ApplyImport writes
 * the plan into the document, and ImportSummary describes it. The plan carries everything from
 * PlanImport to ApplyImport. ApplyImport does not recheck the target or the feature counts, so it
 * must only get a plan that PlanImport accepted. An export runs through GeometryLayers, which
 * builds fixed layers from the mesh, sources, outputs and dredger tracks in the setup's
 * projection, and ExportGeometry, which passes them to WriteLayers.
 */
#include "SetupGeometry.h"

#include "conditions/MTSourceKiv.h"
#include "core/MudTransportModuleKiv.h"
#include "dredging/MTDredgingFile.h"
#include "dredging/MTDredgingKiv.h"
#include "fem/BoundaryNamesKiv.h"
#include "fem/DomainKiv.h"
#include "fileio/ShownText.h"
#include "host/SetupDocument.h"
#include "hydro/HDSourcesKiv.h"
#include "outputs/MTOutputKiv.h"
#include "projection/ZoMapProjection.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>

namespace gis {
namespace {

CMTOutputKiv* Outputs(CSetupDocument& doc) {
    // The dynamic_cast gives null when the item found is not an output list. The callers check for
    // that null.
    return dynamic_cast<CMTOutputKiv*>(GetImportant<CZoSEKivBase>(doc.Module(), "MTOutputs"));
}
CMTDredgingKiv* Dredgers(CSetupDocument& doc) {
    return GetImportant<CMTDredgingKiv>(doc.Module(), "MTDredgings");
}

// The node's own coordinate type, or the setup's projection where it names none.
std::string ProjectionOr(const std::string& own, CSetupDocument& doc) {
    return own.empty() ? doc.GetDomain()->Projection() : own;
}

const char* OutputKind(int type) {
    switch (type) {
    case CMTOutputItemMainKiv::kType2D: return "2D";
    case CMTOutputItemMainKiv::kType3D: return "3D";
    case CMTOutputItemMainKiv::kTypeMassBudget: return "mass budget";
    case CMTOutputItemMainKiv::kTypeDischarge: return "discharge";
    }
    return "";
}

std::string Quoted(const std::string& name) { return "'" + fileio::ShownName(name) + "'"; }

std::string Counted(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The basename of a stored name replaced, in the name's own style of separators.
std::string WithBase(const std::string& stored, const std::string& base) {
    const size_t sep = stored.find_last_of("/\\");
    return sep == std::string::npos ? base : stored.substr(0, sep + 1) + base;
}

// A layer name made safe for a file name.
std::string FileWord(const std::string& s) {
    std::string w;
    for (char c : s)
        w += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    return w.empty() ? std::string("track") : w;
}

// Turns a one-line layer into a new copy of the dredger's time-series data file. The copy keeps
// every item except x and y, and one vertex replaces the x and y of each time step. This runs only
// after PlanImport has found the dredger, because GetItem is not checked for null here.
bool PlanDredger(CSetupDocument& doc, ImportPlan* plan, std::string* error) {
    CMTDredgingItemsKiv* dredger = Dredgers(doc)->GetItem(plan->target.number);
    const LayerContents& layer = plan->layer;
    if (layer.features.size() != 1) {
        *error = "layer '" + layer.layer + "' holds " +
                 Counted(layer.features.size(), "line", "lines") + "; a dredger's track is one";
        return false;
    }
    const CMTDredgingFile* file = dredger->DataFile();
    if (file->FileName().empty()) {
        *error = plan->into + " has no data file to take the rate and spill from; give it one "
                 "(mudsetup datafile new) and import the track again";
        return false;
    }
    const std::string path = file->AbsoluteFileName();
    datafile::ValuesRequest request;
    request.all = true;
    request.maxSteps = CMTDredgingFile::kMaxTrackPoints;
    datafile::Header header;
    const datafile::ValuesResult r = datafile::ReadValues(path, request, &header);
    if (r.error) {
        *error = plan->into + ": " + r.error->ToString();
        return false;
    }
    if (header.kind != datafile::Kind::TimeSeries) {
        *error = plan->into + ": " + Quoted(file->FileName()) + " is not a time series";
        return false;
    }
    const Feature& line = layer.features.front();
    const size_t items = header.items.size();
    const int ix = file->ItemNumber(CMTDredgingFile::kX), iy = file->ItemNumber(CMTDredgingFile::kY);
    // Item numbers are 1-based. With 3 items, an x item of 4 is rejected.
    if (ix < 1 || iy < 1 || static_cast<size_t>(std::max(ix, iy)) > items) {
        *error = plan->into + ": the items chosen for x and y are not in " +
                 Quoted(file->FileName());
        return false;
    }
    // The vertex count must equal the step count exactly. Extra or missing positions have no steps
    // to go to.
    if (static_cast<std::int64_t>(line.x.size()) != header.time.steps) {
        *error = "layer '" + layer.layer + "': the line has " +
                 Counted(line.x.size(), "vertex", "vertices") + " but " +
                 Quoted(file->FileName()) + " has " +
                 Counted(static_cast<size_t>(header.time.steps), "time step", "time steps") +
                 "; the track takes one vertex a time step";
        return false;
    }
    plan->trackValues = r.values;
    for (size_t s = 0; s < line.x.size(); ++s) {
        // Values are held step by step, items wide. With 4 items, step 3 and x item 2 sit at index
        // 3*4+1 = 13.
        plan->trackValues[s * items + static_cast<size_t>(ix - 1)] = line.x[s];
        plan->trackValues[s * items + static_cast<size_t>(iy - 1)] = line.y[s];
    }
    plan->trackHeader = header;
    std::string base = file->FileName();
    // Keeps only the name after the last separator of either kind.
    base = base.substr(base.find_last_of("/\\") == std::string::npos ? 0 : base.find_last_of("/\\") + 1);
    const size_t dot = base.find_last_of('.');
    const std::string ext = dot == std::string::npos ? std::string() : base.substr(dot);
    // The layer word goes before the extension. "track.dfs0" with layer "Route 1" becomes
    // "track-Route_1.dfs0". With no dot, substr takes the whole base and ext stays empty.
    const std::string newBase = base.substr(0, dot) + "-" + FileWord(layer.layer) + ext;
    plan->trackStoredName = WithBase(file->FileName(), newBase);
    // The stored name keeps the setup's own form of the path, and trackPath is the absolute path
    // that ApplyImport writes to.
    plan->trackPath = WithBase(path, newBase);
    // Stops here so that applying the plan never writes over the data file the values were read
    // from.
    if (plan->trackPath == path) {
        *error = plan->into + ": its data file already is " + Quoted(newBase);
        return false;
    }
    return true;
}

// Outer rings of the mesh's boundary edges, and the islands as their holes.
struct Ring {
    // The area is the signed ring area after MeshOutline has scaled it by the mesh's orientation.
    // Outer rings come out positive and island rings negative.
    std::vector<double> x, y;
    double area = 0;
};

// Shoelace sum over each edge from j to i. For the square (0,0),(1,0),(1,1),(0,1),
// counter-clockwise, only the last edge adds (1-0)*(1+1)=2, so the area is +1.
double SignedArea(const std::vector<double>& x, const std::vector<double>& y) {
    double a = 0;
    for (size_t i = 0, j = x.size() - 1; i < x.size(); j = i++)
        a += (x[j] - x[i]) * (y[j] + y[i]);
    return a / 2;
}

// Even-odd ray cast toward +x. The first test skips horizontal edges, so the division never has a
// zero denominator.
bool Inside(const Ring& r, double px, double py) {
    bool in = false;
    for (size_t i = 0, j = r.x.size() - 1; i < r.x.size(); j = i++)
        if ((r.y[i] > py) != (r.y[j] > py) &&
            px < (r.x[j] - r.x[i]) * (py - r.y[i]) / (r.y[j] - r.y[i]) + r.x[i])
            in = !in;
    return in;
}

// Builds one polygon for each connected outer boundary of the mesh, with enclosed islands as
// holes. Each polygon carries a part number (1 for the largest) and its net area.
std::vector<OutFeature> MeshOutline(const CMesh& mesh) {
    // Edges used by one element only, in the element's direction.
    std::unordered_map<std::uint64_t, std::pair<int, int>> once;
    // orientation is the sum of the elements' signed areas. Its sign tells whether the elements
    // run clockwise, and so which boundary rings are outer.
    double orientation = 0;
    auto key = [](int a, int b) {
        // The smaller node goes in the high 32 bits, so (5,3) and (3,5) give the same key.
        return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | static_cast<std::uint32_t>(std::max(a, b));
    };
    for (const CMesh::Element& e : mesh.elements) {
        const int n = CMesh::Corners(e);
        std::vector<double> ex, ey;
        for (int i = 0; i < n; ++i) {
            const int a = e[static_cast<size_t>(i)], b = e[static_cast<size_t>((i + 1) % n)];
            ex.push_back(mesh.x[static_cast<size_t>(a)]);
            ey.push_back(mesh.y[static_cast<size_t>(a)]);
            // An edge's second use erases it, so edges shared by two elements drop out and only
            // boundary edges remain. The first direction seen is kept.
            const auto [it, fresh] = once.emplace(key(a, b), std::make_pair(a, b));
            if (!fresh)
                once.erase(it);
        }
        orientation += SignedArea(ex, ey);
    }
    // A multimap is used because one node can start two boundary edges where two rings touch at
    // that node.
    std::unordered_multimap<int, int> next;
    for (const auto& [k, edge] : once) {
        (void)k;
        next.emplace(edge.first, edge.second);
    }
    std::vector<Ring> rings;
    while (!next.empty()) {
        auto it = next.begin();
        const int start = it->first;
        int at = it->second;
        next.erase(it);
        Ring r;
        r.x.push_back(mesh.x[static_cast<size_t>(start)]);
        r.y.push_back(mesh.y[static_cast<size_t>(start)]);
        // Follows the edges from start until it comes back to start, taking each edge it uses out
        // of the map so that each edge goes into one ring.
        while (at != start) {
            r.x.push_back(mesh.x[static_cast<size_t>(at)]);
            r.y.push_back(mesh.y[static_cast<size_t>(at)]);
            auto n = next.find(at);
            if (n == next.end())
                break;  // an open chain: a mesh that is not a clean surface
            at = n->second;
            next.erase(n);
        }
        // Fewer than three points enclose no area.
        if (r.x.size() < 3)
            continue;
        // Boundary edges keep the direction of their elements. Outer rings therefore run the same
        // way as the elements and islands run the other way, and after the flip outer rings are
        // positive.
        r.area = SignedArea(r.x, r.y) * (orientation < 0 ? -1 : 1);
        rings.push_back(std::move(r));
    }
    std::vector<OutFeature> polygons;
    std::vector<const Ring*> outer;
    for (const Ring& r : rings)
        if (r.area > 0)
            outer.push_back(&r);
    // Ascending area, so the first outer ring found to hold an island below is the smallest one
    // around it.
    std::sort(outer.begin(), outer.end(), [](const Ring* a, const Ring* b) { return a->area < b->area; });
    std::vector<OutFeature> byOuter(outer.size());
    std::vector<double> area(outer.size());
    for (size_t i = 0; i < outer.size(); ++i) {
        byOuter[i].x = outer[i]->x;
        byOuter[i].y = outer[i]->y;
        area[i] = outer[i]->area;
    }
    // Each island belongs to the smallest part around it.
    for (const Ring& r : rings) {
        if (r.area > 0)
            continue;
        for (size_t i = 0; i < outer.size(); ++i)
            if (Inside(*outer[i], r.x[0], r.y[0])) {
                byOuter[i].holeX.push_back(r.x);
                byOuter[i].holeY.push_back(r.y);
                // The island's area is negative, so the part's area becomes a net area: an outer
                // ring of 100 with an island of -10 gives 90.
                area[i] += r.area;
                break;
            }
    }
    // The largest part first.
    for (size_t i = byOuter.size(); i-- > 0;) {
        // Counts down from the largest ring, so with three parts, i = 2 is numbered "1".
        byOuter[i].values = {std::to_string(byOuter.size() - i), NumberText(area[i])};
        polygons.push_back(std::move(byOuter[i]));
    }
    return polygons;
}

}  // namespace

// Accepts "sources", "outputs/N" or "dredgers/N" with N ≥ 1. "outputs/0", "outputs/+2" and
// "outputs/2x" are all rejected, and error is written only on failure.
bool ParseImportTarget(std::string_view text, ImportTarget* target, std::string* error) {
    auto numbered = [&](std::string_view prefix, ImportTarget::Kind kind) {
        if (text.substr(0, prefix.size()) != prefix)
            return false;
        const std::string_view n = text.substr(prefix.size());
        int v = 0;
        const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), v);
        if (ec != std::errc() || end != n.data() + n.size() || v < 1)
            return false;
        *target = ImportTarget{kind, v};
        return true;
    };
    if (text == "sources") {
        *target = ImportTarget{ImportTarget::Kind::Sources, 0};
        return true;
    }
    if (numbered("outputs/", ImportTarget::Kind::Output) ||
        numbered("dredgers/", ImportTarget::Kind::Dredger))
        return true;
    *error = "--into takes sources, outputs/N or dredgers/N, not '" + std::string(text) + "'";
    return false;
}

std::string TargetText(const ImportTarget& target) {
    switch (target.kind) {
    case ImportTarget::Kind::Sources: return "sources";
    case ImportTarget::Kind::Output: return "outputs/" + std::to_string(target.number);
    case ImportTarget::Kind::Dredger: return "dredgers/" + std::to_string(target.number);
    }
    return {};
}

// Resets the plan, then picks the shape, description and projection that the target expects. It
// reads the layer as that shape in that projection and checks the counts the target needs, while
// leaving the document unchanged.
bool PlanImport(CSetupDocument& doc, const ImportRequest& request, ImportPlan* plan,
                std::string* error) {
    *plan = ImportPlan{};
    plan->target = request.target;
    LayerRequest layer;
    layer.path = request.file;
    layer.layer = request.layer;
    layer.nameField = request.nameField;
    layer.noNames = request.noNames;
    layer.statedCrs = request.crs;
    const int n = request.target.number;
    switch (request.target.kind) {
    case ImportTarget::Kind::Sources:
        plan->shape = Shape::Point;
        plan->into = "sources";
        plan->projection = doc.GetDomain()->Projection();
        break;
    case ImportTarget::Kind::Output: {
        CMTOutputKiv* outputs = Outputs(doc);
        // A setup without an output list gives a null outputs, and the error then reports 0
        // outputs.
        CMTOutputItemMainKiv* o = outputs ? outputs->GetItem(n) : nullptr;
        if (!o) {
            *error = "outputs/" + std::to_string(n) + ": the setup has " +
                     Counted(outputs ? outputs->GetItemCount() : 0, "output", "outputs");
            return false;
        }
        // A target that uses neither points nor a line is taken as an area.
        plan->shape = o->UsesPoints() ? Shape::Point : o->UsesLine() ? Shape::Line : Shape::Polygon;
        plan->into = "output " + std::to_string(n) + " '" + o->Title() + "' (" +
                     (o->UsesPoints() ? "points" : o->UsesLine() ? "line" : "area") + ")";
        plan->projection = ProjectionOr(o->CoordinateType(), doc);
        break;
    }
    case ImportTarget::Kind::Dredger: {
        CMTDredgingKiv* dredgers = Dredgers(doc);
        CMTDredgingItemsKiv* d = dredgers ? dredgers->GetItem(n) : nullptr;
        if (!d) {
            *error = "dredgers/" + std::to_string(n) + ": the setup has " +
                     Counted(dredgers ? dredgers->GetItemCount() : 0, "dredger", "dredgers");
            return false;
        }
        plan->shape = Shape::Line;
        plan->into = "dredger " + std::to_string(n) + " '" + d->Name() + "'";
        plan->projection = ProjectionOr(d->CoordinateType(), doc);
        break;
    }
    }
    layer.shape = plan->shape;
    layer.projection = plan->projection;
    if (!ReadLayer(layer, &plan->layer, error))
        return false;
    const LayerContents& got = plan->layer;
    const std::string from = "layer '" + got.layer + "'";
    if (got.features.empty()) {
        *error = from + " holds no features";
        return false;
    }
    // A points output takes any number of features. A line or an area takes exactly one.
    if (request.target.kind == ImportTarget::Kind::Output && plan->shape != Shape::Point) {
        if (got.features.size() != 1) {
            *error = from + " holds " +
                     Counted(got.features.size(), ShapeWord(plan->shape, false), ShapeWord(plan->shape)) +
                     "; " + plan->into + " takes one";
            return false;
        }
        const size_t vertices = got.features.front().x.size();
        // An output's line is stored as its two ends only, so exactly 2 vertices are needed.
        if (plan->shape == Shape::Line && vertices != 2) {
            *error = from + ": the line has " + Counted(vertices, "vertex", "vertices") +
                     "; an output's line runs straight between two ends";
            return false;
        }
        if (plan->shape == Shape::Polygon && vertices < 3) {
            *error = from + ": the polygon has " + Counted(vertices, "corner", "corners") +
                     "; an area takes at least 3";
            return false;
        }
    }
    if (request.target.kind == ImportTarget::Kind::Dredger)
        return PlanDredger(doc, plan, error);
    return true;
}

// Writes a plan that PlanImport accepted into the document. No target is looked up again with a
// null check, and no count is checked again.
bool ApplyImport(CSetupDocument& doc, const ImportPlan& plan, std::string* error) {
    const std::vector<Feature>& features = plan.layer.features;
    switch (plan.target.kind) {
    case ImportTarget::Kind::Sources: {
        CHDSourcesKiv* sources = doc.GetSources();
        // New sources are appended: a setup with 4 sources and 3 features gets sources 5 to 7.
        const int first = sources->GetItemCount() + 1;
        sources->SetItemCount(first - 1 + static_cast<int>(features.size()), 1);
        for (size_t i = 0; i < features.size(); ++i) {
            CHDSourceItemKiv* s = sources->GetItem(first + static_cast<int>(i));
            // A feature without a name leaves the new source's default name.
            if (!features[i].name.empty())
                s->Name(features[i].name);
            // Each point feature gives its first vertex.
            s->X(features[i].x[0]);
            s->Y(features[i].y[0]);
        }
        return true;
    }
    case ImportTarget::Kind::Output: {
        CMTOutputItemMainKiv* o = Outputs(doc)->GetItem(plan.target.number);
        if (plan.shape == Shape::Point) {
            o->Points().clear();
            for (const Feature& f : features)
                o->Points().push_back({f.x[0], f.y[0], 0.0, 1, f.name});
        } else if (plan.shape == Shape::Line) {
            const Feature& f = features.front();
            o->Line().xFirst = f.x[0], o->Line().yFirst = f.y[0];
            o->Line().xLast = f.x[1], o->Line().yLast = f.y[1];
        } else {
            o->Polygon().clear();
            for (size_t i = 0; i < features.front().x.size(); ++i)
                o->Polygon().push_back({features.front().x[i], features.front().y[i]});
        }
        o->GeometryToCoordList(true);
        return true;
    }
    case ImportTarget::Kind::Dredger: {
        // The track file is written first, and only on success is the dredger pointed at it. A
        // failed write leaves the setup unchanged.
        if (!datafile::WriteDataFile(plan.trackPath, plan.trackHeader, plan.trackValues, error))
            return false;
        Dredgers(doc)->GetItem(plan.target.number)->DataFile()->FileName(plan.trackStoredName);
        return true;
    }
    }
    return false;
}

// For example: "output 2 'Bay' (points): 5 points taken from layer 'obs' (EPSG:4326 to UTM-32)".
std::string ImportSummary(const ImportPlan& plan) {
    const size_t n = plan.layer.features.size();
    std::string what;
    switch (plan.target.kind) {
    case ImportTarget::Kind::Sources: what = Counted(n, "source", "sources") + " added"; break;
    case ImportTarget::Kind::Output:
        what = plan.shape == Shape::Point ? plan.into + ": " + Counted(n, "point", "points") + " taken"
                                          : plan.into + " taken";
        break;
    case ImportTarget::Kind::Dredger:
        what = plan.into + ": track of " + Counted(plan.layer.features.front().x.size(), "position", "positions") +
               " written to " + Quoted(plan.trackStoredName);
        break;
    }
    return what + " from layer '" + plan.layer.layer + "' (" + plan.layer.crs + " to " +
           plan.projection + ")";
}

// Always returns seven layers in this order: mesh_outline, open_boundaries, sources,
// output_points, output_lines, output_areas and dredger_tracks. A layer with nothing in it stays
// in the list empty. Items left out are explained in notes when notes is not null.
std::vector<OutLayer> GeometryLayers(CSetupDocument& doc, std::vector<std::string>* notes) {
    std::vector<OutLayer> layers;
    const std::string projection = doc.GetDomain()->Projection();
    auto note = [&](std::string text) {
        if (notes)
            notes->push_back(std::move(text));
    };
    // Coordinates of a node's own projection into the setup's.
    auto into = [&](const std::string& from, std::vector<double>& x, std::vector<double>& y,
                    const std::string& what) {
        // Transforms in place. An empty projection or the setup's own projection leaves the
        // coordinates as they are.
        if (from.empty() || from == projection)
            return true;
        CZoMapProjection t(from, projection);
        if (t.IsValid() && t.Transform(x, y))
            return true;
        note(what + ": cannot be transformed from " + from + " to " + projection + "; left out");
        // A false result makes the caller leave the whole item out.
        return false;
    };

    OutLayer outline{"mesh_outline", Shape::Polygon, {{"part", OutField::Integer}, {"area", OutField::Real}}, {}};
    OutLayer boundaries{"open_boundaries", Shape::Line, {{"name", OutField::String}, {"code", OutField::Integer}}, {}};
    std::string meshError;
    CDomainKiv* domain = doc.GetDomain();
    const MeshPtr mesh = domain->MeshExist() ? domain->NamedMesh(&meshError) : nullptr;
    if (!domain->MeshExist())
        note("the setup names no mesh: mesh_outline and open_boundaries are empty");
    else if (!mesh)
        note("the mesh cannot be read (" + meshError + "): mesh_outline and open_boundaries are empty");
    if (mesh) {
        outline.features = MeshOutline(*mesh);
        CBoundaryNamesKiv* names = domain->BoundaryNames();
        for (const MeshBoundary& b : mesh->boundaries) {
            // Boundaries with code 1 are not written.
            if (b.code == 1)
                continue;
            std::string name = b.name;
            // A boundary name with a matching code replaces the mesh's own name. If several match,
            // the last one wins.
            for (int i = 1; names && i <= names->GetItemCount(); ++i)
                if (names->GetItem(i)->BoundaryCode() == b.code)
                    name = names->GetItem(i)->Identifier();
            OutFeature f;
            // Node numbers outside the mesh are skipped, so the line holds only the nodes that
            // exist.
            for (int node : b.nodes)
                if (node >= 0 && static_cast<size_t>(node) < mesh->NodeCount()) {
                    f.x.push_back(mesh->x[static_cast<size_t>(node)]);
                    f.y.push_back(mesh->y[static_cast<size_t>(node)]);
                }
            f.values = {name, std::to_string(b.code)};
            boundaries.features.push_back(std::move(f));
        }
    }
    layers.push_back(std::move(outline));
    layers.push_back(std::move(boundaries));

    OutLayer sources{"sources", Shape::Point, {{"name", OutField::String}, {"include", OutField::Integer}}, {}};
    CHDSourcesKiv* hd = doc.GetSources();
    CMTSourceKiv* mt = MTSources(doc.Module());
    int fractions = 0;
    // Every source feature gets one ssc_fK and one file_fK field for each fraction up to the
    // largest count of any MT source. Sources with fewer fractions leave those fields empty.
    for (int i = 1; mt && i <= mt->GetItemCount(); ++i)
        fractions = std::max(fractions, mt->GetItem(i)->GetItemCount());
    for (int k = 1; k <= fractions; ++k) {
        sources.fields.push_back({"ssc_f" + std::to_string(k), OutField::Real});
        sources.fields.push_back({"file_f" + std::to_string(k), OutField::String});
    }
    for (int i = 1; i <= hd->GetItemCount(); ++i) {
        const CHDSourceItemKiv* s = hd->GetItem(i);
        OutFeature f{{s->X()}, {s->Y()}, {}, {}, {s->Name(), std::to_string(s->Include())}};
        // The MT source at index i is paired with the HD source at the same index.
        const CMTSourceItemKiv* m = mt && i <= mt->GetItemCount() ? mt->GetItem(i) : nullptr;
        for (int k = 1; k <= fractions; ++k) {
            const CMTSourceItemSubKiv* c = m && k <= m->GetItemCount() ? m->GetItem(k) : nullptr;
            const CFemInDataKiv* v = c ? c->Value() : nullptr;
            // Format 0 puts the constant in ssc_fK. Any other format puts the data file's name in
            // file_fK instead.
            f.values.push_back(v && v->Format() == 0 ? NumberText(v->Constant()) : std::string());
            f.values.push_back(v && v->Format() != 0 ? v->QrdData()->FileName() : std::string());
        }
        sources.features.push_back(std::move(f));
    }
    layers.push_back(std::move(sources));

    const std::vector<OutField> outputFields{{"name", OutField::String}, {"kind", OutField::String},
                                             {"file", OutField::String}, {"include", OutField::Integer}};
    OutLayer points{"output_points", Shape::Point, outputFields, {}};
    // Only the points layer has this field, which holds each point's own name. An output gives one
    // feature for each of its points.
    points.fields.push_back({"point", OutField::String});
    OutLayer lines{"output_lines", Shape::Line, outputFields, {}};
    OutLayer areas{"output_areas", Shape::Polygon, outputFields, {}};
    CMTOutputKiv* outputs = Outputs(doc);
    for (int i = 1; outputs && i <= outputs->GetItemCount(); ++i) {
        const CMTOutputItemMainKiv* o = outputs->GetItem(i);
        const std::vector<std::string> values{o->Title(), OutputKind(o->Type()), o->FileName(),
                                              std::to_string(o->Include())};
        const std::string from = o->CoordinateType();
        const std::string what = "output " + std::to_string(i) + " '" + o->Title() + "'";
        OutFeature f;
        f.values = values;
        if (o->UsesPoints()) {
            for (const MTOutputPoint& p : o->Points())
                f.x.push_back(p.x), f.y.push_back(p.y);
            // One failed transform leaves out all of the output's points.
            if (!into(from, f.x, f.y, what))
                continue;
            for (size_t k = 0; k < f.x.size(); ++k) {
                OutFeature pf{{f.x[k]}, {f.y[k]}, {}, {}, values};
                pf.values.push_back(o->Points()[k].name);
                points.features.push_back(std::move(pf));
            }
        } else if (o->UsesLine()) {
            f.x = {o->Line().xFirst, o->Line().xLast};
            f.y = {o->Line().yFirst, o->Line().yLast};
            if (into(from, f.x, f.y, what))
                lines.features.push_back(std::move(f));
        } else {
            for (const MTOutputCorner& c : o->Polygon())
                f.x.push_back(c.x), f.y.push_back(c.y);
            // Areas with fewer than three corners are left out without a note.
            if (f.x.size() >= 3 && into(from, f.x, f.y, what))
                areas.features.push_back(std::move(f));
        }
    }
    layers.push_back(std::move(points));
    layers.push_back(std::move(lines));
    layers.push_back(std::move(areas));

    OutLayer tracks{"dredger_tracks", Shape::Line, {{"name", OutField::String}, {"file", OutField::String}}, {}};
    CMTDredgingKiv* dredgers = Dredgers(doc);
    for (int i = 1; dredgers && i <= dredgers->GetItemCount(); ++i) {
        const CMTDredgingItemsKiv* d = dredgers->GetItem(i);
        const std::string what = "dredger " + std::to_string(i) + " '" + d->Name() + "'";
        // A dredger without a data file is left out without a note.
        if (d->DataFile()->FileName().empty())
            continue;
        OutFeature f;
        CString why;
        if (!d->DataFile()->ReadTrack(f.x, f.y, &why)) {
            note(what + ": the track cannot be read (" + why + "); left out");
            continue;
        }
        // Tracks with fewer than two positions are left out without a note. A failed transform
        // adds a note through into.
        if (f.x.size() < 2 || !into(d->CoordinateType(), f.x, f.y, what))
            continue;
        f.values = {d->Name(), d->DataFile()->FileName()};
        tracks.features.push_back(std::move(f));
    }
    layers.push_back(std::move(tracks));
    return layers;
}

bool ExportGeometry(CSetupDocument& doc, const std::string& path,
                    std::vector<std::string>* written, std::vector<std::string>* notes,
                    std::string* error) {
    const std::vector<OutLayer> layers = GeometryLayers(doc, notes);
    // The layers are written in the setup's projection, the projection GeometryLayers transformed
    // everything into.
    return WriteLayers(path, doc.GetDomain()->Projection(), layers, written, error);
}

}  // namespace gis
