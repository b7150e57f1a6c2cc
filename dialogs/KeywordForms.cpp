/*
 * Implements the keyword versions of the generic term-list, term and labels forms. Each
 * constructor hands its messages and refusal codes to the template base. The overrides add what
 * depends on an item bank: the locked state that disables OK, the earlier-format length limit and
 * notice, and the database query that decides whether a keyword may be deleted.
 */
#include "dialogs/KeywordForms.h"

#include "database/MidItemBankEx.h"
#include "model/ItemBank.h"
#include "model/UserIds.h"

CEditKeywordListForm::CEditKeywordListForm()
    : CTermListForm({QStringLiteral("You have reach the maximum 250 keyword limit for this keyword list."),
                     QStringLiteral("Do you want to delete the selected keyword?"),
                     QStringLiteral("Error deleting Keyword from Keyword array. (Internal error)"),
                     kQueryFailedMessage, kInUseMessage}) {}

QString CEditKeywordListForm::GetItemBankName() const {
    return itemBank_ ? itemBank_->GetName() : QString();
}

bool CEditKeywordListForm::IsOkEnabled() const {
    return !itemBank_ || !itemBank_->IsLocked();
}

// Otherwise the item bank's database counts the questions that use the keyword, and TakeUseCount
// turns the query result and the count into the answer.
int CEditKeywordListForm::CheckDeletable(CKeyword& entry) {
    // The default set has no questions to ask about.
    if (GetUserId() == user_id::kAdministrator && !itemBank_)
        return 1;
    CMidItemBankEx* database = itemBank_ ? itemBank_->GetDatabase() : nullptr;
    if (!database) {
        platform::Prompt().Ok(kNoDatabaseMessage);
        return kRefused;
    }
    int count = 0;
    const int asked = database->GetKeywordUseCount(entry.category, entry.index, count);
    return TakeUseCount(entry, asked, count);
}

CEditKeywordForm::CEditKeywordForm()
    : CTermForm({QStringLiteral("Edit Keyword"),
                 QStringLiteral("Add Keyword"),
                 QStringLiteral("Please enter a Keyword."),
                 {QStringLiteral("Single quote (') is not allowed in the keyword. Please try again."),
                  kSingleQuoteRefused,
                  QStringLiteral("Pipe (|) is not allowed in the keyword. Please try again."), kPipeRefused},
                 QStringLiteral("Keyword term has already been used. Please try a different term.")},
                kMaxTermLength) {}

bool CEditKeywordForm::IsEarlierFormat() const {
    return currentItemBank_ && currentItemBank_->GetReserved() != CItemBank::kCurrentFormat;
}

// The earlier-format notice is shown once, right after the base initialisation, when the dialog
// opens.
void CEditKeywordForm::Init() {
    CTermForm::Init();
    if (IsEarlierFormat())
        platform::Prompt().Ok(kEarlierFormatMessage);
}

int CEditKeywordForm::CheckLength(const QString& term) const {
    if (int refused = CTermForm::CheckLength(term); refused != 1)
        return refused;
    // The base limit is checked first; an earlier-format file then caps the term at 30. For
    // example, a 35-character term passes the 50 limit but is refused here.
    if (IsEarlierFormat() && term.size() > kEarlierFormatLength) {
        platform::Prompt().Ok(kEarlierFormatMessage);
        return data_exchange::kRefused;
    }
    return 1;
}

CEditKeywordLabelsForm::CEditKeywordLabelsForm()
    : CLabelsForm({QStringLiteral("Keyword label cannot be blank. Please try again."),
                   kLabelBlank,
                   {QStringLiteral("Single quote (') is not allowed in the keyword label. Please try again."),
                    kLabelQuoteRefused,
                    QStringLiteral("Pipe (|) is not allowed in the keyword label. Please try again."),
                    kLabelPipeRefused}}) {}

void CEditKeywordLabelsForm::Init() {
    CLabelsForm::Init();
    itemBankName_ = itemBank_ ? itemBank_->GetName() : QString();
    // Without an item bank OK stays enabled; a locked item bank disables it.
    okEnabled_ = !itemBank_ || !itemBank_->IsLocked();
}
