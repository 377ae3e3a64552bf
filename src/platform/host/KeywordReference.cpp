/*
 * Builds the keyword reference once by loading a built-in sample setup and having each node of its
 * tree describe its size and keyword declarations into a sink. From that reference it derives sets
 * of full paths, top-level section names and path tails, which decide whether a keyword written in
 * a section is declared. A thread-local flag keeps the write check quiet while the sample loads.
 * CheckKeywordsWritten stores the caller's report in an atomic pointer and installs a write hook
 * that sends each undeclared written keyword to it.
 */
#include "KeywordReference.h"

#include "SetupDocument.h"
#include "paramfile/Kiv.h"
#include "setupeditor/NodeWalk.h"

#include <atomic>
#include <unordered_set>

namespace {

// An item of every list, and two layers for the transition between them, so that every
// kind of node stands in the tree.
constexpr const char* kSample = R"(DOMAIN {
    BOUNDARY_NAMES {
        ZoSEKivListItemCount = 1
    }
}
HYDRODYNAMIC_SOURCES {
    ZoSEKivListItemCount = 1
}
MUD_TRANSPORT_MODULE {
    MODEL_DEFINITION {
        number_of_fractions = 1
        number_of_layers = 2
    }
    FORCINGS {
        WAVES {
            WAVE_DATABASE {
                ZoSEKivListItemCount = 1
            }
        }
    }
    DREDGING {
        ZoSEKivListItemCount = 1
    }
    OUTPUTS {
        ZoSEKivListItemCount = 1
    }
}
)";

// Set while the reference is built, so that the check does not ask for it meanwhile.
thread_local bool t_building = false;

std::vector<KeywordEntry> BuildReference() {
    t_building = true;
    // The guard clears the flag on both returns, so a sample that fails to parse still leaves
    // later writes checked.
    struct Done {
        ~Done() { t_building = false; }
    } done;
    KeywordSink sink;
    CSetupDocument::OpenResult sample = CSetupDocument::FromText(kSample, "sample.setup");
    if (!sample.document)
        return {};
    POSITION pos = 0;
    // Each top-level child of the sample starts its own tree with an empty outer path.
    for (CZoSEKivBase* c = sample.document->GetFirstChild(pos); c;
         c = sample.document->GetNextChild(pos))
        DescribeTree(c, "", sink);
    return sink.Entries();
}

}  // namespace

void DescribeTree(CZoSEKivBase* node, const std::string& outer, KeywordSink& sink) {
    const std::string name = node->GetSectionName();
    // A node with no section name writes into its parent's section and takes the parent's path;
    // outer "MUD_TRANSPORT_MODULE" with name "DREDGING" gives "MUD_TRANSPORT_MODULE/DREDGING".
    const std::string path = name.empty() ? outer : (outer.empty() ? name : outer + "/" + name);
    sink.Begin(path, outer);
    node->DescribeSize(sink);
    node->DescribeKeywords(sink);
    ForEachBelow(node, [&](CZoSEKivBase* below) { DescribeTree(below, path, sink); });
}

bool KeywordReferenceBeingBuilt() { return t_building; }

const std::vector<KeywordEntry>& KeywordReference() {
    // A function-local static is built on the first call only; the language makes other threads
    // wait until that build finishes.
    static const std::vector<KeywordEntry> reference = BuildReference();
    return reference;
}

namespace {

struct DeclaredPaths {
    std::unordered_set<std::string> full;     // "A/B_%d/x"
    std::unordered_set<std::string> tops;     // "A"
    std::unordered_set<std::string> endings;  // "B_%d/x", "x": every tail after a '/'
};

const DeclaredPaths& Declared() {
    static const DeclaredPaths paths = [] {
        DeclaredPaths p;
        for (const KeywordEntry& e : KeywordReference()) {
            const std::string full = e.FullPath();
            p.full.insert(full);
            // With no '/', find gives npos and substr takes the whole path as its top.
            p.tops.insert(full.substr(0, full.find('/')));
            // For "A/B_%d/x" this inserts "B_%d/x" and then "x", one entry after each slash.
            for (size_t at = full.find('/'); at != std::string::npos; at = full.find('/', at + 1))
                p.endings.insert(full.substr(at + 1));
        }
        return p;
    }();
    return paths;
}

std::atomic<void (*)(const std::string&)> g_report{nullptr};

void CheckWritten(const std::string& sectionPath, std::string_view keyword) {
    auto report = g_report.load(std::memory_order_relaxed);
    if (!report || t_building || IsDeclaredKeyword(sectionPath, keyword))
        return;
    report(KeywordPathPattern(sectionPath + "/" + std::string(keyword)));
}

}  // namespace

bool IsDeclaredKeyword(std::string_view sectionPath, std::string_view keyword) {
    const DeclaredPaths& d = Declared();
    std::string path = KeywordPathPattern(std::string(sectionPath) + "/" + std::string(keyword));
    const std::string top = path.substr(0, path.find('/'));
    // When the path starts at a declared top-level section, only an exact match counts; otherwise
    // the node was written on its own and is matched against the tails, for example an empty
    // sectionPath and keyword "x" give "/x", then "x".
    if (d.tops.count(top))
        return d.full.count(path) > 0;
    if (path.front() == '/')
        path.erase(0, 1);
    return d.endings.count(path) > 0;
}

void CheckKeywordsWritten(void (*report)(const std::string& undeclared)) {
    // The report is stored before the hook is set, and the hook reads it again on each write, so
    // it does nothing while the report is null.
    g_report.store(report);
    kivSetWriteCheck(report ? &CheckWritten : nullptr);
}
