#include "model/ui/ProcessingDlg.h"
#include "model/ui/SelectDirectoryDialog.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/Services.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(ProcessingDlg, ShowsUpdatesAndHidesThroughTheProgressService) {
    CProcessingDlg dialog;
    platform::Services services;
    services.progress = &dialog;
    const platform::ScopedServices installed(services);
    {
        platform::ProgressScope progress("Generating Test \"Unit 1\"...");
        ASSERT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.isModal());
        EXPECT_EQ(dialog.parentWidget(), nullptr);
        EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
        auto* label = dialog.findChild<QLabel*>("static2031");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), "Generating Test \"Unit 1\"...");
        progress.SetText("Processing question 2 for viewing...");
        EXPECT_EQ(label->text(), "Processing question 2 for viewing...");
        EXPECT_EQ(dialog.GetText(), "Processing question 2 for viewing...");
        EXPECT_GT(dialog.width(), dialog.height());
    }
    EXPECT_FALSE(dialog.isVisible());
}

TEST(WaitCursor, StacksAndRestores) {
    CWaitCursor cursor;
    platform::Services services;
    services.waitCursor = &cursor;
    const platform::ScopedServices installed(services);
    {
        platform::WaitCursorScope outer;
        platform::WaitCursorScope inner;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        EXPECT_EQ(cursor.Depth(), 2);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    cursor.End(); // an unmatched end changes nothing
    EXPECT_EQ(cursor.Depth(), 0);
}

// Runs `act` on the folder box once it is open.
void WhenFolderBoxOpens(std::function<void(QFileDialog*)> act) {
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        act(box);
    });
}

QString StatusOf(QFileDialog* box) {
    auto* status = box->findChild<QLabel*>("status");
    return status ? status->text() : QString("<no status line>");
}

// Passes the open box's messages on as the box does when the user clicks a folder.
class TestPicker : public CSelectDirectoryDialog {
public:
    using CSelectDirectoryDialog::CSelectDirectoryDialog;
    void Selected(QWidget* box, const QString& path) { OnBrowseMessage(box, kSelectionChanged, path); }
};

TEST(SelectDirectoryDialog, StatusTextIsCutAfter35Characters) {
    const QString path = "C:\\" + QString(37, 'a');
    ASSERT_EQ(path.size(), 40);
    EXPECT_EQ(CSelectDirectoryDialog::StatusText(path), path.left(35) + "...");
    EXPECT_EQ(CSelectDirectoryDialog::StatusText("C:\\Tests"), "C:\\Tests");
}

TEST(SelectDirectoryDialog, ChoosingAFolderKeepsTheInitialTrailingBackslash) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("Old"));
    ASSERT_TRUE(QDir(root.path()).mkpath("Tests"));
    const QString old = platform::ToStoredPath(root.filePath("Old")) + "\\";
    TestPicker picker(old);
    QString title;
    QString initialStatus;
    QString changedStatus;
    const QString expectedStatus =
        CSelectDirectoryDialog::StatusText(platform::ToStoredPath(root.filePath("Tests")));
    WhenFolderBoxOpens([&](QFileDialog* box) {
        title = box->windowTitle();
        initialStatus = StatusOf(box);
        box->setDirectory(root.filePath("Tests"));
        picker.Selected(box, root.filePath("Tests"));
        changedStatus = StatusOf(box);
        static_cast<QDialog*>(box)->accept(); // as the Choose button does
    });
    EXPECT_EQ(picker.DoModal(), platform::IDOK);
    EXPECT_EQ(title, "Select Directory");
    EXPECT_EQ(initialStatus, CSelectDirectoryDialog::StatusText(old.chopped(1)));
    EXPECT_EQ(changedStatus, expectedStatus);
    EXPECT_EQ(picker.GetFolder(), platform::ToStoredPath(root.filePath("Tests")) + "\\");
}

TEST(SelectDirectoryDialog, CancelKeepsTheInitialFolder) {
    QTemporaryDir root;
    const QString initial = platform::ToStoredPath(root.path());
    CSelectDirectoryDialog picker(initial, "Backup Folder");
    QString title;
    WhenFolderBoxOpens([&](QFileDialog* box) {
        title = box->windowTitle();
        box->reject();
    });
    EXPECT_EQ(picker.DoModal(), platform::IDCANCEL);
    EXPECT_EQ(title, "Backup Folder");
    EXPECT_EQ(picker.GetFolder(), initial);
}

} // namespace
