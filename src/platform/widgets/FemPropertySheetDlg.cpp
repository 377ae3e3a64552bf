/*
 * Hosts several page dialogs as tabs of one sheet. AddPage creates each page by class name,
 * attaches it to a node and to a PageHost, and initializes it. The PageHost hands a page's
 * updates, tree selections, help requests and path lookups on to the sheet, as if the sheet had
 * made them. The sheet takes the size of the page on show by giving hidden pages an Ignored size
 * policy. The page opened first comes from an index shared by all sheets, and the help topic
 * follows the active page.
 */
#include "FemPropertySheetDlg.h"

#include <QTabWidget>
#include <QVBoxLayout>

// Shared by every sheet and read by Initialize, so a value set before a sheet is initialized picks
// the page it opens on.
int CFemPropertySheetDlg::s_initialPage = 0;

// The pages' host: everything goes on to the sheet's own host, as the sheet's.
class CFemPropertySheetDlg::PageHost : public CDialogHost {
public:
    explicit PageHost(CFemPropertySheetDlg* sheet) : m_sheet(sheet) {}
    // The page's own node is marked touched before the hint goes on, so an edit on a page of
    // another node marks that node as well as the sheet's.
    void UpdateDoc(CZoSEDlgBase* page, int hint) override {
        // A page edits its own node; it counts as touched as well as the sheet's.
        if (page && page->GetSection())
            page->GetSection()->SetHasBeenTouched(true);
        m_sheet->UpdateDoc(hint);
    }
    void SelectTreeItem(CZoSEKivBase* node) override { m_sheet->SelectTreeItem(node); }
    // Help goes to the sheet's host only when the sheet has one; otherwise the request is dropped.
    void ShowHelp(unsigned long helpId) override {
        if (m_sheet->Host())
            m_sheet->Host()->ShowHelp(helpId);
    }
    CString AbsoluteFilePath(const CString& path) override {
        return m_sheet->AbsoluteFilePath(path);
    }

private:
    CFemPropertySheetDlg* m_sheet;
};

namespace {
// A page's own size policy, while another page is on show.
constexpr const char* kOwnPolicy = "sheetOwnSizePolicy";
} // namespace

CFemPropertySheetDlg::CFemPropertySheetDlg(QWidget* parent)
    : CZoSEDlgBase(parent), m_pageHost(std::make_unique<PageHost>(this)),
      m_tabs(new QTabWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    // A tab switch is also a change of help topic, because CurrentHelpID follows the active page.
    connect(m_tabs, &QTabWidget::currentChanged, this, &CZoSEDlgBase::helpTopicChanged);
    // The sheet takes the size of the page on show: a long grid on another page must not
    // make a map page scroll.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int current) {
        for (int i = 0; i < m_tabs->count(); ++i) {
            QWidget* page = m_tabs->widget(i);
            page->setSizePolicy(i == current ? page->property(kOwnPolicy).value<QSizePolicy>()
                                             : QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored));
        }
        m_tabs->updateGeometry();
    });
}

CFemPropertySheetDlg::~CFemPropertySheetDlg() = default;

CZoSEDlgBase* CFemPropertySheetDlg::AddPage(const char* className, CZoSEKivBase* node,
                                            const CString& title) {
    CZoSEDlgBase* page = CreateDialogFromClass(className);
    if (!page)
        return nullptr;
    if (!node)
        node = GetSection();
    CString text = title;
    if (text.empty() && node)
        text = node->GetTitle();
    // The page's own policy is kept before it may be overwritten. The first page keeps its policy
    // because adding it makes it current. Later pages start as Ignored until their tab is shown.
    page->setProperty(kOwnPolicy, QVariant::fromValue(page->sizePolicy()));
    if (m_tabs->count() > 0)
        page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_tabs->addTab(page, QString::fromStdString(text));
    // The page is attached before Initialize, so anything it reports while initializing already
    // goes through the page host.
    page->Attach(node, m_pageHost.get());
    page->Initialize();
    return page;
}

int CFemPropertySheetDlg::GetPageCount() const { return m_tabs->count(); }

CZoSEDlgBase* CFemPropertySheetDlg::GetPage(int index) const {
    return qobject_cast<CZoSEDlgBase*>(m_tabs->widget(index));
}

int CFemPropertySheetDlg::GetActiveIndex() const { return m_tabs->currentIndex(); }

void CFemPropertySheetDlg::SetActivePage(int index) {
    if (index >= 0 && index < m_tabs->count())
        m_tabs->setCurrentIndex(index);
}

void CFemPropertySheetDlg::SetInitialSelectedPage(int index) { s_initialPage = index; }

int CFemPropertySheetDlg::GetInitialSelectedPage() { return s_initialPage; }

void CFemPropertySheetDlg::Initialize() {
    // With 2 pages and a stored index of 3, page 0 opens. A negative index is ignored by
    // SetActivePage, so the current tab stays.
    SetActivePage(s_initialPage < m_tabs->count() ? s_initialPage : 0);
    CZoSEDlgBase::Initialize();
}

void CFemPropertySheetDlg::SetData() {
    CZoSEDlgBase::SetData();
    for (int i = 0; i < GetPageCount(); ++i)
        GetPage(i)->SetData();
}

// A page returns 0 when it has no topic of its own. The sheet's help ID is used then, and also
// when no page is active.
unsigned long CFemPropertySheetDlg::CurrentHelpID() const {
    const CZoSEDlgBase* page = GetPage(GetActiveIndex());
    const unsigned long id = page ? page->CurrentHelpID() : 0;
    return id != 0 ? id : GetHelpID();
}
