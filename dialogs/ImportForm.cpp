#include "dialogs/ImportForm.h"

#include "model/ItemBank.h"

void CImportForm::InitDialog() {
    owner_ = itemBank_ && itemBank_->IsPrimaryOwner();
    itemBankName_ = owner_ ? itemBank_->GetName() : QString();
    // Append cannot be chosen without it being offered.
    if (!owner_)
        choice_ = kNewItemBank;
}

void CImportForm::Accept() const {
    if (result_)
        *result_ = choice_;
}
