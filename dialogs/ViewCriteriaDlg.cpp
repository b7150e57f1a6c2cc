/*
 * Builds the Qt window for the three view-criteria views on top of a CViewCriteriaForm, which
 * holds all the values and rules. exec first has the form load its state through Init, then
 * creates one row per category, the And/Or group and, in the compound view only, the type, level
 * and date fields. Check boxes and category lists write each change straight into the form through
 * signal connections, while the And/Or choice and the compound fields are read only when OK is
 * pressed. Ok hands them to the form's Submit and closes the dialog only when that returns 1.
 */
#include "dialogs/ViewCriteriaDlg.h"

#include "dialogs/DialogWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using dialog_widgets::ControlName;
using Kind = CViewCriteriaForm::Kind;

constexpr std::array<int, 8> kAttributeChecks{919, 932, 935, 939, 943, 948, 952, 957};

} // namespace

// The object name depends on the view, and the caption comes from the form, which also picks it by
// kind.
CViewCriteriaDlg::CViewCriteriaDlg(Kind kind, QWidget* parent) : QDialog(parent), form_(kind) {
    const int id = kind == Kind::Attributes ? 148 : kind == Kind::Keywords ? 109 : 1537;
    setObjectName(ControlName("dlg", id));
    setWindowTitle(form_.GetCaption());
}

// The widgets are created here rather than in the constructor, so packs, criteria and the item
// bank name set through GetForm() after construction are already in place when Build calls Init.
int CViewCriteriaDlg::exec() {
    Build();
    return QDialog::exec();
}

void CViewCriteriaDlg::Build() {
    // Init must run first, because every widget below takes its starting value from the form's
    // lists, checks and positions.
    form_.Init();
    const bool attributes = form_.GetKind() == Kind::Attributes;
    auto* layout = new QVBoxLayout(this);
    if (form_.GetKind() == Kind::Compound) {
        auto* name = new QLabel(QStringLiteral("Item Bank: ") + form_.GetItemBankName(), this);
        name->setObjectName(QStringLiteral("static974"));
        layout->addWidget(name);
    }
    auto* rows = new QGridLayout;
    // The form numbers categories 1..kCategoryCount, while the widget arrays use index category -
    // 1.
    for (int category = 1; category <= CViewCriteriaForm::kCategoryCount; ++category) {
        const int i = category - 1;
        checks_[i] = new QCheckBox(this);
        // In the Attributes view the check box names come from kAttributeChecks by row; the other
        // views number them from 3610.
        checks_[i]->setObjectName(ControlName("check", attributes ? kAttributeChecks[i] : 3610 + i));
        checks_[i]->setChecked(form_.IsCategoryChecked(category));
        auto* label = new QLabel(form_.GetLabel(category), this);
        label->setObjectName(ControlName("static", attributes ? 201 + i : 3201 + i));
        lists_[i] = new QComboBox(this);
        lists_[i]->setObjectName(ControlName("combo", attributes ? 309 + i : 301 + i));
        for (const auto& choice : form_.GetChoices(category))
            lists_[i]->addItem(choice.name);
        // The index is set before the signal is connected, so setting it does not call back into
        // the form.
        lists_[i]->setCurrentIndex(form_.GetSelection(category));
        // A row's list starts enabled only when its category is checked, the same rule the toggled
        // handler keeps afterwards.
        lists_[i]->setEnabled(checks_[i]->isChecked());
        // The lambda captures the 1-based category rather than the loop index, because the form's
        // setters take category numbers.
        connect(checks_[i], &QCheckBox::toggled, this, [this, category](bool on) {
            form_.SetCategoryChecked(category, on);
            lists_[category - 1]->setEnabled(on);
        });
        // SetSelection ignores a position the row does not have, such as -1 when the list is
        // emptied.
        connect(lists_[i], &QComboBox::currentIndexChanged, this,
                [this, category](int position) { form_.SetSelection(category, position); });
        rows->addWidget(checks_[i], i, 0);
        rows->addWidget(label, i, 1);
        rows->addWidget(lists_[i], i, 2);
    }
    rows->setColumnStretch(2, 1);
    layout->addLayout(rows);

    auto* operation = new QGroupBox(QStringLiteral("Operation"), this);
    and_ = new QRadioButton(QStringLiteral("And"), operation);
    and_->setObjectName(QStringLiteral("radio1750"));
    auto* orButton = new QRadioButton(QStringLiteral("Or"), operation);
    orButton->setObjectName(QStringLiteral("radio1751"));
    (form_.IsMatchAll() ? and_ : orButton)->setChecked(true);
    auto* operationLayout = new QHBoxLayout(operation);
    operationLayout->addWidget(and_);
    operationLayout->addWidget(orButton);
    layout->addWidget(operation);

    if (form_.GetKind() == Kind::Compound) {
        auto* conditions = new QFormLayout;
        // Each list is added as a labelled form row and returned, so that Ok can read its index
        // later.
        const auto addList = [&](int id, const char* label, const QStringList& entries, int position) {
            auto* box = new QComboBox(this);
            box->setObjectName(ControlName("combo", id));
            box->addItems(entries);
            box->setCurrentIndex(position);
            conditions->addRow(QString::fromLatin1(label), box);
            return box;
        };
        type_ = addList(1041, "Question Type:", CViewCriteriaForm::QuestionTypeEntries(),
                        form_.GetQuestionTypePosition());
        difficulty_ = addList(1039, "Level of Difficulty:", CViewCriteriaForm::DifficultyEntries(),
                              form_.GetDifficultyPosition());
        discrimination_ =
            addList(1040, "Level of Discrimination:", CViewCriteriaForm::DiscriminationEntries(),
                    form_.GetDiscriminationPosition());
        date_ = new QLineEdit(form_.GetDateText(), this);
        date_->setObjectName(QStringLiteral("edit812"));
        // This limit matches the one SetDateText applies to text set through the form.
        date_->setMaxLength(CViewCriteriaForm::kMaxDateLength);
        conditions->addRow(QStringLiteral("Not Used Since:\n     (MM/DD/YY)"), date_);
        layout->addLayout(conditions);
    }
    layout->addWidget(dialog_widgets::OkCancel(this, [this] { Ok(); }));
    // The window takes the size its layout needs and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int CViewCriteriaDlg::Ok() {
    // type_, difficulty_, discrimination_ and date_ exist only in the compound view, so they are
    // read only after the kind check.
    form_.SetMatchAll(and_->isChecked());
    if (form_.GetKind() == Kind::Compound) {
        form_.SetQuestionTypePosition(type_->currentIndex());
        form_.SetDifficultyPosition(difficulty_->currentIndex());
        form_.SetDiscriminationPosition(discrimination_->currentIndex());
        form_.SetDateText(date_->text());
    }
    // Submit shows its own message when it refuses; any status other than 1 leaves the dialog
    // open, so the user can correct the values or cancel.
    const int status = form_.Submit();
    if (status == 1)
        accept();
    return status;
}
