/*
 * Adds the keyword names that go with a question to an item bank's keyword pack and points the
 * question's per-category keyword indexes at them. OpenItemBankKeywords opens the bank and reloads
 * the shared itemBankKeywordPack_. MergeKeywordsIntoItemBank adds any missing names and saves the
 * whole set in one call, while RemapQuestionKeywords writes each new keyword record as it goes.
 * MapQuestionKeywordNames then turns names into indexes, so it only finds a name after a merge or
 * remap has put it in the pack. QuestionKeywordNames goes the other way, from a question's indexes
 * to one name per category.
 */
#include "database/MidItemBankEx.h"
#include "database/QuestionTables.h"
#include "model/ItemBank.h"
#include "model/KeywordPack.h"
#include "model/Question.h"
#include "model/Status.h"
#include "system/BankSystem.h"

namespace {

const QString kOpenForCopyFailed = QStringLiteral("Error opening an item bank for copying question.");
const QString kNotOpened = QStringLiteral("The target item bank is not opened. (Internal Logic error)");

// The name that stands for a keyword of the category; empty for none.
QString KeywordName(const QStringList& names, int category) {
    // Category 1 reads index 0. A list shorter than the category count gives an empty string
    // through QStringList::value, so a missing entry counts as no keyword, the same as the none
    // text in any letter case.
    const QString name = names.value(category - 1).trimmed();
    return name.compare(kNoneKeywordText, Qt::CaseInsensitive) == 0 ? QString() : name;
}

std::unique_ptr<CKeyword> NewKeyword(const QString& name, int category, int ownerId) {
    auto keyword = std::make_unique<CKeyword>();
    keyword->text = name;
    keyword->category = category;
    keyword->ownerId = ownerId;
    keyword->used = 1;
    return keyword;
}

} // namespace

int CBankSystem::OpenItemBankKeywords(CItemBank* itemBank) {
    if (!itemBank)
        return ShowMessage(kOpenForCopyFailed, status::kInternalLogicError);
    const int result = OpenItemBank(itemBank, false);
    if (result != 1)
        return ShowMessage(kOpenForCopyFailed, result);
    if (!itemBank->GetDatabase())
        return ShowMessage(kNotOpened, status::kInternalLogicError);
    // The pack is replaced by a fresh load on every call, so additions that were never saved are
    // dropped here.
    return LoadItemBankKeywords();
}

int CBankSystem::MergeKeywordsIntoItemBank(CItemBank* itemBank, const QStringList& names) {
    int result = OpenItemBankKeywords(itemBank);
    if (result != 1)
        return result;

    bool added = false;
    for (int category = 1; category <= CKeywordSet::kCategoryCount; ++category) {
        const QString name = KeywordName(names, category);
        // A name already in the pack for this category is skipped, so repeated calls with the same
        // names add nothing twice.
        if (name.isEmpty() || itemBankKeywordPack_->FindByName(category, name))
            continue;
        auto keyword = NewKeyword(name, category, CurrentUserId());
        // Marked as added: the save writes only what its marks ask for.
        keyword->added = 1;
        itemBankKeywordPack_->Add(category, std::move(keyword));
        added = true;
    }
    // When every name was empty or already present, the database is not written at all.
    if (!added)
        return 1;
    result = itemBank->GetDatabase()->SaveKeywordLists(itemBankKeywordPack_->GetSet());
    if (result != 1) {
        // The pack is reloaded after a failed save, so it does not keep keywords that never
        // reached the database.
        LoadItemBankKeywords();
        return ShowMessage(QStringLiteral("Error update keyword to item bank database."), result);
    }
    return 1;
}

int CBankSystem::MapQuestionKeywordNames(CQuestion& question, const QStringList& names) {
    // LoadItemBankKeywords always creates a pack, so the lookups below have an object even when no
    // bank is open; that pack is then empty and any non-empty name fails.
    if (!itemBankKeywordPack_)
        LoadItemBankKeywords();
    for (int category = 1; category <= CKeywordSet::kCategoryCount; ++category) {
        const QString name = KeywordName(names, category);
        if (name.isEmpty()) {
            // An empty or none name clears the category by setting index 0.
            question.SetKeywordIndex(category, 0);
            continue;
        }
        const CKeyword* keyword = itemBankKeywordPack_->FindByName(category, name);
        // The question may already have earlier categories set when this fails, since each index
        // is written as soon as it is resolved.
        if (!keyword)
            return ShowMessage(QStringLiteral("Error retrieving the keyword data from the pack keyword. "
                                              "(Internal Logic Error)"),
                               status::kInternalLogicError);
        question.SetKeywordIndex(category, keyword->index);
    }
    return 1;
}

int CBankSystem::RemapQuestionKeywords(CItemBank* itemBank, CQuestion& question, const QStringList& names) {
    int result = OpenItemBankKeywords(itemBank);
    if (result != 1)
        return result;
    CMidItemBankEx& database = *itemBank->GetDatabase();

    for (int category = 1; category <= CKeywordSet::kCategoryCount; ++category) {
        const QString name = KeywordName(names, category);
        if (name.isEmpty() || itemBankKeywordPack_->FindByName(category, name))
            continue;
        auto keyword = NewKeyword(name, category, CurrentUserId());
        // Each new keyword is written to the database before it enters the pack, so a failure
        // partway leaves the earlier ones saved in both places.
        result = database.AddKeywordRecord(category, *keyword);
        if (result != 1)
            return ShowMessage(QStringLiteral("Error adding keyword to item bank database."), result);
        itemBankKeywordPack_->Add(category, std::move(keyword));
    }
    result = MapQuestionKeywordNames(question, names);
    if (result != 1)
        return result;
    // Only the header part of the question is written, which is where the keyword indexes are
    // kept.
    result = database.UpdateQuestionWithRetry(question, CQuestionTables::kWriteHeader);
    if (result != 1)
        return ShowMessage(QStringLiteral("Error updating question to item bank database."), result);
    return 1;
}

int CBankSystem::CopyQuestionKeywords(CItemBank* itemBank, CQuestion& question, const QStringList& names) {
    int result = MergeKeywordsIntoItemBank(itemBank, names);
    if (result != 1)
        return ShowMessage(
            QStringLiteral("Error merging the keywords from the question to item bank database."), result);
    result = MapQuestionKeywordNames(question, names);
    if (result != 1)
        return result;
    // The merge succeeded only after OpenItemBankKeywords confirmed a database, so GetDatabase is
    // not null here.
    result = itemBank->GetDatabase()->UpdateQuestionWithRetry(question, CQuestionTables::kWriteHeader);
    if (result != 1)
        return ShowMessage(QStringLiteral("Error updating question to item bank database."), result);
    return 1;
}

int CBankSystem::AddQuestionCopy(CItemBank* itemBank, CQuestion& copy, const QStringList& names) {
    int result = MergeKeywordsIntoItemBank(itemBank, names);
    if (result != 1)
        return ShowMessage(
            QStringLiteral("Error marking the keyword for the target question \"%1\".").arg(copy.GetName()),
            result);
    result = MapQuestionKeywordNames(copy, names);
    if (result != 1)
        return result;
    result = itemBank->GetDatabase()->AddQuestion(copy, false);
    // A duplicate question name is returned to the caller without a message, so the caller decides
    // how to handle it.
    if (result == status::kNameAlreadyUsed || result == 1)
        return result;
    return ShowMessage(
        QStringLiteral("Error adding new selected question \"%1\" to the target item bank database.")
            .arg(copy.GetName()),
        result);
}

QStringList CBankSystem::QuestionKeywordNames(const CQuestion& question) const {
    QStringList names;
    for (int category = 1; category <= CKeywordSet::kCategoryCount; ++category)
        names.append(itemBankKeywordPack_
                         ? itemBankKeywordPack_->GetKeywordName(category, question.GetKeywordIndex(category))
                         : QString());
    return names;
}
