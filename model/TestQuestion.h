#pragma once

#include "model/AccessState.h"
#include "model/MatchingRows.h"

#include <QString>
#include <array>
#include <memory>

class CInstruction;
class CQuestion;
class CTest;
class CVersionPosition;
class IBankSystem;

// One entry of a test: a question taken from an item bank, or an instruction. It keeps the identity
// and scoring data of its question, the texts shown in the test list, and the arrangement of every
// generated version "A" to "Z" (0 to 25): the entry's position and, for True-False, Multiple-Choice
// and Matching questions, the arrangement of its answers. Version -1 stands for the question's own
// arrangement where an operation says so.
class CTestQuestion {
public:
    static constexpr int kVersionCount = 26;

    // Results of applying or checking a stored arrangement besides 1.
    static constexpr int kResponsesChanged = 7020;
    static constexpr int kChoicesChanged = 7021;
    static constexpr int kReorderFailed = 7022;

    // What the restore of a backup test does with the entry's question or instruction.
    static constexpr int kRestoreNone = 0;
    static constexpr int kRestoreAsNew = 1;
    static constexpr int kRestoreKeepExisting = 2;
    static constexpr int kRestoreReplace = 3;

    CTestQuestion();
    ~CTestQuestion();
    CTestQuestion(const CTestQuestion&) = delete;
    CTestQuestion& operator=(const CTestQuestion&) = delete;

    // Takes the identity and scoring data of a question; with reset, a matching entry's version-A
    // rows are set to the question's own order.
    void InitFromQuestion(const CQuestion& question, bool reset);
    void InitFromInstruction(const CInstruction& instruction);
    // Copies the type, the invalid mark and the positions (not of a matching entry); a question
    // entry also its identity, scoring and levels and a matching entry its rows; an instruction
    // entry its name, date, id, owner and first secondary user.
    void CopyFrom(const CTestQuestion& source);

    int GetRowNumber() const { return rowNumber_; }
    void SetRowNumber(int number) { rowNumber_ = number; }
    int GetItemBankId() const { return itemBankId_; }
    void SetItemBankId(int id) { itemBankId_ = id; }
    int GetObjectiveId() const { return objectiveId_; }
    void SetObjectiveId(int id) { objectiveId_ = id; }
    // The question's index, or the instruction's id.
    int GetQuestionIndex() const { return questionIndex_; }
    void SetQuestionIndex(int index) { questionIndex_ = index; }
    int GetType() const { return type_; }
    void SetType(int type) { type_ = type; }
    bool IsInstruction() const { return type_ == 0; }
    int GetBaseAnswer() const { return baseAnswer_; }
    void SetBaseAnswer(int answer) { baseAnswer_ = answer; }
    int GetScoreMode() const { return scoreMode_; }
    void SetScoreMode(int mode) { scoreMode_ = mode; }
    int GetExtraWord4() const { return extraWord4_; }
    void SetExtraWord4(int value) { extraWord4_ = value; }
    float GetPoints() const { return points_; }
    void SetPoints(float points) { points_ = points; }
    float GetPenalty() const { return penalty_; }
    void SetPenalty(float penalty) { penalty_ = penalty; }
    const QString& GetAnswerOrders() const { return answerOrders_; }
    void SetAnswerOrders(const QString& orders) { answerOrders_ = orders; }
    // Category 1..8; empty for any other (a write to one is ignored).
    QString GetKeywordText(int category) const;
    void SetKeywordText(int category, const QString& text);
    const QString& GetName() const { return name_; }
    void SetName(const QString& name) { name_ = name; }
    const QString& GetImportItemBankName() const { return importItemBankName_; }
    void SetImportItemBankName(const QString& name) { importItemBankName_ = name; }
    const QString& GetObjectiveName() const { return objectiveName_; }
    void SetObjectiveName(const QString& name) { objectiveName_ = name; }
    const QString& GetDateModified() const { return dateModified_; }
    void SetDateModified(const QString& date) { dateModified_ = date; }
    int GetDifficulty() const { return difficulty_; }
    void SetDifficulty(int level) { difficulty_ = level; }
    int GetDiscrimination() const { return discrimination_; }
    void SetDiscrimination(int level) { discrimination_ = level; }
    float GetLastPbc() const { return lastPbc_; }
    void SetLastPbc(float value) { lastPbc_ = value; }
    float GetAllPbc() const { return allPbc_; }
    void SetAllPbc(float value) { allPbc_ = value; }
    CMatchingRows& Rows() { return *rowTable_; }
    const CMatchingRows& Rows() const { return *rowTable_; }
    int GetListNumber() const { return listNumber_; }
    void SetListNumber(int number) { listNumber_ = number; }
    int GetNumber() const { return number_; }
    void SetNumber(int number) { number_ = number; }
    int GetPairCount() const { return pairCount_; }
    void SetPairCount(int count) { pairCount_ = count; }
    int GetChoiceCount() const { return choiceCount_; }
    void SetChoiceCount(int count) { choiceCount_ = count; }
    // The item bank's name as last fetched, else the one recorded at import.
    const QString& GetItemBankName() const;
    void SetItemBankName(const QString& name) { itemBankName_ = name; }
    bool IsInvalid() const { return invalid_ != 0; }
    void SetInvalid(int flag) { invalid_ = flag != 0 ? 1 : 0; }
    int GetPrimaryUserId() const { return primaryUserId_; }
    void SetPrimaryUserId(int id) { primaryUserId_ = id; }
    // Slot 1..5; -1 for any other (a write to one is ignored).
    int GetSecondaryUserId(int slot) const;
    void SetSecondaryUserId(int slot, int id);
    void SetSecondaryUserId1(int id) { SetSecondaryUserId(1, id); }
    void SetSecondaryUserId2(int id) { SetSecondaryUserId(2, id); }
    void SetSecondaryUserId3(int id) { SetSecondaryUserId(3, id); }
    void SetSecondaryUserId4(int id) { SetSecondaryUserId(4, id); }
    void SetSecondaryUserId5(int id) { SetSecondaryUserId(5, id); }
    bool IsPublic() const { return publicUse_ != 0; }
    void SetPublic(int flag) { publicUse_ = flag != 0 ? 1 : 0; }
    bool GetUserScramble() const { return userScramble_ != 0; }
    void SetUserScramble(int flag) { userScramble_ = flag != 0 ? 1 : 0; }
    bool IsKeepOrder() const { return keepOrder_ != 0; }
    void SetKeepOrder(int flag) { keepOrder_ = flag != 0 ? 1 : 0; }

    // The fetched question, owned by the entry.
    CQuestion* GetQuestion() const { return question_.get(); }
    void SetQuestion(std::unique_ptr<CQuestion> question);
    void ReleaseQuestion();
    // The instruction built while a backup test is restored. The restore hands it on with
    // TakeInstruction; one still attached is deleted with the entry.
    CInstruction* GetInstruction() const { return instruction_.get(); }
    void SetInstruction(std::unique_ptr<CInstruction> instruction);
    std::unique_ptr<CInstruction> TakeInstruction();
    void ReleaseInstruction();

    // "TF", "MC", ... of the entry's type.
    QString GetTypeCode() const;
    // Question numbers the entry uses: 0 for an instruction, the pairs of a matching entry, else 1.
    int GetNumberCount() const;
    // The public flag, the owner or one of the five secondary users.
    bool UserHasAccess(int userId) const;

    void SetRestoreAsNew(bool flag) { restoreDisposition_ = flag ? kRestoreAsNew : kRestoreNone; }
    void SetRestoreKeepExisting(bool flag) {
        restoreDisposition_ = flag ? kRestoreKeepExisting : kRestoreNone;
    }
    void SetRestoreReplace(bool flag) { restoreDisposition_ = flag ? kRestoreReplace : kRestoreNone; }
    bool IsRestoreAsNew() const { return restoreDisposition_ == kRestoreAsNew; }
    bool IsRestoreKeepExisting() const { return restoreDisposition_ == kRestoreKeepExisting; }
    bool IsRestoreReplace() const { return restoreDisposition_ == kRestoreReplace; }
    bool IsRestoreNone() const { return restoreDisposition_ == kRestoreNone; }
    int GetRestoreDisposition() const { return restoreDisposition_; }

    // Version data. Positions: versions 0..25 (-1 for any other); a write with -1 goes to version 0.
    int GetVersionPosition(int version) const;
    void SetVersionPosition(int version, int position);
    // Answers: -1 is the base answer. Versions outside -1..25 read 0 and are not written.
    int GetVersionAnswer(int version) const;
    void SetVersionAnswer(int version, int answer);
    void SetVersionAnswerAt(int answer, int version);
    // The arrangement letters of a version; see the source for the forms.
    QString GetVersionOrder(int version) const;
    // With reset the orders become `order`; otherwise `order` and ";" are appended.
    void AppendVersionOrder(const QString& order, bool reset);
    // Multiple-Choice and Matching entries forget their stored arrangements.
    void ClearVersionOrders();
    // Versions 1..n-1 take version A's position (or the base answer), versions n..25 become 0;
    // likewise the version columns of the matching rows, from their column 0.
    void ResetPositions(int n);
    void ResetAnswers(int n);

    // The version-A arrangement entry the scramble engine works on.
    void BuildPositionEntry(CVersionPosition& out) const;
    // The row answers of a drawn matching arrangement into a version.
    void StoreRowAnswers(int version, const CVersionPosition& entry);

    // Rearranges a fetched question so that it shows as in the version. Every check runs before the
    // question is touched, so a refused arrangement leaves the question as it was. Returns 1; 0 for
    // a matching entry without a stored arrangement and for other types with choices; 7020 or 7021
    // when the stored arrangement no longer fits the question; 7022 when there is none (Multiple-
    // Choice) or the version is out of range.
    int ApplyVersionOrder(int version, CQuestion& question) const;
    // Moves the question's letter frequencies with the version's arrangement of the choices.
    int ApplyChoiceOrder(int version, CQuestion& question) const;
    // Checks version A's stored arrangement against the question's current choices or responses;
    // when it no longer fits the entry is marked invalid, the current test's versions are marked
    // not valid, and 7021 (or 7020 for Matching) is returned. An empty arrangement always passes.
    int CheckStoredOrder(const CQuestion& question);
    // The message of a result of the operations above; empty for any other code.
    static QString OrderErrorText(int code);
    // Shows OrderErrorText in an OK box when there is one; returns the code.
    static int ShowOrderError(int code);

    // Reads the entry's question whole from its item bank through the data system, without stamping
    // a date; with refreshEntry the fetch brings this entry up to date too. The fetch's status.
    int FetchWhole(IBankSystem& system, CQuestion& question, bool refreshEntry);
    // Fills the question with the entry's, read whole from its item bank through the data system (no
    // date stamped; with refreshEntry the fetch brings this entry up to date too), and, when the test
    // has versions, checks the stored arrangement against it (CheckStoredOrder) and applies the
    // version's to a Multiple-Choice or Matching question. 1, the fetch's status, or the
    // arrangement's refusal, after its message only with showMessages (the fetch reports its own
    // failures).
    int PrepareForVersion(IBankSystem& system, const CTest& test, CQuestion& question, int version,
                          bool refreshEntry, bool showMessages);
    // The steps of PrepareForVersion after the fetch, on a question already read whole: the stored
    // arrangement checked and the version's applied. 1 or the refusal, as there.
    int ArrangeForVersion(const CTest& test, CQuestion& question, int version, bool showMessages);

private:
    // The stored arrangement a version is applied with, or a refusal code.
    int CheckOrderFits(int version, const QString& order, const CQuestion& question) const;

    int rowNumber_ = 0;
    int itemBankId_ = 0;
    int objectiveId_ = 0;
    int questionIndex_ = 0;
    int type_ = 0;
    std::array<int, kVersionCount> positions_{};
    std::array<int, kVersionCount> answers_{};
    int baseAnswer_ = 0;
    int scoreMode_ = 0;
    int extraWord4_ = 0;
    float points_ = 0.0f;
    float penalty_ = 0.0f;
    QString answerOrders_;
    std::array<QString, 8> keywordTexts_;
    QString name_;
    QString importItemBankName_;
    QString objectiveName_;
    QString dateModified_;
    int difficulty_ = 0;
    int discrimination_ = 0;
    float lastPbc_ = 0.0f;
    float allPbc_ = 0.0f;
    std::unique_ptr<CMatchingRows> rowTable_;
    int listNumber_ = 0;
    int number_ = 0;
    int pairCount_ = 0;
    int choiceCount_ = 0;
    QString itemBankName_;
    int invalid_ = 0;
    int primaryUserId_ = 0;
    std::array<int, kSecondaryUserCount> secondaryUserIds_{};
    int publicUse_ = 0;
    int userScramble_ = 0;
    std::unique_ptr<CQuestion> question_;
    int keepOrder_ = 0;
    int restoreDisposition_ = kRestoreNone;
    std::unique_ptr<CInstruction> instruction_;
};

// Fetches the entry's question from its item bank into `question` (through the data system, which
// also brings the entry's names, keyword texts and access data up to date). Returns its status.
int LoadReferencedQuestion(IBankSystem& system, CTestQuestion& entry, CQuestion& question);
