// The simulation period: start, time step and number of steps.
#include "HostPage.h"

#include "HelpTopics.h"
#include "fem/SimulationPeriodKiv.h"
#include "widgets/FemBase.h"
#include "widgets/ZoFileSelectorDlg.h"
#include "widgets/ZoPrompts.h"

#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <climits>

using namespace hostpage;

namespace {

// Used both to show the start and to store it as text, so a stored value parses back with the same
// format.
const char* const kTimeFormat = "yyyy-MM-dd HH:mm:ss";

class CPeriodPage : public CHostPage {
public:
    CPeriodPage() : CHostPage(kHelpPeriod) {}
    void Initialize() override {
        QFormLayout* f = Group(tr("Simulation period"));
        m_start = new QDateTimeEdit(this);
        m_start->setDisplayFormat(kTimeFormat);
        m_start->setCalendarPopup(true);
        // UTC on both the editor and the parsed value, so no local-time shift comes between them.
        m_start->setTimeSpec(Qt::UTC);
        f->addRow(tr("Start"), m_start);
        // Shown only when the stored start does not parse, in red.
        m_startNote = new QLabel(this);
        m_startNote->setStyleSheet("color: #b00000");
        f->addRow(m_startNote);
        m_steps = new QSpinBox(this);
        m_steps->setRange(0, INT_MAX);
        f->addRow(tr("Number of time steps"), m_steps);
        // The getter reads the node's interval; the setter writes it and records the change as a
        // value edit.
        m_interval = new NumberEdit([this] { return Node()->TimeStepInterval(); },
                                    [this](double v) {
                                        Node()->TimeStepInterval(v);
                                        UpdateDoc(kHintValueChanged);
                                    },
                                    this);
        m_interval->setMaximumWidth(160);
        auto* intervalRow = new QHBoxLayout;
        intervalRow->addWidget(m_interval);
        intervalRow->addWidget(new QLabel(tr("s"), this));
        intervalRow->addStretch(1);
        f->addRow(tr("Time step interval"), intervalRow);
        m_end = new QLabel(this);
        f->addRow(tr("End"), m_end);
        m_duration = new QLabel(this);
        f->addRow(tr("Duration"), m_duration);

        // Not stored: a file to hold against the period while it is edited.
        QFormLayout* d = Group(tr("Data files"));
        // The data-file field is never written to the node; it only checks a file against the
        // period.
        d->addRow(new QLabel(tr("Data files that vary in time must cover the whole period."), this));
        m_dataFile = new QLineEdit(this);
        m_dataFile->setObjectName("dataFile");
        auto* select = new QPushButton(tr("Select ..."), this);
        select->setObjectName("selectDataFile");
        m_viewDataFile = new QPushButton(tr("View ..."), this);
        m_viewDataFile->setObjectName("viewDataFile");
        auto* fileRow = new QHBoxLayout;
        fileRow->addWidget(m_dataFile, 1);
        fileRow->addWidget(select);
        fileRow->addWidget(m_viewDataFile);
        d->addRow(tr("Check a file"), fileRow);
        m_dataFileCheck = new QLabel(this);
        m_dataFileCheck->setObjectName("dataFileCheck");
        m_dataFileCheck->setWordWrap(true);
        d->addRow(m_dataFileCheck);
        connect(m_dataFile, &QLineEdit::editingFinished, this, [this] { CheckDataFile(); });
        connect(select, &QPushButton::clicked, this, [this] { SelectDataFile(); });
        connect(m_viewDataFile, &QPushButton::clicked, this, [this] {
            // The typed name is resolved against the setup's folder before opening.
            CFemBase::OpenDataFile(FileSelector().AbsolutePath(S(m_dataFile->text())), {}, this);
        });

        connect(m_start, &QDateTimeEdit::editingFinished, this, [this] {
            const CString text = S(m_start->dateTime().toString(kTimeFormat));
            // Written only when the text differs, so leaving an unchanged field records no edit.
            if (text != Node()->StartTime()) {
                Node()->StartTime(text);
                UpdateDoc(kHintValueChanged);
            }
        });
        connect(m_steps, &QSpinBox::editingFinished, this, [this] {
            if (m_steps->value() != Node()->TimeStepCount()) {
                Node()->TimeStepCount(m_steps->value());
                UpdateDoc(kHintValueChanged);
            }
        });
        Finish();
    }

    void SetData() override {
        CSimulationPeriodKiv* p = Node();
        // All signals of the two editors are blocked while their values are set from the node.
        const QSignalBlocker b1(m_start), b2(m_steps);
        QDateTime start = QDateTime::fromString(Q(p->StartTime()), kTimeFormat);
        start.setTimeSpec(Qt::UTC);
        m_startNote->setVisible(!start.isValid());
        // An invalid stored start leaves the editor at its previous value and shows the note
        // instead.
        if (start.isValid())
            m_start->setDateTime(start);
        else
            m_startNote->setText(tr("The stored start \"%1\" is not a date and time.")
                                     .arg(Q(p->StartTime())));
        m_steps->setValue(p->TimeStepCount());
        m_interval->Show();
        // Duration is steps times interval, with fractions of a second dropped. 144 steps of 600 s
        // give 86400 s, shown as "1 days 00:00:00". The end is start plus one day.
        const double seconds = p->TimeStepCount() * p->TimeStepInterval();
        const qint64 whole = static_cast<qint64>(seconds);
        m_duration->setText(tr("%1 days %2").arg(whole / 86400).arg(
            QTime(0, 0).addSecs(static_cast<int>(whole % 86400)).toString("HH:mm:ss")));
        // The end is shown only for a valid start and 0 ≤ seconds < 1e11; otherwise "-".
        m_end->setText(start.isValid() && seconds >= 0 && seconds < 1e11
                           ? start.addSecs(whole).toString(kTimeFormat)
                           : QString("-"));
        CheckDataFile();
    }

private:
    CSimulationPeriodKiv* Node() const { return Section<CSimulationPeriodKiv>(); }
    // Pairs of description and patterns separated by '|', ending with "||".
    static constexpr const char* kDataFilter =
        "Data files (*.qrd0;*.qrd1;*.qrd2;*.qrdu;*.kx0;*.kx2)|*.qrd0;*.qrd1;*.qrd2;*.qrdu;*.kx0;"
        "*.kx2|All files (*.*)|*.*||";
    // A selector with the period's time check, relative names against the setup's folder.
    CZoFileSelector FileSelector() const {
        // A fresh selector each call, set up with the node's period check for data files.
        CZoFileSelector s(Node());
        s.SetFilter(kDataFilter);
        Node()->SetUpQrdValidation_SimulationPeriod(s);
        return s;
    }
    void CheckDataFile() {
        const CString name = S(m_dataFile->text().trimmed());
        const CZoFileSelector s = FileSelector();
        // The header is looked up only for a non-empty name. View is enabled only when a header
        // with a header part was found.
        const auto header = name.empty() ? nullptr : s.Header(name);
        m_viewDataFile->setEnabled(header && header->header);
        if (name.empty()) {
            m_dataFileCheck->clear();
            return;
        }
        CString error;
        // A valid file gets the neutral style and a confirmation; otherwise the check's error
        // shows in red.
        if (s.IsQrdFileValid(name, &error)) {
            m_dataFileCheck->setStyleSheet("");
            m_dataFileCheck->setText(tr("The file covers the period."));
        } else {
            m_dataFileCheck->setStyleSheet("color: #b00000");
            m_dataFileCheck->setText(Q(error));
        }
    }
    void SelectDataFile() {
        // Opens on the typed name with "qrd0" as the default extension, the same base folder and
        // the same period check. Cancel changes nothing.
        CZoFileSelectorDlg dialog(S(m_dataFile->text().trimmed()), kDataFilter, "qrd0", this);
        const CZoFileSelector s = FileSelector();
        dialog.SetBaseFolder(s.BaseFolder());
        Node()->SetUpQrdValidation_SimulationPeriod(dialog);
        if (ZoRunFileSelector(dialog) != QDialog::Accepted)
            return;
        // The chosen name only fills the field and is checked; the node is not changed.
        m_dataFile->setText(Q(dialog.FileName()));
        CheckDataFile();
    }

    QLineEdit* m_dataFile = nullptr;
    QPushButton* m_viewDataFile = nullptr;
    QLabel* m_dataFileCheck = nullptr;
    QDateTimeEdit* m_start = nullptr;
    QLabel* m_startNote = nullptr;
    QSpinBox* m_steps = nullptr;
    NumberEdit* m_interval = nullptr;
    QLabel* m_end = nullptr;
    QLabel* m_duration = nullptr;
};

}  // namespace

// A new page for each call, owned by the caller.
CZoSEDlgBase* NewPeriodPage() { return new CPeriodPage; }
