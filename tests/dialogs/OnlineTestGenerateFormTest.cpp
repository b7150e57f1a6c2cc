// The folder choice of the Generate Exambry Online Test dialog: the online test program's folder
// from its settings file, its user folders, and the directory a selected one gives.
#include "dialogs/OnlineTestGenerateForm.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(OnlineTestGenerateFormTest, ListsTheUserFoldersOfTheOnlineProgram) {
    testing_support::FakeServices fakes;
    QTemporaryDir workstation;
    QTemporaryDir program;
    ASSERT_TRUE(workstation.isValid() && program.isValid());
    // Without a settings file in the workstation folder, no program folder is read and the result
    // is empty.
    EXPECT_EQ(COnlineTestGenerateForm::ReadProgramFolder(workstation.path()), QString());
    const QString stored = platform::ToStoredPath(program.path());
    // ReadProgramFolder reads key KVOLAppPath of section Dravenhol in dravenhol.ini of the given
    // folder and returns the value as stored.
    platform::IniFile(QDir(workstation.path()).filePath(QStringLiteral("dravenhol.ini")))
        .WriteString(QStringLiteral("Dravenhol"), QStringLiteral("KVOLAppPath"), stored);
    EXPECT_EQ(COnlineTestGenerateForm::ReadProgramFolder(workstation.path()), stored);

    QDir(program.path()).mkpath(QStringLiteral("Users/Bob"));
    QDir(program.path()).mkpath(QStringLiteral("Users/Ann"));
    // A plain file beside the user folders must not be listed.
    QFile loose(QDir(program.path()).filePath(QStringLiteral("Users/notes.txt")));
    ASSERT_TRUE(loose.open(QIODevice::WriteOnly));
    loose.close();

    COnlineTestGenerateForm form;
    // A proposed directory, kept until a user folder is selected.
    form.SetDirectory(QStringLiteral("C:\\Proposed\\"));
    // Initialize returns 1 when the program's Users folder holds subfolders. They come sorted, so
    // Ann precedes Bob though Bob was made first, and the loose file is left out.
    ASSERT_EQ(form.Initialize(stored), 1);
    EXPECT_EQ(form.UserFolders(), (QStringList{QStringLiteral("Ann"), QStringLiteral("Bob")}));
    EXPECT_TRUE(form.ListEnabled());
    EXPECT_FALSE(form.BrowseEnabled());
    // Nothing chosen: the proposed directory stays.
    EXPECT_EQ(form.GetDirectory(), QStringLiteral("C:\\Proposed\\"));
    form.SelectUserFolder(1);
    // Index 1 is Bob in the sorted list; the directory joins the stored folder, Users and the name
    // with backslashes and ends with one.
    EXPECT_EQ(form.GetDirectory(), stored + QStringLiteral("\\Users\\Bob\\"));
    // Switching to a specific directory enables browsing and disables the list.
    form.ChooseSpecificDirectory();
    EXPECT_TRUE(form.BrowseEnabled());
    EXPECT_FALSE(form.ListEnabled());
    // None of these steps raised a message.
    EXPECT_TRUE(fakes.prompt.Texts().isEmpty());
}

TEST(OnlineTestGenerateFormTest, AProgramFolderWithoutUsersGivesTheMessageAndAnEmptyList) {
    testing_support::FakeServices fakes;
    QTemporaryDir program;
    COnlineTestGenerateForm form;
    // The one expected box is answered with OK.
    fakes.prompt.ExpectOk();
    // With no Users folder, Initialize returns 0 and shows kNoUserFolders.
    EXPECT_EQ(form.Initialize(platform::ToStoredPath(program.path())), 0);
    EXPECT_TRUE(form.UserFolders().isEmpty());
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{COnlineTestGenerateForm::kNoUserFolders});
    // Selecting into the empty list leaves the directory empty, since none was proposed.
    form.SelectUserFolder(0);
    EXPECT_TRUE(form.GetDirectory().isEmpty());
}

} // namespace
