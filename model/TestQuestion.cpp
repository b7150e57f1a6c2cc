/*
 * Represents one entry of a test, a reference to either an item-bank question or an instruction,
 * together with its per-version positions, answers and answer orders and, for matching questions,
 * an owned table of per-row positions and answers. InitFromQuestion or InitFromInstruction fills
 * it from its source. PrepareForVersion fetches the whole question through IBankSystem, then
 * ArrangeForVersion checks that the stored order still fits the question and rewrites the
 * question's answer texts, answer and letter frequencies for the chosen version. Answer orders are
 * kept as one semicolon-separated string, one token per version. Order failures return codes that
 * ShowOrderError can turn into a warning.
 */
#include "model/TestQuestion.h"

#include "model/AccessState.h"
#include "model/AnswerLetterSet.h"
#include "model/BankSystemServices.h"
#include "model/Instruction.h"
#include "model/Question.h"
#include "model/Test.h"
#include "model/VersionPosition.h"
#include "platform/DateText.h"
#include "platform/Services.h"

#include <QStringList>
#include <algorithm>

namespace {

bool IsVersion(int version) {
    // Valid versions run from 0 through kVersionCount - 1; -1 is handled separately by the callers
    // that accept it.
    return version >= 0 && version < CTestQuestion::kVersionCount;
}

bool HasAnswerOrders(int type) {
    return type == kMultipleChoiceType || type == kMatchingType;
}

// The letters "A", "B", ... of the first n choices (at most 26).
QString BaseLetters(int n) {
    QString letters;
    // BaseLetters(4) gives "ABCD"; any n above kLetterCount is cut to kLetterCount letters.
    for (int i = 0; i < std::min(n, kLetterCount); ++i)
        letters += QChar(u'A' + i);
    return letters;
}

// Versions 1..n-1 take version 0's value, versions n..25 become 0.
void ResetVersions(std::array<int, CTestQuestion::kVersionCount>& values, int first, int n) {
    // Version 0 is never written: with n = 3, versions 1 and 2 take first and the rest become 0.
    for (int v = 1; v < CTestQuestion::kVersionCount; ++v)
        values[v] = v < n ? first : 0;
}

// True when `order` names each of the first `count` letters exactly once.
bool IsPermutation(const QString& order, int count) {
    // The length must be exactly count.
    if (order.size() != count || count > kLetterCount)
        return false;
    std::array<bool, kLetterCount> seen{};
    for (const QChar c : order) {
        const int letter = c.unicode() - u'A';
        // With count 3, "CAB" passes, while "CAA" fails on the repeat and "CAD" fails because D is
        // letter 3.
        if (letter < 0 || letter >= count || seen[letter])
            return false;
        seen[letter] = true;
    }
    return true;
}

// The letter number ("A" = 0) of the first letter of an answer-letter set, or -1 when it has none.
int FirstLetter(int set) {
    const QString letters = FormatAnswerLetterSet(static_cast<AnswerLetterSet>(set), false);
    // Only the first character of the formatted set is used, counted from 'A'.
    return letters.isEmpty() ? -1 : letters[0].unicode() - u'A';
}

} // namespace

CTestQuestion::CTestQuestion() : rowTable_(std::make_unique<CMatchingRows>()) {}

CTestQuestion::~CTestQuestion() = default;

void CTestQuestion::InitFromQuestion(const CQuestion& question, bool reset) {
    itemBankId_ = question.GetItemBankIndex();
    objectiveId_ = question.GetObjectiveIndex();
    questionIndex_ = question.GetQuestionIndex();
    type_ = question.GetType();
    extraWord4_ = question.GetExtraField(4);
    points_ = question.GetPoints();
    penalty_ = question.GetPenalty();
    pairCount_ = question.GetPairCount();
    choiceCount_ = question.GetChoiceCount();
    scoreMode_ = question.GetScoreMode();
    name_ = question.GetName();
    dateModified_ = question.GetDateModified();
    difficulty_ = question.GetDifficultyLevel();
    discrimination_ = question.GetDiscriminationLevel();
    lastPbc_ = question.Statistics().lastPbc;
    allPbc_ = question.Statistics().allPbc;
    baseAnswer_ = question.GetAnswer();
    userScramble_ = question.GetUserScramble() ? 1 : 0;
    keepOrder_ = question.IsKeepQuestionOrder() ? 1 : 0;
    invalid_ = 0;
    if (type_ != kMatchingType)
        return;
    // The row count is clamped so a choice count outside 0..kLetterCount cannot index past the row
    // arrays.
    const int rows = std::clamp(choiceCount_, 0, kLetterCount);
    rowTable_->rowCount = static_cast<std::uint32_t>(rows);
    for (int r = 0; r < rows; ++r) {
        // Only on reset does each row get a fresh version 0 layout: row r at position r+1,
        // answering its own letter.
        if (reset) {
            rowTable_->rowPositions[r][0] = r + 1;
            rowTable_->rowAnswers[r][0] = static_cast<int>(ParseAnswerLetterSet(QString(QChar(u'A' + r))));
        }
        // Rows at or beyond the pair count are marked as non-pairs; rows below it keep their
        // isPair value. For example, 5 choices and 3 pairs clear rows 3 and 4.
        if (r >= pairCount_)
            rowTable_->isPair[r] = 0;
    }
}

void CTestQuestion::InitFromInstruction(const CInstruction& instruction) {
    type_ = kInstructionType;
    name_ = instruction.GetName();
    // An instruction entry is stamped with the current time rather than with a date taken from the
    // instruction.
    dateModified_ = platform::FormatDateText(platform::Clock().Now());
    questionIndex_ = instruction.GetId();
    primaryUserId_ = instruction.GetPrimaryUserId();
    secondaryUserIds_ = instruction.GetSecondaryUserIds();
    publicUse_ = instruction.IsPublicUse() ? 1 : 0;
    invalid_ = 0;
}

void CTestQuestion::CopyFrom(const CTestQuestion& source) {
    if (&source == this)
        return;
    type_ = source.type_;
    invalid_ = source.invalid_;
    // Version positions are copied for every type except matching, whose positions are copied
    // through the row table below.
    if (type_ != kMatchingType)
        positions_ = source.positions_;
    // An instruction entry copies only its identity, date and owner, and only the first
    // secondary-user slot.
    if (type_ == kInstructionType) {
        name_ = source.name_;
        dateModified_ = source.dateModified_;
        questionIndex_ = source.questionIndex_;
        primaryUserId_ = source.primaryUserId_;
        secondaryUserIds_[0] = source.secondaryUserIds_[0];
        return;
    }
    // The pair count, scramble and keep-order flags, version answers and answer orders are not
    // copied for any type.
    itemBankId_ = source.itemBankId_;
    objectiveId_ = source.objectiveId_;
    questionIndex_ = source.questionIndex_;
    points_ = source.points_;
    penalty_ = source.penalty_;
    choiceCount_ = source.choiceCount_;
    name_ = source.name_;
    dateModified_ = source.dateModified_;
    difficulty_ = source.difficulty_;
    discrimination_ = source.discrimination_;
    lastPbc_ = source.lastPbc_;
    allPbc_ = source.allPbc_;
    baseAnswer_ = source.baseAnswer_;
    if (type_ != kMatchingType)
        return;
    const CMatchingRows& from = *source.rowTable_;
    rowTable_->rowCount = from.rowCount;
    const int rows = std::min<int>(static_cast<int>(from.rowCount), kLetterCount);
    // Rows beyond kLetterCount are not copied, although rowCount itself is copied unclamped.
    for (int r = 0; r < rows; ++r) {
        rowTable_->rowPositions[r] = from.rowPositions[r];
        rowTable_->rowAnswers[r] = from.rowAnswers[r];
        rowTable_->isPair[r] = from.isPair[r];
    }
}

QString CTestQuestion::GetKeywordText(int category) const {
    return GetSlot(keywordTexts_, category, QString());
}

void CTestQuestion::SetKeywordText(int category, const QString& text) {
    SetSlot(keywordTexts_, category, text);
}

const QString& CTestQuestion::GetItemBankName() const {
    // When the entry has no item-bank name of its own, the name recorded at import is shown
    // instead.
    return itemBankName_.isEmpty() ? importItemBankName_ : itemBankName_;
}

int CTestQuestion::GetSecondaryUserId(int slot) const {
    return GetSlot(secondaryUserIds_, slot, -1);
}

void CTestQuestion::SetSecondaryUserId(int slot, int id) {
    SetSlot(secondaryUserIds_, slot, id);
}

void CTestQuestion::SetQuestion(std::unique_ptr<CQuestion> question) {
    question_ = std::move(question);
}

void CTestQuestion::ReleaseQuestion() {
    question_.reset();
}

void CTestQuestion::SetInstruction(std::unique_ptr<CInstruction> instruction) {
    instruction_ = std::move(instruction);
}

std::unique_ptr<CInstruction> CTestQuestion::TakeInstruction() {
    return std::move(instruction_);
}

void CTestQuestion::ReleaseInstruction() {
    instruction_.reset();
}

QString CTestQuestion::GetTypeCode() const {
    return GetQuestionTypeCode(type_);
}

int CTestQuestion::GetNumberCount() const {
    // An instruction counts as 0, a matching question as its pair count, and any other question as
    // 1.
    if (type_ == kInstructionType)
        return 0;
    if (type_ == kMatchingType)
        return pairCount_;
    return 1;
}

bool CTestQuestion::UserHasAccess(int userId) const {
    // Access is granted to public entries, to the primary user, and to anyone listed in a
    // secondary slot.
    if (publicUse_ != 0 || userId == primaryUserId_)
        return true;
    return std::find(secondaryUserIds_.begin(), secondaryUserIds_.end(), userId) != secondaryUserIds_.end();
}

int CTestQuestion::GetVersionPosition(int version) const {
    return IsVersion(version) ? positions_[version] : -1;
}

void CTestQuestion::SetVersionPosition(int version, int position) {
    // A version of -1 writes the version 0 position.
    if (version == -1)
        version = 0;
    if (IsVersion(version))
        positions_[version] = position;
}

int CTestQuestion::GetVersionAnswer(int version) const {
    // A version of -1 reads the base answer; an invalid version reads 0.
    if (version == -1)
        return baseAnswer_;
    return IsVersion(version) ? answers_[version] : 0;
}

void CTestQuestion::SetVersionAnswer(int version, int answer) {
    if (IsVersion(version))
        answers_[version] = answer;
}

// The answer comes first in the arguments, unlike SetVersionAnswer; -1 sets the base answer.
void CTestQuestion::SetVersionAnswerAt(int answer, int version) {
    if (version == -1)
        baseAnswer_ = answer;
    else
        SetVersionAnswer(version, answer);
}

QString CTestQuestion::GetVersionOrder(int version) const {
    // Version -1 means the unscrambled order, which exists only for types that keep answer orders.
    if (version == -1)
        return HasAnswerOrders(type_) ? BaseLetters(choiceCount_) : QString();
    if (!IsVersion(version))
        return QString(QChar(0xFF));
    // Tokens are counted after empty parts are removed: from "BCA;CAB;", version 1 is "CAB" and
    // version 2 is empty.
    const QStringList tokens = answerOrders_.split(u';', Qt::SkipEmptyParts);
    return version < tokens.size() ? tokens[version] : QString();
}

void CTestQuestion::AppendVersionOrder(const QString& order, bool reset) {
    // A reset replaces the whole string with the order and adds no trailing ';', while an append
    // adds the order followed by ';'.
    if (reset)
        answerOrders_ = order;
    else
        answerOrders_ += order + u';';
}

void CTestQuestion::ClearVersionOrders() {
    if (HasAnswerOrders(type_))
        answerOrders_.clear();
}

void CTestQuestion::ResetPositions(int n) {
    ResetVersions(positions_, positions_[0], n);
    // Every row of the table is reset, not only the first rowCount rows.
    for (auto& row : rowTable_->rowPositions)
        ResetVersions(row, row[0], n);
}

void CTestQuestion::ResetAnswers(int n) {
    // Versions 1..n-1 take baseAnswer_, not answers_[0], and version 0 itself is left as it was.
    ResetVersions(answers_, baseAnswer_, n);
    for (auto& row : rowTable_->rowAnswers)
        ResetVersions(row, row[0], n);
}

void CTestQuestion::BuildPositionEntry(CVersionPosition& out) const {
    // The common fields are filled for every type; only true/false, multiple-choice and matching
    // entries add more.
    out.number = listNumber_;
    out.type = type_;
    out.count = choiceCount_;
    out.keepOrder = keepOrder_;
    switch (type_) {
    case kTrueFalseType:
        out.answer = baseAnswer_;
        break;
    case kMultipleChoiceType:
        out.answer = baseAnswer_;
        out.order = GetVersionOrder(-1);
        out.scrambleChoices = userScramble_;
        break;
    case kMatchingType:
        // Matching entries pass each row's version 0 answer, for at most kLetterCount rows.
        for (int r = 0; r < std::min(choiceCount_, kLetterCount); ++r)
            out.rowAnswers[r] = rowTable_->rowAnswers[r][0];
        break;
    default:
        break;
    }
}

void CTestQuestion::StoreRowAnswers(int version, const CVersionPosition& entry) {
    if (!IsVersion(version))
        return;
    // The number of rows stored comes from the given entry's count, capped at kLetterCount, not
    // from this entry's choice count.
    for (int r = 0; r < std::min(entry.count, kLetterCount); ++r)
        rowTable_->rowAnswers[r][version] = entry.rowAnswers[r];
}

int CTestQuestion::CheckStoredOrder(const CQuestion& question) {
    if (!HasAnswerOrders(type_))
        return 1;
    const QString order = GetVersionOrder(0);
    // Only version 0's order is checked: it fits when it is absent or has as many letters as the
    // question has answers.
    if (order.isEmpty() || order.size() == question.AnswersList().size())
        return 1;
    // A mismatch such as a stored "DABC" against a question that now has 5 answers marks the entry
    // invalid and clears the current test's valid-versions flag.
    invalid_ = 1;
    if (IBankSystem* system = BankSystem()) {
        if (CTest* test = system->GetCurrentTest())
            test->SetVersionsValid(0);
    }
    return type_ == kMatchingType ? kResponsesChanged : kChoicesChanged;
}

int CTestQuestion::FetchWhole(IBankSystem& system, CQuestion& question, bool refreshEntry) {
    constexpr int kNoStamp = 0;
    question.SetItemBankIndex(itemBankId_);
    question.SetObjectiveIndex(objectiveId_);
    question.SetQuestionIndex(questionIndex_);
    // The entry is passed only when refreshEntry is set.
    return system.FetchItemBankQuestion(refreshEntry ? this : nullptr, question, IBankSystem::kReadWhole,
                                        kNoStamp);
}

int CTestQuestion::PrepareForVersion(IBankSystem& system, const CTest& test, CQuestion& question, int version,
                                     bool refreshEntry, bool showMessages) {
    const int fetched = FetchWhole(system, question, refreshEntry);
    // Fetch failures are returned as they are, without an order message.
    if (fetched != 1)
        return fetched;
    return ArrangeForVersion(test, question, version, showMessages);
}

int CTestQuestion::ArrangeForVersion(const CTest& test, CQuestion& question, int version, bool showMessages) {
    if (!test.HasVersions())
        return 1;
    // The same code is returned with or without a message, because ShowOrderError returns its
    // argument.
    const auto refuse = [showMessages](int code) { return showMessages ? ShowOrderError(code) : code; };
    const int fits = CheckStoredOrder(question);
    if (fits != 1)
        return refuse(fits);
    // Only multiple-choice and matching questions have an order to apply; any other type succeeds
    // at this point.
    if (question.GetType() != kMultipleChoiceType && question.GetType() != kMatchingType)
        return 1;
    const int applied = ApplyVersionOrder(version, question);
    return applied == 1 ? 1 : refuse(applied);
}

int CTestQuestion::CheckOrderFits(int version, const QString& order, const CQuestion& question) const {
    const int changed = type_ == kMatchingType ? kResponsesChanged : kChoicesChanged;
    // The order must have exactly as many letters as the question has answers.
    if (order.size() != question.AnswersList().size())
        return changed;
    // Every displayed position must name one of the question's choices (or responses), once.
    if (choiceCount_ > order.size() || !IsPermutation(order, static_cast<int>(order.size())))
        return changed;
    // Version -1 skips the row check, since the base order has no version column.
    if (type_ == kMatchingType && version >= 0) {
        for (int r = 0; r < choiceCount_; ++r) {
            // Each row's answer in this version must name a letter that lies inside the order.
            const int letter = FirstLetter(rowTable_->rowAnswers[r][version]);
            if (letter < 0 || letter >= order.size())
                return changed;
        }
    }
    return 1;
}

int CTestQuestion::ApplyChoiceOrder(int version, CQuestion& question) const {
    const QString order = GetVersionOrder(version);
    if (order.isEmpty() || version < -1 || version >= kVersionCount)
        return kReorderFailed;
    // Only the first choiceCount_ letters, capped at kLetterCount, are checked and moved; a longer
    // order is accepted.
    const int shown = std::min(choiceCount_, kLetterCount);
    if (order.size() < shown)
        return kReorderFailed;
    for (int i = 0; i < shown; ++i) {
        const int letter = order[i].unicode() - u'A';
        if (letter < 0 || letter >= kLetterCount)
            return kReorderFailed;
    }
    CQuestion::LetterFrequencyBlock counts{};
    // The frequencies are read into a separate block first, so each write reads values from that
    // block rather than from the question.
    question.GetLetterFrequencies(counts);
    for (int i = 0; i < shown; ++i)
        question.SetLetterFrequency(counts, order[i].unicode() - u'A', i);
    return 1;
}

int CTestQuestion::ApplyVersionOrder(int version, CQuestion& question) const {
    // With no choices, there is nothing to reorder and the call succeeds.
    if (choiceCount_ == 0)
        return 1;
    if (version < -1 || version >= kVersionCount)
        return kReorderFailed;
    const QString order = GetVersionOrder(version);
    if (type_ == kMultipleChoiceType || type_ == kMatchingType) {
        // An empty order returns 0 for matching and kReorderFailed for multiple choice.
        if (order.isEmpty())
            return type_ == kMatchingType ? 0 : kReorderFailed;
        const int fits = CheckOrderFits(version, order, question);
        if (fits != 1)
            return fits;
    } else {
        // No arrangement of texts for any other type: nothing can be collected.
        return 0;
    }

    // The texts are collected before any is overwritten, because the list is rewritten in place:
    // with order "CAB", position 0 takes the former C text, then A, then B.
    QStringList collected;
    for (int i = 0; i < choiceCount_; ++i)
        collected << question.AnswersList()[order[i].unicode() - u'A'];

    if (type_ == kMultipleChoiceType) {
        // The version's answer is set before the frequencies move; a failure in ApplyChoiceOrder
        // returns after the answer was already changed.
        question.SetAnswer(GetVersionAnswer(version));
        const int moved = ApplyChoiceOrder(version, question);
        if (moved != 1)
            return moved;
    } else {
        std::vector<std::uint32_t>& map = question.ResetResponseOrder();
        // The response order is reset even for version -1, which leaves the map empty; a real
        // version pushes each row's first answer letter.
        if (version >= 0) {
            for (int r = 0; r < choiceCount_; ++r)
                map.push_back(static_cast<std::uint32_t>(FirstLetter(rowTable_->rowAnswers[r][version])));
        }
    }
    for (int i = 0; i < choiceCount_; ++i)
        question.AnswersList()[i] = collected[i];
    return 1;
}

QString CTestQuestion::OrderErrorText(int code) {
    switch (code) {
    case kResponsesChanged:
        return QStringLiteral(
            "The test question is invalid because the number of responses has been changed.\n"
            "The scramble order for this test question is corrupted.");
    case kChoicesChanged:
        return QStringLiteral("The test question is invalid because the number of choices has been changed.\n"
                              "The answer scramble order for this test question is corrupted.");
    case kReorderFailed:
        return QStringLiteral("Error reordering the test question answer. (Internal Logic Error)");
    default:
        // Any other code has no text, so ShowOrderError shows nothing for it.
        return {};
    }
}

int CTestQuestion::ShowOrderError(int code) {
    const QString text = OrderErrorText(code);
    // An empty text shows no prompt, and the code is returned unchanged so callers can pass it on.
    if (!text.isEmpty())
        platform::Prompt().Ok(text, platform::PromptIcon::Warning);
    return code;
}

int LoadReferencedQuestion(IBankSystem& system, CTestQuestion& entry, CQuestion& question) {
    question.SetItemBankIndex(entry.GetItemBankId());
    question.SetObjectiveIndex(entry.GetObjectiveId());
    question.SetQuestionIndex(entry.GetQuestionIndex());
    // This always passes the entry, with the literal arguments 1 and 0, whereas FetchWhole can
    // pass null.
    return system.FetchItemBankQuestion(&entry, question, 1, 0);
}
