// Generation of test versions from the test question list: the checks before and after the
// Generate Test Versions dialog, drawing the question orders and answer arrangements of every
// version with the scramble engine, writing them, and undoing a generation.
#include "dialogs/GenerateTestVersionsDlg.h"
#include "model/MatchingRows.h"
#include "model/RecordLists.h"
#include "model/ScrambleEngine.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "model/UserInfo.h"
#include "model/VersionPosition.h"
#include "model/VersionSnapshot.h"
#include "platform/Services.h"
#include "shell/ViewListTestQuestion.h"
#include "system/BankSystem.h"

#include <array>
#include <vector>

namespace {

const QString kNoShuffleGroupText =
    QStringLiteral("Unable to generate a test version with less than 2 questions within a group or a test.\n"
                   "A group is defined as a set of questions separated by an instruction.\n"
                   "Please add more questions.");
const QString kNoScrambleRunText = QStringLiteral(
    "The test generation for Scramble Question Order procedure\ncannot be completed.\nThe test must have a "
    "minimum of 2 sequential ordered questions with\n\"Keep Question Order\" option disabled.\nPlease "
    "verify and try again.");
const QString kOperationFailed = QStringLiteral("The operation could not be completed.");
const QString kUndoComplete = QStringLiteral("Undo generated test is complete.");
const QString kGenerationComplete = QStringLiteral("Test generation is complete.");
const QString kEntriesNotUpdated = QStringLiteral("Error updating test questions to the current test.");
const QString kQuestionShuffleFailed =
    QStringLiteral("Error shuffling the test question position using random number. (Internal Logic Error)");
const QString kAnswerShuffleFailed =
    QStringLiteral("Error shuffling the test answer position using random number. (Internal Logic Error)");
const QString kOrdersNotStored =
    QStringLiteral("Error update the test question position using random number. (Internal Logic Error)");
const QString kVersionsNotSaved = QStringLiteral("Error saving test version position to the current test.");
const QString kResetNotSaved = QStringLiteral("Error updating test information to test database.");

// Shows the text and hands the status back, so a caller can refuse in one return statement.
int Message(const QString& text, int status) {
    platform::Prompt().Ok(text);
    return status;
}

// The dialog writes the chosen version count and scramble flags straight into the three
// references; locked limits it to undo or cancel.
int RunGenerateDialog(int& count, int& questions, int& answers, bool locked) {
    CGenerateTestVersionsDlg dialog;
    dialog.SetResultTargets(count, questions, answers);
    dialog.SetLocked(locked);
    return dialog.DoModal();
}

} // namespace

int CViewListTestQuestion::GenerateTestVersions(CTest& test) {
    // The second argument is true only while the test has no versions yet.
    int status = system_.ValidateTest(test, !test.HasVersions());
    bool locked = false;
    if (status == 1) {
        // A test with no group of two or more questions is refused before the dialog is shown.
        if (test.CountShuffleGroups(true) == 0)
            return Message(kNoShuffleGroupText, kNoShuffleGroup);
    } else if (status == kTestInvalid && test.HasVersions()) {
        // Only Undo Generated and Cancel are left.
        locked = true;
    } else {
        return status;
    }

    // The dialog starts from the stored settings, the scramble flags passed as 1 or 0.
    int count = test.GetVersionCount();
    int questions = test.AreQuestionsScrambled() ? 1 : 0;
    int answers = test.AreAnswersScrambled() ? 1 : 0;
    const int result = generateDialog_ ? generateDialog_(count, questions, answers, locked)
                                       : RunGenerateDialog(count, questions, answers, locked);
    // Undo is handled before the lock check, so it is the one choice a locked dialog can carry
    // out.
    if (result == CGenerateTestVersionsForm::kUndoGenerated) {
        status = ResetGeneratedTest(test);
        if (status == 1)
            platform::Prompt().Ok(kUndoComplete);
        return status;
    }
    // With the dialog locked even OK counts as cancelled.
    if (result != platform::IDOK || locked)
        return kGenerationCancelled;
    // The run check applies only when several versions reorder questions; a single version never
    // reorders them (see the count of 1 below).
    if (count > 1 && questions != 0 && test.CountShuffleGroups(false) == 0) {
        platform::Prompt().Ok(kNoScrambleRunText);
        return Message(kOperationFailed, kNoScrambleRun);
    }

    // The test is not reset in its file here: the versions stored now stay until the new ones are
    // written in one go, and go on being what printed copies are matched against if that fails.
    status = DrawAndWriteVersions(test, count, questions != 0, answers != 0);
    if (status != 1)
        return status;
    platform::Prompt().Ok(kGenerationComplete, platform::PromptIcon::Information);
    return 1;
}

int CViewListTestQuestion::DrawAndWriteVersions(CTest& test, int count, bool questions, bool answers) {
    const platform::ProgressScope progress(QStringLiteral("Generating Test \"%1\"...").arg(test.GetName()));
    // The entries are refreshed from their item banks and saved before any drawing; the save runs
    // only after a successful refresh.
    int status = system_.RefreshTestFromSources(test);
    if (status == 1)
        status = system_.SaveTestQuestions(&test);
    if (status != 1)
        return Message(kEntriesNotUpdated, status);

    // Only the first secondary user slot is checked here, and -1 means the slot is empty.
    const int secondaryId = test.GetSecondaryUserId(1);
    if (secondaryId != -1) {
        const CUserArray* users = system_.GetUserList();
        const CUserInfo* user = users ? users->FindById(secondaryId) : nullptr;
        QString message;
        // A secondary user the Administrator deleted has no name to check against: refused as well.
        if (!user)
            message = QStringLiteral("Secondary user #1 has been deleted by the Administrator and no longer\n"
                                     "has access rights to this test.  Please remove this secondary user\n"
                                     "in the test properties and save the test information.");
        if (!user || !test.CheckSecondaryUserAccess(secondaryId, user->GetName(), message))
            return Message(message, kTestInvalid);
    }

    // Holds the settings and version data as they were; any failure below puts them back into the
    // test in memory.
    const CVersionSnapshot before(test);
    test.SetVersionCount(count);
    test.SetQuestionsScrambled(questions ? 1 : 0);
    test.SetAnswersScrambled(answers ? 1 : 0);
    test.SetCurrentVersion(0);
    test.ResetVersionData(count);
    // The rows are sorted for version 0 after the reset and again at the end, after success or
    // restore, so the list always shows the current version's order.
    SortRowsByDisplayedVersion(test);

    // One version only rearranges answers, with keep set; several draw question orders if asked,
    // then answers with keep set when answers are not scrambled, so a questions-only draw keeps
    // each answer order. With neither flag nothing is drawn and status stays 1.
    if (count == 1) {
        status = ShuffleAnswerPositions(test, true);
    } else {
        if (questions)
            status = ShuffleQuestionPositions(test);
        if (status == 1 && (questions || answers))
            status = ShuffleAnswerPositions(test, !answers);
    }
    if (status == 1) {
        // The versions are marked valid before saving, so the saved file carries the mark; a
        // failed save is undone by the restore below.
        test.SetVersionsValid(1);
        status = system_.SaveGeneratedTestVersions(&test);
        if (status != 1)
            Message(kVersionsNotSaved, status);
    }
    if (status != 1)
        before.Restore(test);
    SortRowsByDisplayedVersion(test);
    return status;
}

// Builds the base positions from the test, draws one question order per version and applies them
// to the test; each failure step shows its own message.
int CViewListTestQuestion::ShuffleQuestionPositions(CTest& test) {
    CVersionPositionArray base;
    int status = test.BuildPositionEntries(base);
    if (status != 1)
        return Message(kOrdersNotStored, status);
    CVersionOrderArray orders;
    if (BuildQuestionVersionOrders(base, test.GetVersionCount(), &orders) != 1)
        return Message(kQuestionShuffleFailed, kScrambleFailed);
    status = test.ApplyQuestionOrders(orders);
    return status == 1 ? 1 : Message(kOrdersNotStored, status);
}

// Same steps as the question draw, drawing answer arrangements instead; keep is passed through to
// the drawing.
int CViewListTestQuestion::ShuffleAnswerPositions(CTest& test, bool keep) {
    CVersionPositionArray base;
    int status = test.BuildPositionEntries(base);
    if (status != 1)
        return Message(kOrdersNotStored, status);
    CVersionOrderArray arrangements;
    if (BuildAnswerVersionOrders(base, test.GetVersionCount(), &arrangements, keep) != 1)
        return Message(kAnswerShuffleFailed, kScrambleFailed);
    status = test.ApplyAnswerOrders(arrangements);
    return status == 1 ? 1 : Message(kOrdersNotStored, status);
}

// A version count of 0 and a current version of -1 mark the test as not generated. No snapshot is
// taken, so the test in memory stays reset even when the save fails.
int CViewListTestQuestion::ResetGeneratedTest(CTest& test) {
    test.SetVersionCount(0);
    test.SetQuestionsScrambled(0);
    test.SetAnswersScrambled(0);
    test.SetCurrentVersion(-1);
    SortRowsByDisplayedVersion(test);
    const int status = system_.SaveTestInfo(&test);
    return status == 1 ? 1 : Message(kResetNotSaved, status);
}
