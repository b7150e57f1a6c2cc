#pragma once

#include "database/ItemBankTable.h"

class CQuestion;

// The columns of a per-type question table beyond the keys, ques_name, the rich texts question
// and explain, points, penalty and score_mode, which every such table has.
struct QuestionTypeColumns {
    bool trueFalseTexts = false; // ans_true, ans_false (rich texts)
    bool answer = false;
    bool choiceCount = false; // num_choice
    bool pairCount = false;   // num_ques
    bool option = false;
    bool userScramble = false;
};

// One row per question of one type, holding its texts and scoring data; each table keeps its own
// copy of the question's name. The rich texts are read and written only when the caller asks
// (richText), except on append, which always writes them.
//
// An update is refused (2, after the box "Another user is currently editing this question." ...)
// while the question's in-use mark tells that someone the user has to yield to has it open in the
// editor (EditGuardRefuses); nothing is written then.
class CQuestionTypeTable : public CItemBankTable {
public:
    CQuestionTypeTable(AdoConnectionPtr* connection, Layout layout, QuestionTypeColumns columns);

protected:
    // 1, 4 when the question has no row, 0 after a reported error.
    int ReadRow(CQuestion& question, bool richText, const QString& operation);
    // 1, 4 (no row), 2 (edit guard), 0 (reported error), or the failure of the record update.
    int UpdateRow(const CQuestion& question, bool richText, const QString& operation);
    // 1, 4 (no row), 0 (reported error), or the failure of the row delete.
    int DeleteRow(const CQuestion& question, const QString& operation);
    // 1, 0 (reported error), or the failure of the record update.
    int AddRow(const CQuestion& question, const QString& operation);

private:
    void WriteColumns(const AdoRecordsetPtr& rs, const CQuestion& question, bool richText) const;
    QString Lookup() const;

    QuestionTypeColumns columns_;
};

// ESSAY: Essay/Problem questions.
class CEssayTable : public CQuestionTypeTable {
public:
    explicit CEssayTable(AdoConnectionPtr* connection);
    int GetEssayRecord(CQuestion& question, bool richText);
    int UpdateEssayRecord(const CQuestion& question, bool richText);
    int DeleteEssayRecord(const CQuestion& question);
    int AddEssayRecord(const CQuestion& question);
    int AddEssayRecordForImport(const CQuestion& question);
};

// FILLIN: Fill-In questions.
class CFillInTable : public CQuestionTypeTable {
public:
    explicit CFillInTable(AdoConnectionPtr* connection);
    int GetFillInRecord(CQuestion& question, bool richText);
    int UpdateFillInRecord(const CQuestion& question, bool richText);
    int DeleteFillInRecord(const CQuestion& question);
    int AddFillInRecord(const CQuestion& question);
    int AddFillInRecordForImport(const CQuestion& question);
};

// MATCH: Matching questions, with their response (num_choice) and pair (num_ques) counts.
class CMatchTable : public CQuestionTypeTable {
public:
    explicit CMatchTable(AdoConnectionPtr* connection);
    int GetMatchRecord(CQuestion& question, bool richText);
    int UpdateMatchRecord(const CQuestion& question, bool richText);
    int DeleteMatchRecord(const CQuestion& question);
    int AddMatchRecord(const CQuestion& question);
    int AddMatchRecordForImport(const CQuestion& question);
};

// MCHOICE: Multiple-Choice questions, with the correct answer, choice count, "And"/"Or" option and
// whether the choices may be scrambled.
class CMultiCTable : public CQuestionTypeTable {
public:
    explicit CMultiCTable(AdoConnectionPtr* connection);
    int GetMultiCRecord(CQuestion& question, bool richText);
    int UpdateMultiCRecord(const CQuestion& question, bool richText);
    int DeleteMultiCRecord(const CQuestion& question);
    int AddMultiCRecord(const CQuestion& question);
    int AddMultiCRecordForImport(const CQuestion& question);
};

// TRUEFALSE: True-False questions, with the correct answer and the True and False texts.
class CTrueFalseTable : public CQuestionTypeTable {
public:
    explicit CTrueFalseTable(AdoConnectionPtr* connection);
    int GetTrueFalseRecord(CQuestion& question, bool richText);
    int UpdateTrueFalseRecord(const CQuestion& question, bool richText);
    int DeleteTrueFalseRecord(const CQuestion& question);
    int AddTrueFalseRecord(const CQuestion& question);
    int AddTrueFalseRecordForImport(const CQuestion& question);
};
