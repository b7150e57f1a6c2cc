// The Migrate box: which folder is taken for a previous installation, and Browse and OK driven
// through the box's own widgets.
#include "dialogs/MigrateDlg.h"
#include "tests/support/FakeServices.h"
#include "tests/support/datafolder/DataFolderFixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A previous installation's folder: the settings file and the three system databases, one of them
// possibly missing (or present only as a folder of its name).
QString MakeInstallationFolder(const QTemporaryDir& root, const QString& missing,
                               bool missingAsFolder = false) {
    // mkpath creates the temporary root and the folder together; the files are then created empty,
    // since only their presence is checked.
    const QString folder = root.filePath(QStringLiteral("previous"));
    QDir().mkpath(folder);
    for (const QString& name : CMigrateForm::RequiredFiles()) {
        // The names are matched without regard to case.
        const QString path = folder + u'/' + name.toUpper();
        // The missing name is skipped, or created as a directory so the check must tell a file
        // from a folder of the same name.
        if (name != missing) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        } else if (missingAsFolder) {
            QDir().mkdir(path);
        }
    }
    // The trailing slash is part of the returned path, and the refusal message is expected to
    // quote the folder in exactly this form.
    return folder + u'/';
}

TEST(MigrateFormTest, AFolderLackingAnyFileOfAnInstallationIsNotValid) {
    struct Case {
        const char* missing;
        bool asFolder;
    };
    // Each of the four required names is left out once, and Main.mdb is also tried as a folder;
    // SCOPED_TRACE tags any failure with the missing name.
    for (const Case c : {Case{"ExambryWIN.ini", false}, Case{"Admin.mdb", false}, Case{"Main.mdb", false},
                         Case{"TList.mdb", false}, Case{"Main.mdb", true}}) {
        SCOPED_TRACE(c.missing);
        testing_support::FakeServices fakes;
        QTemporaryDir root;
        CMigrateForm form;
        // The current folder is a different path, so any refusal here comes from the missing file
        // and not from the folders being the same.
        form.SetFolders(root.filePath(QStringLiteral("current/")));
        const QString folder = MakeInstallationFolder(root, QString::fromLatin1(c.missing), c.asFolder);
        form.SetFromFolder(folder);
        fakes.prompt.ExpectOk();
        // The refusal shows exactly one box, kNotValidMessage filled in with the folder as it was
        // given.
        EXPECT_EQ(form.Check(), CMigrateForm::kFolderRefused);
        EXPECT_EQ(fakes.prompt.Texts(), QStringList{CMigrateForm::kNotValidMessage.arg(folder)});
    }
}

TEST(MigrateFormTest, TheCurrentFolderHoweverSpelledIsRefusedAndAnotherInstallationTaken) {
    testing_support::FakeServices fakes;
    testing_support::DataFolderFixture current;
    ASSERT_TRUE(current.IsValid());
    QTemporaryDir root;
    const QString link = root.filePath(QStringLiteral("link"));
    // Three spellings of the current folder are tried: with its trailing slash, with that slash
    // cut off, and through a symbolic link, so the comparison must resolve each path before
    // comparing.
    ASSERT_TRUE(QFile::link(QDir(current.Folder()).absolutePath(), link));
    const QString trimmed = current.Folder().chopped(1);

    for (const QString& spelling : {current.Folder(), trimmed, link + u'/'}) {
        SCOPED_TRACE(spelling.toStdString());
        CMigrateForm form;
        form.SetFolders(current.Folder());
        form.SetFromFolder(spelling);
        fakes.prompt.ExpectOk();
        EXPECT_EQ(form.Check(), CMigrateForm::kFolderRefused);
        // Prompts build up across the loop in one FakeServices, so only the newest message is
        // compared, quoting the spelling that was entered.
        EXPECT_EQ(fakes.prompt.Texts().back(), CMigrateForm::kIdenticalMessage.arg(spelling));
    }

    testing_support::DataFolderFixture previous;
    CMigrateForm form;
    form.SetFolders(current.Folder());
    form.SetFromFolder(previous.Folder());
    // A second valid data folder is accepted, and Check returns 1.
    EXPECT_EQ(form.Check(), 1);
}

TEST(MigrateDialogTest, BrowseShowsTheChosenFolderAndOkStaysUntilItIsAnInstallation) {
    testing_support::FakeServices fakes;
    QTemporaryDir root;
    const QString valid = MakeInstallationFolder(root, QString());
    const QString current = root.filePath(QStringLiteral("current/"));
    CMigrateDlg dialog;
    dialog.Form().SetFolders(current);
    QStringList offered;
    QString next;
    // The folder picker is replaced by a lambda that records the folder offered to it and returns
    // next; next starts empty, which the first Browse treats as a cancel.
    dialog.SetFolderPicker([&](const QString& initial) {
        offered << initial;
        return next;
    });
    dialog.show();
    auto* from = dialog.findChild<QLineEdit*>(QStringLiteral("edit1217"));
    auto* to = dialog.findChild<QLineEdit*>(QStringLiteral("static1227"));
    ASSERT_TRUE(from && to);
    // The source field is read-only, so only Browse can change it; both fields start at the
    // current folder.
    EXPECT_TRUE(from->isReadOnly());
    EXPECT_EQ(from->text(), current);
    EXPECT_EQ(to->text(), current);

    // OK with the current folder: refused, the box stays.
    fakes.prompt.ExpectOk();
    dialog.findChild<QPushButton*>(QStringLiteral("btn1"))->click();
    EXPECT_TRUE(dialog.isVisible());
    // The refused OK leaves the dialog open with no result set, so result() still reads Rejected.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // Browse cancelled keeps the folder; a chosen one is shown and taken.
    auto* browse = dialog.findChild<QPushButton*>(QStringLiteral("btn1042"));
    browse->click();
    EXPECT_EQ(from->text(), current);
    next = valid;
    browse->click();
    // Both browses were offered the current folder, because the cancelled browse left it
    // unchanged.
    EXPECT_EQ(offered, (QStringList{current, current}));
    EXPECT_EQ(from->text(), valid);
    EXPECT_EQ(dialog.Form().GetFromFolder(), valid);
    dialog.findChild<QPushButton*>(QStringLiteral("btn1"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The only box shown was the refusal after the first OK; the accepted OK adds none.
    EXPECT_EQ(fakes.prompt.Records().size(), 1u);
}

} // namespace
