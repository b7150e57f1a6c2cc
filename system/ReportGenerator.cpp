/*
 * Builds the reports of the Print dialog. Generate resets the report, creates a private temporary
 * work folder and dispatches on the kind of report stored in the preferences. Each builder copies
 * a template database into that folder, fills its DATA or NUMQUESTION table through CReportTable
 * or CTestBlueprint, closes it and calls Run. Run reopens the work database, reads the rows or the
 * answer-line count into report_, and hands report_ to the front end. The folder and path are
 * members, so the filled database stays on disk until the next Generate replaces the folder or the
 * generator is destroyed.
 */
#include "system/ReportGenerator.h"

#include "database/AdoHelper.h"
#include "database/DatabasePassword.h"
#include "database/MidItemBankEx.h"
#include "model/AnswerLetterSet.h"
#include "model/DifficultyDiscriminationLevels.h"
#include "model/FileUtilities.h"
#include "model/ItemBank.h"
#include "model/KeywordPack.h"
#include "model/MatchingRows.h"
#include "model/Question.h"
#include "model/QuestionParts.h"
#include "model/Status.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "platform/Services.h"
#include "system/BankSystem.h"
#include "system/DataPaths.h"
#include "system/ReportTable.h"
#include "system/TestBlueprint.h"
#include "system/UserPreference.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Question type codes as GetType returns them; any other code gets an empty correct answer from
// CorrectAnswer.
constexpr int kTrueFalse = 1;
constexpr int kMultipleChoice = 2;
constexpr int kMatching = 3;

const QString kInternalLogicText =
    QStringLiteral("Error retrieving test question from test question list. (Internal Logic Error)");

void ShowError(const QString& text) {
    platform::Prompt().Ok(text, platform::PromptIcon::Error);
}

// The correct answer of the Test Key's field2 for a question arranged as the version shows it.
QString CorrectAnswer(const CQuestion& question) {
    switch (question.GetType()) {
    case kTrueFalse:
        // An answer value of 1 prints as A and any other value as B.
        return question.GetAnswer() == 1 ? QStringLiteral("A") : QStringLiteral("B");
    case kMultipleChoice:
        // The stored answer is read as a letter set; matching questions fall to the default, since
        // FillTestKeyRows writes their rows one stimulus at a time.
        return FormatAnswerLetterSet(static_cast<AnswerLetterSet>(question.GetAnswer()), true);
    default:
        return QString();
    }
}

// The item-bank facts a Test Key row shows, read once per item bank.
struct ItemBankFacts {
    // -1 makes the first question's item bank differ from the cached one, so its facts get loaded.
    int itemBankId = -1;
    QString name;
    CDifficultyDiscriminationLevels levels;
};

} // namespace

CReportGenerator::CReportGenerator(CBankSystem& system, CUserPreference& preferences,
                                   IReportFrontEnd& frontEnd, int mode)
    : system_(system), preferences_(preferences), frontEnd_(frontEnd), mode_(mode) {}

CReportGenerator::~CReportGenerator() = default;

// The bounds are inclusive: 50 lines give AS1.RPT, 51 give AS2.RPT, 151 or more give AS4.RPT, and
// zero or negative counts give AS1.RPT.
QString CReportGenerator::AnswerSheetLayout(int lineCount) {
    if (lineCount <= 50)
        return QStringLiteral("AS1.RPT");
    if (lineCount <= 100)
        return QStringLiteral("AS2.RPT");
    if (lineCount <= 150)
        return QStringLiteral("AS3.RPT");
    return QStringLiteral("AS4.RPT");
}

int CReportGenerator::Generate() {
    // Each Generate starts from an empty report and path, so a failure leaves nothing from an
    // earlier report in GetReport.
    report_ = CReportDocument{};
    workPath_.clear();
    // A folder of this report's own: a fixed name in the shared temporary folder would be another
    // user's file.
    workFolder_ =
        std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("exambry-report-XXXXXX")));
    // Assigning workFolder_ destroys the previous QTemporaryDir, which removes the last report's
    // folder; an invalid new folder stops before any file is copied.
    if (!workFolder_->isValid()) {
        ShowError(QStringLiteral("Error retrieving Windows temporary path."));
        return kNoTemporaryFolder;
    }
    // The Test Key, Blueprint and Answer Sheet need the print test, and a missing test returns the
    // internal-logic status without a message; the Cross Reference uses the print item bank
    // instead.
    CTest* test = preferences_.GetPrintTest();
    switch (preferences_.GetReportKindToProduce()) {
    case CReportDocument::kTestKey:
        return test ? GenerateTestKey(*test) : status::kInternalLogicError;
    case CReportDocument::kTestBlueprint:
        return test ? GenerateTestBlueprint(*test) : status::kInternalLogicError;
    case CReportDocument::kAnswerSheet:
        return test ? GenerateAnswerSheet(*test) : status::kInternalLogicError;
    case CReportDocument::kCrossReference:
        return GenerateCrossReference();
    default:
        return status::kInternalLogicError;
    }
}

int CReportGenerator::CopyToWorkFolder(const QString& sourceName, const QString& workName) {
    // workPath_ is set before the copy, so it names the intended work database even when the copy
    // fails.
    workPath_ = workFolder_->filePath(workName);
    // When Resolve returns no path, the plain data-folder path is used, so a missing source is
    // reported by CopyFileChecked.
    const std::optional<QString> source = data_paths::Resolve(system_.GetDataFolder(), sourceName);
    return CopyFileChecked(source.value_or(QDir(system_.GetDataFolder()).filePath(sourceName)), workPath_,
                           kReportMissingSource | kReportCopyFailure);
}

int CReportGenerator::GenerateTestKey(CTest& test) {
    // Keywords are chosen before any file is touched, and cancelling returns 2 without a message.
    if (frontEnd_.SelectTestKeyKeywords(preferences_, mode_) != platform::IDOK)
        return kKeywordSelectionCancelled;
    if (const int copied = CopyToWorkFolder(kTemplateName, kWorkName); copied != 1)
        return copied;
    // The preference numbers versions from 1, while here they start at 0, and anything at or below
    // 1 becomes version A; a preference of 3 gives index 2 and the title letter C.
    const int version = std::max(preferences_.GetVersionToPrint() - 1, 0);
    report_.kind = CReportDocument::kTestKey;
    report_.layoutName = QStringLiteral("REPORT.rpt");
    report_.title = QStringLiteral("Test Key Report - %1   Version %2 ")
                        .arg(test.GetName(), QChar(u'A' + static_cast<char16_t>(version)));
    {
        // The block bounds the progress scope and the table, and the table's destructor closes it,
        // so the file is released before Run reopens it even on an early return.
        platform::ProgressScope progress{QStringLiteral("Processing ") + report_.title +
                                         QStringLiteral("...")};
        CReportTable table;
        if (table.Open(workPath_, CReportTable::kModeData) != 1) {
            ShowError(QStringLiteral("Error opening Report.mdb.  Please verify and try again."));
            return kWorkDatabaseNotOpened;
        }
        // The labels come from the test for the same two categories that fill columns 9 and 10.
        report_.keywordLabels = {test.GetKeywordLabel(preferences_.GetTestKeyCategory1()),
                                 test.GetKeywordLabel(preferences_.GetTestKeyCategory2())};
        const int filled = FillTestKeyRows(test, table, version, preferences_.GetTestKeyCategory1(),
                                           preferences_.GetTestKeyCategory2());
        if (filled != 1)
            return filled;
        if (table.Close() != 1) {
            ShowError(QStringLiteral("Error closing Report.mdb. Please verify and try again."));
            return status::kInternalLogicError;
        }
    }
    // The error text names the layout file's path in the data folder.
    return Run(QStringLiteral("Error processing Test Key Report by the report engine.\n(%1)")
                   .arg(QDir(system_.GetDataFolder()).filePath(report_.layoutName)));
}

// Writes one DATA row for each question of the chosen version's order that is not matching, and
// one row for each filled stimulus of a matching question. number counts rows rather than
// questions, so a matching question with three stimuli after three single questions takes 4., 5.
// and 6.
int CReportGenerator::FillTestKeyRows(CTest& test, CReportTable& table, int version, int category1,
                                      int category2) {
    ItemBankFacts facts;
    int number = 1;
    // Positions run from 1 to the question count; a position with no entry ends the whole report,
    // while instructions are skipped and take no number.
    for (int position = 1; position <= test.GetQuestionCount(); ++position) {
        CTestQuestion* entry = test.FindByVersionPosition(version, position);
        if (!entry) {
            ShowError(kInternalLogicText);
            return status::kInternalLogicError;
        }
        if (entry->IsInstruction())
            continue;
        CQuestion question(entry->GetType());
        if (system_.PrepareQuestionForVersion(*entry, &test, question, version) != 1)
            continue; // shown by the fetch
        // Questions whose item bank cannot be found or opened are skipped without a message and
        // take no number.
        CItemBank* itemBank = system_.FindItemBankByIndex(entry->GetItemBankId());
        if (!itemBank || system_.OpenItemBank(itemBank, false) != 1)
            continue;
        // The database is dereferenced only after OpenItemBank has returned 1 for this question's
        // item bank.
        CMidItemBankEx& database = *system_.GetItemBankDatabase();
        // Only the last item bank's facts are cached: consecutive questions from one bank reuse
        // its name, levels and keywords, and switching banks, even back to an earlier one, reloads
        // them.
        if (facts.itemBankId != entry->GetItemBankId()) {
            facts.itemBankId = entry->GetItemBankId();
            facts.name = itemBank->GetName();
            // Levels are reset before the load, so a failed load leaves default labels rather than
            // the previous bank's labels.
            facts.levels = CDifficultyDiscriminationLevels{};
            database.LoadDifficultyDiscriminationSettings(facts.levels);
            // A keyword failure ends the report; if the load returned 1 but left no keywords, the
            // internal-logic status is returned instead.
            if (const int loaded = system_.LoadItemBankKeywords();
                loaded != 1 || !system_.GetItemBankKeywords()) {
                ShowError(QStringLiteral("Error retrieving keyword list from itembank."));
                return loaded != 1 ? loaded : status::kInternalLogicError;
            }
        }
        QString objectiveName;
        database.GetObjectiveNameByIndex(question.GetObjectiveIndex(), objectiveName);
        // This is the system's current keyword pack, the one loaded when this item bank's facts
        // were last read.
        const CKeywordPack& keywords = *system_.GetItemBankKeywords();
        const auto keywordText = [&](int category) {
            // A category outside 1 to kKeywordCategoryCount gives an empty column instead of a
            // lookup.
            return category >= 1 && category <= kKeywordCategoryCount
                       ? keywords.GetKeywordName(category, question.GetKeywordIndex(category))
                       : QString();
        };
        // Fields 3 to 12 are shared by every row of the question, so they are set once here, and
        // addRow sets only the number, answer and level labels. Staged fields persist in the table
        // between rows, so 11 and 12 are cleared explicitly.
        table.SetField(3, facts.name);
        table.SetField(4, objectiveName);
        table.SetField(5, question.GetName());
        table.SetField(6, GetQuestionTypeCode(question.GetType()));
        table.SetField(9, keywordText(category1));
        table.SetField(10, keywordText(category2));
        table.SetField(11, QString());
        table.SetField(12, QString());

        // A failed row add shows its message and makes FillTestKeyRows return 0.
        const auto addRow = [&](const QString& answer, int difficulty, int discrimination) {
            table.SetField(1, QStringLiteral("%1.").arg(number++));
            table.SetField(2, answer);
            table.SetField(7, facts.levels.GetDifficultyLabel(difficulty));
            table.SetField(8, facts.levels.GetDiscriminationLabel(discrimination));
            if (table.AddReportRecord() == 1)
                return true;
            ShowError(QStringLiteral("Unable to open Report.mdb. You may want to reinstall this file."));
            return false;
        };
        // A question that is not matching writes a single row with its own difficulty and
        // discrimination levels.
        if (question.GetType() != kMatching) {
            if (!addRow(CorrectAnswer(question), question.GetDifficultyLevel(),
                        question.GetDiscriminationLevel()))
                return 0;
            continue;
        }
        const CMatchingStatistics* rows = question.MatchingStatistics();
        const QStringList& stimuli = question.StimuliList();
        // Rows stop at the choice count or kLetterCount, whichever is smaller; empty or absent
        // stimuli are skipped, but their index j still selects the answer and the levels of the
        // rows that follow.
        for (int j = 0; j < question.GetChoiceCount() && j < kLetterCount; ++j) {
            if (j >= stimuli.size() || stimuli[j].isEmpty())
                continue;
            const QString answer = FormatAnswerLetterSet(
                static_cast<AnswerLetterSet>(entry->Rows().rowAnswers[j][version]), false);
            // Without matching statistics, every row gets level 0 for both labels.
            if (!addRow(answer, rows ? rows->difficulty[j] : 0, rows ? rows->discrimination[j] : 0))
                return 0;
        }
    }
    return 1;
}

// Counts answer lines in version 0's order, one for each question that is not matching plus each
// matching question's pair count, and writes that count into the work copy of ASRPT.mdb. A
// matching question that cannot be prepared adds no lines. For example, 40 single questions and
// two matchings of 6 pairs make 52 lines, which selects AS2.RPT.
int CReportGenerator::GenerateAnswerSheet(CTest& test) {
    report_.kind = CReportDocument::kAnswerSheet;
    report_.title = QStringLiteral("Answer Sheet");
    int lines = 0;
    {
        platform::ProgressScope progress{QStringLiteral("Processing Answer Sheet report...")};
        for (int position = 1; position <= test.GetQuestionCount(); ++position) {
            CTestQuestion* entry = test.FindByVersionPosition(0, position);
            if (!entry) {
                ShowError(kInternalLogicText);
                return status::kInternalLogicError;
            }
            if (entry->IsInstruction())
                continue;
            if (entry->GetType() != kMatching) {
                ++lines;
                continue;
            }
            CQuestion question(kMatching);
            if (system_.PrepareQuestionForVersion(*entry, &test, question, 0) == 1)
                lines += question.GetPairCount();
        }
        // The data folder's ASRPT.mdb is the template of every user's answer sheet: the count goes
        // into a copy of it.
        if (const int copied = CopyToWorkFolder(kAnswerSheetName, kAnswerSheetName); copied != 1)
            return copied;
        CReportTable table;
        // kModeNumQuestion opens the NUMQUESTION table, the one UpdateASTemplate writes and Run
        // reads back.
        if (table.Open(workPath_, CReportTable::kModeNumQuestion) != 1) {
            ShowError(QStringLiteral("Error opening ASRPT.mdb. Please verify and try again."));
            return kWorkDatabaseNotOpened;
        }
        if (table.UpdateASTemplate(lines) != 1) {
            ShowError(QStringLiteral("Error processing ASRPT.mdb. Please verify and try again."));
            return kWorkDatabaseNotOpened;
        }
        if (table.Close() != 1) {
            ShowError(QStringLiteral("Error closing ASRPT.mdb. Please verify and try again."));
            return kWorkDatabaseNotOpened;
        }
    }
    report_.layoutName = AnswerSheetLayout(lines);
    return Run(
        QStringLiteral("Error processing Answer Sheet by the report engine.\n(%1)").arg(report_.layoutName));
}

// Copies the template before the item bank is checked, then writes each keyword category in turn.
// The group number advances only after a category whose query found questions, so if category 1
// has hits and category 2 has none, categories 2 and 3 are both passed group 2.
int CReportGenerator::GenerateCrossReference() {
    CItemBank* itemBank = preferences_.GetPrintItemBank();
    if (const int copied = CopyToWorkFolder(kTemplateName, kWorkName); copied != 1)
        return copied;
    report_.kind = CReportDocument::kCrossReference;
    report_.layoutName = QStringLiteral("CROSSREF.rpt");
    {
        platform::ProgressScope progress{QStringLiteral("Processing Cross Reference report...")};
        if (!itemBank || system_.OpenItemBank(itemBank, false) != 1) {
            ShowError(QStringLiteral("Error opening item bank for editing question."));
            return status::kInternalLogicError;
        }
        CReportTable table;
        if (table.Open(workPath_, CReportTable::kModeData) != 1) {
            ShowError(QStringLiteral("Unable to open Report.mdb. You may want to reinstall this file."));
            return kWorkDatabaseNotOpened;
        }
        int group = 1;
        for (int category = 1; category <= kKeywordCategoryCount; ++category) {
            int found = 0;
            if (const int written = table.AddCrossReferenceCategory(system_, category, group, found);
                written != 1)
                return written;
            if (found > 0)
                ++group;
        }
        // The row count is taken before Close because it comes from the open recordset; zero rows
        // means no category wrote anything and is reported as no keywords.
        const int rowCount = table.GetRowCount();
        if (table.Close() != 1) {
            ShowError(
                QStringLiteral("Unable to close Report.mdb properly. You may want to reinstall this file."));
            return kWorkDatabaseNotOpened;
        }
        if (rowCount == 0) {
            platform::Prompt().Ok(
                QStringLiteral("No keywords found for processing Item Bank Cross Reference."));
            return kNoKeywords;
        }
    }
    // itemBank is not null here, because the null case returned inside the block.
    report_.title = QStringLiteral("Item Bank Cross Reference Report - ") + itemBank->GetName();
    return Run(QStringLiteral("Error processing Item Bank Cross Reference by the report engine."));
}

int CReportGenerator::GenerateTestBlueprint(CTest& test) {
    if (const int copied = CopyToWorkFolder(kTemplateName, kWorkName); copied != 1)
        return copied;
    report_.kind = CReportDocument::kTestBlueprint;
    report_.layoutName = QStringLiteral("BLUEPRINT.rpt");
    {
        platform::ProgressScope progress{QStringLiteral("Processing Test Blueprint report...")};
        CTestBlueprint blueprint(system_);
        const int built = blueprint.BuildTestBlueprint(test, workPath_);
        if (built != 1) {
            // kNoQuestions returns without this error message; every other failure shows it.
            if (built != CTestBlueprint::kNoQuestions)
                ShowError(QStringLiteral("Error processing test blue print."));
            return built;
        }
    }
    report_.title = QStringLiteral("Test Blueprint - ") + test.GetName();
    return Run(QStringLiteral("Error processing Test Blueprint by the report engine."));
}

// Reopens the work database on its own connection and reads it ordered by rowid. For the answer
// sheet, only the first row's numques is read; for the other kinds, the values of field1 through
// field kFieldCount of each row become one string list in report_.rows.
int CReportGenerator::Run(const QString& errorText) {
    CAdoHelper ado;
    AdoConnectionPtr connection;
    AdoRecordsetPtr rs;
    const bool answerSheet = report_.kind == CReportDocument::kAnswerSheet;
    const QString sql = answerSheet ? QStringLiteral("select numques from NUMQUESTION order by rowid")
                                    : QStringLiteral("select * from DATA order by rowid");
    if (ado.OpenConnection(connection, workPath_, QString(), database::DatabasePassword(),
                           CAdoHelper::kFileTypeMdb) != 1 ||
        ado.OpenTable(connection, rs, sql) != 1) {
        ShowError(errorText);
        return kReportRunFailed;
    }
    // A database error while reading is reported by the ADO helper, closes both handles and
    // returns kReportRunFailed without showing errorText.
    try {
        const int count = ado.ADO_GetRecordCount(rs);
        for (int i = 1; i <= count; ++i) {
            // Record positions are 1-based, running from 1 to the record count.
            rs->SetAbsolutePosition(i);
            if (answerSheet) {
                report_.answerLineCount = ado.GetFieldLong(rs, QStringLiteral("numques"));
                break;
            }
            QStringList row;
            for (int field = 1; field <= CReportTable::kFieldCount; ++field)
                row << rs->GetValue(QStringLiteral("field%1").arg(field)).toString();
            report_.rows << row;
        }
    } catch (const CAdoError& error) {
        ado.ReportComError(error, QStringLiteral("ReadReport"));
        ado.CloseTable(rs);
        ado.CloseConnection(connection);
        return kReportRunFailed;
    }
    ado.CloseTable(rs);
    ado.CloseConnection(connection);
    // Any nonzero result from the front end counts as failure.
    if (frontEnd_.RunReport(report_, mode_) != 0) {
        ShowError(errorText);
        return kReportRunFailed;
    }
    return 1;
}
