#pragma once

#include "model/AccessState.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CMidTestEx;
class CQuestion;
class CTestQuestion;
class CTestQuestionList;
class CVersionOrderArray;
class CVersionPositionArray;

// One test in memory: its row in the test list and the information, header and footer rows of its
// own test file, the logged-in user's access to it, and its ordered list of entries (questions and
// instructions). Most list work is forwarded to the list.
class CTest {
public:
    // Date-stamp mask bits.
    static constexpr int kDateCreated = 0x01;
    static constexpr int kDateAccessed = 0x02;
    static constexpr int kDateModified = 0x04;
    static constexpr int kDatePrinted = 0x08;
    static constexpr int kDateLastDuplicated = 0x10;
    static constexpr int kDateLastAdded = 0x20;
    static constexpr int kDatePostback = 0x80;

    // What CopyFrom copies.
    static constexpr int kCopyStored = 0x01;
    static constexpr int kCopyScrambleAndSignatures = 0x02;

    // The fixed texts every test and every online test carry in their information rows.
    // 17 characters: two letters, a version number and a word ending in a symbol.
    inline static const QString kTestSignature = QStringLiteral("EW 6.50 Testfile*");
    // 20 characters: a product word, a version number, a maker word and a symbol.
    inline static const QString kOnlineTestSignature = QStringLiteral("Exambry6.50Workshop*");

    CTest();
    ~CTest();
    CTest(const CTest&) = delete;
    CTest& operator=(const CTest&) = delete;

    // Stored fields.
    const QString& GetName() const { return name_; }
    void SetName(const QString& name) { name_ = name; }
    const QString& GetBaseName() const { return baseName_; }
    void SetBaseName(const QString& name) { baseName_ = name; }
    const QString& GetDescription() const { return description_; }
    void SetDescription(const QString& text) { description_ = text; }
    const QString& GetPath() const { return path_; }
    void SetPath(const QString& path) { path_ = path; }
    int GetIndex() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    int GetQuestionCount() const { return questionCount_; }
    void SetQuestionCount(int count) { questionCount_ = count; }
    void AddToQuestionCount(int delta) { questionCount_ += delta; }
    int GetPrimaryUserId() const { return primaryUserId_; }
    void SetPrimaryUserId(int id) { primaryUserId_ = id; }
    // Slot 1..5; -1 for any other (a write to one is ignored).
    int GetSecondaryUserId(int slot) const { return GetSlot(secondaryUserIds_, slot, -1); }
    void SetSecondaryUserId(int slot, int id) { SetSlot(secondaryUserIds_, slot, id); }
    const std::array<int, kSecondaryUserCount>& GetSecondaryUserIds() const { return secondaryUserIds_; }
    int GetLastUserId() const { return lastUserId_; }
    void SetLastUserId(int id) { lastUserId_ = id; }
    const QString& GetPrimaryLoginName() const { return primaryLoginName_; }
    void SetPrimaryLoginName(const QString& name) { primaryLoginName_ = name; }
    const QString& GetDateCreated() const { return dateCreated_; }
    void SetDateCreated(const QString& date) { dateCreated_ = date; }
    const QString& GetDateModified() const { return dateModified_; }
    void SetDateModified(const QString& date) { dateModified_ = date; }
    const QString& GetDateAccessed() const { return dateAccessed_; }
    void SetDateAccessed(const QString& date) { dateAccessed_ = date; }
    const QString& GetDatePrinted() const { return datePrinted_; }
    void SetDatePrinted(const QString& date) { datePrinted_ = date; }
    const QString& GetDatePostback() const { return datePostback_; }
    void SetDatePostback(const QString& date) { datePostback_ = date; }
    bool AreQuestionsScrambled() const { return questionsScrambled_ != 0; }
    void SetQuestionsScrambled(int flag) { questionsScrambled_ = flag != 0 ? 1 : 0; }
    bool AreAnswersScrambled() const { return answersScrambled_ != 0; }
    void SetAnswersScrambled(int flag) { answersScrambled_ = flag != 0 ? 1 : 0; }
    bool IsSameFont() const { return sameFont_ != 0; }
    void SetSameFont(int flag) { sameFont_ = flag != 0 ? 1 : 0; }
    const QString& GetFontType() const { return fontType_; }
    void SetFontType(const QString& font) { fontType_ = font; }
    const QString& GetFontSize() const { return fontSize_; }
    void SetFontSize(const QString& size) { fontSize_ = size; }
    const QString& GetHeader() const { return header_; }
    void SetHeader(const QString& text) { header_ = text; }
    const QString& GetFooter() const { return footer_; }
    void SetFooter(const QString& text) { footer_ = text; }
    const QString& GetSignature() const { return signature_; }
    void SetSignature(const QString& text) { signature_ = text; }
    const QString& GetOnlineSignature() const { return onlineSignature_; }
    void SetOnlineSignature(const QString& text) { onlineSignature_ = text; }
    int GetVersionCount() const { return versionCount_; }
    void SetVersionCount(int count) { versionCount_ = count; }
    const QString& GetBackupPassword() const { return backupPassword_; }
    void SetBackupPassword(const QString& password) { backupPassword_ = password; }
    bool HasBackupPassword() const { return !backupPassword_.isEmpty(); }
    const QString& GetDateLastDuplicated() const { return dateLastDuplicated_; }
    void SetDateLastDuplicated(const QString& date) { dateLastDuplicated_ = date; }
    const QString& GetDateLastAdded() const { return dateLastAdded_; }
    void SetDateLastAdded(const QString& date) { dateLastAdded_ = date; }

    // Paths: the part after the last backslash, that part without its first character, and the
    // path up to and including the last backslash. Empty without a backslash.
    QString GetFileName() const;
    QString GetFileNameWithoutPrefix() const;
    QString GetFolder() const;

    // Run-time state.
    bool IsOpen() const { return isOpen_ != 0; }
    void SetOpen(bool open, CMidTestEx* database);
    CMidTestEx* GetDatabase() const { return database_; }
    TreeItemHandle GetTreeItem() const { return treeItem_; }
    void SetTreeItem(TreeItemHandle item) { treeItem_ = item; }
    // The test's 1-based place in the test list as the user sees it; -1 while a refresh has not
    // placed it.
    int GetListNumber() const { return listNumber_; }
    void SetListNumber(int number) { listNumber_ = number; }
    int GetCurrentVersion() const { return currentVersion_; }
    void SetCurrentVersion(int version) { currentVersion_ = version; }
    bool IsModified() const { return modified_ != 0; }
    void SetModified(int flag) { modified_ = flag != 0 ? 1 : 0; }
    bool HasVersions() const { return versionCount_ != 0; }
    int GetVersionsValid() const { return versionsValid_; }
    void SetVersionsValid(int flag) { versionsValid_ = flag != 0 ? 1 : 0; }
    // Open, with versions that still fit the entries.
    bool HasValidVersions() const { return IsOpen() && HasVersions() && versionsValid_ != 0; }
    int GetItemCount() const { return itemCount_; }
    void SetItemCount(int count) { itemCount_ = count; }
    // Run-time flags: the test's row in the test list must still be written (0x04); the test is left
    // out of the migration (0x08).
    void SetListUpdatePending(bool flag) { SetRuntimeFlag(kListUpdatePending, flag); }
    bool IsListUpdatePending() const { return (runtimeFlags_ & kListUpdatePending) != 0; }
    void SetSkippedInMigration(bool flag) { SetRuntimeFlag(kSkippedInMigration, flag); }
    bool IsSkippedInMigration() const { return (runtimeFlags_ & kSkippedInMigration) != 0; }

    // Access: 1 owner, 2 secondary user, -1 otherwise.
    void ComputeAccessState(int userId);
    int GetAccessState() const { return accessState_; }
    void SetAccessState(int state) { accessState_ = state; }
    bool IsPrimaryAccess() const { return accessState_ == kPrimaryAccess; }
    bool IsSecondaryAccess() const { return accessState_ == kSecondaryAccess; }
    bool HasNoOwnerAccess() const { return accessState_ == kPublicAccess; }
    QString GetDisplayName(bool withPrefix) const;

    // Writes the current local time into, or empties, the dates the mask selects.
    void StampDates(int mask);
    void ClearDates(int mask);
    // The set bits among the low eight bits of a date mask.
    static int CountSetBits(unsigned mask);

    // The keyword category labels of the item bank of the test's questions.
    void SetKeywordLabels(std::unique_ptr<QStringList> labels) { keywordLabels_ = std::move(labels); }
    void DeleteKeywordLabels() { keywordLabels_.reset(); }
    bool HasKeywordLabels() const { return keywordLabels_ != nullptr; }
    // Category 1..8; empty without labels or for any other category.
    QString GetKeywordLabel(int category) const;

    // Entries.
    CTestQuestionList& GetTestQuestions() { return *testQuestions_; }
    const CTestQuestionList& GetTestQuestions() const { return *testQuestions_; }
    // The entry at a list position; null outside the list.
    CTestQuestion* GetTestQuestion(int i) const;
    QString GetEntryName(int i) const;
    QString GetEntryObjectiveName(int i) const;
    QString GetEntryItemBankName(int i) const;
    QString GetEntryTypeCode(int i) const;
    // The list's Add; on success the question count grows and the test is modified.
    int AddTestQuestion(std::unique_ptr<CTestQuestion> entry, int position);
    // The list's Remove; on success the question count shrinks and the test is modified.
    int RemoveTestQuestion(const CTestQuestion& entry);
    // Hands every entry to the caller; the question count becomes 0.
    std::vector<std::unique_ptr<CTestQuestion>> DetachTestQuestions();
    void DeleteTestQuestions();
    bool ContainsTestQuestion(const CTestQuestion& entry) const;
    bool ContainsQuestion(const CQuestion& question) const;
    CTestQuestion* FindSameEntry(const CTestQuestion& entry) const;
    int CountQuestionsFromObjective(int itemBankId, int objectiveId) const;
    int CountFillInAndEssay(int& fillInCount, int& essayCount) const;
    // Null when the position lies beyond the list.
    CTestQuestion* FindByVersionPosition(int version, int position) const;
    // The first entry in version A's order that is not an instruction; null when a position up to
    // the question count has no entry or every entry is an instruction.
    CTestQuestion* GetFirstQuestionEntry() const;
    int RenumberCurrentVersion();
    void ReleaseAttachments();
    void AssignUserAccessSecurity(int itemBankId, int ownerId, const std::array<int, 5>& secondaryIds,
                                  int publicFlag);
    bool CheckSecondaryUserAccess(int userId, const QString& userName, QString& message) const;
    int BuildKeywordIndex(int category);

    // Versions.
    int BuildPositionEntries(CVersionPositionArray& out) const;
    int ApplyQuestionOrders(const CVersionOrderArray& orders);
    int ApplyAnswerOrders(const CVersionOrderArray& orders);
    int CountShuffleGroups(bool ignoreKeepOrder) const;
    // Versions 1..n-1 take version A's data, versions n..25 are emptied, and the stored answer
    // arrangements are dropped.
    void ResetVersionData(int n);

    // Same name (ignoring case), question count, owner, scramble flags, version count and created
    // date: the test has not changed since a result file was made for it.
    bool IsSameTest(const CTest& other) const;
    void CopyFrom(const CTest& source, int mask);

private:
    static constexpr std::uint32_t kListUpdatePending = 0x04;
    static constexpr std::uint32_t kSkippedInMigration = 0x08;

    void SetRuntimeFlag(std::uint32_t bit, bool flag);
    // The date fields in mask-bit order.
    std::vector<std::pair<int, QString*>> DateFields();

    QString name_;
    QString baseName_;
    QString description_;
    QString path_;
    int index_ = 0;
    int questionCount_ = 0;
    int primaryUserId_ = 0;
    std::array<int, kSecondaryUserCount> secondaryUserIds_{-1, -1, -1, -1, -1};
    int lastUserId_ = -1;
    QString primaryLoginName_;
    QString dateCreated_;
    QString dateModified_;
    QString dateAccessed_;
    QString datePrinted_;
    QString datePostback_;
    std::uint8_t questionsScrambled_ = 0;
    std::uint8_t answersScrambled_ = 0;
    std::uint8_t sameFont_ = 0;
    QString fontType_;
    QString fontSize_;
    QString header_;
    QString footer_;
    QString signature_ = kTestSignature;
    QString onlineSignature_ = kOnlineTestSignature;
    int versionCount_ = 0;
    QString backupPassword_;
    QString dateLastDuplicated_;
    QString dateLastAdded_;
    std::uint8_t isOpen_ = 0;
    TreeItemHandle treeItem_ = 0;
    int listNumber_ = 0;
    std::unique_ptr<CTestQuestionList> testQuestions_;
    CMidTestEx* database_ = nullptr; // not owned
    int currentVersion_ = -1;
    int modified_ = 0;
    int accessState_ = kPrimaryAccess;
    std::unique_ptr<QStringList> keywordLabels_;
    int versionsValid_ = 0;
    int itemCount_ = 0;
    std::uint32_t runtimeFlags_ = 0;
};
