#include "EditorWindow.h"
#include "MapFigureExport.h"
#include "ReportFigures.h"
#include "widgets/ZoBusyScope.h"
#include "widgets/ZoEditHook.h"
#include "map/ZoMapBackgrounds.h"

#include "EditorSettings.h"
#include "HelpTopics.h"
#include "HostDataPages.h"
#include "HostListPage.h"
#include "MessagePane.h"
#include "NavigationModel.h"
#include "NavigationView.h"
#include "NewSetupDialog.h"
#include "PagePane.h"
#include "PreferencesDialog.h"
#include "core/MudTransportModuleKiv.h"
#include "core/ParameterSelectionKiv.h"
#include "setupeditor/NodeTitles.h"
#include "gis/SetupGeometry.h"
#include "setupeditor/NodeWalk.h"
#include "widgets/ZoPrompts.h"
#include "widgets/ZoSEGridWndBase.h"
#include "widgets/ZoWheelGuard.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>

#include <optional>

namespace {

// File > Export > Geometry: the setup's geometry as GIS layers, for a GIS beside the map.
void ExportGeometry(QWidget* window, CSetupDocument& doc) {
    const QString folder = doc.FileName().empty()
                               ? QDir::currentPath()
                               : QFileInfo(QString::fromStdString(doc.FileName())).absolutePath();
    const QString chosen = ZoGetSaveFileName(
        window, QObject::tr("Export Geometry"), folder + "/layout.gpkg",
        QObject::tr("GeoPackage (*.gpkg);;Shapefile (*.shp);;GeoJSON (*.geojson);;"
                    "FlatGeobuf (*.fgb);;KML (*.kml)"),
        "gpkg");
    if (chosen.isEmpty())
        return;
    std::vector<std::string> written, notes;
    std::string error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = gis::ExportGeometry(doc, chosen.toStdString(), &written, &notes, &error);
    QApplication::restoreOverrideCursor();
    QString text = QString::fromStdString(error);
    for (const std::string& n : notes)
        text += (text.isEmpty() ? "" : "\n") + QString::fromStdString(n);
    if (!ok || !notes.empty())
        ZoShowMessage(window, text);
}

constexpr int kMaxRecentFiles = 8;
const char* const kFileFilter = "Setups (*.setup);;All files (*)";
// Quiet validation waits this long after the last stored change.
constexpr int kRevalidateDelayMs = 400;

QString Plural(int n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

}  // namespace

// A line edit claims Ctrl+Z and Ctrl+Y for its own typing even when it has nothing to take
// back, and forms are full of them: then the keys are the setup's undo and redo.
class CUndoKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool undo = key->matches(QKeySequence::Undo);
        const bool redo = key->matches(QKeySequence::Redo) ||
                          key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y);
        if (!undo && !redo)
            return false;
        if (qobject_cast<QAbstractSpinBox*>(watched))
            return true;
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            return undo ? !edit->isUndoAvailable() : !edit->isRedoAvailable();
        return false;
    }
};

// Tells where the user is about to edit: the widget pressed or typed into, or given the
// focus.
class CEditPlaceWatch : public QObject {
public:
    CEditPlaceWatch(QObject* parent, std::function<void(QWidget*)> at) : QObject(parent), m_at(std::move(at)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
            if (auto* w = qobject_cast<QWidget*>(watched))
                m_at(w);
        return false;
    }

private:
    std::function<void(QWidget*)> m_at;
};

CEditorWindow::CEditorWindow(QWidget* parent) : QMainWindow(parent) {
    ZoInstallWheelGuard();
    qApp->installEventFilter(new CUndoKeys(this));
    m_setup = new COpenSetup(
        [this](const std::function<void()>& change, bool structural) { RestoreState(change, structural); }, this);
    connect(m_setup, &COpenSetup::modifiedChanged, this, [this] { UpdateTitle(); });
    // Reading and saving run aside while the window stays drawn; what shows the setup is not
    // drawn meanwhile, so that nothing here reads the nodes while they are written.
    m_setup->SetAside([this](const std::function<void()>& work) { RunAside(work); });
    m_revalidate = new QTimer(this);
    m_revalidate->setSingleShot(true);
    m_revalidate->setInterval(kRevalidateDelayMs);
    connect(m_revalidate, &QTimer::timeout, this, [this] { RunValidation(true); });
    BuildLayout();
    BuildActions();
    // An edit is kept as the text of the innermost form's node the user is at (one
    // boundary's fraction, not the page of every boundary): its text is taken before.
    auto at = [this](QWidget* w) {
        if (!w || m_restoring || !m_pages->isAncestorOf(w))
            return;
        for (; w && w != m_pages; w = w->parentWidget())
            if (auto* form = qobject_cast<CZoSEDlgBase*>(w)) {
                History().WatchInner(form->GetSection());
                return;
            }
    };
    qApp->installEventFilter(new CEditPlaceWatch(this, at));
    ZoSetAboutToEdit([this](CZoSEKivBase* item) {
        if (!m_restoring)
            History().AboutToEdit(item);
    });
    connect(qApp, &QApplication::focusChanged, this, [at](QWidget*, QWidget* now) { at(now); });
    SetDocument(std::make_unique<CSetupDocument>(), QString());
    resize(1280, 800);
}

CEditorWindow::~CEditorWindow() {
    m_revalidate->stop();
    ZoSetAboutToEdit({});
    // Forms and rows go before the document they show.
    m_pages->Close(true);
    m_pages->DeleteRetired();
    m_tree->SetDocument(nullptr);
    delete m_setup;
    m_setup = nullptr;
}

// --- layout ------------------------------------------------------------------------------

void CEditorWindow::BuildLayout() {
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);

    m_tree = new CNavigationView(this);
    connect(m_tree, &CNavigationView::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) { OnCurrentRowChanged(current, previous); });

    m_pages = new CPagePane(
        this,
        [this](CZoSEKivBase* node) {
            return m_tree->Model()->IsHostNode(node)
                       ? CreateHostDataPage(node, Document())
                       : CreateDialogFromClass(node->GetDlgRuntimeClass(kDlgRuntimeClassRequest));
        },
        this);
    connect(m_pages, &CPagePane::helpRequested, this, [this] { ShowHelp(CurrentHelpId()); });
    connect(m_pages, &CPagePane::helpTopicChanged, this, [this] { ShowHelpOfSelection(); });

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(m_tree);
    splitter->addWidget(m_pages);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({300, 980});
    splitter->setChildrenCollapsible(false);
    setCentralWidget(splitter);

    m_messages = new CMessagePane([this](const CZoSEKivBase* node) { return TitlePath(node); },
                                  [this](const QString& path) { return m_tree->Model()->FindPath(path); }, this);
    connect(m_messages, &CMessagePane::nodeActivated, this, [this](CZoSEKivBase* node) {
        // The node may have gone since the message was made.
        if (!LiveNodes().count(node))
            return;
        SelectTreeItem(node);
        SelectRowOf(node);
    });
    m_messagesDock = new QDockWidget(tr("Messages"), this);
    m_messagesDock->setObjectName("messages");
    m_messagesDock->setWidget(m_messages);
    addDockWidget(Qt::BottomDockWidgetArea, m_messagesDock);
    resizeDocks({m_messagesDock}, {150}, Qt::Vertical);

    m_help = new QTextBrowser(this);
    m_help->setOpenExternalLinks(false);
    m_helpDock = new QDockWidget(tr("Help"), this);
    m_helpDock->setObjectName("help");
    m_helpDock->setWidget(m_help);
    addDockWidget(Qt::RightDockWidgetArea, m_helpDock);
    m_helpDock->hide();

    statusBar();
}

void CEditorWindow::BuildActions() {
    QStyle* st = style();
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* newAct = file->addAction(st->standardIcon(QStyle::SP_FileIcon), tr("&New..."), this,
                                      [this] { OnNew(); });
    newAct->setShortcut(QKeySequence::New);
    QAction* openAct = file->addAction(st->standardIcon(QStyle::SP_DialogOpenButton), tr("&Open..."),
                                       this, [this] { OnOpen(); });
    openAct->setShortcut(QKeySequence::Open);
    m_recentMenu = file->addMenu(tr("Open &Recent"));
    // Files may have gone since the menu was made.
    connect(m_recentMenu, &QMenu::aboutToShow, this, [this] { UpdateRecentMenu(); });
    QAction* saveAct = file->addAction(st->standardIcon(QStyle::SP_DialogSaveButton), tr("&Save"), this,
                                       [this] { OnSave(); });
    saveAct->setShortcut(QKeySequence::Save);
    QAction* saveAsAct = file->addAction(tr("Save &As..."), this, [this] { OnSaveAs(); });
    // The platform's standard key for Save As is empty on some desktops.
    saveAsAct->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    QMenu* exportMenu = file->addMenu(tr("&Export"));
    exportMenu->addAction(tr("&Geometry ..."), this, [this] { ExportGeometry(this, Document()); })
        ->setObjectName("exportGeometry");
    file->addSeparator();
    file->addAction(tr("Export &Map..."), this, [this] { ExportMapOfPage(this, CurrentDialog()); });
    file->addAction(tr("Export &Report..."), this, [this] { ExportReport(this, Document()); })
        ->setObjectName("exportReport");
    file->addSeparator();
    QAction* quitAct = file->addAction(tr("&Quit"), this, &QWidget::close);
    quitAct->setShortcut(QKeySequence::Quit);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    // The stack's own actions name the edit; triggering goes through Undo()/Redo() so that a
    // field being edited stores its value first.
    QAction* undoAct = UndoStack()->createUndoAction(this, tr("&Undo"));
    QAction* redoAct = UndoStack()->createRedoAction(this, tr("&Redo"));
    for (QAction* a : {undoAct, redoAct})
        disconnect(a, &QAction::triggered, nullptr, nullptr);
    connect(undoAct, &QAction::triggered, this, [this] { Undo(); });
    connect(redoAct, &QAction::triggered, this, [this] { Redo(); });
    undoAct->setShortcut(QKeySequence::Undo);
    redoAct->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addAction(undoAct);
    edit->addAction(redoAct);
    edit->addSeparator();
    edit->addAction(tr("&Preferences..."), this, [this] { OnPreferences(); });

    QMenu* setup = menuBar()->addMenu(tr("&Setup"));
    QAction* validateAct = setup->addAction(st->standardIcon(QStyle::SP_DialogApplyButton),
                                            tr("&Validate"), this, [this] { Validate(); });
    validateAct->setShortcut(Qt::Key_F7);

    QMenu* view = menuBar()->addMenu(tr("&View"));
    view->addAction(m_messagesDock->toggleViewAction());
    view->addAction(m_helpDock->toggleViewAction());

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    QAction* sectionHelp = help->addAction(tr("Help on this &Section"), this, [this] {
        // The innermost form around the focus answers (a page inside a sheet), as its own F1.
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (auto* form = qobject_cast<CZoSEDlgBase*>(w)) {
                form->ShowHelp();
                return;
            }
        ShowHelp(CurrentHelpId());
    });
    sectionHelp->setShortcut(QKeySequence::HelpContents);
    help->addAction(tr("&Using the Editor"), this, [this] { ShowHelp(0); });
    help->addSeparator();
    help->addAction(tr("&About"), this,
                    [this] { QMessageBox::about(this, tr("About the Mud Transport Setup Editor"), AboutText()); });

    QToolBar* bar = addToolBar(tr("Main"));
    bar->setObjectName("main");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addAction(newAct);
    bar->addAction(openAct);
    bar->addAction(saveAct);
    bar->addSeparator();
    bar->addAction(validateAct);

    UpdateRecentMenu();
}

// --- document ----------------------------------------------------------------------------

CZoSEKivBase* CEditorWindow::CurrentNode() const { return m_pages->Node(); }

CZoSEDlgBase* CEditorWindow::CurrentDialog() const { return m_pages->Dialog(); }

QTreeWidget* CEditorWindow::Messages() const { return m_messages; }

void CEditorWindow::SetDocument(std::unique_ptr<CSetupDocument> doc, const QString& path) {
    m_pages->Close(true);
    m_pages->DeleteRetired();
    m_messages->Reset();
    m_revalidate->stop();
    // The tree lets go of the old nodes before they go.
    m_tree->SetDocument(doc.get());
    m_setup->Take(std::move(doc), path).reset();
    // Background maps belong to the setup's path, before its pages are made.
    CZoMapBackgrounds::Instance().SetSetup(path);
    Document().SetTreeItemSelector([this](CZoSEKivBase* node) { SelectTreeItem(node); });
    m_tree->setCurrentIndex(m_tree->Model()->index(0, 0));
}

void CEditorWindow::NewSetup(int fractions, int layers) {
    auto doc = std::make_unique<CSetupDocument>();
    CParameterSelectionKiv* model = ModelDefinition(doc->Module());
    model->NumberOfFractions(fractions);
    model->NumberOfLayers(layers);
    SetDocument(std::move(doc), QString());
    // What the new setup still needs is listed at once.
    if (!RunValidation(true))
        m_messagesDock->show();
    statusBar()->showMessage(tr("New setup with %1 and %2")
                                 .arg(Plural(fractions, "fraction", "fractions"),
                                      Plural(layers, "bed layer", "bed layers")),
                             5000);
}

void CEditorWindow::KeepSetupUntilExit() { m_setup->KeepUntilExit(); }

bool CEditorWindow::OpenFile(const QString& path) {
    if (CZoBusyScope::Busy())
        return false;
    const CZoBusyScope busy(this, tr("Opening %1...").arg(CZoBusyScope::Size(QFileInfo(path).size())));
    CSetupDocument::OpenResult opened = m_setup->Read(path, [this](const Prompt& p) { return Ask(p); });
    if (!opened.document)
        return false;
    SetDocument(std::move(opened.document), QFileInfo(path).absoluteFilePath());
    AddRecentFile(m_setup->Path());
    if (!opened.warnings.empty()) {
        const int count = static_cast<int>(opened.warnings.size());
        m_messages->SetReadWarnings(std::move(opened.warnings), Document().Source());
        m_messagesDock->show();
        statusBar()->showMessage(tr("Opened with %1; see the messages").arg(Plural(count, "warning", "warnings")));
    }
    // A setup that disagrees with its files (a mesh or data file gone) says so at once.
    if (!RunValidation(true))
        m_messagesDock->show();
    if (m_messages->ReadWarnings().empty())
        statusBar()->showMessage(tr("Opened %1").arg(path), 5000);
    return true;
}

bool CEditorWindow::SaveFile(const QString& path) {
    // A second Save asked for while the first is under way would write the file twice.
    if (CZoBusyScope::Busy())
        return false;
    Validate();
    // The text written is about as large as the file read.
    const size_t bytes = Document().FileBytes();
    const CZoBusyScope busy(this, bytes ? tr("Saving %1...").arg(CZoBusyScope::Size(bytes)) : tr("Saving..."));
    const COpenSetup::Saved saved = m_setup->Save(path, [this](const Prompt& p) { return Ask(p); });
    if (saved == COpenSetup::Saved::No)
        return false;
    // The file now holds what the setup holds: what reading said of the old one is past.
    m_messages->DropReadWarnings();
    if (saved == COpenSetup::Saved::Rebased) {
        // Saved into another folder, relative file names were rewritten to name the same
        // files from there: the form shows the new names, the states before hold the old
        // ones (no longer right from here), and the files are checked from the new place.
        const CString shown = CurrentNode() ? NodePath(CurrentNode()) : CString();
        const bool hadNode = CurrentNode() != nullptr;
        m_pages->Close(false);
        ShowAgain(shown, hadNode);
        m_setup->StartNewHistory();
        RunValidation(false);
    }
    CZoMapBackgrounds::Instance().SetupSavedAs(m_setup->Path());
    AddRecentFile(m_setup->Path());
    const int problems = static_cast<int>(Document().Errors().size());
    statusBar()->showMessage(problems ? tr("Saved %1 with %2")
                                            .arg(path, Plural(problems, "validation message", "validation messages"))
                                      : tr("Saved %1").arg(path),
                             8000);
    return true;
}

bool CEditorWindow::MaybeSave() {
    m_pages->CommitPendingEdit();
    if (!IsModified())
        return true;
    const QMessageBox::StandardButton answer =
        Ask({QMessageBox::Warning, tr("Unsaved Changes"),
             tr("The setup has been modified.\nDo you want to save your changes?"),
             QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel});
    if (answer == QMessageBox::Save)
        return OnSave();
    return answer == QMessageBox::Discard;
}

void CEditorWindow::UpdateTitle() {
    const QString name = m_setup->Path().isEmpty() ? tr("Untitled") : QFileInfo(m_setup->Path()).fileName();
    setWindowTitle(tr("%1[*] - Mud Transport Setup Editor %2").arg(name, QStringLiteral(MUDSETUP_VERSION)));
    setWindowModified(IsModified());
}

QMessageBox::StandardButton CEditorWindow::Ask(const Prompt& prompt) {
    // A question in the middle of long work is answered with the ordinary cursor.
    const CZoBusyScope::Pause pause;
    if (m_prompter)
        return m_prompter(prompt);
    QMessageBox box(prompt.icon, prompt.title, prompt.text, prompt.buttons, this);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// --- undo --------------------------------------------------------------------------------

void CEditorWindow::SyncState(const QString& name) {
    if (m_restoring)
        return;
    History().Record(nullptr, kHintValueChanged, [&] { return name; });
}

void CEditorWindow::Undo() {
    if (CZoBusyScope::Busy())
        return;
    m_pages->CommitPendingEdit();
    std::optional<CZoBusyScope> busy;
    if (History().IsWholeStep(UndoStack()->index() - 1))
        busy.emplace(this, tr("Undoing %1...").arg(UndoStack()->undoText()));
    UndoStack()->undo();
}

void CEditorWindow::Redo() {
    if (CZoBusyScope::Busy())
        return;
    m_pages->CommitPendingEdit();
    std::optional<CZoBusyScope> busy;
    if (History().IsWholeStep(UndoStack()->index()))
        busy.emplace(this, tr("Redoing %1...").arg(UndoStack()->redoText()));
    UndoStack()->redo();
}

void CEditorWindow::RestoreState(const std::function<void()>& change, bool structural) {
    if (!structural && CurrentNode()) {
        // Values only: the nodes stay, and so does the form, which shows them again.
        m_restoring = true;
        change();
        RefreshTree();
        m_restoring = false;
        if (CurrentDialog())
            CurrentDialog()->SetData();
        m_revalidate->start();
        return;
    }
    // The form is shown again for the same place in the tree, which may be a new node.
    const CString path = CurrentNode() ? NodePath(CurrentNode()) : CString();
    const bool hadNode = CurrentNode() != nullptr;
    m_restoring = true;
    // A form that fills itself wholly from its node stays where its node does: made anew, a
    // table of 10,000 boundaries or sources takes most of the undo.
    CZoSEDlgBase* kept = CurrentDialog() && CurrentDialog()->FillsAllFromItsNode() ? CurrentDialog() : nullptr;
    if (kept)
        m_pages->CommitPendingEdit();
    else  // deleted later: the keys of the undo may still be on their way through the form
        m_pages->Close(false);
    change();
    if (kept) {
        RefreshTree(structural);  // closes the form where its node went
        if (CurrentDialog() == kept) {
            m_restoring = false;
            History().Watch(CurrentNode());
            kept->SetData();
            m_revalidate->start();
            return;
        }
        structural = false;  // the tree was made again just now
    }
    ShowAgain(path, hadNode, structural);
}

void CEditorWindow::ShowAgain(const CString& path, bool hadNode, bool rebuild) {
    m_restoring = true;
    RefreshTree(rebuild);
    CZoSEKivBase* target = hadNode ? m_tree->Model()->FindPath(QString::fromStdString(path)) : nullptr;
    m_restoring = false;
    if (target) {
        SelectTreeItem(target);
        if (CurrentNode() != target)
            ShowNode(target);
    } else if (const QModelIndex current = m_tree->currentIndex(); current.isValid()) {
        OnCurrentRowChanged(current, QModelIndex());
    }
    m_revalidate->start();
}

// --- validation --------------------------------------------------------------------------

bool CEditorWindow::Validate() {
    m_pages->CommitPendingEdit();
    const CZoBusyScope busy(this, tr("Validating..."));
    return RunValidation(false);
}

void CEditorWindow::RunAside(const std::function<void()>& work) {
    // Nothing here may validate the nodes meanwhile.
    const bool revalidate = m_revalidate->isActive();
    m_revalidate->stop();
    CZoBusyScope::RunAside(work, {m_tree, m_pages, m_messages});
    if (revalidate)
        m_revalidate->start();
}

bool CEditorWindow::RunValidation(bool quiet) {
    m_revalidate->stop();
    const unsigned long corrections = Document().Corrections();
    int ok = 0;
    // Asked for (Setup > Validate, saving): aside, the window drawn meanwhile.
    if (quiet)
        ok = Document().ValidateAll();
    else
        RunAside([&] { ok = Document().ValidateAll(); });
    const bool valid = ok && Document().Errors().empty();
    m_messages->Fill(Document(), valid);
    // Validation may correct values silently; they count as a change of their own.
    const int before = UndoStack()->index();
    if (Document().Corrections() != corrections)
        SyncState(tr("Corrections by validation"));
    const bool corrected = UndoStack()->index() != before;
    RefreshTree();
    if (CurrentDialog() && (!quiet || corrected))
        CurrentDialog()->SetData();
    if (quiet)
        return valid;
    m_messagesDock->show();
    statusBar()->showMessage(valid ? tr("The setup is valid")
                                   : Plural(static_cast<int>(Document().Errors().size()), "validation message",
                                            "validation messages"),
                             8000);
    return valid;
}

QString CEditorWindow::MessagesText(bool selectedOnly) const { return m_messages->Text(selectedOnly); }

QString CEditorWindow::TitlePath(const CZoSEKivBase* node) const {
    QStringList titles;
    for (const CZoSEKivBase* n = node; n && n != &Document(); n = n->GetParent()) {
        // The module's root is where every path starts; it goes without saying.
        if (n == Document().Module() && n != node)
            break;
        titles.prepend(TitleOf(n));
    }
    return titles.join(QStringLiteral(" > "));
}

QString CEditorWindow::AboutText() const {
    return tr("<h3>Mud Transport Setup Editor</h3>"
              "<p>Version %1</p>"
              "<p>Edits the mud-transport module of a flexible-mesh flow model's setup: "
              "fractions, bed layers, settling, erosion, waves, conditions, sources, dredgers "
              "and outputs.</p>"
              "<p>Built with Qt %2 (running on Qt %3).</p>")
        .arg(QStringLiteral(MUDSETUP_VERSION), QStringLiteral(QT_VERSION_STR), QString::fromLatin1(qVersion()));
}

// --- tree and pane -----------------------------------------------------------------------

QString CEditorWindow::TitleOf(const CZoSEKivBase* node) const { return m_tree->Model()->TitleOf(node); }

QString CEditorWindow::QualifiedTitleOf(const CZoSEKivBase* node) const {
    const CZoSEKivBase* owner = TitleOwner(node);
    return owner ? QStringLiteral("%1 > %2").arg(TitleOf(owner), TitleOf(node)) : TitleOf(node);
}

void CEditorWindow::RefreshTree(bool rebuild) {
    bool kept = true;
    if (rebuild) {
        m_tree->Model()->Reset();
        kept = !CurrentNode() || m_tree->CurrentNode() == CurrentNode();
    } else {
        kept = m_tree->Refresh();
    }
    // The form's node may be gone with the rows that were removed.
    if (!kept && CurrentNode()) {
        m_pages->Close(false);
        m_pages->ClearTitles();
    }
}

std::vector<CZoSEKivBase*> CEditorWindow::ShownNodes() const { return m_tree->Model()->AllNodes(); }

std::unordered_set<const CZoSEKivBase*> CEditorWindow::LiveNodes() const {
    std::unordered_set<const CZoSEKivBase*> live;
    ForEachNode(&Document(), [&live](CZoSEKivBase* node) {
        live.insert(node);
        return true;
    });
    return live;
}

bool CEditorWindow::SelectPath(const QString& path) {
    CZoSEKivBase* node = m_tree->Model()->FindPath(path);
    if (node)
        SelectTreeItem(node);
    return node != nullptr;
}

void CEditorWindow::OnCurrentRowChanged(const QModelIndex& item, const QModelIndex& previous) {
    if (!item.isValid())
        return;
    // A value typed on the form and refused as the click on the tree took the focus away
    // stays on that form, where the user can mend it.
    if (QWidget* refused = ZoJustRefused(); refused && previous.isValid() && m_pages->Holds(refused)) {
        m_tree->SetCurrentQuietly(previous);
        refused->setFocus();
        // The click goes on to select the item it hit once this returns: the tree is put
        // back on the form's node after it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!CurrentNode())
                    return;
                const QModelIndex shown = m_tree->Model()->IndexOf(CurrentNode());
                if (!shown.isValid())
                    return;
                m_tree->SetCurrentQuietly(shown);
                m_tree->selectionModel()->select(shown, QItemSelectionModel::ClearAndSelect);
            },
            Qt::QueuedConnection);
        return;
    }
    if (CZoSEKivBase* node = m_tree->Model()->NodeOf(item))
        ShowNode(node);
    else  // the host data branch itself: what it holds
        m_pages->ShowText(item.data().toString(), HelpTopicBodyHtml(kHelpHostData));
    ShowHelpOfSelection();
}

void CEditorWindow::SelectRowOf(CZoSEKivBase* node) {
    CZoSEDlgBase* form = CurrentDialog();
    if (!form || CurrentNode() == node)
        return;
    // A node without a page of its own is a row of the page shown for it: that row is selected.
    if (auto* list = dynamic_cast<hostpage::CListPage*>(form)) {
        list->SelectNode(node);
        return;
    }
    for (CZoGridWnd* view : form->findChildren<CZoGridWnd*>()) {
        auto* grid = dynamic_cast<CZoSEGridWndCore*>(view);
        if (!grid)
            continue;
        for (int row = 1; row <= grid->GetRowCount(); ++row) {
            const CZoSEKivBase* item = grid->ItemNodeOfRow(row);
            bool holds = false;
            for (const CZoSEKivBase* n = node; n && !holds; n = n->GetParent())
                holds = n == item;
            if (!item || !holds)
                continue;
            grid->SelectRows(row, row);
            grid->SetCurrentCell(row, 1);
            grid->scrollTo(grid->IndexOf(row, 1));
            return;
        }
    }
}

void CEditorWindow::ShowNode(CZoSEKivBase* node) {
    m_pages->Close(false);
    History().Watch(node);
    m_pages->ShowNode(node, QualifiedTitleOf(node));
}

void CEditorWindow::RefreshDialog() {
    if (CZoSEKivBase* node = CurrentNode())
        ShowNode(node);
}

unsigned long CEditorWindow::CurrentHelpId() const {
    if (const unsigned long id = m_pages->HelpId())
        return id;
    if (!CurrentNode() && m_tree->IsHostBranchCurrent())
        return kHelpHostData;
    return 0;
}

void CEditorWindow::ShowHelpOfSelection() {
    // The pane follows the tree whether it is open or not, so it is current when opened.
    m_help->setHtml(HelpTopicHtml(CurrentHelpId()));
}

// --- CDialogHost -------------------------------------------------------------------------

void CEditorWindow::UpdateDoc(CZoSEDlgBase* dialog, int hint) {
    if (m_restoring)
        return;
    // Only the calling form's own node is sure to be alive: a change of a count may just
    // have deleted the node of the form on show.
    CZoSEKivBase* edited = dialog ? dialog->GetSection() : nullptr;
    // A change of the tree's shape keeps the whole text and redraws the tree.
    std::optional<CZoBusyScope> busy;
    if (hint & (kHintItemsAdded | kHintItemsDeleted | kHintItemsReordered))
        busy.emplace(this, CZoBusyScope::Busy() ? QString() : tr("Recording the change..."));
    History().Record(edited, hint, [&] { return m_pages->EditName(hint, edited ? QualifiedTitleOf(edited) : QString()); });
    RefreshTree();
    History().Watch(CurrentNode());
    if (CurrentDialog() && !m_pages->Initializing())
        CurrentDialog()->SetData();
    m_revalidate->start();
}

void CEditorWindow::SelectTreeItem(CZoSEKivBase* node) {
    // Nodes without a form of their own are shown by the nearest one above.
    m_tree->Select(node);
}

void CEditorWindow::ShowHelp(unsigned long helpId) {
    m_help->setHtml(HelpTopicHtml(helpId));
    m_helpDock->show();
    m_helpDock->raise();
}

CString CEditorWindow::AbsoluteFilePath(const CString& path) { return m_setup->AbsoluteFilePath(path); }

// --- menu actions ------------------------------------------------------------------------

void CEditorWindow::OnNew() {
    if (!MaybeSave())
        return;
    CNewSetupDialog dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        NewSetup(dialog.Fractions(), dialog.Layers());
}

void CEditorWindow::OnOpen() {
    if (!MaybeSave())
        return;
    const QString dir = m_setup->Path().isEmpty() ? QDir::currentPath() : QFileInfo(m_setup->Path()).absolutePath();
    const QString path = ZoGetOpenFileName(this, tr("Open Setup"), dir, tr(kFileFilter));
    if (!path.isEmpty())
        OpenFile(path);
}

bool CEditorWindow::OnSave() {
    if (m_setup->Path().isEmpty())
        return OnSaveAs();
    return SaveFile(m_setup->Path());
}

bool CEditorWindow::OnSaveAs() {
    const QString start = m_setup->Path().isEmpty() ? QDir::current().filePath("untitled.setup") : m_setup->Path();
    QString path = QFileDialog::getSaveFileName(this, tr("Save Setup As"), start, tr(kFileFilter));
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += ".setup";
    return SaveFile(path);
}

void CEditorWindow::OnPreferences() {
    CPreferencesDialog dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        RefreshDialog();
}

void CEditorWindow::AddRecentFile(const QString& path) {
    QSettings settings = EditorSettings();
    QStringList files = settings.value("recentFiles").toStringList();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kMaxRecentFiles)
        files.removeLast();
    settings.setValue("recentFiles", files);
    UpdateRecentMenu();
}

void CEditorWindow::UpdateRecentMenu() {
    m_recentMenu->clear();
    const QStringList files = EditorSettings().value("recentFiles").toStringList();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        // The folder tells apart setups of the same name; '&' would mark a key.
        const QFileInfo info(path);
        QString text = QStringLiteral("%1  (%2)").arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
        text.replace('&', QStringLiteral("&&"));
        // A setup moved or deleted since is shown as such; choosing it offers to forget it.
        const bool missing = !info.exists();
        if (missing)
            text += tr(" - missing");
        QAction* a = m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(text), this, [this, path] {
            if (QFileInfo::exists(path)) {
                if (MaybeSave())
                    OpenFile(path);
                return;
            }
            const QMessageBox::StandardButton answer =
                Ask({QMessageBox::Question, tr("Open Recent"),
                     tr("%1 no longer exists.\nRemove it from the recent setups?").arg(QDir::toNativeSeparators(path)),
                     QMessageBox::Yes | QMessageBox::No});
            if (answer == QMessageBox::Yes)
                RemoveRecentFile(path);
        });
        const QString tip = missing ? tr("No longer there: %1").arg(path) : path;
        a->setToolTip(tip);
        a->setStatusTip(tip);
    }
    m_recentMenu->setEnabled(!files.isEmpty());
}

void CEditorWindow::RemoveRecentFile(const QString& path) {
    QSettings settings = EditorSettings();
    QStringList files = settings.value("recentFiles").toStringList();
    files.removeAll(path);
    settings.setValue("recentFiles", files);
    UpdateRecentMenu();
}

void CEditorWindow::closeEvent(QCloseEvent* event) {
    if (!MaybeSave()) {
        event->ignore();
        return;
    }
    SaveLayout();
    event->accept();
}

void CEditorWindow::RestoreLayout() {
    QSettings settings = EditorSettings();
    restoreGeometry(settings.value("window/geometry").toByteArray());
    restoreState(settings.value("window/state").toByteArray());
}

void CEditorWindow::SaveLayout() {
    QSettings settings = EditorSettings();
    settings.setValue("window/geometry", saveGeometry());
    settings.setValue("window/state", saveState());
}
