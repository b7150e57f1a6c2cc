/*
 * Supplies the steps shared by the test importers: an RTF prologue built from the user's default
 * font, text scans and edits of RTF control words, the checks and database writes that store one
 * imported question, and the making of a test with its versions. The constructor sets rtfHeader_
 * and defaultSize_ once, and the font-size and header helpers read them afterwards.
 * PrepareImportTarget checks and loads the target item bank and objective. AddImportedQuestion
 * stores one question and reloads the objective's list and tree. CreateTestFromImport puts the
 * item bank's questions into a new test and calls GenerateImportedTestVersion when versions are
 * asked for. Most failures are shown through Message and returned as a status, with 1 meaning
 * success.
 */
#include "interchange/TestImporter.h"

#include "database/MidItemBankEx.h"
#include "database/MidMainBankEx.h"
#include "database/QuestionTables.h"
#include "interchange/ImportViews.h"
#include "interchange/RtfConversion.h"
#include "model/DifficultyDiscriminationLevels.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/SelectionCriteria.h"
#include "model/Test.h"
#include "model/UserInfo.h"
#include "model/VersionSnapshot.h"
#include "platform/DateText.h"
#include "platform/InterruptionPoint.h"
#include "platform/Services.h"
#include "system/BankSystem.h"
#include "system/UserPreference.h"

namespace {

// The prologue of imported RTF. Both font-table entries take the face (%1), and the size (%2) is
// in half-points, the unit of \fs, so 12 points appear as \fs24.
const QString kHeaderFormat =
    QStringLiteral("\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0 %1;}{\\f1 %1;}}"
                   "\\viewkind4\\uc1\\pard\\f0\\fs%2 \\b0 ");

// The question view criteria that list questions by name.
constexpr int kQuestionNameView = 22;

// Only ASCII digits count as a control-word parameter.
bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Only ASCII letters count, as in RTF control-word names; a letter right after a searched word
// means the name is longer than that word.
bool IsLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Where the numeric parameter of a control word that starts at start and whose name ends before
// nameEnd ends: nameEnd when no parameter follows.
int ParameterEnd(const QString& text, int nameEnd) {
    // An optional minus and the digits after it are skipped. A minus with no digit is not a
    // parameter, so for \li-360 the end lies after 360, while for \li-x the result is nameEnd.
    int end = nameEnd;
    if (end < text.size() && text[end] == u'-')
        ++end;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    return end == nameEnd + 1 && text[nameEnd] == u'-' ? nameEnd : end;
}

// True when the text before position ends in a control word (a backslash, letters and an optional
// parameter), which a following letter or digit would run into.
bool EndsInControlWord(const QString& text, int position) {
    // Walks back over a trailing parameter (digits and minus), then over letters. The result is
    // true only when at least one letter was passed and a backslash comes before them: text ending
    // in \b0 gives true, text ending in " 10" gives false.
    int i = position;
    while (i > 0 && (IsDigit(text[i - 1]) || text[i - 1] == u'-'))
        --i;
    const int letters = i;
    while (i > 0 && IsLetter(text[i - 1]))
        --i;
    return i < letters && i > 0 && text[i - 1] == u'\\';
}

// A backslash at the position that starts a control word (not the second of an escaped pair).
bool StartsControlWord(const QString& text, int position) {
    // Counts the backslashes just before the position; an odd count means the one at the position
    // is escaped. In \\fi the second backslash has one before it, so fi there is plain text.
    int backslashes = 0;
    for (int i = position - 1; i >= 0 && text[i] == u'\\'; --i)
        ++backslashes;
    return backslashes % 2 == 0;
}

// Shows the text with an OK button and passes the status through, so a failure can be reported and
// returned in one statement.
int Message(const QString& text, int status) {
    platform::Prompt().Ok(text, platform::PromptIcon::None);
    return status;
}

} // namespace

CTestImporter::CTestImporter(CBankSystem* system, IRtfConversion* conversion)
    : system_(system), conversion_(conversion) {
    // The built-in defaults hold when there is no system or it has no preferences.
    QString face = CUserPreference::kDefaultFontType;
    int points = CUserPreference::kDefaultFontSizeText.toInt();
    if (const CUserPreference* preferences = system_ ? system_->GetPreferences() : nullptr) {
        face = preferences->GetDefaultFontType();
        points = preferences->GetDefaultFontSize();
    }
    // Kept in half-points for \fs: 11 points give 22.
    defaultSize_ = points * 2;
    rtfHeader_ = kHeaderFormat.arg(face).arg(defaultSize_);
}

CTestImporter::~CTestImporter() = default;

QString CTestImporter::NormalizeRtf(const QString& text) const {
    // Without a conversion object the text is kept as it is, while RtfToPlainText below gives an
    // empty string instead.
    return conversion_ ? conversion_->NormalizeRtf(text) : text;
}

QString CTestImporter::RtfToPlainText(const QString& text) const {
    return conversion_ ? conversion_->PlainText(text) : QString();
}

void CTestImporter::RemoveNumberedControlWord(QString& text, const QString& word) {
    int position = 0;
    // After a removal the search resumes at the same position, because the text after it has moved
    // back; a rejected match moves the search on by one.
    while ((position = text.indexOf(word, position)) >= 0) {
        const int nameEnd = position + static_cast<int>(word.size());
        // The word must be the whole name of the control word, with a parameter after it.
        const bool whole =
            nameEnd < text.size() && !IsLetter(text[nameEnd]) && StartsControlWord(text, position);
        const int end = whole ? ParameterEnd(text, nameEnd) : nameEnd;
        // A match that is only part of a longer name, escaped, or without a parameter stays, for
        // example \fib, or \fi followed by a blank.
        if (!whole || end == nameEnd) {
            position += 1;
            continue;
        }
        int removeEnd = end;
        // The blank that ends the control word belongs to it, unless a control word before needs it.
        if (removeEnd < text.size() && text[removeEnd] == u' ' && !EndsInControlWord(text, position))
            ++removeEnd;
        // For example, in \b\li360 Text the blank stays and the result is \b Text, because \bText
        // would make Text part of the control word. At the start of the text, \li360 Text leaves
        // only Text.
        text.remove(position, removeEnd - position);
    }
}

namespace {

// Unlike the check in RemoveNumberedControlWord, a match that ends the text counts, and no
// parameter is needed.
bool IsWholeControlWord(const QString& text, const QString& word, int position) {
    const int nameEnd = position + static_cast<int>(word.size());
    return (nameEnd >= text.size() || !IsLetter(text[nameEnd])) && StartsControlWord(text, position);
}

} // namespace

// Gives the first whole match at or after from, with a negative from taken as 0. Each partial
// match, such as \fib when looking for \fi, moves the search on by one; the result is -1 when
// there is none.
int CTestImporter::FindControlWord(const QString& text, const QString& word, int from) {
    for (int at = static_cast<int>(text.indexOf(word, qMax(0, from))); at >= 0;
         at = static_cast<int>(text.indexOf(word, at + 1)))
        if (IsWholeControlWord(text, word, at))
            return at;
    return -1;
}

// Searches backwards for the last whole match that starts after the after position and no later
// than from. Each rejected match moves the next search to just before it.
int CTestImporter::FindLastControlWord(const QString& text, const QString& word, int from, int after) {
    if (from < 0)
        return -1;
    for (int at = FindLastAfter(text, word, from, after); at >= 0;
         at = FindLastAfter(text, word, at - 1, after))
        if (IsWholeControlWord(text, word, at))
            return at;
    return -1;
}

// A match must start after after and no later than from, and must lie within the text. Example:
// "\b x \b" has matches at 0 and 5. With from 3 and after -1 the slice is 0..5 and the result is
// 0; with after 0 the slice is 1..5 and the result is -1.
int CTestImporter::FindLastAfter(const QString& text, const QString& what, int from, int after) {
    const qsizetype begin = std::max(after + 1, 0);
    const qsizetype end = std::min<qsizetype>(qsizetype(from) + what.size(), text.size());
    // begin >= end also covers an after that lies at or beyond the end of the searched span.
    if (from < 0 || begin >= end)
        return -1;
    const qsizetype at = QStringView(text).sliced(begin, end - begin).lastIndexOf(what);
    return at < 0 ? -1 : static_cast<int>(begin + at);
}

// Only numbered first-line and left indents are removed; the argument is kept and a changed copy
// is returned.
QString CTestImporter::StripIndents(const QString& text) {
    QString result = text;
    RemoveNumberedControlWord(result, QStringLiteral("\\fi"));
    RemoveNumberedControlWord(result, QStringLiteral("\\li"));
    return result;
}

void CTestImporter::NormalizeLineBreaks(QString& text) {
    // Vertical tabs (character 11) become CR LF. The second step then turns only a literal CR-tab
    // pair into two blanks; a tab after a converted vertical tab follows \n, so that step does not
    // match it.
    text.replace(QChar(11), QStringLiteral("\r\n"));
    text.replace(QStringLiteral("\r\t"), QStringLiteral("  "));
}

void CTestImporter::NormalizeFontSizes(QString& text) const {
    // The progress notice stays up while every font size is set to the user's default.
    const platform::ProgressScope progress(QStringLiteral("Processing Data File..."));
    SetFontSizes(text, defaultSize_);
}

// Each unescaped \fs followed by digits gets the given size, and the scan resumes after the new
// word so that it is not matched again. With 24, both \fs20 and \fs36 become \fs24; \fs-2 and a
// \fs with no digits stay as they are.
void CTestImporter::SetFontSizes(QString& text, int halfPoints) {
    const QString word = QStringLiteral("\\fs");
    const QString target = word + QString::number(halfPoints);
    int position = 0;
    while ((position = text.indexOf(word, position)) >= 0) {
        const int nameEnd = position + static_cast<int>(word.size());
        if (nameEnd >= text.size() || !IsDigit(text[nameEnd]) || !StartsControlWord(text, position)) {
            position += 1;
            continue;
        }
        int end = nameEnd;
        while (end < text.size() && IsDigit(text[end]))
            ++end;
        text.replace(position, end - position, target);
        position += static_cast<int>(target.size());
    }
}

int CTestImporter::CreateTestFromImport(IImportViews& views, CItemBank* itemBank, CInstruction* instruction,
                                        const QString& testName, int versions, bool scrambleQuestions,
                                        bool scrambleAnswers) {
    // Here 0 versions is allowed and means that only the test is made; GenerateImportedTestVersion
    // accepts 1 and up.
    if (versions < 0 || versions > kMaxVersions)
        return Message(kVersionCountText.arg(kMaxVersions).arg(versions), kVersionCountRefused);
    QString name = testName;
    CTest* test = nullptr;
    int status = views.CreateImportedTest(name, test);
    // A creation reported as done but giving no test still fails, with kTestNotCreated; any other
    // status is returned as it came, after the message.
    if (status != 1 || !test)
        return Message(kTestNotCreatedText, status == 1 ? kTestNotCreated : status);

    int result = 1;
    if (instruction)
        views.InsertInstructionToTest(*test, *instruction, -1);
    if (itemBank) {
        CMidItemBankEx* database = itemBank->GetDatabase();
        const CObjectiveArray& objectives = itemBank->GetObjectives();
        // Questions that are null or that the views refuse are left out without a message. Each
        // question that is added gets the current date as its last-used date, and its header is
        // written back when the item bank's database is open.
        for (int i = 0; i < objectives.GetSize(); ++i) {
            CQuestionArray& questions = objectives.GetAt(i)->GetQuestions();
            for (int j = 0; j < questions.GetSize(); ++j) {
                CQuestion* question = questions.GetAt(j);
                if (!question || views.AddQuestionToTest(*itemBank, *test, *question, -1, false) != 1)
                    continue;
                question->SetDateLastUsed(platform::FormatDateText(platform::Clock().Now()));
                if (database)
                    database->UpdateQuestionWithRetry(*question, CQuestionTables::kWriteHeader);
            }
        }
        // Without an item bank the test is not saved here and result stays 1.
        result = views.SaveTestChanges(*test, true);
        test->SetItemCount(test->GetQuestionCount());
        views.SetRedraw(true);
        views.ShowTestQuestionCount(*test);
        // A test whose questions were not all written is not given versions.
        if (result == 1 && versions != 0)
            result = GenerateImportedTestVersion(*test, views, versions, scrambleQuestions, scrambleAnswers);
    }
    // These refreshes run after the test exists, whatever the result.
    views.RefreshKeywordColumns(*test);
    views.UpdateQuickPreview();
    return result;
}

int CTestImporter::GenerateImportedTestVersion(CTest& test, IImportViews& views, int versions,
                                               bool scrambleQuestions, bool scrambleAnswers) {
    if (versions < 1 || versions > kMaxVersions)
        return Message(kVersionCountText.arg(kMaxVersions).arg(versions), kVersionCountRefused);
    // Status 1 still needs at least one shuffle group. A test that is invalid but already has
    // versions goes on to be redrawn; any other status is returned without a message.
    int status = system_->ValidateTest(test, !test.HasVersions());
    if (status == 1) {
        if (test.CountShuffleGroups(true) == 0)
            return Message(kNoShuffleGroupText, kNoShuffleGroup);
    } else if (status != kTestInvalid || !test.HasVersions()) {
        return status;
    }
    // Scrambling questions across several versions needs a shuffle group that allows it.
    if (versions > 1 && scrambleQuestions && test.CountShuffleGroups(false) == 0)
        return Message(kNoScrambleRunText, kNoScrambleRun);

    // The test is not reset in its file: the versions stored now stay until the new ones are
    // written in one go.
    const platform::ProgressScope progress(QStringLiteral("Generating Test \"%1\"...").arg(test.GetName()));
    status = system_->RefreshTestFromSources(test);
    if (status == 1)
        status = system_->SaveTestQuestions(&test);
    if (status != 1)
        return Message(kEntriesNotUpdatedText, status);

    // When a secondary user is set, that user must be in the user list and pass the access check;
    // otherwise the test is refused with kTestInvalid.
    const int secondaryId = test.GetSecondaryUserId(1);
    if (secondaryId != -1) {
        const CUserArray* users = system_->GetUserList();
        const CUserInfo* user = users ? users->FindById(secondaryId) : nullptr;
        QString message;
        if (!user || !test.CheckSecondaryUserAccess(secondaryId, user->GetName(), message))
            return Message(message, kTestInvalid);
    }

    // Holds the version fields as they are now; they are put back below if drawing or saving
    // fails.
    const CVersionSnapshot before(test);
    test.SetVersionCount(versions);
    test.SetQuestionsScrambled(scrambleQuestions ? 1 : 0);
    test.SetAnswersScrambled(scrambleAnswers ? 1 : 0);
    test.SetCurrentVersion(0);
    test.ResetVersionData(versions);
    views.SortByDisplayedVersion(test);
    views.LoadTestRows(test);

    // A single version always gets both scramble flags and an answer shuffle, whatever the
    // arguments. With several versions and neither flag set, status is still 1 from the save
    // above, so the versions are stored unshuffled.
    if (versions == 1) {
        test.SetQuestionsScrambled(1);
        test.SetAnswersScrambled(1);
        status = views.ShuffleAnswerPositions(test, true);
    } else if (scrambleQuestions) {
        status = views.ShuffleQuestionPositions(test);
        if (status == 1)
            status = views.ShuffleAnswerPositions(test, !scrambleAnswers);
    } else if (scrambleAnswers) {
        status = views.ShuffleAnswerPositions(test, false);
    }
    // The drawn versions are written with the information record in one go; until then the file
    // holds the versions it had.
    if (status == 1) {
        test.SetVersionsValid(1);
        platform::InterruptionPoint("imported-test-versions-drawn");
        status = system_->SaveGeneratedTestVersions(&test);
        if (status != 1)
            Message(kVersionsNotSavedText, status);
    }
    // Both shuffle failures (with no message) and save failures (with the message above) restore
    // the snapshot and reload the rows.
    if (status != 1) {
        before.Restore(test);
        views.SortByDisplayedVersion(test);
        views.LoadTestRows(test);
        return status;
    }
    views.FillVersionCombo(versions);
    return 1;
}

int CTestImporter::AddImportedQuestion(IImportViews& views, CItemBank& itemBank, CObjective& objective,
                                       CQuestion& question) {
    // The limit holds for every question, so that no file overfills the item bank.
    if (system_->IsItemBankFull(&itemBank) != 0)
        return Message(QStringLiteral("Reached the maximum question limit for the Item Bank."),
                       kItemBankFull);
    CMidItemBankEx* database = itemBank.GetDatabase();
    if (!database)
        return Message(QStringLiteral("The target item bank is not opened. (Internal Logic error)"),
                       kNotOpened);
    // The question takes the item bank's lock state before it is added.
    question.SetItemBankLocked(itemBank.IsLocked() ? 1 : 0);
    int status = database->AddQuestion(question, false);
    // A name already used in the bank has its own message; its status is returned as given.
    if (status == kNameUsed)
        return Message(QStringLiteral("Question name is already used. Please verify and try again."), status);
    if (status != 1)
        return Message(QStringLiteral("Error adding new question to item bank database."), status);

    // From here on the question is stored, and a later failure returns an error but leaves it in
    // the database.
    objective.SetQuestionCount(objective.GetQuestionCount() + 1);
    objective.SetLastQuestionIndex(question.GetQuestionIndex());
    status = database->UpdateObjectiveByIndex(objective);
    if (status != 1)
        return Message(QStringLiteral("Error updating objective to item bank database."), status);
    itemBank.StampDates(CItemBank::kDateAccessed | CItemBank::kDateModified);
    CMidMainBankEx* main = system_->GetMainDatabase();
    status = main ? main->UpdateMainBankRecordWithRetry(itemBank, CMidMainBankEx::kItemBankAllFields)
                  : static_cast<int>(kNotOpened);
    if (status != 1)
        return Message(QStringLiteral("Error updating item bank information to main database."), status);
    status = database->UpdateItemBankInfoWithRetry(itemBank, CMidMainBankEx::kItemBankAllFields);
    if (status != 1)
        return Message(QStringLiteral("Error updating the item bank information to an item bank database."),
                       status);

    // The view criteria are pointed at this objective and its question list is reloaded, so that
    // the list and the tree include the new question.
    CSelectionCriteria& criteria = system_->GetQuestionViewCriteria();
    criteria.SetObjectiveId(objective.GetObjectiveIndex());
    CQuestionArray& questions = objective.GetQuestions();
    status = database->LoadQuestionListForView(questions, criteria, itemBank.GetAccessState());
    if (status != 1)
        return Message(QStringLiteral("Error refreshing question list."), status);
    if (views.SyncObjectiveQuestionItems(objective, questions) != 1)
        return Message(QStringLiteral("Error redraw question to tree."), kTreeNotUpdated);
    // A failed sort returns kNotSorted without a message.
    if (views.SortObjectiveChildren(objective) == 0)
        return kNotSorted;
    // When the current view filters the new question out, the objective is selected instead and
    // kHiddenByView is returned; the question stays stored.
    if (!questions.FindByIndex(question.GetQuestionIndex())) {
        views.SelectObjectiveItem(objective);
        views.SetRedraw(true);
        return kHiddenByView;
    }
    status = system_->LoadQuestionKeywords(question);
    if (status != 1)
        return status;
    questions.ResetSideIndex();
    return 1;
}

QString CTestImporter::ImportedTestName(const QString& title, const QString& itemBankName) {
    // A single refused character anywhere in the title makes the item bank's name the test name.
    for (const QChar c : title)
        if (kRefusedNameCharacters.contains(c))
            return itemBankName;
    return title;
}

int CTestImporter::CheckImportSize(qsizetype size, qsizetype cap) {
    // The limit is shown in whole megabytes: a cap of 64 * 1024 * 1024 reads as 64 MB, and any
    // remainder below a megabyte is dropped.
    if (size <= cap)
        return 1;
    return Message(
        QStringLiteral("The file is larger than %1 MB and cannot be imported.").arg(cap / (1024 * 1024)),
        kFileTooLarge);
}

int CTestImporter::PrepareImportTarget(IImportViews& views, CItemBank& itemBank, CObjective& objective) {
    // The checks run in this order: access, view, bank capacity, the objective's questions,
    // keywords, open database, difficulty settings. The first failure stops the rest.
    int status = system_->CheckItemBankAccess(&itemBank);
    if (status != 1)
        return status;
    // A view other than the question-name one is switched to that view only after the user agrees;
    // any other answer gives kDeclined and changes nothing.
    if (system_->GetQuestionViewCriteria().GetCode() != kQuestionNameView) {
        if (platform::Prompt().YesNo(
                QStringLiteral("The current view criteria will be set to the default view "
                               "(Question Name)\nafter applying the new Difficulty "
                               "setting.\nDo you want to continue?")) != platform::IDYES)
            return kDeclined;
        views.OnViewQuestionName();
    }
    if (system_->IsItemBankFull(&itemBank) != 0)
        return Message(QStringLiteral("Reached the maximum question limit for the Item Bank."),
                       kItemBankFull);
    status = system_->LoadObjectiveQuestions(itemBank, objective);
    if (status != 1)
        return Message(QStringLiteral("Error retrieving the existing questions in the objective."), status);
    status = system_->LoadItemBankKeywords();
    if (status != 1)
        return Message(QStringLiteral("Error retrieving keyword list from itembank"), status);
    CMidItemBankEx* database = itemBank.GetDatabase();
    if (!database)
        return Message(QStringLiteral("The target item bank is not opened. (Internal Logic error)"),
                       kNotOpened);
    CDifficultyDiscriminationLevels levels;
    status = database->LoadDifficultyDiscriminationSettings(levels);
    if (status != 1)
        return Message(
            QStringLiteral(
                "Error retrieving Difficulty and Discrimination information from MainBank database."),
            status);
    return 1;
}
