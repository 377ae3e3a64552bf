// What the host-data pages share: number fields that store when left, the page frame (a
// column of groups, a map beside it) and the map of the domain inside a page. Each page has
// a file of its own and is made through CreateHostDataPage.
#pragma once

#include "HelpTopics.h"
#include "widgets/GisNavigationDlg.h"
#include "widgets/ZoSEDlgBase.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <functional>

namespace hostpage {

inline QString Q(const CString& s) { return QString::fromStdString(s); }
inline CString S(const QString& s) { return s.toStdString(); }

inline QString FormatNumber(double v) { return QLocale::c().toString(v, 'g', QLocale::FloatingPointShortest); }

// A number field that stores when it is left; it shows the stored value again when the
// text is not a number.
class NumberEdit : public QLineEdit {
public:
    NumberEdit(std::function<double()> get, std::function<void(double)> set, QWidget* parent)
        : QLineEdit(parent), m_get(std::move(get)), m_set(std::move(set)) {
        auto* v = new QDoubleValidator(this);
        v->setLocale(QLocale::c());
        setValidator(v);
        setAlignment(Qt::AlignRight);
        connect(this, &QLineEdit::editingFinished, this, [this] {
            bool ok = false;
            const double value = QLocale::c().toDouble(text(), &ok);
            if (ok && value != m_get())
                m_set(value);
            else
                Show();
        });
    }
    void Show() {
        if (!hasFocus() || !isModified())
            setText(FormatNumber(m_get()));
    }

private:
    std::function<double()> m_get;
    std::function<void(double)> m_set;
};

// Common frame of the pages: a column of groups, not wider than a form needs.
class CHostPage : public CZoSEDlgBase {
public:
    explicit CHostPage(unsigned long helpId) { HelpID(helpId); }

protected:
    QVBoxLayout* Column() {
        if (!m_column) {
            m_outer = new QHBoxLayout(this);
            m_outer->setContentsMargins(0, 0, 0, 0);
            m_column = new QVBoxLayout;
            m_column->setSpacing(12);
            m_outer->addLayout(m_column, 1);
            m_outer->addStretch(0);
        }
        return m_column;
    }
    // A map beside the column takes the room the column does not need; where that is too
    // narrow for a map, the map goes below the column. It asks for no width of its own, so
    // that the page never scrolls sideways for it.
    void AddMap(QWidget* map) {
        Column();
        delete m_outer->takeAt(1);
        m_outer->setStretch(0, 0);
        m_outer->addWidget(map, 1);
        map->setMinimumWidth(1);
        m_map = map;
    }
    void resizeEvent(QResizeEvent* e) override {
        CZoSEDlgBase::resizeEvent(e);
        if (!m_map)
            return;
        constexpr int kMapWidth = 320;
        const int column = m_column->minimumSize().width() + m_outer->spacing();
        const bool beside = width() >= column + kMapWidth;
        const auto direction = beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (m_outer->direction() != direction) {
            m_outer->setDirection(direction);
            // Below the column the map takes the height left, small as it may be.
            m_map->setMinimumHeight(beside ? 320 : 120);
        }
    }
    QFormLayout* Group(const QString& title) {
        auto* box = new QGroupBox(title, this);
        auto* form = new QFormLayout(box);
        form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
        form->setLabelAlignment(Qt::AlignLeft);
        box->setMaximumWidth(720);
        Column()->addWidget(box);
        return form;
    }
    void Finish() {
        Column()->addStretch(1);
        CZoSEDlgBase::Initialize();
    }

private:
    QHBoxLayout* m_outer = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_map = nullptr;
};

// The map of the domain inside a host page, bound to the page's node and host.
inline CMeshNavigationDlg* EmbedMap(CZoSEDlgBase* page) {
    auto* map = new CMeshNavigationDlg;
    map->setParent(page);
    map->setMinimumHeight(320);
    map->Attach(page->GetSection(), page->Host());
    map->Initialize();
    return map;
}

// A choice among fixed texts; a stored value outside them is shown as such.
inline void FillChoice(QComboBox* box, const std::vector<CString>& texts, int value, const QString& unknown) {
    const QSignalBlocker block(box);
    box->clear();
    for (size_t i = 0; i < texts.size(); ++i)
        box->addItem(Q(texts[i]), static_cast<int>(i));
    if (value < 0 || value >= static_cast<int>(texts.size()))
        box->addItem(unknown.arg(value), value);
    box->setCurrentIndex(box->findData(value));
}

}  // namespace hostpage

// One maker per page.
CZoSEDlgBase* NewModulesPage();
CZoSEDlgBase* NewDomainPage();
CZoSEDlgBase* NewPeriodPage();
CZoSEDlgBase* NewBoundariesPage();
CZoSEDlgBase* NewSourcesPage();
CZoSEDlgBase* NewDensityPage();
CZoSEDlgBase* NewWindPage();
