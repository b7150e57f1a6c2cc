/*
 * Posts scored test results back into the item banks. Each pb*.mdb file in the depository folder
 * is a scored copy of a test, and its records carry response statistics for a whole question or
 * for one Matching row. ProcessFile checks the file's owner, finds the user's test by exact name,
 * and checks that both are the same generation. It then validates every record against the test
 * and its item bank before PostResultRecord adds any of them to the statistics and rewrites the
 * item bank's tables. A file that is fully posted, or that holds no records, is deleted. Every
 * other problem file is kept, and ShowFailures reports the problems together.
 */
#include "system/TestPostback.h"

#include "database/MidItemBankEx.h"
#include "database/MidTestEx.h"
#include "model/BankSystemServices.h"
#include "model/Question.h"
#include "model/QuestionParts.h"
#include "model/RecordLists.h"
#include "model/Status.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "system/BankSystem.h"
#include "system/DataPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kPostbackPattern = QStringLiteral("pb*.mdb");
const QString kResultPattern = QStringLiteral("*.mdb");

// The files of the folder that match the pattern (letter case ignored), in name order; links are
// not followed, so that nothing outside the folder is opened or deleted.
QStringList MatchingFiles(const QString& folder, const QString& pattern) {
    // DepositoryFolder gives an empty string on failure. QDir on an empty path would mean the
    // current directory, so no files are returned instead.
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    QStringList files;
    for (const QString& name :
         dir.entryList({pattern}, QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase))
        files << dir.filePath(name);
    return files;
}

// The user's test of that name, the name compared exactly.
CTest* FindTestByExactName(const CTestArray* tests, const QString& name) {
    // The tests array may be null and may hold null entries; both are skipped.
    for (int i = 0; tests && i < tests->GetSize(); ++i) {
        CTest* test = tests->GetAt(i);
        if (test && test->GetName() == name)
            return test;
    }
    return nullptr;
}

// The scored test and the user's test are the same generation of one test.
bool IsSameGeneration(const CTest& scored, const CTest& current) {
    // Here the name is compared without regard to case. A change in question count, owner, either
    // scramble mode, version count or creation date makes it a different generation.
    return scored.GetName().compare(current.GetName(), Qt::CaseInsensitive) == 0 &&
           scored.GetQuestionCount() == current.GetQuestionCount() &&
           scored.GetPrimaryUserId() == current.GetPrimaryUserId() &&
           scored.AreQuestionsScrambled() == current.AreQuestionsScrambled() &&
           scored.AreAnswersScrambled() == current.AreAnswersScrambled() &&
           scored.GetVersionCount() == current.GetVersionCount() &&
           scored.GetDateCreated() == current.GetDateCreated();
}

// The letters of the entry's answer arrangement of version A.
QString VersionAArrangement(const CTestQuestion& entry) {
    // The answer orders hold one arrangement per version, separated by ';'. For example, "CAB;BCA"
    // gives "CAB".
    return entry.GetAnswerOrders().section(u';', 0, 0);
}

// A scratch question carrying the record's ids, of the entry's type.
void PrepareQuestion(const CPostbackResult& record, CQuestion& question) {
    question.SetItemBankIndex(record.bankIndex);
    question.SetObjectiveIndex(record.objIndex);
    question.SetQuestionIndex(record.quesIndex);
    // Matching questions need their row tables before the item-bank fetch can fill them.
    if (question.GetType() == kMatchingType)
        question.CreateMatchingTables();
}

// A posted value replaces the last one and adds to the cumulative one.
template <typename T, typename V>
void Post(T& last, T& cumulative, V value) {
    // For example, last 5 and cumulative 40, posting 7, give last 7 and cumulative 47.
    last = static_cast<T>(value);
    cumulative += static_cast<T>(value);
}

void AddQuestionRecord(const CPostbackResult& record, CQuestion& question) {
    CQuestionStatistics& s = question.Statistics();
    Post(s.lastStudents, s.allStudents, record.numStds);
    Post(s.lastCorrect, s.allCorrect, record.stdCorrect);
    Post(s.lastUpper27Correct, s.allUpper27Correct, record.freqU27);
    Post(s.lastLower27Correct, s.allLower27Correct, record.freqL27);
    Post(s.last27Range, s.all27Range, record.freq27Range);
    Post(s.lastSumScore2All, s.allSumScore2All, record.sumScore2);
    Post(s.lastSumScoreCorrect, s.allSumScoreCorrect, record.scoreCorr);
    Post(s.lastSumScoreWrong, s.allSumScoreWrong, record.scoreWrong);
    CLetterFrequencies& frequencies = question.LetterFrequencies();
    for (std::size_t k = 0; k < kLetterCount; ++k) {
        Post(frequencies.current[k], frequencies.overall[k], record.letterFrequencies[k]);
    }
}

void AddMatchingRowRecord(const CPostbackResult& record, const QString& arrangement, std::size_t r,
                          CMatchingStatistics& s, CRowFrequencyTables& frequencies) {
    s.lastPbc[r] = 0;
    Post(s.lastStudents[r], s.allStudents[r], record.numStds);
    Post(s.lastCorrect[r], s.allCorrect[r], record.stdCorrect);
    Post(s.lastUpper27Correct[r], s.allUpper27Correct[r], record.freqU27);
    Post(s.lastLower27Correct[r], s.allLower27Correct[r], record.freqL27);
    Post(s.last27Range[r], s.all27Range[r], record.freq27Range);
    Post(s.lastSumScore2All[r], s.allSumScore2All[r], record.sumScore2);
    Post(s.lastSumScoreCorrect[r], s.allSumScoreCorrect[r], record.scoreCorr);
    Post(s.lastSumScoreWrong[r], s.allSumScoreWrong[r], record.scoreWrong);
    // The record counts by printed position; the arrangement of version A names the letter that
    // stood at each position.
    for (qsizetype p = 0; p < arrangement.size() && p < kLetterCount; ++p) {
        // For example, arrangement "CAB" puts record slot 0 on letter C (index 2), slot 1 on A (0)
        // and slot 2 on B (1). Characters outside the letter range are skipped, and slots beyond
        // the arrangement's length are never read.
        const int letter = arrangement[p].toUpper().unicode() - u'A';
        if (letter < 0 || letter >= kLetterCount)
            continue;
        const auto k = static_cast<std::size_t>(letter);
        const std::int32_t value = record.letterFrequencies[static_cast<std::size_t>(p)];
        Post(frequencies.current[r][k], frequencies.overall[r][k], value);
    }
}

} // namespace

CTestPostback::CTestPostback(CBankSystem& system) : system_(system) {}

// The result is empty when the data folder is unset, when the depository cannot be resolved under
// it, or when it is reached through a link (after a message). Callers then find no files.
QString CTestPostback::DepositoryFolder() const {
    if (system_.GetDataFolder().isEmpty())
        return {};
    const QString root = platform::StripSeparator(platform::ToNativePath(system_.GetDataFolder()));
    const auto folder = platform::ResolveInFolder(root, kDepositoryFolder);
    if (!folder)
        return {};
    // The scored files found there are opened and deleted: never through a link.
    if (!platform::IsInsideFolderWithoutLinks(root, *folder)) {
        platform::Prompt().Ok(platform::LinkedFolderMessage(*folder));
        return {};
    }
    return *folder;
}

int CTestPostback::CountDepositoryFiles() const {
    // The *.mdb pattern counts every database there, the pb*.mdb postback files among them.
    return static_cast<int>(MatchingFiles(DepositoryFolder(), kResultPattern).size());
}

int CTestPostback::ProcessPostbackFiles(int userId) {
    const QString folder = DepositoryFolder();
    const QStringList files = MatchingFiles(folder, kPostbackPattern);
    // The result is 1 whatever happens to the files; problems are reported only through the
    // messages.
    if (files.isEmpty())
        return 1;
    Failures failures;
    {
        // The progress scope ends before the failure messages are shown.
        platform::ProgressScope progress(QStringLiteral("Checking postback files in Depository..."));
        for (const QString& file : files) {
            // ProcessFile returns true only when the file was fully posted, or held no records and
            // then closed.
            if (ProcessFile(file, userId, failures))
                QFile::remove(file);
        }
    }
    ShowFailures(folder + QStringLiteral("/"), failures);
    return 1;
}

bool CTestPostback::ProcessFile(const QString& path, int userId, Failures& failures) {
    const QString fileName = QFileInfo(path).fileName();
    CMidTestEx scoredFile;
    CTest scored;
    // CloseTest is called even when the open failed.
    if (scoredFile.OpenTestForEditing(path) != 1 || scoredFile.ReadTestInfo(scored) != 1) {
        scoredFile.CloseTest();
        // Each entry ends with ", ", so ShowFailures joins a list with nothing between its
        // entries.
        failures.filesNotOpened << fileName + QStringLiteral(", ");
        return false;
    }
    const QString forTest = QStringLiteral("%1 for %2, ").arg(fileName, scored.GetName());
    // A file belonging to neither the primary user nor secondary user 1 stays in place and is not
    // reported.
    if (userId != scored.GetPrimaryUserId() && userId != scored.GetSecondaryUserId(1)) {
        scoredFile.CloseTest();
        return false;
    }
    // Only an exact, case-sensitive name finds the user's test.
    const CTest* test = FindTestByExactName(system_.GetTestList(), scored.GetName());
    if (!test) {
        scoredFile.CloseTest();
        failures.testsNotFound << forTest;
        return false;
    }

    // The user's test file, through a database object of its own.
    CMidTestEx testFile;
    CTest current;
    const auto file =
        data_paths::ResolveFile(system_.GetDataFolder(), test->GetPath(), CBankSystem::kDatabaseExtension);
    // Once both files may be open, every early exit closes both of them.
    const auto closeBoth = [&] {
        testFile.CloseTest();
        scoredFile.CloseTest();
    };
    if (!file || testFile.OpenTestForEditing(*file) != 1 || testFile.ReadTestInfo(current) != 1) {
        closeBoth();
        failures.testsNotOpened << scored.GetName() + QStringLiteral(", ");
        return false;
    }
    if (!IsSameGeneration(scored, current)) {
        closeBoth();
        failures.changedTests << forTest;
        return false;
    }
    // A file without records has nothing to post: it is listed and goes, so that its warning does
    // not return at every login. One whose records cannot be counted stays.
    const int count = scoredFile.GetPostBackRecordCount();
    if (count <= 0) {
        failures.failedFiles << forTest;
        testFile.CloseTest();
        if (count < 0) {
            scoredFile.CloseTest();
            return false;
        }
        if (scoredFile.CloseTest() != 1) {
            failures.filesNotClosed << fileName + QStringLiteral(", ");
            return false;
        }
        return true;
    }

    // Every record must lead to a question of the test and of its item bank before any is posted.
    platform::Progress().SetText(QStringLiteral("Validating Post Back test %1...").arg(fileName));
    // Records are numbered from 1. A single record that cannot be read, or that matches no
    // question of the test and its item bank, leaves the whole file unposted and kept.
    for (int row = 1; row <= count; ++row) {
        CPostbackResult record;
        CTestQuestion entry;
        bool valid =
            scoredFile.ReadPostBackRecord(row, record) == 1 &&
            testFile.ReadTestQuestionByKeys(entry, record.bankIndex, record.objIndex, record.quesIndex) == 1;
        if (valid) {
            CQuestion question(entry.GetType());
            PrepareQuestion(record, question);
            // The fetch with statistics shows that the question still exists in its item bank; the
            // scratch question is then discarded.
            valid = system_.FetchItemBankQuestion(&entry, question, CBankSystem::kReadWithStatistics, 0) == 1;
        }
        if (!valid) {
            closeBoth();
            failures.failedFiles << forTest;
            return false;
        }
    }
    // The user's test file serves only for validation, so it is closed before posting.
    testFile.CloseTest();

    platform::Progress().SetText(QStringLiteral("Processing Post Back test %1...").arg(fileName));
    bool posted = true;
    // The loop stops at the first record that fails. The file is then listed among the failed
    // files and kept.
    for (int row = 1; row <= count && posted; ++row) {
        CPostbackResult record;
        CTestQuestion entry;
        // In this pass the entry comes from the scored file, so its answer orders give the
        // arrangement used for the choice check and for the Matching letters.
        posted = scoredFile.ReadPostBackRecord(row, record) == 1 &&
                 scoredFile.ReadTestQuestionByKeys(entry, record.bankIndex, record.objIndex,
                                                   record.quesIndex) == 1;
        if (posted) {
            CQuestion question(entry.GetType());
            posted = PostResultRecord(record, entry, question) == 1;
        }
        if (!posted)
            failures.failedFiles << forTest;
    }
    // A scored file that cannot be closed is kept, even when every record was posted.
    if (scoredFile.CloseTest() != 1) {
        failures.filesNotClosed << fileName + QStringLiteral(", ");
        return false;
    }
    return posted;
}

int CTestPostback::PostResultRecord(const CPostbackResult& record, CTestQuestion& entry,
                                    CQuestion& question) {
    PrepareQuestion(record, question);
    // The question is fetched again with its current statistics, so each record adds onto the item
    // bank's latest sums.
    int status = system_.FetchItemBankQuestion(&entry, question, CBankSystem::kReadWithStatistics, 0);
    if (status != 1)
        return status;
    switch (question.GetType()) {
    case kMultipleChoiceType: {
        // The position of the first ';' is the length of version A's arrangement. For example,
        // "CADB;BDAC" gives 4, which must equal the question's current choice count.
        const qsizetype letters = entry.GetAnswerOrders().indexOf(u';');
        if (letters != question.GetChoiceCount())
            return kChoicesChanged;
        break;
    }
    case kTrueFalseType:
    case kMatchingType:
        break;
    default:
        // Only Multiple-Choice, True-False and Matching questions receive statistics.
        return kNoStatistics;
    }
    CMidItemBankEx* itemBank = system_.GetItemBankDatabase();
    if (!itemBank)
        return status::kInternalLogicError;
    question.Statistics().lastPbc = 0;

    // A matchIndex of 0 posts to the whole question. Otherwise it is the Matching row counted from
    // 1: 3 posts to row 2, which must lie below kLetterCount.
    const bool matchingRow = record.matchIndex != 0;
    const int row = record.matchIndex - 1;
    if (matchingRow) {
        CMatchingStatistics* rows = question.MatchingStatistics();
        CRowFrequencyTables* frequencies = question.RowFrequencies();
        if (row < 0 || row >= kLetterCount || !rows || !frequencies)
            return kNoStatistics;
        AddMatchingRowRecord(record, VersionAArrangement(entry), static_cast<std::size_t>(row), *rows,
                             *frequencies);
    } else {
        AddQuestionRecord(record, question);
    }

    // The levels are recalculated from the updated sums before the records are rewritten. The
    // common record is updated only after the response frequency update succeeds.
    status = itemBank->RecalculateQuestionLevels(question);
    if (status != 1)
        return status;
    CQuestionTables& tables = itemBank->QuestionTables();
    if (matchingRow) {
        status = tables.ResponseFreqTable().UpdateRFreqRecordByIndexForMatchingOnly(question, row);
        if (status == 1)
            status = tables.CommonTable().UpdateCommonRecordByIndexForMatching(question, row, false);
    } else {
        status = tables.ResponseFreqTable().UpdateRFreqRecord(question);
        if (status == 1)
            status = tables.CommonTable().UpdateCommonRecord(question);
    }
    return status;
}

void CTestPostback::ShowFailures(const QString& folder, const Failures& failures) {
    // Each list is shown in its own message, and only when it has entries. %1 is the folder, and
    // %2 is the joined entries.
    const auto show = [&folder](const QStringList& list, const QString& format) {
        if (!list.isEmpty())
            platform::Prompt().Ok(format.arg(folder, list.join(QString())));
    };
    show(failures.testsNotFound,
         QStringLiteral(
             "The test postback procedure cannot be completed for the following postback file(s)\nin "
             "%1\nbecause the test(s) cannot be found in the Selection Window: (Legend: Postback File "
             "for Test)\n\n%2\n\nPossible causes are deleting your test, or renaming your test "
             "prior\n to postback. Please verify and try again."));
    show(failures.filesNotOpened,
         QStringLiteral(
             "The test postback procedure cannot be completed for the following postback file(s)\nin "
             "%1\nbecause the file(s) cannot be opened:\n\n%2\n\nPlease verify and try again."));
    show(failures.failedFiles,
         QStringLiteral(
             "An error has occurred during the postback procedure in the following postback "
             "file(s)\nin %1\n: (Legend: Postback File for Test)\n\n%2\n\nPossible causes are deleting "
             "questions from the item bank prior to postback,\nor your postback file is "
             "corrupted.\nPlease verify and try again."));
    // This message names only the folder.
    if (!failures.filesNotClosed.isEmpty())
        platform::Prompt().Ok(
            QStringLiteral("The following test postback file(s)\nin %1\n cannot be closed after "
                           "the postback is completed:.")
                .arg(folder));
    show(failures.testsNotOpened,
         QStringLiteral(
             "The test postback procedure cannot be completed for the following postback file(s)\nin "
             "%1\nbecause the test(s) in the Selection Window cannot be opened: (Legend: Postback File "
             "for Test)\n\n%2\n\nPlease verify and try again."));
    show(failures.changedTests,
         QStringLiteral(
             "The test postback procedure cannot be completed for the following postback file(s)\nin "
             "%1\nbecause the test(s) in the Selection Window have been changed: (Legend: Postback "
             "File for Test)\n\n%2\n\nPossible causes are changing the test versions, the number of "
             "test questions,\nor the scramble mode.\n\nPlease verify and try again."));
}
