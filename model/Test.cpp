/*
 * Holds one test's stored fields, its run-time state and an owned list of entries, and forwards
 * most entry and version work to that list. The constructor stamps the creation, access and
 * modification dates, which StampDates and ClearDates reach through DateFields. questionCount_ is
 * kept apart from the list's size and is changed only by AddTestQuestion, RemoveTestQuestion,
 * DetachTestQuestions, DeleteTestQuestions and the plain setters, so callers must keep the two in
 * step. CopyFrom copies selected groups of fields between tests and leaves the entries alone.
 */
#include "model/Test.h"

#include "model/Question.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "platform/DateText.h"
#include "platform/Services.h"

#include <bit>

namespace {

// With no backslash the result is empty, even for a non-empty path.
QString AfterLastBackslash(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'\\');
    return slash < 0 ? QString() : path.mid(slash + 1);
}

} // namespace

CTest::CTest() : testQuestions_(std::make_unique<CTestQuestionList>()) {
    // A new test gets the current time in three dates, while its printed and postback dates start
    // empty.
    StampDates(kDateCreated | kDateAccessed | kDateModified);
    ClearDates(kDatePrinted | kDatePostback);
}

CTest::~CTest() = default;

QString CTest::GetFileName() const {
    return AfterLastBackslash(path_);
}

QString CTest::GetFileNameWithoutPrefix() const {
    const QString file = GetFileName();
    // Drops one leading character: for "C:\tests\Xabc" the file name is "Xabc" and the result
    // "abc"; a file name of one character gives an empty string.
    return file.size() < 2 ? QString() : file.mid(1);
}

QString CTest::GetFolder() const {
    const qsizetype slash = path_.lastIndexOf(u'\\');
    return slash < 0 ? QString() : path_.left(slash + 1);
}

void CTest::SetOpen(bool open, CMidTestEx* database) {
    // The database pointer is stored as given and is not owned; closing a test should pass null so
    // no stale pointer remains.
    isOpen_ = open ? 1 : 0;
    database_ = database;
}

void CTest::SetRuntimeFlag(std::uint32_t bit, bool flag) {
    SetFlagBit(runtimeFlags_, bit, flag);
}

void CTest::ComputeAccessState(int userId) {
    // The owner and the five secondary-user slots decide the state; kNoAccess is passed as the
    // last argument.
    accessState_ = OwnerAccessState(userId, primaryUserId_, secondaryUserIds_, kNoAccess);
}

QString CTest::GetDisplayName(bool withPrefix) const {
    if (!withPrefix)
        return name_;
    return QStringLiteral("[%1] ").arg(AccessStatePrefix(accessState_)) + name_;
}

// Built anew on each call, pairing each mask bit with a pointer to its member, so the pointers are
// valid only while this test lives.
std::vector<std::pair<int, QString*>> CTest::DateFields() {
    return {{kDateCreated, &dateCreated_},
            {kDateAccessed, &dateAccessed_},
            {kDateModified, &dateModified_},
            {kDatePrinted, &datePrinted_},
            {kDateLastDuplicated, &dateLastDuplicated_},
            {kDateLastAdded, &dateLastAdded_},
            {kDatePostback, &datePostback_}};
}

void CTest::StampDates(int mask) {
    // The time is formatted once, so every date the mask selects gets the same text.
    const QString now = platform::FormatDateText(platform::Clock().Now());
    for (const auto& [bit, field] : DateFields()) {
        if (mask & bit)
            *field = now;
    }
}

void CTest::ClearDates(int mask) {
    for (const auto& [bit, field] : DateFields()) {
        if (mask & bit)
            field->clear();
    }
}

int CTest::CountSetBits(unsigned mask) {
    // Only the low byte counts: 0x07 gives 3, 0x80 gives 1, and 0x100 gives 0.
    return std::popcount(mask & 0xffu);
}

QString CTest::GetKeywordLabel(int category) const {
    // Category 3 with only two labels loaded returns empty rather than reading past the list.
    if (!keywordLabels_ || category < 1 || category > 8 || category > keywordLabels_->size())
        return {};
    return keywordLabels_->at(category - 1);
}

CTestQuestion* CTest::GetTestQuestion(int i) const {
    return testQuestions_->GetAt(i);
}

QString CTest::GetEntryName(int i) const {
    const CTestQuestion* entry = GetTestQuestion(i);
    return entry ? entry->GetName() : QString();
}

QString CTest::GetEntryObjectiveName(int i) const {
    const CTestQuestion* entry = GetTestQuestion(i);
    return entry ? entry->GetObjectiveName() : QString();
}

QString CTest::GetEntryItemBankName(int i) const {
    const CTestQuestion* entry = GetTestQuestion(i);
    return entry ? entry->GetItemBankName() : QString();
}

QString CTest::GetEntryTypeCode(int i) const {
    const CTestQuestion* entry = GetTestQuestion(i);
    return entry ? entry->GetTypeCode() : QString();
}

int CTest::AddTestQuestion(std::unique_ptr<CTestQuestion> entry, int position) {
    const int result = testQuestions_->Add(std::move(entry), position);
    // Only a result of 1 counts as success; any other result is passed on with the count and the
    // modified flag unchanged.
    if (result == 1) {
        ++questionCount_;
        modified_ = 1;
    }
    return result;
}

int CTest::RemoveTestQuestion(const CTestQuestion& entry) {
    const int result = testQuestions_->Remove(entry);
    if (result == 1) {
        --questionCount_;
        modified_ = 1;
    }
    return result;
}

std::vector<std::unique_ptr<CTestQuestion>> CTest::DetachTestQuestions() {
    // The count is zeroed before the list gives up its entries, so it is 0 however many entries
    // come back.
    questionCount_ = 0;
    return testQuestions_->DetachAll();
}

void CTest::DeleteTestQuestions() {
    testQuestions_->DeleteAll();
    // Unlike AddTestQuestion and RemoveTestQuestion, this leaves the modified flag unchanged.
    questionCount_ = 0;
}

bool CTest::ContainsTestQuestion(const CTestQuestion& entry) const {
    return testQuestions_->ContainsTestQuestion(entry);
}

bool CTest::ContainsQuestion(const CQuestion& question) const {
    return testQuestions_->ContainsQuestion(question);
}

CTestQuestion* CTest::FindSameEntry(const CTestQuestion& entry) const {
    return testQuestions_->FindSameEntry(entry);
}

int CTest::CountQuestionsFromObjective(int itemBankId, int objectiveId) const {
    return testQuestions_->CountQuestionsFromObjective(itemBankId, objectiveId);
}

int CTest::CountFillInAndEssay(int& fillInCount, int& essayCount) const {
    return testQuestions_->CountFillInAndEssay(fillInCount, essayCount);
}

CTestQuestion* CTest::FindByVersionPosition(int version, int position) const {
    // Positions count from 1, so a position equal to the list size is still looked up.
    if (position > testQuestions_->GetSize())
        return nullptr;
    return testQuestions_->FindByVersionPosition(version, position);
}

CTestQuestion* CTest::GetFirstQuestionEntry() const {
    // Walks version 0's positions 1 through the question count; the first position with no entry
    // ends the search with null instead of being skipped.
    for (int position = 1; position <= questionCount_; ++position) {
        CTestQuestion* entry = testQuestions_->FindByVersionPosition(0, position);
        if (!entry)
            return nullptr;
        if (!entry->IsInstruction())
            return entry;
    }
    return nullptr;
}

int CTest::RenumberCurrentVersion() {
    testQuestions_->RenumberVersion(currentVersion_);
    // Always reports 1, whatever the renumbering did.
    return 1;
}

void CTest::ReleaseAttachments() {
    testQuestions_->ReleaseQuestions();
    testQuestions_->ReleaseInstructions();
}

void CTest::AssignUserAccessSecurity(int itemBankId, int ownerId, const std::array<int, 5>& secondaryIds,
                                     int publicFlag) {
    testQuestions_->AssignUserAccessSecurity(itemBankId, ownerId, secondaryIds, publicFlag);
}

bool CTest::CheckSecondaryUserAccess(int userId, const QString& userName, QString& message) const {
    return testQuestions_->CheckSecondaryUserAccess(userId, userName, message);
}

int CTest::BuildKeywordIndex(int category) {
    return testQuestions_->BuildKeywordIndex(category);
}

int CTest::BuildPositionEntries(CVersionPositionArray& out) const {
    // With no entries, this method and the two order-applying ones below return 1 without calling
    // the list.
    if (testQuestions_->IsEmpty())
        return 1;
    return testQuestions_->BuildPositionEntries(out);
}

int CTest::ApplyQuestionOrders(const CVersionOrderArray& orders) {
    if (testQuestions_->IsEmpty())
        return 1;
    return testQuestions_->ApplyQuestionOrders(orders);
}

int CTest::ApplyAnswerOrders(const CVersionOrderArray& orders) {
    if (testQuestions_->IsEmpty())
        return 1;
    return testQuestions_->ApplyAnswerOrders(orders);
}

int CTest::CountShuffleGroups(bool ignoreKeepOrder) const {
    return testQuestions_->CountShuffleGroups(ignoreKeepOrder);
}

void CTest::ResetVersionData(int n) {
    // Positions are reset for every entry, while answers are reset only for true/false,
    // multiple-choice and matching entries; with n = 3, versions 1 and 2 copy version 0 and
    // versions 3 onward become 0.
    testQuestions_->ResetPositions(n);
    for (int i = 0; i < testQuestions_->GetSize(); ++i) {
        CTestQuestion* entry = testQuestions_->GetAt(i);
        const int type = entry->GetType();
        if (type == kTrueFalseType || type == kMultipleChoiceType || type == kMatchingType)
            entry->ResetAnswers(n);
    }
    testQuestions_->ClearVersionOrders();
}

bool CTest::IsSameTest(const CTest& other) const {
    // Compares seven fields only; description, dates other than the created one, and entries are
    // not compared.
    return name_.compare(other.name_, Qt::CaseInsensitive) == 0 && questionCount_ == other.questionCount_ &&
           primaryUserId_ == other.primaryUserId_ && questionsScrambled_ == other.questionsScrambled_ &&
           answersScrambled_ == other.answersScrambled_ && versionCount_ == other.versionCount_ &&
           dateCreated_.compare(other.dateCreated_, Qt::CaseInsensitive) == 0;
}

void CTest::CopyFrom(const CTest& source, int mask) {
    // Copying a test into itself does nothing.
    if (&source == this)
        return;
    // The login name, postback date, version count, backup password, run-time state and entries
    // are not copied by either group.
    if (mask & kCopyStored) {
        name_ = source.name_;
        baseName_ = source.baseName_;
        description_ = source.description_;
        path_ = source.path_;
        index_ = source.index_;
        questionCount_ = source.questionCount_;
        primaryUserId_ = source.primaryUserId_;
        secondaryUserIds_ = source.secondaryUserIds_;
        sameFont_ = source.sameFont_;
        fontType_ = source.fontType_;
        fontSize_ = source.fontSize_;
        lastUserId_ = source.lastUserId_;
        dateCreated_ = source.dateCreated_;
        dateModified_ = source.dateModified_;
        dateAccessed_ = source.dateAccessed_;
        datePrinted_ = source.datePrinted_;
        header_ = source.header_;
        footer_ = source.footer_;
        dateLastAdded_ = source.dateLastAdded_;
        dateLastDuplicated_ = source.dateLastDuplicated_;
    }
    // A mask of 0x03 copies both groups; a mask of 0 copies nothing.
    if (mask & kCopyScrambleAndSignatures) {
        questionsScrambled_ = source.questionsScrambled_;
        answersScrambled_ = source.answersScrambled_;
        signature_ = source.signature_;
        onlineSignature_ = source.onlineSignature_;
    }
}
