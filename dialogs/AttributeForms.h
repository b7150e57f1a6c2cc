#pragma once

#include "dialogs/TermListForms.h"
#include "model/AttributePack.h"

class CMidMainBank;

// The attribute list dialog: the terms of the logged-in user's eight attribute categories. A stored
// term may be deleted only while none of its owner's item banks uses it (asked of the main
// database).
class CEditAttributeListForm : public CTermListForm<CAttributePack> {
public:
    inline static const QString kNoDatabaseMessage =
        QStringLiteral("Error obtaining CMidMainBankEx pointer for checking the attribute being used before "
                       "deleting. (Internal Login Error)");
    inline static const QString kQueryFailedMessage = QStringLiteral(
        "Error obtaining being-used status of the attribute before deleting. (Internal Login Error)");
    inline static const QString kInUseMessage =
        QStringLiteral("Unable to delete the selected attribute because it has been used in an item bank.");

    CEditAttributeListForm();

    void SetAttributeSet(CAttributePack* attributes) { SetPack(attributes); }
    void SetMainDatabase(CMidMainBank* database) { mainDatabase_ = database; }

protected:
    int CheckDeletable(CAttributeItem& entry) override;

private:
    CMidMainBank* mainDatabase_ = nullptr;
};

// The term dialog of an attribute (at most 20 characters).
class CEditAttributeForm : public CTermForm<CAttributePack> {
public:
    static constexpr int kMaxTermLength = 20;
    static constexpr int kSingleQuoteRefused = 5209;
    static constexpr int kPipeRefused = 5210;

    CEditAttributeForm();

    void SetAttribute(CAttributeItem* entry) { SetEntry(entry); }
    void SetAttributeSet(const CAttributePack* attributes) { SetPack(attributes); }
};

// The labels of the eight attribute categories.
class CEditAttributeLabelsForm : public CLabelsForm<CAttributePack> {
public:
    static constexpr int kLabelQuoteRefused = 5206;
    static constexpr int kLabelPipeRefused = 5207;
    static constexpr int kLabelBlank = 5208;

    CEditAttributeLabelsForm();

    void SetAttributeSet(CAttributePack* attributes) { SetPack(attributes); }
};
