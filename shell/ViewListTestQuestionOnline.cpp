// The online-test file of a generated test, written from the test question list: the refusals,
// the choice of its folder and the writing through the data system.
#include "dialogs/OnlineTestGenerateDlg.h"
#include "model/QuestionParts.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/Workstation.h"
#include "shell/ViewListTestQuestion.h"
#include "system/BankSystem.h"
#include "system/UserSettings.h"

namespace {

// The second message shown after each refusal below, so every refusal ends with the same line.
const QString kOperationFailed = QStringLiteral("The operation could not be completed.");

// "There are 2 Fill-In and 1 Essay-Problem questions found ..." for the entries that cannot go
// online; empty when there are none.
QString NotForOnlineText(const CTest& test) {
    // Counts every entry of the test, not only the rows shown, by its type; any other type adds to
    // neither count.
    int fillIn = 0;
    int essay = 0;
    const CTestQuestionList& entries = test.GetTestQuestions();
    for (int i = 0; i < entries.GetSize(); ++i) {
        fillIn += entries.GetAt(i)->GetType() == kFillInType ? 1 : 0;
        essay += entries.GetAt(i)->GetType() == kEssayProblemType ? 1 : 0;
    }
    const int count = fillIn + essay;
    if (count == 0)
        return {};
    // Count is at least 1 here, so "is" goes only with a single entry: one essay alone gives
    // "There is 1 Essay-Problem question found ...".
    QString text = QStringLiteral("There ") + (count < 2 ? QStringLiteral("is ") : QStringLiteral("are "));
    if (fillIn > 0)
        text += QStringLiteral("%1 Fill-In").arg(fillIn);
    if (fillIn > 0 && essay > 0)
        text += QStringLiteral(" and ");
    if (essay > 0)
        text += QStringLiteral("%1 Essay-Problem").arg(essay);
    text += QStringLiteral(" question");
    // The plural is decided by the total, so 1 Fill-In and 1 Essay-Problem read "questions".
    if (count > 1)
        text += u's';
    return text + QStringLiteral(" found in the current test.\nThe Online test will not be generated.");
}

// With no program folder recorded only the folder browser runs, and its 1 is turned into IDOK;
// otherwise the full dialog runs. The directory is replaced only on IDOK and left as passed
// otherwise.
int ChooseOnlineFolder(const QString& programFolder, const QString& fileName, QString& directory) {
    COnlineTestGenerateDlg dialog(programFolder);
    dialog.SetTestFileName(fileName);
    dialog.SetDirectory(directory);
    const int result = programFolder.isEmpty()
                           ? (dialog.BrowseDirectory() == 1 ? platform::IDOK : platform::IDCANCEL)
                           : dialog.DoModal();
    if (result == platform::IDOK)
        directory = dialog.GetDirectory();
    return result;
}

} // namespace

int CViewListTestQuestion::CreateOnlineTestFile(CTest& test) {
    // Checks run in this order: generated versions, valid item-bank links, then no Fill-In or
    // Essay-Problem entries.
    if (!test.HasVersions()) {
        platform::Prompt().Ok(QStringLiteral("The test is not generated. Please generate this test first."));
        return kNotGenerated;
    }
    int status = system_.ValidateTest(test, false);
    if (status != 1) {
        platform::Prompt().Ok(QStringLiteral("Test question links to the item bank have become invalid.\nTry "
                                             "recreating the test, then try this operation again."));
        platform::Prompt().Ok(kOperationFailed);
        return status;
    }
    const QString refusal = NotForOnlineText(test);
    if (!refusal.isEmpty()) {
        platform::Prompt().Ok(refusal);
        platform::Prompt().Ok(kOperationFailed);
        return kNotForOnline;
    }

    QString directory = ReadOnlineTestPath(&system_);
    if (directory.isEmpty())
        directory = platform::AppendSeparator(platform::ToStoredPath(system_.GetDataFolder())) +
                    test.GetPath().left(test.GetPath().lastIndexOf(u'\\') + 1);
    const QString fileName = test.GetFileName();
    const QString programFolder = COnlineTestGenerateForm::ReadProgramFolder(platform::WorkstationFolder());
    // A chooser set on the view replaces the dialog, taking the same arguments and the same IDOK
    // result.
    const int chosen =
        onlineFolderChooser_
            ? onlineFolderChooser_(programFolder, fileName + CBankSystem::kOnlineTestFileSuffix, directory)
            : ChooseOnlineFolder(programFolder, fileName + CBankSystem::kOnlineTestFileSuffix, directory);
    // Cancelling the folder choice is not an error: the caller gets 1 and nothing is written.
    if (chosen != platform::IDOK)
        return 1;
    QString folder = directory;
    // A separator is added only to a non-empty folder that lacks one, so "C:\Out" becomes
    // "C:\Out\" before the file name joins it.
    if (!folder.isEmpty() && !folder.endsWith(u'\\') && !folder.endsWith(u'/'))
        folder += u'\\';
    // The chosen folder is kept in the stored form; the writer takes a path of this system.
    status = system_.GenerateOnlineTest(&test, platform::ToNativePath(folder + fileName));
    if (status != 1)
        return status;
    // The folder is remembered only after the file was written, and as chosen, without the added
    // separator.
    WriteOnlineTestPath(&system_, directory);
    return 1;
}
