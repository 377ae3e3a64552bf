/*
 * Holds the model definition, the numbers of fractions and bed layers that the per-fraction and
 * per-layer lists follow, registered under a key so that ModelDefinition can find it. Each setter
 * reports a real change to the change watch and then notifies listeners, so the lists resize.
 * Reading notifies both counts only after both are read. Saving writes a fixed set of engine
 * constants, in sections of their own, before the node's own section; loading only warns when a
 * file holds other values for them.
 */
#include "ParameterSelectionKiv.h"

#include "setupeditor/Keywords.h"
#include "setupeditor/ZoSEKivListBase.h"
#include "paramfile/Kiv.h"

#include <cstring>

namespace {
const char* const kKey = "MT Task Selection";
const KeywordDecl kFractions{"number_of_fractions", KeywordType::Int, "1",
                             "Number of suspended sediment fractions; every per-fraction list follows it", 0, "1 .. 8"};
const KeywordDecl kLayers{"number_of_layers", KeywordType::Int, "1", "Number of bed layers; every per-layer list follows it", 0,
                          "1 .. 12"};

// Reads a count, refusing values no setup can hold.
void ReadCount(void* h, const char* keyword, int& value) {
    int read = value;
    // The current value is the starting point, so a rejected read leaves the count as it was.
    kivGetParam(h, keyword, &read, 1, 1);
    // Only the bounds 0 to kMaxModelCount are checked here; the keyword ranges 1 .. 8 and 1 .. 12
    // are checked by ValidateData.
    if (read < 0 || read > kMaxModelCount) {
        kivWarn(h, keyword,
                FormatString("%s = %d is not a usable count (0 to %d); kept %d", keyword, read,
                             kMaxModelCount, value));
        return;
    }
    value = read;
}
}  // namespace

CParameterSelectionKiv::CParameterSelectionKiv(CZoSEKivBase* parent)
    : CZoSEKivBase("Parameter Selection", "MODEL_DEFINITION", parent) {
    GetRoot()->RegisterImportantNode(this, kKey);
}

CParameterSelectionKiv::~CParameterSelectionKiv() { GetRoot()->UnregisterImportantNode(kKey); }

void CParameterSelectionKiv::NumberOfFractions(int n) {
    // Only a real change goes to the change watch, but listeners hear every call, so setting the
    // same count still makes the lists resync.
    if (CZoChangeWatch::s_watch && n != m_fractions)
        CZoChangeWatch::s_watch->AboutToChange(this);
    m_fractions = n;
    NotifyListeners(kNotifyFractions);
}

void CParameterSelectionKiv::NumberOfLayers(int n) {
    if (CZoChangeWatch::s_watch && n != m_layers)
        CZoChangeWatch::s_watch->AboutToChange(this);
    m_layers = n;
    NotifyListeners(kNotifyLayers);
}

namespace {
// Constants of the simulation engine, written ahead of the model definition.
struct EngineConstant {
    const char* section;
    const char* keyword;
    int value;
};
const EngineConstant kEngineConstants[] = {
    {"EQUATION", "formulation", 4},
    {"TIME", "start_time_step", 0},
    {"TIME", "time_step_factor", 1},
    {"SPACE", "number_of_2D_mesh_geometry", 1},
    {"SPACE", "number_of_2D_mesh_velocity", 1},
    {"SPACE", "number_of_2D_mesh_concentration", 1},
    {"SPACE", "number_of_3D_mesh_geometry", 2},
    {"SPACE", "number_of_3D_mesh_velocity", 2},
    {"SPACE", "number_of_3D_mesh_concentration", 2},
};
}  // namespace

void CParameterSelectionKiv::Save(void* h) {
    const char* open = nullptr;
    for (const EngineConstant& c : kEngineConstants) {
        // A section opens whenever the name changes, so consecutive rows with one name share a
        // section, e.g. TIME's two constants; rows must stay grouped by section, or a section
        // would be opened twice.
        if (!open || std::strcmp(open, c.section) != 0) {
            if (open)
                kivEndSection(h);
            kivAddSection(h, c.section);
            open = c.section;
        }
        kivPutParam(h, c.keyword, c.value);
    }
    // Closes the last section; the base Save then writes this node's own section after the
    // constants.
    kivEndSection(h);
    CZoSEKivBase::Save(h);
}

void CParameterSelectionKiv::Load(void* h) {
    // The constants are read only to say so when a file holds other values: they are
    // written as they are whatever the file held.
    for (const EngineConstant& c : kEngineConstants) {
        void* s = kivSectionByNameNum(h, c.section, 1);
        // A missing section or keyword is skipped without a warning.
        if (!s || !kivKeywordByNameNum(s, c.keyword, 1))
            continue;
        int value = c.value;
        kivGetParam(s, c.keyword, &value, 1, 1);
        if (value != c.value)
            kivWarn(s, c.keyword,
                    FormatString("%s = %d is a constant of the engine; saved as %d", c.keyword,
                                 value, c.value));
    }
    CZoSEKivBase::Load(h);
}

void CParameterSelectionKiv::WriteData(void* h) {
    kivPut(h, kFractions, m_fractions);
    kivPut(h, kLayers, m_layers);
}

void CParameterSelectionKiv::ReadData(void* h) {
    ReadCount(h, kFractions.keyword, m_fractions);
    ReadCount(h, kLayers.keyword, m_layers);
    // Listeners are notified after both counts are read, so every list resizes to the file's
    // values.
    NotifyListeners(kNotifyFractions);
    NotifyListeners(kNotifyLayers);
}

int CParameterSelectionKiv::ValidateData() {
    if (!ParseKeywordRange(kFractions.range).Holds(m_fractions) ||
        !ParseKeywordRange(kLayers.range).Holds(m_layers)) {
        // One error covers either count out of range, e.g. 9 fractions or 0 layers.
        AddError(4127);
        return 0;
    }
    return 1;
}

const char* CParameterSelectionKiv::GetDlgRuntimeClass(unsigned code) {
    return code == kDlgRuntimeClassRequest ? "CParameterSelectionDlg"
                                           : CZoSEKivBase::GetDlgRuntimeClass(code);
}

CParameterSelectionKiv* ModelDefinition(const CZoSEKivBase* node) {
    return GetImportant<CParameterSelectionKiv>(node, kKey);
}

void CParameterSelectionKiv::DescribeKeywords(KeywordSink& sink) {
    // ValidateData reports the counts in its own words.
    for (const KeywordDecl* count : {&kFractions, &kLayers}) {
        KeywordEntry e = MakeKeywordEntry(sink.Path(), *count);
        e.checkedByNode = true;
        sink.Add(std::move(e));
    }
    // The engine's constants stand in sections of their own beside this one.
    for (const EngineConstant& c : kEngineConstants) {
        KeywordEntry e;
        // The path is the outer path plus the section name, beside this node's own section, e.g.
        // ending in "/TIME".
        e.path = sink.Outer() + "/" + c.section;
        e.keyword = c.keyword;
        e.type = KeywordType::Int;
        e.defaultValue = std::to_string(c.value);
        // The range is the default itself, so only that one value is allowed, e.g. "4" for
        // formulation.
        e.range = e.defaultValue;
        e.description = "A constant of the engine; always written as " + e.defaultValue;
        sink.Add(std::move(e));
    }
}
