// mudsetup-editor: the desktop editor of setups.
//   mudsetup-editor [FILE]
//   mudsetup-editor --screenshot OUT.png [--select PATH] FILE
//   mudsetup-editor --export-map OUT.png|svg|pdf [--select PATH] [--size WxH] [--dpi N] FILE
//   mudsetup-editor --report-figures FOLDER FILE
#include "EditorWindow.h"
#include "MapFigureExport.h"
#include "PreferencesDialog.h"
#include "ReportFigures.h"
#include "common/Platform.h"
#include "fileio/GuardedFile.h"
#include "host/SetupDocument.h"
#include "map/ZoMapView.h"

#include <QApplication>
#include <QBuffer>
#include <QIcon>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// Printed on --help, and after any error that ParseOptions reports.
const char* const kUsage =
    "usage: mudsetup-editor [FILE]\n"
    "       mudsetup-editor --screenshot OUT.png [--select PATH] FILE\n"
    "       mudsetup-editor --export-map OUT.png|svg|pdf [--select PATH] [--size WxH] [--dpi N] FILE\n"
    "       mudsetup-editor --report-figures FOLDER FILE\n"
    "       mudsetup-editor --version\n"
    "\n"
    "Opens FILE (a new setup without one). With --screenshot the window is drawn without a\n"
    "display, with the node at PATH selected (as 'mudsetup validate' prints paths, e.g.\n"
    "MUD_TRANSPORT_MODULE/MODEL_DEFINITION or DOMAIN), saved as a PNG, and the editor exits.\n"
    "With --export-map the map of the page at PATH (the domain's without --select) is written\n"
    "as a figure without a display: PNG, SVG or PDF by the file's ending, WxH pixels (3000x2000\n"
    "unless given) at N dots per inch (300), with legend, scale bar and north arrow.\n"
    "With --report-figures the figures of 'mudsetup report' (the map and the time-series\n"
    "plots) are written as PNG files into FOLDER with a list of them, index.txt.\n";

// Running out of memory in one action must not end the editor with the user's unsaved edits:
// the action is abandoned and the user told, who can then save.
class EditorApplication : public QApplication {
public:
    using QApplication::QApplication;
    // Catches a std::bad_alloc thrown from any event handler, so the event loop and the unsaved
    // setup survive it. The event is reported as not handled.
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::bad_alloc&) {
            std::fputs("mudsetup-editor: out of memory; the last action was not completed\n", stderr);
            // The message box is shown from the event loop once this handler has returned, not
            // from inside the action that ran out of memory.
            QTimer::singleShot(0, [] {
                QMessageBox::critical(nullptr, QStringLiteral("Out of memory"),
                                      QStringLiteral("There was not enough memory for the last "
                                                     "action; it was not completed. Save your "
                                                     "setup under a new name."));
            });
            return false;
        }
    }
};

// The command line as ParseOptions reads it. An empty string means the option was not given.
struct Options {
    std::string file;
    std::string screenshot;
    std::string select;
    std::string exportMap;
    std::string reportFigures;
    ZoMapFigureOptions figure;
    // Set when Qt's -platform option was given, so that main does not choose offscreen drawing
    // itself.
    bool platformGiven = false;
    // True for any of the three modes that write a file and exit. These need a FILE and are drawn
    // offscreen unless a platform was chosen.
    bool Headless() const { return !screenshot.empty() || !exportMap.empty() || !reportFigures.empty(); }
};

// Reads the editor's own options; Qt's options (-platform ...) are left to Qt.
bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    // An option that takes a value consumes the next argument with ++i, so that value is never
    // read as FILE.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option given as the last argument has no value. It falls through to the "needs a
        // value" branch below.
        const bool hasValue = i + 1 < argc;
        if (a == "--screenshot" && hasValue) {
            o.screenshot = argv[++i];
        } else if (a == "--export-map" && hasValue) {
            o.exportMap = argv[++i];
        } else if (a == "--report-figures" && hasValue) {
            o.reportFigures = argv[++i];
        } else if (a == "--size" && hasValue) {
            int w = 0, h = 0;
            char x = 0, rest = 0;
            // Exactly three conversions are accepted. "3000x2000" gives w=3000, x='x', h=2000 and
            // returns 3. "3000x2000px" also fills rest and returns 4, so it is refused, and
            // "3000*2000" fails on x.
            if (std::sscanf(argv[++i], "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) {
                error = "--size takes WIDTHxHEIGHT in pixels, e.g. 3000x2000";
                return false;
            }
            o.figure.size = QSize(w, h);
        } else if (a == "--dpi" && hasValue) {
            char* end = nullptr;
            const long dpi = std::strtol(argv[++i], &end, 10);
            // A nonzero *end means text after the digits, as in "300dpi". An empty value parses as
            // 0 and is refused by dpi <= 0.
            if (*end || dpi <= 0 || dpi > 100000) {
                error = "--dpi takes a whole number of dots per inch";
                return false;
            }
            o.figure.dpi = static_cast<int>(dpi);
        } else if (a == "--select" && hasValue) {
            o.select = argv[++i];
        } else if ((a == "-platform" || a == "--platform") && hasValue) {
            o.platformGiven = true;
            ++i;
        } else if (a == "--screenshot" || a == "--select" || a == "--export-map" || a == "--size" ||
                   a == "--dpi" || a == "--report-figures") {
            error = a + " needs a value";
            return false;
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            if (a.rfind("-style", 0) == 0 || a.rfind("--style", 0) == 0 || a == "-reverse")
                continue;  // Qt's own
            error = "unknown option '" + a + "'";
            return false;
        } else if (o.file.empty()) {
            o.file = a;
        } else {
            error = "more than one FILE";
            return false;
        }
    }
    // Each bool counts as 0 or 1, so the sum is the number of headless modes given.
    if (!o.screenshot.empty() + !o.exportMap.empty() + !o.reportFigures.empty() > 1) {
        error = "--screenshot, --export-map and --report-figures go one at a time";
        return false;
    }
    if (!o.select.empty() && (!o.Headless() || !o.reportFigures.empty())) {
        error = "--select goes with --screenshot or --export-map";
        return false;
    }
    // The raw arguments are searched because o.figure carries defaults either way and cannot show
    // whether --size or --dpi was given. std::find compares each char* with the std::string.
    if (o.exportMap.empty() && (std::find(argv, argv + argc, std::string("--size")) != argv + argc ||
                                std::find(argv, argv + argc, std::string("--dpi")) != argv + argc)) {
        error = "--size and --dpi go with --export-map";
        return false;
    }
    if (o.Headless() && o.file.empty()) {
        // With --report-figures given and no FILE, the text is "--report-figures needs a FILE".
        error = (!o.reportFigures.empty() ? "--report-figures"
                 : o.exportMap.empty()     ? "--screenshot"
                                           : "--export-map") +
                std::string(" needs a FILE");
        return false;
    }
    if (!o.exportMap.empty()) {
        // An empty format means the ending was not one ZoMapFigureFormat knows. The figure options
        // are checked next, all before any window is made.
        if (ZoMapFigureFormat(QString::fromStdString(o.exportMap)).isEmpty()) {
            error = "--export-map writes a .png, .svg or .pdf file";
            return false;
        }
        if (const QString problem = ZoMapFigureProblem(o.figure); !problem.isEmpty()) {
            error = problem.toStdString();
            return false;
        }
    }
    return true;
}

const char* const kNoDisplay =
    "mudsetup-editor: needs a display (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
    "Without one, --screenshot draws the editor into a PNG:\n"
    "  mudsetup-editor --screenshot OUT.png [--select PATH] FILE\n";

// On macOS and Windows a display is assumed. Elsewhere DISPLAY or WAYLAND_DISPLAY must be set.
bool HasDisplay() {
#if defined(__APPLE__) || defined(_WIN32)
    return true;
#else
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#endif
}

int TakeScreenshot(CEditorWindow& window, const Options& o) {
    // Every prompt is printed to stderr and answered Cancel, so no dialog waits for a user who is
    // not there.
    window.SetPrompter([](const CEditorWindow::Prompt& p) {
        std::fprintf(stderr, "mudsetup-editor: %s\n", p.text.toStdString().c_str());
        return QMessageBox::Cancel;
    });
    // Each failure returns 2, as a parse error does.
    if (!window.OpenFile(QString::fromStdString(o.file)))
        return 2;
    if (!o.select.empty() && !window.SelectPath(QString::fromStdString(o.select))) {
        std::fprintf(stderr, "mudsetup-editor: no section at '%s'\n", o.select.c_str());
        return 2;
    }
    window.resize(1280, 800);
    window.show();
    // Five rounds let the events queued by show() and resize() run before the window is grabbed.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    // Encoded in memory, then written as every file is: only over a regular file, atomically.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Preset so that a failed PNG encode, which fills in no error, still names the file.
    std::string error = "cannot write '" + o.screenshot + "'";
    if (!window.grab().toImage().save(&buffer, "PNG") ||
        !fileio::WriteFileAtomic(o.screenshot, std::string_view(png.constData(), static_cast<size_t>(png.size())),
                                 &error)) {
        std::fprintf(stderr, "mudsetup-editor: %s\n", error.c_str());
        return 2;
    }
    return 0;
}

int ExportMap(CEditorWindow& window, const Options& o) {
    window.SetPrompter([](const CEditorWindow::Prompt& p) {
        std::fprintf(stderr, "mudsetup-editor: %s\n", p.text.toStdString().c_str());
        return QMessageBox::Cancel;
    });
    if (!window.OpenFile(QString::fromStdString(o.file)))
        return 2;
    // Without --select the domain's page is opened, as kUsage says.
    const std::string path = o.select.empty() ? std::string("DOMAIN") : o.select;
    if (!window.SelectPath(QString::fromStdString(path))) {
        std::fprintf(stderr, "mudsetup-editor: no section at '%s'\n", path.c_str());
        return 2;
    }
    // Laid out as on screen, so that the map's view is the one a user sees.
    window.resize(1280, 800);
    window.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    // Null when the selected page has no map, which ends the export with 2.
    CZoMapView* map = MapOfPage(window.CurrentDialog());
    if (!map) {
        std::fprintf(stderr, "mudsetup-editor: the page at '%s' has no map\n", path.c_str());
        return 2;
    }
    QString error;
    if (!ZoWriteMapFigure(*map, QString::fromStdString(o.exportMap), o.figure, &error)) {
        std::fprintf(stderr, "mudsetup-editor: %s\n", error.toStdString().c_str());
        return 2;
    }
    return 0;
}

// The figures need the model alone: no window, tree or validation is made for them.
int ReportFigures(const Options& o) {
    // The document is opened directly, without a CEditorWindow.
    CSetupDocument::OpenResult opened = CSetupDocument::Open(o.file);
    if (opened.error) {
        std::fprintf(stderr, "mudsetup-editor: %s\n", opened.error->ToString().c_str());
        return 2;
    }
    std::string error;
    const bool written = WriteReportFigures(*opened.document, o.reportFigures, &error);
    // The document goes to KeepUntilExit whether or not the figures were written.
    CSetupDocument::KeepUntilExit(std::move(opened.document));
    if (!written) {
        std::fprintf(stderr, "mudsetup-editor: %s\n", error.c_str());
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a save then fails with a message instead of killing the editor.
    std::signal(SIGXFSZ, SIG_IGN);
    GrowHeapsInLargeSteps();
    // --help and --version are looked for before parsing, so either one wins over any other
    // argument, even an invalid one.
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (!std::strcmp(argv[i], "--version")) {
            std::fputs("mudsetup-editor " MUDSETUP_VERSION "\n", stdout);
            return 0;
        }
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "mudsetup-editor: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    // Screenshots need no display unless a platform was chosen.
    const bool platformChosen = options.platformGiven || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    // QT_QPA_PLATFORM is read when QApplication is constructed, so it has to be set before the
    // constructor below runs.
    if (options.Headless() && !platformChosen)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a display Qt would abort with a message about plug-ins; say what helps instead.
    if (!options.Headless() && !platformChosen && !HasDisplay()) {
        std::fputs(kNoDisplay, stderr);
        return 2;
    }

    // Built only after the environment above is settled.
    EditorApplication app(argc, argv);
    QApplication::setOrganizationName("mudsetup");
    QApplication::setApplicationName("mudsetup-editor");
    // Message boxes without a title of their own take this one, as the window does.
    QApplication::setApplicationDisplayName(QStringLiteral("Mud Transport Setup Editor"));
    QApplication::setApplicationVersion(QStringLiteral(MUDSETUP_VERSION));
    // The installed icon and desktop entry, so that the desktop groups the windows under them.
    QApplication::setDesktopFileName(QStringLiteral("mudsetup-editor"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("mudsetup-editor")));
    // Fusion is used when QStyleFactory has it; otherwise Qt keeps its default style.
    if (QStyle* fusion = QStyleFactory::create("Fusion"))
        QApplication::setStyle(fusion);
    CPreferencesDialog::LoadRemembered();

    // The report figures return before any window exists.
    if (!options.reportFigures.empty())
        return ReportFigures(options);
    CEditorWindow window;
    window.KeepSetupUntilExit();
    if (!options.screenshot.empty())
        return TakeScreenshot(window, options);
    if (!options.exportMap.empty())
        return ExportMap(window, options);
    // The remembered layout is restored only for interactive use. Screenshots and map exports use
    // the fixed 1280x800 size instead.
    window.RestoreLayout();
    if (!options.file.empty())
        window.OpenFile(QString::fromStdString(options.file));
    else  // a new setup, which lists what it still needs at once
        window.NewSetup(1, 1);
    window.show();
    // The exit code of the event loop is the process's exit code.
    return app.exec();
}
