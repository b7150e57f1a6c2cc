/*
 * Builds the attribute dialogs' forms on the generic term-list, term and labels forms. Each
 * constructor hands its base the attribute wording and the status numbers used for refusals. Only
 * the list form adds behaviour of its own: it asks the main database before a term is deleted.
 */
#include "dialogs/AttributeForms.h"

#include "database/MidMainBankEx.h"

CEditAttributeListForm::CEditAttributeListForm()
    : CTermListForm(
          {QStringLiteral("You have reach the maximum 250 attribute limit for this attribute list."),
           QStringLiteral("Do you want to delete the selected attribute?"),
           QStringLiteral("Error deleting attribute from attribute array. (Internal error)"),
           kQueryFailedMessage, kInUseMessage}) {}

// Without a main database the user is told so and the deletion is refused. With a database, the
// query writes into count how many of the owner's item banks use this category and index.
// TakeUseCount turns the query's result and that count into the answer.
int CEditAttributeListForm::CheckDeletable(CAttributeItem& entry) {
    if (!mainDatabase_) {
        platform::Prompt().Ok(kNoDatabaseMessage);
        return kRefused;
    }
    int count = 0;
    const int asked =
        mainDatabase_->CountItemBanksWithAttribute(entry.ownerId, entry.category, entry.index, count);
    return TakeUseCount(entry, asked, count);
}

CEditAttributeForm::CEditAttributeForm()
    : CTermForm(
          {QStringLiteral("Edit Attribute"),
           QStringLiteral("Add Attribute"),
           QStringLiteral("Please enter an attribute."),
           {QStringLiteral("Single quote (') is not allowed in the attribute. Please try again."),
            kSingleQuoteRefused,
            QStringLiteral("Pipe (|) is not allowed in the attribute. Please try again."), kPipeRefused},
           QStringLiteral("Attribute term has already been used. Please try a different term.")},
          kMaxTermLength) {}

CEditAttributeLabelsForm::CEditAttributeLabelsForm()
    : CLabelsForm(
          {QStringLiteral("Attribute label cannot be blank. Please try again."),
           kLabelBlank,
           {QStringLiteral("Single quote (') is not allowed in the attribute label. Please try again."),
            kLabelQuoteRefused,
            QStringLiteral("Pipe (|) is not allowed in the attribute label. Please try again."),
            kLabelPipeRefused}}) {}
