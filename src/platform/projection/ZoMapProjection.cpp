/*
 * Maps the editor's projection names to EPSG codes and carries coordinates from one to another
 * through PROJ. A fixed registry of LONG/LAT and the UTM zones north and south is built once and
 * looked up by name. Any other "EPSG:n" text is checked against PROJ, and the answers are cached
 * per thread in a Context next to that thread's PROJ context. The constructor resolves both names,
 * treats equal codes as an identity and otherwise keeps a normalized PROJ transformation that
 * Transform applies point by point. Without the PROJ module only registry names are known, and
 * only an identity can be built.
 */
#include "ZoMapProjection.h"

#include "ProjApi.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

// An EPSG code as PROJ gives it; 0 for what is not a number of int's range.
int EpsgNumber(const char* code) {
    // The whole text must parse: "4326" gives 4326, while "4326a" or a number beyond int's range
    // (from_chars reports out of range) gives 0.
    int n = 0;
    const char* end = code + std::strlen(code);
    const auto [ptr, ec] = std::from_chars(code, end, n);
    return ec == std::errc() && ptr == end ? n : 0;
}

// Zone z north gets id 100 + z and code 32600 + z, and zone z south gets id 200 + z and code 32700
// + z; zone 5 south is id 205, "UTM-5S", 32705. That makes 121 entries.
std::vector<ProjectionEntry> MakeEntries() {
    std::vector<ProjectionEntry> e;
    e.push_back({1, "LONG/LAT", "Geographical longitude/latitude (WGS 84)", 4326});
    e.push_back({2, "UTM-32", "UTM zone 32 north (WGS 84)", 32632});
    // Zone 32 north is already entry 2 under the name "UTM-32", so it is skipped here: there is no
    // id 132 and no second "UTM-32".
    for (int z = 1; z <= 60; ++z)
        if (z != 32)
            e.push_back({100 + z, "UTM-" + std::to_string(z),
                         "UTM zone " + std::to_string(z) + " north (WGS 84)", 32600 + z});
    for (int z = 1; z <= 60; ++z)
        e.push_back({200 + z, "UTM-" + std::to_string(z) + "S",
                     "UTM zone " + std::to_string(z) + " south (WGS 84)", 32700 + z});
    return e;
}

const ProjectionEntry* Find(const std::string& name) {
    // The map points into the static vector of Entries(), which lives for the whole program, so
    // the pointers stay valid. All registry names are distinct, so emplace keeps every entry.
    static const std::map<std::string, const ProjectionEntry*> byName = [] {
        std::map<std::string, const ProjectionEntry*> m;
        for (const ProjectionEntry& e : CZoMapProjection::Entries())
            m.emplace(e.name, &e);
        return m;
    }();
    const auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

// "EPSG:n" with n a plain positive number, else 0.
int EpsgOf(const std::string& s) {
    if (const ProjectionEntry* e = Find(s))
        return e->epsg;
    // Registry names win, so "UTM-32" gives 32632. A size of 5 means nothing follows the colon,
    // and the limit of 14 allows at most 9 digits, which always fit an int. For example
    // "EPSG:25832" gives 25832, and "EPSG:-5" or "EPSG:4326x" give 0.
    if (s.rfind("EPSG:", 0) != 0 || s.size() == 5 || s.size() > 14)
        return 0;
    int n = 0;
    const char* first = s.data() + 5;
    const auto [end, ec] = std::from_chars(first, s.data() + s.size(), n);
    return ec == std::errc() && end == s.data() + s.size() && n > 0 ? n : 0;
}

// PROJ objects belong to one context; the editor calls from one thread, tests may not. Made
// only where PROJ's module is there; without it what needs PROJ fails as unknown.
struct Context {
    // Members are initialized in declaration order, so P is set before the lambda below uses it;
    // every caller of Ctx() checks Proj() first.
    const ProjApi* P = Proj();
    PJ_CONTEXT* ctx = [this] {
        PJ_CONTEXT* c = P->proj_context_create();
        P->proj_log_level(c, PJ_LOG_NONE); // failures are reported as results
        return c;
    }();
    std::map<int, bool> known;        // EPSG code -> PROJ knows it
    std::map<int, bool> geographical; // EPSG code -> angular coordinates
    ~Context() { P->proj_context_destroy(ctx); }
};
Context& Ctx() {
    // Each thread gets its own PROJ context and cache, made on first use and destroyed when the
    // thread ends.
    thread_local Context c;
    return c;
}

// Looks the code up once and remembers what PROJ said.
bool Describe(int epsg, bool* geographical) {
    if (!Proj())
        return false;
    Context& c = Ctx();
    // Failures are cached as well, so a code PROJ rejects is not asked about again on this thread.
    // geographical is always written together with known, so the lookup below finds a stored
    // value.
    if (auto it = c.known.find(epsg); it != c.known.end()) {
        if (geographical)
            *geographical = c.geographical[epsg];
        return it->second;
    }
    const std::string def = "EPSG:" + std::to_string(epsg);
    const ProjApi* P = c.P;
    PJ* crs = P->proj_create(c.ctx, def.c_str());
    bool geo = false;
    if (crs) {
        const PJ_TYPE t = P->proj_get_type(crs);
        // Only geographic CRS types (2D, 3D or generic) count as angular; projected ones such as
        // UTM do not.
        geo = t == PJ_TYPE_GEOGRAPHIC_2D_CRS || t == PJ_TYPE_GEOGRAPHIC_3D_CRS ||
              t == PJ_TYPE_GEOGRAPHIC_CRS;
        P->proj_destroy(crs);
    }
    P->proj_errno_reset(nullptr);
    c.known[epsg] = crs != nullptr;
    c.geographical[epsg] = geo;
    if (geographical)
        *geographical = geo;
    return crs != nullptr;
}

} // namespace

const std::vector<ProjectionEntry>& CZoMapProjection::Entries() {
    static const std::vector<ProjectionEntry> entries = MakeEntries();
    return entries;
}

// A linear search; an id with no entry, such as 132, gives an empty string.
std::string CZoMapProjection::IDtoProjectionString(int id) {
    for (const ProjectionEntry& e : Entries())
        if (e.id == id)
            return e.name;
    return {};
}

int CZoMapProjection::ProjectionStringToID(const std::string& projection) {
    const ProjectionEntry* e = Find(projection);
    return e ? e->id : 0;
}

bool CZoMapProjection::IsKnown(const std::string& projection) {
    if (Find(projection))
        return true;
    const int epsg = EpsgOf(projection);
    return epsg > 0 && Describe(epsg, nullptr);
}

bool CZoMapProjection::IsGeographical(const std::string& projection) {
    // Registry entries are answered without PROJ: only LONG/LAT is angular, and every UTM zone is
    // projected.
    if (const ProjectionEntry* e = Find(projection))
        return e->epsg == 4326;
    bool geo = false;
    const int epsg = EpsgOf(projection);
    return epsg > 0 && Describe(epsg, &geo) && geo;
}

// A registry name is preferred, so 32632 gives "UTM-32" and 4326 gives "LONG/LAT". Other codes
// become "EPSG:n" only when PROJ knows them; otherwise the result is empty.
std::string CZoMapProjection::FromEpsg(int epsg) {
    for (const ProjectionEntry& e : Entries())
        if (e.epsg == epsg)
            return e.name;
    return epsg > 0 && Describe(epsg, nullptr) ? "EPSG:" + std::to_string(epsg) : std::string();
}

// The object's own EPSG identifier is tried first. Failing that, PROJ's identification against
// EPSG is used, and its best candidate is taken only at a confidence of 70 or more. The result is
// 0 when nothing matches or PROJ is absent.
int CZoMapProjection::EpsgOfDefinition(const std::string& definition) {
    const ProjApi* P = Proj();
    if (!P)
        return 0;
    PJ_CONTEXT* ctx = Ctx().ctx;
    PJ* crs = P->proj_create(ctx, definition.c_str());
    int epsg = 0;
    if (crs) {
        const char* auth = P->proj_get_id_auth_name(crs, 0);
        const char* code = P->proj_get_id_code(crs, 0);
        if (auth && code && std::string(auth) == "EPSG") {
            epsg = EpsgNumber(code);
        } else {
            int* confidence = nullptr;
            // 70 and above: PROJ's "likely" match; the best comes first.
            if (PJ_OBJ_LIST* list = P->proj_identify(ctx, crs, "EPSG", nullptr, &confidence)) {
                if (P->proj_list_get_count(list) > 0 && confidence[0] >= 70) {
                    PJ* match = P->proj_list_get(ctx, list, 0);
                    if (const char* c = match ? P->proj_get_id_code(match, 0) : nullptr)
                        epsg = EpsgNumber(c);
                    P->proj_destroy(match);
                }
                P->proj_int_list_destroy(confidence);
                P->proj_list_destroy(list);
            }
        }
        P->proj_destroy(crs);
    }
    P->proj_errno_reset(nullptr);
    // A negative code from EpsgNumber (for example "-5") also becomes 0.
    return epsg > 0 ? epsg : 0;
}

CZoMapProjection::CZoMapProjection(const std::string& from, const std::string& to) {
    // A name is turned into a code only when IsKnown accepts it; registry names pass without PROJ.
    const int a = IsKnown(from) ? EpsgOf(from) : 0;
    const int b = IsKnown(to) ? EpsgOf(to) : 0;
    // When both are unknown, the message names from. Without the module, Proj writes its own load
    // failure into m_error instead.
    if (a == 0 || b == 0) {
        // Without PROJ only the registry's names are known: say why the others are not.
        if (Proj(&m_error))
            m_error = "unknown projection \"" + (a == 0 ? from : to) + "\"";
        return;
    }
    // The same code under two spellings, such as "UTM-32" and "EPSG:32632", becomes an identity
    // that needs no PROJ call.
    if (a == b) {
        m_identity = true;
        return;
    }
    const ProjApi* P = Proj(&m_error);
    if (!P)
        return;
    PJ_CONTEXT* ctx = Ctx().ctx;
    const std::string sa = "EPSG:" + std::to_string(a), sb = "EPSG:" + std::to_string(b);
    PJ* p = P->proj_create_crs_to_crs(ctx, sa.c_str(), sb.c_str(), nullptr);
    if (!p) {
        m_error = P->proj_context_errno_string(ctx, P->proj_context_errno(ctx));
        return;
    }
    // Longitude first, whatever order the authority gives the axes.
    PJ* n = P->proj_normalize_for_visualization(ctx, p);
    // The normalized object is separate, so the first one is freed at once; m_pj owns n until the
    // destructor.
    P->proj_destroy(p);
    if (!n) {
        m_error = P->proj_context_errno_string(ctx, P->proj_context_errno(ctx));
        return;
    }
    m_pj = n;
}

CZoMapProjection::~CZoMapProjection() {
    if (m_pj)
        Proj()->proj_destroy(static_cast<PJ*>(m_pj));
}

// An identity returns true and leaves x and y unchanged, even when they are not finite. On any
// failure x and y keep their input values. The error number is reset first, so the check below
// sees only this call's error.
bool CZoMapProjection::Transform(double& x, double& y) const {
    if (m_identity)
        return true;
    if (!m_pj || !std::isfinite(x) || !std::isfinite(y))
        return false;
    PJ* p = static_cast<PJ*>(m_pj);
    const ProjApi* P = Proj();
    P->proj_errno_reset(p);
    const PJ_COORD out = P->proj_trans(p, PJ_FWD, P->proj_coord(x, y, 0, 0));
    if (P->proj_errno(p) != 0 || !std::isfinite(out.xy.x) || !std::isfinite(out.xy.y) ||
        out.xy.x == HUGE_VAL)
        return false;
    x = out.xy.x;
    y = out.xy.y;
    return true;
}

// Transform is called before the && so every pair is still transformed after a failure. Only pairs
// up to the shorter length are transformed, and the result is false when the sizes differ or any
// point failed; with 3 x values and 2 y values, two points are transformed and false is returned.
bool CZoMapProjection::Transform(std::vector<double>& x, std::vector<double>& y) const {
    bool all = x.size() == y.size();
    for (size_t i = 0; i < x.size() && i < y.size(); ++i)
        all = Transform(x[i], y[i]) && all;
    return all;
}
