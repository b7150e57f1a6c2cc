/*
 * Builds the Keyword question page: eight labelled category boxes and a rich-text reference
 * editor, all fed from a CKeywordPageForm that reads and writes the question. LoadFromQuestion
 * fills the form first, then the editor and the boxes. SaveToQuestion and KeepKeywordSelections
 * pass the boxes' current positions back to the form. Saving and spell checking act only once the
 * page has been created; before that, saving returns 1 and leaves the question untouched.
 */
#include "dialogs/KeywordPage.h"

#include "dialogs/EditorText.h"
#include "dialogs/SpellCheckForm.h"
#include "richtext/RichTextEx.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

// A keyword box whose opened list is wide unless the box holds exactly one entry.
class CKeywordCombo : public QComboBox {
public:
    using QComboBox::QComboBox;

    // The list width is set from the entry count just before the list opens, and reset to the
    // normal width after it closes, so each opening starts from that width.
    void showPopup() override {
        view()->setMinimumWidth(CKeywordPageForm::DropDownWidth(count()));
        QComboBox::showPopup();
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        view()->setMinimumWidth(CKeywordPageForm::kNormalDropWidth);
    }
};

namespace {

constexpr int kReferenceControl = 3211;

} // namespace

CKeywordPage::CKeywordPage(const QuestionPageContext& context, QWidget* parent)
    : CQuestionPageWidget(QuestionPageKind::Keyword, question_page::kKeywordDialog, QStringLiteral("Keyword"),
                          context, parent) {
    form_.SetQuestion(context.question);
    form_.SetKeywordPack(context.keywordPack);
    setObjectName(QStringLiteral("dlg401"));
    auto* grid = new QGridLayout;
    for (int n = 1; n <= CKeywordPageForm::kCategoryCount; ++n) {
        labels_[n - 1] = new QLabel(this);
        labels_[n - 1]->setObjectName(QStringLiteral("static%1").arg(3200 + n));
        boxes_[n - 1] = new CKeywordCombo(this);
        boxes_[n - 1]->setObjectName(QStringLiteral("combo%1").arg(300 + n));
        // Two columns of four categories.
        const int row = ((n - 1) % 4) * 2;
        const int column = (n - 1) / 4;
        grid->addWidget(labels_[n - 1], row, column);
        grid->addWidget(boxes_[n - 1], row + 1, column);
    }
    reference_ = AddEditor(kReferenceControl, kReferenceControl);
    reference_->setObjectName(QStringLiteral("rich%1").arg(kReferenceControl));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(QStringLiteral("Reference/Notes:"), this));
    layout->addWidget(reference_, 1);
}

void CKeywordPage::LoadFromQuestion() {
    form_.LoadFromQuestion();
    reference_->SetRTF(form_.GetReference());
    FillKeywordBoxes();
}

void CKeywordPage::FillKeywordBoxes() {
    for (int n = 1; n <= CKeywordPageForm::kCategoryCount; ++n) {
        CKeywordCombo* box = boxes_[n - 1];
        box->clear();
        box->addItems(form_.GetEntries(n));
        // The form's selection is applied after the entries are added; -1 leaves the box with no
        // current entry.
        box->setCurrentIndex(form_.GetSelection(n));
        labels_[n - 1]->setText(form_.GetLabel(n));
    }
}

void CKeywordPage::Activate() {
    // A page that is already created returns at once, so the reference editor is made the sheet's
    // active editor only on the first activation.
    if (IsCreated())
        return;
    CQuestionPageWidget::Activate();
    if (Context().sheet)
        Context().sheet->SetActiveEditor(reference_);
}

std::array<int, CKeywordPageForm::kCategoryCount> CKeywordPage::SelectedPositions() const {
    std::array<int, CKeywordPageForm::kCategoryCount> positions{};
    for (int n = 0; n < CKeywordPageForm::kCategoryCount; ++n)
        positions[n] = boxes_[n]->currentIndex();
    return positions;
}

int CKeywordPage::SaveToQuestion() {
    if (!IsCreated())
        return 1;
    // The box positions are handed to the form before it saves, so the keyword choices and the
    // reference go into the question together.
    form_.ReadSelections(SelectedPositions());
    return form_.SaveToQuestion(GetStorableRtf(reference_->GetRTF()));
}

void CKeywordPage::KeepKeywordSelections() {
    form_.ReadSelections(SelectedPositions());
}

// The boxes are refilled because their entries and labels come from the pack.
void CKeywordPage::SetKeywordPack(CKeywordPack* pack) {
    form_.SetKeywordPack(pack);
    FillKeywordBoxes();
}

void CKeywordPage::FillSpellCheck(CSpellCheckForm& form) {
    // The reference is checked only while it is being edited here.
    if (!IsCreated())
        return;
    form.Reference() = reference_->GetRTF();
    form.SetCheckReference(true);
}

void CKeywordPage::TakeSpellCheck(CSpellCheckForm& form) {
    // The checked text is written back only to a page that was created, matching FillSpellCheck,
    // which supplied it only then.
    if (IsCreated())
        PutEditorText(*reference_, form.Reference());
}
