#pragma once

#include "database/AdoHelper.h"
#include "database/AdoTestDataHelper.h"
#include "model/Status.h"

#include <QString>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>

class CQuestion;
class CTest;
class CTestQuestion;
struct CPostbackResult;

// One test file, opened in one of its three forms:
//   test          OpenTestForEditing  QUESTIONS, INFO, MISC (when the file has it), POSTBACK
//   online test   OpenOnlineTest      QUESTIONS, INFO, QUESCONTENTS, POSTBACK
//   backup test   OpenBackupTest      QUESTIONS, INFO, QUESCONTENTS, POSTBACK, MISC, COMMON, RESPONSEFREQ
// This base layer opens and closes the file and has one operation per kind of row: the entries
// with their version slots (QUESTIONS), the information row (INFO), header, footer and backup
// stamps (MISC), the postback rows (POSTBACK) and the question data of online and backup tests.
// CMidTestEx adds the whole-test operations.
//
// Every public operation returns a status (1 success). An engine error raised while a field is read
// or written is caught in the operation the caller called, shown in the error report with that
// operation's name, and returned as 0. A row locked by another workstation comes back unreported
// as ado::E_FAIL from the writes, and a taken key as ado::DB_E_INTEGRITYVIOLATION.
class CMidTest {
public:
    // Results besides those of model/Status.h.
    static constexpr int kNoConnection = 5;
    static constexpr int kTableNotOpen = 6;
    static constexpr int kEmptyPath = 43;
    static constexpr int kOnlineContentsNotWritten = 7201;
    static constexpr int kBackupDataNotWritten = 7221;

    // Version slots: 26 fields of nine digits, version A first.
    static constexpr int kVersionCount = 26;
    static constexpr int kSlotWidth = 9;
    static constexpr int kSlotTextLength = kVersionCount * kSlotWidth;
    using VersionSlots = std::array<int, kVersionCount>;

    CMidTest();
    virtual ~CMidTest();
    CMidTest(const CMidTest&) = delete;
    CMidTest& operator=(const CMidTest&) = delete;

    // --- Opening and closing ----------------------------------------------------------------------

    // 43 for an empty path (the held file stays open); else connects (closing the file held) and
    // opens the form's tables in order, stopping at the first failure, whose status is returned
    // with the tables opened so far still open.
    int OpenTestForEditing(const QString& path);
    int OpenOnlineTest(const QString& path);
    int OpenBackupTest(const QString& path);
    // Close INFO, QUESTIONS, MISC, POSTBACK, then the connection; stop at the first failure.
    int CloseTest();
    // Close INFO, QUESTIONS, POSTBACK, QUESCONTENTS, then the connection.
    void CloseOnlineTest();
    // Close all seven tables, then the connection.
    void CloseBackupTest();
    // Closes every table and the connection held, then opens the file; the access layer shows the
    // test-file message when it cannot be opened.
    int OpenTestConnection(const QString& path);
    // Each opens its table on the connection: 1 (also when it is open already); 5 without a
    // connection, 9 when it cannot be opened, both after the table's message.
    int OpenQuestionsTable();
    int OpenInfoTable();
    int OpenPostBackTable();
    int OpenQuesContentsTable();
    int OpenCommonTable();
    int OpenResponseFreqTable();
    // Opens MISC when the file has that table (files made before the 4.X layout have not): 1.
    int OpenMiscTable();
    bool IsConnected() const { return connection_ != nullptr; }
    bool HasMiscTable() const { return misc_ != nullptr; }

    // --- Entries (QUESTIONS) ----------------------------------------------------------------------

    // Reads the entry whose first row is at `row` (1-based, in test order) and advances `row` past
    // its rows (a matching question has one per response row).
    int ReadTestQuestionAtRow(int& row, CTestQuestion& entry);
    // Reads the entry of the question with these keys, without its date, levels and keyword
    // texts: 1, or 4 when no row has the keys.
    int ReadTestQuestionByKeys(CTestQuestion& entry, int bankIndex, int objIndex, int quesIndex);
    // Numbers and adds the entry to this file's QUESTIONS, then its POSTBACK rows (types 1 to 3).
    int AddTestQuestion(CTestQuestion& entry);
    // The row writer of all three forms: numbers the entry (MAX + 1, 1 in an empty table), stores the
    // number in `number` and in the entry, and adds its row(s). With a question, its score mode,
    // text, explanation and reference are written too (online and backup tests).
    int AddTestQuestionRecordByConnectionAndTable(CTestQuestion& entry, const AdoConnectionPtr& conn,
                                                  const AdoRecordsetPtr& rs, int& number,
                                                  const CQuestion* question);
    // Rewrites the entry's row(s); a matching entry's rows and POSTBACK rows are replaced in one
    // transaction. 4 when the entry is not in the file.
    int UpdateTestQuestionRecord(CTestQuestion& entry);
    // Rewrites only the version slots and answer arrangements of the entry's row(s).
    int UpdateTestQuestionRecordOnPosition(const CTestQuestion& entry);
    // Removes the entry's rows and POSTBACK rows: 1, or 4 when it is not in the file.
    int DeleteTestQuestion(const CTestQuestion& entry);
    // Numbered items: every entry but matching ones, and every real pair of a matching one; with or
    // without instructions. 0 on failure.
    int GetTestEntryCount(bool withInstructions);
    // Entries stored, a matching question counting once; -1 on failure.
    int GetStoredEntryCount();

    // "%09d" of every slot, version A first; and back (missing or short text reads as 0).
    static QString FormatVersionSlots(const VersionSlots& slots);
    static VersionSlots ParseVersionSlots(const QString& text);

    // --- Information, header and footer, stamps (INFO, MISC) --------------------------------------

    int ReadTestInfo(CTest& test);
    int UpdateTestInfo(const CTest& test);
    int UpdateOnlineTestInfo(const CTest& test);
    // The INFO writer: 0 when rs is not open; else UpdateRecord's status.
    int UpdateTestInfoRecordByTable(const CTest& test, const AdoRecordsetPtr& rs, bool online);
    int ReadTestHeaderAndFooter(CTest& test);
    int UpdateTestHeaderAndFooter(const CTest& test);
    // csPassword and csDateLastDuplicated. The password is stored only as its salted hash (a value
    // already in that form is kept as it is); an empty password leaves the stored one.
    int ReadBackupStamp(CTest& test);
    int UpdateTestBackupInfo(const CTest& test);
    int WriteBackupStamp(const CTest& test) { return UpdateTestBackupInfo(test); }
    // csDateLastAdded.
    int ReadRestoreStamp(CTest& test);
    int UpdateRestoreInfoRecord(const CTest& test);
    int WriteRestoreStamp(const CTest& test) { return UpdateRestoreInfoRecord(test); }

    // Work on a file given by path (43 for an empty one). Each stops at the first failure.
    int ReadTestInfoFromFile(const QString& path, CTest& test);
    int SaveTestInfoToFile(const QString& path, const CTest& test, bool backup);
    int SaveBackupStampToFile(const QString& path, const CTest& test, bool backup);

    // --- Online and backup tests ------------------------------------------------------------------

    // Adds an entry with its question's texts: 5 without a connection, 6 when QUESTIONS is not open,
    // 7201 when the question contents are not written; else the status of the rows.
    int AddOnlineTestQuestion(CTestQuestion& entry, const CQuestion& question);
    int AddOnlineQuestionContents(const CQuestion& question);
    // Adds an entry with the whole question: 5 without a connection (with a message), 7221 when
    // the question data are not written.
    int AddBackupTestQuestion(CTestQuestion& entry, const CQuestion& question);
    int AddBackupQuestionData(const CQuestion& question);
    // Reads a question of a backup test back (its columns, then the item analysis and the texts of
    // anything but an instruction).
    int ReadBackupQuestion(CQuestion& question);

    // --- Backup question columns ------------------------------------------------------------------

    // The question's own fields in the backup columns of its QUESTIONS row: 1, 4 without a row.
    int WriteBackupQuestionColumns(const CQuestion& question);
    int ReadBackupQuestionColumns(CQuestion& question);
    // The question's COMMON and RESPONSEFREQ rows (at most 26 rows of a matching question).
    int ReadBackupCommonRecords(CQuestion& question);
    int ReadBackupRFreqRecords(CQuestion& question);
    // 5 without a connection.
    int ReadBackupQuestionContents(CQuestion& question);

    // --- Postback rows (POSTBACK) -----------------------------------------------------------------

    // The number of POSTBACK rows; -1 when they cannot be counted (the table is not open).
    int GetPostBackRecordCount() const;
    // Reads row n (1-based).
    int ReadPostBackRecord(int row, CPostbackResult& result);
    // Adds the entry's rows under the number: one per response row of a matching entry, else one.
    int AddPostBackRecords(const CTestQuestion& entry, int number);
    // 0 when rs is not open.
    int AddPostBackRecordByTable(const CTestQuestion& entry, int number, const AdoRecordsetPtr& rs);
    // 4 when the entry has no rows.
    int DeletePostBackRecords(const CTestQuestion& entry);

protected:
    const CAdoHelper& Ado() const { return *ado_; }
    const AdoConnectionPtr& Connection() const { return connection_; }
    const AdoRecordsetPtr& QuestionsTable() const { return questions_; }
    const AdoRecordsetPtr& InfoTable() const { return info_; }
    const AdoRecordsetPtr& PostBackTable() const { return postback_; }

    // Runs the body in one transaction on the connection: committed when it gives 1, else rolled
    // back (also when it raises), and then the held QUESTIONS and POSTBACK recordsets are requeried
    // so that they forget rows that are gone.
    int RunInTransaction(const std::function<int()>& body);

    // Runs the steps in order and returns the first status other than 1, else 1.
    static int RunSteps(std::initializer_list<std::function<int()>> steps);

    // Runs an operation's body; an engine error raised inside is reported with the operation's name
    // and gives `failure`. A row the body left half set is dropped, so that no later move or
    // AddNew saves it.
    template <typename Body>
    int Guarded(const char* operation, Body&& body, int failure = 0) const {
        try {
            return body();
        } catch (const CAdoError& error) {
            DropPendingEdits();
            ado_->ReportComError(error, QString::fromLatin1(operation));
            return failure;
        }
    }
    // Cancels the pending edit or new row of every held recordset.
    void DropPendingEdits() const noexcept;

private:
    int OpenForm(const QString& path, std::initializer_list<int (CMidTest::*)()> openers);
    int OpenTableOf(AdoRecordsetPtr& rs, const char* sql, const char* message);
    void CloseAll();

    // Entry rows.
    void ReadEntryFields(const AdoRecordsetPtr& rs, CTestQuestion& entry, bool full, int& matchIndex) const;
    int ReadMatchingRows(CTestQuestion& entry, int& extraRows);
    // The columns every row of the entry shares; a plain (not matching) entry also its levels,
    // answers and arrangement.
    void SetEntryFields(const AdoRecordsetPtr& rs, const CTestQuestion& entry, bool plain) const;
    void SetMatchingRowFields(const AdoRecordsetPtr& rs, const CTestQuestion& entry, int k,
                              const CQuestion* question) const;
    int AddMatchingRows(const CTestQuestion& entry, const AdoRecordsetPtr& rs, const CQuestion* question,
                        const QString& operation) const;
    int ReplaceMatchingEntry(CTestQuestion& entry);
    void RequeryHeldTables();
    bool HasScoreMode(const AdoRecordsetPtr& rs) const;
    int NextEntryNumber(const AdoConnectionPtr& conn, const AdoRecordsetPtr& rs, int& number) const;

    // Response rows of a matching entry as written: at least one, at most one per letter.
    static int MatchingRowCount(const CTestQuestion& entry);
    // Deletes the rows of the entry that the query (bound to the entry's number) finds, the first
    // or, for a matching entry, all; then requeries the held recordset of the table: 1, 4 when there
    // is none, or the first failure.
    int DeleteEntryRows(const QString& sql, const CTestQuestion& entry, const AdoRecordsetPtr& held) const;
    // A date column in the program's date text; empty for Null or a value that is not a date.
    QString ReadDateText(const AdoRecordsetPtr& rs, const QString& column) const;

    std::unique_ptr<CAdoHelper> ado_;
    AdoConnectionPtr connection_;
    AdoRecordsetPtr questions_;
    AdoRecordsetPtr info_;
    AdoRecordsetPtr misc_;
    CAdoTestDataHelper contents_;
    AdoRecordsetPtr postback_;
    AdoRecordsetPtr quesContents_;
    AdoRecordsetPtr common_;
    AdoRecordsetPtr responseFreq_;
};
