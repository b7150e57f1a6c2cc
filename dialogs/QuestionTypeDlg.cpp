/*
 * Lets the user pick one of five question types with radio buttons. CQuestionTypeForm maps between
 * the caller's int (types 1 to 5, reached through the pointer given to SetResult) and the
 * button-group index 0 to 4. exec checks the starting button from that int, and OK writes the
 * checked index plus one back. The dialog closes only when a button is checked and a result
 * pointer is set, so SetResult must be called before exec for the value to be read or written.
 */
#include "dialogs/QuestionTypeDlg.h"

#include "dialogs/DialogWidgets.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

int CQuestionTypeForm::InitialSelection() const {
    // With no result pointer, or a value outside 1..5, the fallback type 2 is used; e.g. a caller
    // value of 7 gives index 1, Multiple Choice.
    const int type = result_ ? *result_ : kFallbackType;
    return (type >= 1 && type <= kChoiceCount ? type : kFallbackType) - 1;
}

// Returns 1 after storing. 0 leaves the caller's int untouched, e.g. for selection -1 when no
// button is checked.
int CQuestionTypeForm::Accept(int selection) const {
    if (!result_ || selection < 0 || selection >= kChoiceCount)
        return 0;
    *result_ = selection + 1;
    return 1;
}

CQuestionTypeDlg::CQuestionTypeDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlg162"));
    setWindowTitle(QStringLiteral("Question Type"));
    static constexpr std::array<const char*, CQuestionTypeForm::kChoiceCount> kTexts{
        "True False", "Multiple Choice", "Matching", "Essay/Problem", "Fill In"};
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < CQuestionTypeForm::kChoiceCount; ++i) {
        buttons_[i] = new QRadioButton(QString::fromLatin1(kTexts[i]), this);
        // The object names radio1601 to radio1605 follow the group index, not the order on screen.
        buttons_[i]->setObjectName(QStringLiteral("radio%1").arg(1601 + i));
        group->addButton(buttons_[i], i);
    }
    QDialogButtonBox* buttons = dialog_widgets::OkCancel(this, [this] { Ok(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select a question type:"), this));
    // "Fill In" stands above "Essay/Problem" on the screen; the group keeps the type order.
    for (const int i : {0, 1, 2, 4, 3})
        layout->addWidget(buttons_[i]);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CQuestionTypeDlg::ShowValues() {
    // InitialSelection always lies in 0..4, so this index into buttons_ stays in range.
    buttons_[form_.InitialSelection()]->setChecked(true);
}

int CQuestionTypeDlg::exec() {
    ShowValues();
    return QDialog::exec();
}

int CQuestionTypeDlg::Ok() {
    // Stays -1 when no button is checked, which Accept refuses.
    int selection = -1;
    for (int i = 0; i < CQuestionTypeForm::kChoiceCount; ++i) {
        if (buttons_[i]->isChecked())
            selection = i;
    }
    const int status = form_.Accept(selection);
    // Only a stored result closes the dialog; otherwise it stays open and the status is still
    // returned.
    if (status == 1)
        accept();
    return status;
}
