// The editor's costs that a user feels, offscreen: opening a setup with the boundary page
// drawn (in a process of its own, which also reports its peak memory), recording a stored
// change for undo, taking it back, and showing the form of a selected node (create, fill,
// lay out). Prints tables; times are wall-clock medians of repeated runs.
#include "EditorWindow.h"
#include "SetupGenerator.h"
#include "PreferencesDialog.h"
#include "SetupHistory.h"
#include "common/Platform.h"
#include "core/MudTransportModuleKiv.h"
#include "core/ParameterSelectionKiv.h"
#include "fem/BoundaryNamesKiv.h"
#include "fem/SimulationPeriodKiv.h"
#include "fem/BoundaryConditionsComponentItemKiv.h"
#include "hydro/HDSourcesKiv.h"
#include "conditions/InitialConditionsKiv.h"
#include "conditions/MTSourceKiv.h"
#include "widgets/ZoEditHook.h"
#include "setupeditor/NavigationTree.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QLayout>
#include <QProcess>
#include <QTemporaryDir>
#include <QUndoStack>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

struct Times {
    std::vector<double> record, undo, redo;
};

void PrintRow(const char* setup, const char* edit, size_t bytes, const Times& t) {
    auto worst = [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); };
    std::printf("| %s | %s | %zu | %zu | %.2f | %.2f | %zu | %.2f | %.2f | %.2f | %.2f |\n", setup, edit, bytes,
                t.record.size(), Median(t.record), worst(t.record), t.undo.size(), Median(t.undo), worst(t.undo),
                Median(t.redo), worst(t.redo));
}

// Undo and redo are timed only for the steps the history still holds: on a large setup a
// count change keeps a whole text, and the memory budget drops the older ones.
// A count change is timed with the change itself: the nodes tell the history what they are
// about to lose as they lose it. hint(i) is the form's update hint.
template <class Edit, class Hint>
Times Measure(CEditorWindow& window, int runs, Edit edit, Hint hint, bool withEdit) {
    Times t;
    for (int i = 0; i < runs; ++i) {
        auto t0 = Clock::now();
        edit(i);
        if (!withEdit)
            t0 = Clock::now();
        window.UpdateDoc(window.CurrentDialog(), hint(i));
        t.record.push_back(Ms(Clock::now() - t0));
    }
    for (int i = 0; i < runs && window.UndoStack()->canUndo(); ++i) {
        auto t0 = Clock::now();
        window.Undo();
        t.undo.push_back(Ms(Clock::now() - t0));
    }
    while (window.UndoStack()->canRedo()) {
        auto t0 = Clock::now();
        window.Redo();
        t.redo.push_back(Ms(Clock::now() - t0));
    }
    return t;
}

template <class Edit>
Times Measure(CEditorWindow& window, int runs, Edit edit) {
    return Measure(window, runs, edit, [](int) { return kHintValueChanged; }, false);
}

// Stored changes as a form makes them (a value, and the number of fractions, which changes
// every per-fraction list), recorded for undo, then undone and redone; the history's memory
// after 100 value edits.
void MeasureUndo(CEditorWindow& window, const char* name) {
    const size_t bytes = window.Document().ToText().size();
    window.SelectPath("SIMULATION_PERIOD");
    CSimulationPeriodKiv* period = window.Document().GetPeriod();
    PrintRow(name, "value", bytes, Measure(window, 30, [&](int i) { period->TimeStepCount(1000 + i); }));
    // A value on the boundary-condition page, whose node holds every boundary's values: the
    // grid names the row's item (one boundary) before it stores the cell, as in the window.
    if (window.SelectPath("MUD_TRANSPORT_MODULE/BOUNDARY_CONDITIONS") && window.CurrentNode()->GetChildCount() > 0) {
        CZoSEKivBase* boundary = window.CurrentNode()->GetChild(0);
        if (auto* value = dynamic_cast<CBoundaryConditionsComponentItemKiv*>(boundary->GetChild(0)))
            PrintRow(name, "value, boundary page", bytes, Measure(window, 10, [&](int i) {
                         ZoAboutToEdit(boundary);
                         value->Constant(0.5 + i);
                     }));
    }
    // The same on the sources page, whose node holds every source.
    if (window.SelectPath("MUD_TRANSPORT_MODULE/SOURCES") && window.CurrentNode()->GetChildCount() > 0) {
        CZoSEKivBase* source = window.CurrentNode()->GetChild(0);
        if (auto* sub = dynamic_cast<CMTSourceItemSubKiv*>(source->GetChild(0)))
            PrintRow(name, "value, sources page", bytes, Measure(window, 10, [&](int i) {
                         ZoAboutToEdit(source);
                         sub->Value()->Constant(0.5 + i);
                     }));
    }
    // A fraction's initial concentration on the initial conditions' page.
    if (window.SelectPath("MUD_TRANSPORT_MODULE/INITIAL_CONDITIONS")) {
        CInitialConditionsFractionsItemKiv* item = InitialConditions(window.Document().Module())->Fractions()->GetItem(1);
        PrintRow(name, "value, initial conditions", bytes, Measure(window, 10, [&](int i) {
                     ZoAboutToEdit(item);
                     item->Value()->Constant(0.5 + i);
                 }));
    }
    window.SelectPath("MUD_TRANSPORT_MODULE/MODEL_DEFINITION");
    CParameterSelectionKiv* model = ModelDefinition(window.Document().Module());
    // Down and up again, as the form reports them.
    auto downUp = [](int i) { return i % 2 ? kHintItemsAdded : kHintItemsDeleted; };
    PrintRow(name, "fractions 8 -> 7 -> 8", bytes,
             Measure(window, 4, [&](int i) { model->NumberOfFractions(i % 2 ? 8 : 7); }, downUp, true));
    PrintRow(name, "layers 12 -> 11 -> 12", bytes,
             Measure(window, 4, [&](int i) { model->NumberOfLayers(i % 2 ? 12 : 11); }, downUp, true));
    // Rows as the list pages add and delete them: a boundary drives its items in every
    // per-boundary list, a source those of the sources' lists.
    auto added = [](int) { return kHintItemsAdded; };
    auto deleted = [](int) { return kHintItemsDeleted; };
    auto reordered = [](int) { return kHintItemsReordered; };
    if (window.SelectPath("DOMAIN/BOUNDARY_NAMES")) {
        CBoundaryNamesKiv* names = window.Document().GetBoundaryNames();
        PrintRow(name, "add boundary", bytes, Measure(window, 10, [&](int) { names->Append(); }, added, true));
        PrintRow(name, "delete boundary", bytes, Measure(window, 10, [&](int) {
                     names->Delete(std::max(names->GetItemCount() / 2, 1), 1);
                 }, deleted, true));
        PrintRow(name, "move boundary", bytes, Measure(window, 10, [&](int i) {
                     names->MoveDown(i % (names->GetItemCount() - 1) + 1, 1);
                 }, reordered, true));
    }
    if (window.SelectPath("HYDRODYNAMIC_SOURCES")) {
        CHDSourcesKiv* sources = window.Document().GetSources();
        PrintRow(name, "add source", bytes, Measure(window, 10, [&](int) { sources->Append(); }, added, true));
        PrintRow(name, "delete source", bytes, Measure(window, 10, [&](int) {
                     sources->Delete(std::max(sources->GetItemCount() / 2, 1), 1);
                 }, deleted, true));
        PrintRow(name, "move source", bytes, Measure(window, 10, [&](int i) {
                     sources->MoveDown(i % (sources->GetItemCount() - 1) + 1, 1);
                 }, reordered, true));
    }
    window.SelectPath("SIMULATION_PERIOD");
    // From an empty history, so that the figure is what 100 value edits keep.
    window.History().Start(&window.Document());
    window.History().Watch(window.CurrentNode());
    for (int i = 0; i < 100; ++i) {
        period->TimeStepCount(5000 + i);
        window.UpdateDoc(window.CurrentDialog(), 1);
    }
    std::printf("| %s | history after 100 value edits: %.3f MB, %d steps |  |  |  |  |  |  |  |  |  |\n", name,
                window.History().MemoryBytes() / 1048576.0, window.UndoStack()->count());
}

void MeasureForms(CEditorWindow& window) {
    constexpr int kRuns = 7;
    struct Row {
        std::string path;
        double ms;
    };
    std::vector<Row> rows;
    const std::vector<CZoSEKivBase*> nodes = window.ShownNodes();
    CZoSEKivBase* other = nodes.front();
    for (CZoSEKivBase* node : nodes) {
        std::vector<double> runs;
        for (int i = 0; i < kRuns; ++i) {
            window.SelectTreeItem(node == other ? nodes.back() : other);
            QApplication::processEvents();
            auto t0 = Clock::now();
            window.SelectTreeItem(node);
            // Layout happens on the posted request; count it as part of showing.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            if (QWidget* form = window.CurrentDialog())
                if (QLayout* layout = form->layout())
                    layout->activate();
            runs.push_back(Ms(Clock::now() - t0));
        }
        rows.push_back({NodePath(node), Median(runs)});
    }
    std::vector<double> all;
    for (const Row& r : rows)
        all.push_back(r.ms);
    const auto worst = std::max_element(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.ms < b.ms; });
    std::printf("\nForms of the example: %zu nodes, median %.2f ms, worst %.2f ms (%s)\n", rows.size(),
                Median(all), worst->ms, worst->path.c_str());
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.ms > b.ms; });
    std::printf("\n| slowest nodes | ms |\n|---|---|\n");
    for (size_t i = 0; i < std::min<size_t>(5, rows.size()); ++i)
        std::printf("| %s | %.2f |\n", rows[i].path.c_str(), rows[i].ms);
}

// In a process of its own: opens path, shows the boundary page and draws the window; prints
// the time from before the window was made and the peak memory of the process.
int OpenOnce(const QString& path) {
    auto t0 = Clock::now();
    CEditorWindow window;
    window.KeepSetupUntilExit();  // as the editor does
    window.SetPrompter([](const CEditorWindow::Prompt& p) {
        std::fprintf(stderr, "editor_bench: %s\n", qPrintable(p.text));
        return QMessageBox::Cancel;
    });
    window.show();
    if (!window.OpenFile(path) || !window.SelectPath("MUD_TRANSPORT_MODULE/BOUNDARY_CONDITIONS"))
        return 1;
    QApplication::processEvents();
    window.grab();
    const double ms = Ms(Clock::now() - t0);
    // The high-water mark of this process's own memory (getrusage's maximum would count the
    // parent's, which a forked child inherits).
    long kb = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmHWM: %ld", &kb) == 1)
                break;
        std::fclose(status);
    }
    std::printf("%.1f %ld\n", ms, kb);
    return 0;
}

void WriteFile(const std::string& path, const std::string& text) {
    if (FILE* f = std::fopen(path.c_str(), "w")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

// A file name in a folder of this run's own, so that two runs at once keep apart.
std::string ScratchPath(const std::string& name) {
    static QTemporaryDir dir;
    return (dir.path() + QLatin1Char('/')).toStdString() + name;
}

// The actions a modeller takes, driven in a window on show as the user's keys would
// (run it under a display, e.g. xvfb-run with QT_QPA_PLATFORM=xcb): each timed from the
// input to the window drawn again. Prints one row per action, the median of runs.
int DriveWindow(const QString& path, int runs) {
    const QString copy = QString::fromStdString(ScratchPath("window.setup"));
    QFile::remove(copy);
    if (!QFile::copy(path, copy))
        return 1;
    auto drawn = [](CEditorWindow& w) {
        QCoreApplication::processEvents();
        w.repaint();
        QCoreApplication::processEvents();
    };
    std::vector<double> open, page, edit, undoEdit, count, undoCount, save;
    for (int run = 0; run < runs; ++run) {
        auto t0 = Clock::now();
        CEditorWindow window;
        window.SetPrompter([](const CEditorWindow::Prompt& p) {
            std::fprintf(stderr, "editor_bench: %s\n", qPrintable(p.text));
            return QMessageBox::Cancel;
        });
        window.show();
        if (!window.OpenFile(copy))
            return 1;
        drawn(window);
        open.push_back(Ms(Clock::now() - t0));

        t0 = Clock::now();
        if (!window.SelectPath("MUD_TRANSPORT_MODULE/BOUNDARY_CONDITIONS"))
            return 1;
        drawn(window);
        page.push_back(Ms(Clock::now() - t0));

        // The type of a fraction of the first boundary, on its page, chosen by key.
        CZoSEKivBase* item = window.CurrentNode()->GetChild(0)->GetChild(1);
        window.SelectTreeItem(item);
        drawn(window);
        auto* type = window.CurrentDialog() ? window.CurrentDialog()->findChild<QComboBox*>("type") : nullptr;
        if (!type)
            return 2;
        type->setFocus();
        const int steps = window.UndoStack()->count();
        t0 = Clock::now();
        QTest::keyClick(type, type->currentIndex() > 0 ? Qt::Key_Up : Qt::Key_Down);
        drawn(window);
        edit.push_back(Ms(Clock::now() - t0));
        if (window.UndoStack()->count() != steps + 1)
            return 3;
        t0 = Clock::now();
        window.Undo();
        drawn(window);
        undoEdit.push_back(Ms(Clock::now() - t0));

        window.SelectPath("MUD_TRANSPORT_MODULE/MODEL_DEFINITION");
        drawn(window);
        auto* fractions = window.CurrentDialog()->findChild<QLineEdit*>("fractions");
        if (!fractions)
            return 1;
        fractions->setFocus();
        fractions->selectAll();
        t0 = Clock::now();
        QTest::keyClicks(fractions, "7");
        QTest::keyClick(fractions, Qt::Key_Return);
        drawn(window);
        count.push_back(Ms(Clock::now() - t0));
        if (ModelDefinition(window.Document().Module())->NumberOfFractions() != 7)
            return 4;
        t0 = Clock::now();
        window.Undo();
        drawn(window);
        undoCount.push_back(Ms(Clock::now() - t0));

        t0 = Clock::now();
        if (!window.SaveFile(copy))
            return 1;
        drawn(window);
        save.push_back(Ms(Clock::now() - t0));
        window.KeepSetupUntilExit();
    }
    std::printf("| action | median ms | worst ms |\n|---|---|---|\n");
    auto row = [](const char* name, const std::vector<double>& v) {
        std::printf("| %s | %.0f | %.0f |\n", name, Median(v), *std::max_element(v.begin(), v.end()));
    };
    row("open (window made, setup read, first page drawn)", open);
    row("boundary page", page);
    row("value of a boundary's fraction (its type, by key)", edit);
    row("its undo", undoEdit);
    row("fractions 8 -> 7 (typed, Return)", count);
    row("its undo", undoCount);
    row("save", save);
    QFile::remove(copy);
    return 0;
}

// Opening each setup in a fresh process, five times: the median of the time to the page
// drawn, of the whole process, and the largest peak memory.
void MeasureOpen(const QString& self, const QString& example) {
    struct Setup {
        std::string name;
        QString path;
    };
    std::vector<Setup> setups{{"examples/estuary.setup", example}};
    for (int n : {10, 1000, 10000}) {
        const std::string path = ScratchPath("open_" + std::to_string(n)) + ".setup";
        WriteFile(path, LargeSetupText(n));
        setups.push_back({"8 fractions, 12 layers, " + std::to_string(n) + " boundaries and sources",
                          QString::fromStdString(path)});
    }
    for (int n : {1000, 10000}) {
        const std::string path = ScratchPath("open_compact_" + std::to_string(n)) + ".setup";
        WriteFile(path, CompactSetupText(n));
        setups.push_back({"the same, " + std::to_string(n) + ", values per boundary and source left to their defaults",
                          QString::fromStdString(path)});
    }
    // The setups take turns, so that a machine busier for a while weighs on each alike (the
    // ratios below compare them).
    struct Runs {
        std::vector<double> open, whole;
        long peak = 0;
    };
    std::vector<Runs> runs(setups.size());
    for (int i = 0; i < 5; ++i)
        for (size_t at = 0; at < setups.size(); ++at) {
            QProcess child;
            QElapsedTimer timer;
            timer.start();
            child.start(self, {"--open", setups[at].path});
            child.waitForFinished(-1);
            const double whole = timer.nsecsElapsed() / 1e6;
            double ms = 0;
            long kb = 0;
            if (std::sscanf(child.readAllStandardOutput().constData(), "%lf %ld", &ms, &kb) != 2) {
                std::fprintf(stderr, "editor_bench: could not open %s\n", qPrintable(setups[at].path));
                continue;
            }
            runs[at].whole.push_back(whole);
            runs[at].open.push_back(ms);
            runs[at].peak = std::max(runs[at].peak, kb);
        }
    std::printf("\n| setup | open ms (page drawn) | whole process ms | peak MB |\n|---|---|---|---|\n");
    double small = 0;
    std::vector<std::string> ratios;
    for (size_t at = 0; at < setups.size(); ++at) {
        const Setup& s = setups[at];
        const std::vector<double>& open = runs[at].open;
        const std::vector<double>& whole = runs[at].whole;
        if (whole.empty())
            continue;
        std::printf("| %s | %.1f | %.1f | %.1f |\n", s.name.c_str(), Median(open), Median(whole),
                    runs[at].peak / 1024.0);
        if (s.name.find(" 10 boundaries") != std::string::npos)
            small = Median(whole);
        else if (s.name.find(" 10000") != std::string::npos && small > 0)
            ratios.push_back(s.name + " against 10 boundaries, whole process: " +
                             std::to_string(Median(whole) / small).substr(0, 4) + " times");
    }
    for (const std::string& r : ratios)
        std::printf("\n%s\n", r.c_str());
    for (const Setup& s : setups)
        if (s.path != example)
            std::remove(s.path.toStdString().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    GrowHeapsInLargeSteps();  // as the editor does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--open")
        return OpenOnce(QString::fromLocal8Bit(argv[2]));
    if (argc >= 3 && std::string(argv[1]) == "--window")
        return DriveWindow(QString::fromLocal8Bit(argv[2]), argc >= 4 ? std::atoi(argv[3]) : 5);
    // A large setup written to a file, to open by hand or under a profiler.
    if (argc == 4 && std::string(argv[1]) == "--write") {
        WriteFile(argv[3], LargeSetupText(std::atoi(argv[2])));
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--write-compact") {
        WriteFile(argv[3], CompactSetupText(std::atoi(argv[2])));
        return 0;
    }
    const QString example = QStringLiteral(MUD_SOURCE_DIR "/examples/estuary.setup");
    // "open": the opening times only; "undo": the history's only.
    const bool undoOnly = argc == 2 && std::string(argv[1]) == "undo";
    if (!undoOnly)
        MeasureOpen(QCoreApplication::applicationFilePath(), example);
    if (argc == 2 && std::string(argv[1]) == "open")
        return 0;

    std::printf("\n| setup | edit | text bytes | recorded | record ms | worst | undone | undo ms | worst | redo ms | worst |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
    {
        CEditorWindow window;
        window.show();
        if (!window.OpenFile(example)) {
            std::fprintf(stderr, "editor_bench: cannot open %s\n", qPrintable(example));
            return 1;
        }
        MeasureUndo(window, "examples/estuary.setup");
    }
    for (int n : {1000, 10000}) {
        const std::string path = ScratchPath("undo_" + std::to_string(n)) + ".setup";
        WriteFile(path, LargeSetupText(n));
        CEditorWindow window;
        window.show();
        if (!window.OpenFile(QString::fromStdString(path)))
            return 1;
        const std::string name = "8 fractions, 12 layers, " + std::to_string(n) + " boundaries and sources";
        MeasureUndo(window, name.c_str());
        std::remove(path.c_str());
    }

    if (undoOnly)
        return 0;
    CEditorWindow window;
    window.show();
    window.OpenFile(example);
    MeasureForms(window);
    return 0;
}
