/*
 * Owns the open setup's document, its path, the modified flag, the undo stack and the history
 * built on it. The modified flag follows the stack's clean state. Read opens a file into a
 * separate document through RunAside and reports failures through the prompter. Take swaps a
 * document in and restarts the history. Save asks about dropped content, a read-only target and a
 * file changed elsewhere, retrying SaveAs with each answer, and marks the stack clean after a
 * plain save.
 */
#include "OpenSetup.h"

#include "common/FileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QUndoStack>

#include <algorithm>
#include <climits>

namespace {

// CString converted through std::string, read as UTF-8 by fromStdString.
QString Q(const CString& s) { return QString::fromStdString(s); }

}  // namespace

COpenSetup::COpenSetup(CSetupHistory::Restorer restore, QObject* parent)
    : QObject(parent), m_doc(std::make_unique<CSetupDocument>()), m_undo(new QUndoStack(this)),
      m_history(std::make_unique<CSetupHistory>(m_undo, std::move(restore))) {
    // Modified is the opposite of clean, so undoing back to the saved state clears it.
    connect(m_undo, &QUndoStack::cleanChanged, this, [this](bool clean) { SetModified(!clean); });
}

COpenSetup::~COpenSetup() {
    // The stack tells that it is clean again as it goes, which must reach no one.
    disconnect(m_undo, nullptr, this, nullptr);
    delete m_undo;
    m_undo = nullptr;
    // The document is moved out to be kept instead of being freed with this object.
    if (m_keepUntilExit)
        CSetupDocument::KeepUntilExit(std::move(m_doc));
}

std::unique_ptr<CSetupDocument> COpenSetup::Take(std::unique_ptr<CSetupDocument> doc, const QString& path) {
    // After the swap, m_doc holds the new document and doc holds the old one, which goes back to
    // the caller.
    std::swap(m_doc, doc);
    m_path = path;
    m_history->Start(m_doc.get(), true);
    SetModified(false);
    return doc;
}

void COpenSetup::StartNewHistory() {
    m_history->Start(m_doc.get());
    SetModified(false);
}

void COpenSetup::SetModified(bool modified) {
    m_modified = modified;
    emit modifiedChanged(modified);
}

CSetupDocument::OpenResult COpenSetup::Read(const QString& path, const CEditorPrompter& ask) const {
    const QFileInfo info(path);
    // A missing path or a folder gets a message and a default-constructed result.
    if (!info.exists() || info.isDir()) {
        ask({QMessageBox::Critical, tr("Open Setup"),
             info.isDir() ? tr("%1 is a folder, not a setup file.").arg(path)
                          : tr("The file %1 does not exist.").arg(path),
             QMessageBox::Ok});
        return {};
    }
    // A new document of its own: nothing the window shows is touched meanwhile.
    CSetupDocument::OpenResult opened;
    // The path is converted before the work runs and captured by value, so the work touches no
    // QString of the caller.
    RunAside([&opened, file = path.toStdString()] { opened = CSetupDocument::Open(file); });
    if (opened.error) {
        // A file that cannot be read at all has no line to point to.
        const QString where = opened.error->pos.line > 0 ? Q(opened.error->ToString()) : Q(opened.error->message);
        ask({QMessageBox::Critical, tr("Open Setup"), tr("The setup could not be opened:\n\n%1").arg(where),
             QMessageBox::Ok});
        // The document is dropped, but the error stays in the result.
        opened.document.reset();
    }
    return opened;
}

COpenSetup::Saved COpenSetup::Save(const QString& path, const CEditorPrompter& ask) {
    if (const auto& dropped = m_doc->DroppedOnSave(); !dropped.empty()) {
        QString list;
        // At most five entries are listed, each counting for its own count of dropped items. With
        // DroppedCount 12 and five listed entries of count 1, the tail reads "... and 7 more". The
        // %n value is clamped to INT_MAX.
        const size_t shown = std::min<size_t>(dropped.size(), 5);
        size_t listed = 0;
        for (size_t i = 0; i < shown; ++i) {
            list += QStringLiteral("\n%1:%2: %3")
                        .arg(dropped[i].pos.line)
                        .arg(dropped[i].pos.column)
                        .arg(Q(dropped[i].message));
            listed += dropped[i].count;
        }
        if (m_doc->DroppedCount() > listed)
            list += tr("\n... and %n more (see the messages)", nullptr,
                       static_cast<int>(std::min<size_t>(m_doc->DroppedCount() - listed, INT_MAX)));
        const QMessageBox::StandardButton answer =
            ask({QMessageBox::Warning, tr("Save Setup"),
                 tr("The file held content that no section of the setup reads. Saving drops "
                    "it:\n%1\n\nSave anyway?")
                     .arg(list),
                 QMessageBox::Save | QMessageBox::Cancel});
        if (answer != QMessageBox::Save)
            return Saved::No;
    }
    std::string error;
    bool changed = false, rebased = false, readOnly = false, replaceReadOnly = false;
    const std::string file = path.toStdString();
    bool saved = false;
    // The first attempt passes false for the fourth and sixth arguments and asks whether the
    // target is read-only.
    RunAside([&] { saved = m_doc->SaveAs(file, &error, &changed, false, &rebased, false, &readOnly); });
    if (!saved && readOnly) {
        const QMessageBox::StandardButton answer =
            ask({QMessageBox::Warning, tr("Save Setup"),
                 tr("%1 is read-only.\n\nReplace it with this setup?").arg(path),
                 QMessageBox::Save | QMessageBox::Cancel});
        if (answer != QMessageBox::Save)
            return Saved::No;
        replaceReadOnly = true;
        // The second attempt replaces the read-only file and passes no read-only pointer. The
        // answer is kept in replaceReadOnly for any further attempt.
        RunAside([&] { saved = m_doc->SaveAs(file, &error, &changed, false, &rebased, true); });
    }
    if (!saved && changed) {
        const QMessageBox::StandardButton answer =
            ask({QMessageBox::Warning, tr("Save Setup"),
                 tr("%1 was changed by another program since it was opened or saved here.\n\n"
                    "Overwrite it with this setup?")
                     .arg(path),
                 QMessageBox::Save | QMessageBox::Cancel});
        if (answer != QMessageBox::Save)
            return Saved::No;
        // After the overwrite answer, the fourth argument is true and changed is no longer asked
        // for, while any read-only answer carries over.
        RunAside([&] { saved = m_doc->SaveAs(file, &error, nullptr, true, &rebased, replaceReadOnly); });
    }
    if (!saved) {
        ask({QMessageBox::Critical, tr("Save Setup"),
             tr("The setup could not be saved to %1:\n\n%2\n\nThe file was not changed.").arg(path, Q(error)),
             QMessageBox::Ok});
        return Saved::No;
    }
    // The absolute path is taken even for a rebased save.
    m_path = QFileInfo(path).absoluteFilePath();
    // A rebased save returns before setClean, so the modified flag and the clean state stay as
    // they were.
    if (rebased)
        return Saved::Rebased;
    m_undo->setClean();
    SetModified(false);
    return Saved::Yes;
}

CString COpenSetup::AbsoluteFilePath(const CString& path) const {
    QString p = Q(path);
    // Backslashes become slashes before testing. An empty or absolute name comes back with only
    // that change.
    p.replace('\\', '/');
    if (p.isEmpty() || QFileInfo(p).isAbsolute())
        return p.toStdString();
    // With m_path "/data/run/setup", the name "in\q.qrd0" becomes "/data/run/in/q.qrd0" before
    // SystemPath; with no path, the process's current folder is the base.
    const QString base = m_path.isEmpty() ? QDir::currentPath() : QFileInfo(m_path).absolutePath();
    // Not QDir::cleanPath: "link/../x" is where the system finds it, not "x".
    return SystemPath(QDir(base).absoluteFilePath(p).toStdString());
}
