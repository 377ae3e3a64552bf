/*
 * Backs the dialog tests with a recording host that stands in for the editor, so a dialog's value
 * changes, tree selections and help requests land in vectors a test can compare. OpenDialog builds
 * a node's dialog from the class name the node gives and shows it. Type, Enter and Choose drive
 * widgets by key presses, as a user would. MessageRecorder and FileChooserStub each install a
 * handler for their lifetime and put the previous one back when destroyed, so they nest over the
 * failing handlers the test main installs.
 */
#include "UiTestSupport.h"
#include "support/NodeLookup.h"

#include <QTest>

namespace uitest {

void CRecordingHost::Clear() {
    hints.clear();
    selected.clear();
    helpIds.clear();
}

// Every call is recorded as a hint. With refreshOnUpdate set, the dialog reloads its controls from
// the data, so a test sees what the dialog shows after its own change.
void CRecordingHost::UpdateDoc(CZoSEDlgBase* dialog, int hint) {
    hints.push_back(hint);
    if (refreshOnUpdate && dialog)
        dialog->SetData();
}

void CRecordingHost::SelectTreeItem(CZoSEKivBase* node) { selected.push_back(node); }

void CRecordingHost::ShowHelp(unsigned long helpId) { helpIds.push_back(helpId); }

// Relative paths are resolved against setupDir, while empty and absolute paths come back
// unchanged. For example, "data/a.txt" with setupDir "/tmp/x" gives "/tmp/x/data/a.txt".
CString CRecordingHost::AbsoluteFilePath(const CString& path) {
    if (path.empty() || path[0] == '/')
        return path;
    return setupDir + "/" + path;
}

// Each failure is reported through EXPECT and yields null, so the caller can ASSERT on the result
// and stop there.
std::unique_ptr<CZoSEDlgBase> OpenDialog(CZoSEKivBase* node, CRecordingHost& host, QSize size) {
    EXPECT_NE(node, nullptr);
    if (!node)
        return nullptr;
    const char* name = node->GetDlgRuntimeClass(kDlgRuntimeClassRequest);
    EXPECT_NE(name, nullptr) << NodePath(node) << " names no dialog";
    std::unique_ptr<CZoSEDlgBase> dialog(CreateDialogFromClass(name));
    EXPECT_NE(dialog, nullptr) << (name ? name : "") << " is not registered";
    if (!dialog)
        return nullptr;
    dialog->Attach(node, &host);
    dialog->Initialize();
    dialog->resize(size);
    // The dialog is shown and its window waited for, so that key clicks sent by the tests reach
    // its widgets.
    dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    return dialog;
}

CZoSEKivBase* FindNode(CZoSEKivBase* node, std::initializer_list<std::string_view> sections) {
    return testsupport::FindNode(node, sections);
}

void Type(QLineEdit* field, const QString& text) {
    ASSERT_NE(field, nullptr);
    // Ctrl+A selects the whole text, so the typed text replaces it rather than adding to it. An
    // empty text becomes a Delete on that selection, which leaves the field empty.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, text);
}

void Enter(QLineEdit* field, const QString& text) {
    Type(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

void Choose(QComboBox* box, const QString& entry) {
    ASSERT_NE(box, nullptr);
    const int target = box->findText(entry);
    ASSERT_GE(target, 0) << entry.toStdString();
    // The box is moved by arrow keys toward the target index, so the change arrives as key input.
    // The guard stops after count+1 steps if the index never reaches the target, and the EXPECT
    // below then reports the miss.
    for (int guard = 0; box->currentIndex() != target && guard < box->count() + 1; ++guard)
        QTest::keyClick(box, box->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_EQ(box->currentIndex(), target);
}

// ZoSetMessageSink returns the sink it replaces. It is kept here so the destructor can restore it.
MessageRecorder::MessageRecorder()
    : m_previous(ZoSetMessageSink(
          [this](QWidget*, const QString& text) { m_messages.push_back(text); })) {}

MessageRecorder::~MessageRecorder() { ZoSetMessageSink(std::move(m_previous)); }

// Each call is counted and its start folder kept, and m_answer is returned in place of a user's
// choice.
FileChooserStub::FileChooserStub(QString answer)
    : m_answer(std::move(answer)),
      m_previous(ZoSetOpenFileHook([this](QWidget*, const QString&, const QString& start,
                                          const QString&) {
          ++m_calls;
          m_lastStart = start;
          return m_answer;
      })) {}

FileChooserStub::~FileChooserStub() { ZoSetOpenFileHook(std::move(m_previous)); }

}  // namespace uitest
