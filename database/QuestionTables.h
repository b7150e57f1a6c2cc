#pragma once

#include "database/AdoHelper.h"
#include "database/CommonTable.h"
#include "database/ExtDataTable.h"
#include "database/QLinkTable.h"
#include "database/QuestionTypeTables.h"
#include "database/ResponseFreqTable.h"

class CQuestion;

// The question store of an item-bank file: the nine tables a question is spread over, and every
// operation on a whole question turned into the calls on the tables its type needs, always in the
// same order: the QUESTIONLINK row, the row of its type table, COMMON, RESPONSEFREQ, EXTENDEDDATA.
//
//   type               type table  COMMON  RESPONSEFREQ  EXTENDEDDATA
//   1 True-False       TRUEFALSE   yes     yes           no
//   2 Multiple-Choice  MCHOICE     yes     yes           yes
//   3 Matching         MATCH       yes     yes           yes
//   4 Essay/Problem    ESSAY       yes     no            no
//   5 Fill-In          FILLIN      yes     no            no
// Any other type has only its QUESTIONLINK row.
//
// The steps of an operation run one after the other while each returns 1; the result is the
// status of the last step that ran. A write of a whole question (add, update, delete) runs in one
// transaction: when a step fails, nothing of it stays and the stored question is as it was.
// Inside a transaction of the caller's (a batch of question writes, CQuestionBatch) that
// transaction is a savepoint, and a conflict with another workstation is not retried here but
// passed up at once (see CConflictRetry).
class CQuestionTables {
public:
    // Read modes of GetQuestion.
    static constexpr int kReadAll = 1;        // every part, with the rich texts
    static constexpr int kReadHeader = 2;     // the QUESTIONLINK row only (also mode 0)
    static constexpr int kReadScoring = 3;    // type row without rich texts; COMMON for types 1-3
    static constexpr int kReadStatistics = 4; // type row without rich texts, COMMON, RESPONSEFREQ
    // Write modes of UpdateQuestion: kWriteAll, kWriteHeader, any other: all tables without the
    // rich texts.
    static constexpr int kWriteAll = 1;
    static constexpr int kWriteHeader = 2;

    // `connection` is the item-bank database object's connection member; every table works on it.
    explicit CQuestionTables(AdoConnectionPtr* connection);
    CQuestionTables(const CQuestionTables&) = delete;
    CQuestionTables& operator=(const CQuestionTables&) = delete;

    // Opens TRUEFALSE, MCHOICE, MATCH, FILLIN, ESSAY, QUESTIONLINK, COMMON, EXTENDEDDATA and
    // RESPONSEFREQ in that order: 1, or the first failure (9 after the table's box); the tables
    // opened before it stay open.
    int OpenAll();
    void CloseAll();
    // Requeries QUESTIONLINK, MCHOICE, MATCH, FILLIN, ESSAY, TRUEFALSE, COMMON, RESPONSEFREQ and
    // EXTENDEDDATA (after an import, or after a write was undone).
    void RequeryAll();

    // Reads the header at the 1-based position of the QUESTIONLINK recordset (the current view),
    // then, unless mode is kReadHeader, the question's other parts (rich texts with kReadAll).
    int GetQuestionByPosition(int position, CQuestion& question, int mode);
    // Reads the question of the keys in its header, with the parts the mode asks for.
    int GetQuestion(CQuestion& question, int mode);
    // Finds the question of its header's name in its objective (4 when there is none), then
    // GetQuestion.
    int GetQuestionByName(CQuestion& question, int mode);

    // Writes the header, then (unless mode is kWriteHeader) the other parts. 4 when a row is
    // missing, 2 when the edit guard refuses, E_FAIL (unreported) while another workstation
    // holds the file.
    int UpdateQuestion(const CQuestion& question, int mode);
    // Writes only the in-use mark.
    int UpdateQuestionInUseMark(const CQuestion& question);
    // Appends a new question: its header with a unique name and, unless keepIndex, the next index
    // of its objective (both set in the question), then its other rows. 2 when no unique name can
    // be made (nothing written).
    int AddQuestion(CQuestion& question, bool keepIndex);
    // The same for an import (always a new index); a question of another type than 1 to 5 writes
    // nothing and gives 1.
    int AddQuestionForImport(CQuestion& question);
    // Deletes every row of the question: 4 when it has no header (nothing deleted). Rows the
    // question should have but has not are skipped (the first such gives the result 4) and the
    // rest is deleted.
    int DeleteQuestion(const CQuestion& question);
    // Deletes the rows of every question of the objective from all nine tables.
    int DeleteObjectiveQuestions(int objectiveIndex);

    // Rows of the QUESTIONLINK recordset (the current view); not a status.
    int GetQuestionCount() const;
    int GetKeywordUseCount(int category, int keywordIndex, int& count);
    int GetLastQuestionName(int objectiveIndex, QString& name);

    CQLinkTable& QLinkTable() { return qlink_; }
    CCommonTable& CommonTable() { return common_; }
    CExtDataTable& ExtDataTable() { return extData_; }
    CResponseFreqTable& ResponseFreqTable() { return responseFreq_; }
    CEssayTable& EssayTable() { return essay_; }
    CFillInTable& FillInTable() { return fillIn_; }
    CMatchTable& MatchTable() { return match_; }
    CMultiCTable& MultiCTable() { return multiC_; }
    CTrueFalseTable& TrueFalseTable() { return trueFalse_; }

private:
    // Which parts a read takes besides the header and the type row.
    struct ReadPlan {
        bool richText = false;
        bool essayFillInCommon = true; // COMMON of Essay/Problem and Fill-In questions
        bool frequencies = true;       // RESPONSEFREQ
        bool choices = true;           // EXTENDEDDATA
        // A True-False question whose RESPONSEFREQ row is missing reads as missing.
        bool trueFalseFrequenciesDecide = false;
    };

    // The other parts of a question whose header has been read, by type.
    int ReadParts(CQuestion& question, const ReadPlan& plan);
    int AddParts(CQuestion& question, bool import);
    // Runs body in one transaction; a write that finds the file held by another workstation is
    // tried again (the user is asked after 68 failures) when conflictQuestion is not empty and no
    // transaction of the caller's is open.
    template <typename Body>
    int Atomically(const QString& conflictQuestion, Body&& body);

    CAdoHelper ado_;
    AdoConnectionPtr* connection_; // the owner's member, not owned
    CQLinkTable qlink_;
    CCommonTable common_;
    CExtDataTable extData_;
    CResponseFreqTable responseFreq_;
    CEssayTable essay_;
    CFillInTable fillIn_;
    CMatchTable match_;
    CMultiCTable multiC_;
    CTrueFalseTable trueFalse_;
};
