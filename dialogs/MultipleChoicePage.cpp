/*
 * Builds the Multiple-Choice Answer tab: an explanation editor, five choice editors with correct
 * boxes labelled A–E, an And/Or group, two keep-order boxes and More.... The rules live in the
 * CMultipleChoiceAnswerForm member. LoadFromQuestion loads the form and pushes its values into the
 * controls; Save pulls the controls into the form and lets it save. More... makes a partial save,
 * runs the More dialog on the form's working choices and answer set, and redisplays the first
 * five. The spell-check hooks copy editor texts out to a CSpellCheckForm and back.
 */
#include "dialogs/MultipleChoicePage.h"

#include "dialogs/ChoiceEditorDialogs.h"
#include "dialogs/DialogWidgets.h"
#include "dialogs/SpellCheckForm.h"
#include "richtext/RichTextEx.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

CPropertyPageTabMultipleChoice::CPropertyPageTabMultipleChoice(const QuestionPageContext& context,
                                                               QWidget* parent)
    : CQuestionPageWidget(QuestionPageKind::Answer, question_page::kMultipleChoiceDialog,
                          QStringLiteral("Answer"), context, parent) {
    explanation_ = AddEditor(kExplanationId, kExplanationId);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Explanation/Rationale:"), this), 0, 0, 1, 3);
    layout->addWidget(explanation_, 1, 0, 1, 3);
    // The explanation takes rows 0–1, the choices take rows 2–6 and the bottom controls take row
    // 7; each choice's label letter is 'A' plus its index.
    for (int i = 0; i < CMultipleChoiceAnswerForm::kShownChoices; ++i) {
        correct_.at(i) = new QCheckBox(this);
        correct_.at(i)->setObjectName(QStringLiteral("check%1").arg(kCorrectIds.at(i)));
        choices_.at(i) = AddEditor(kChoiceIds.at(i), kExplanationId);
        layout->addWidget(correct_.at(i), 2 + i, 0, Qt::AlignTop);
        layout->addWidget(new QLabel(QStringLiteral("%1:").arg(QChar(u'A' + i)), this), 2 + i, 1,
                          Qt::AlignTop);
        layout->addWidget(choices_.at(i), 2 + i, 2);
    }
    auto* operatorBox = new QGroupBox(QStringLiteral("Operator"), this);
    and_ = new QRadioButton(QStringLiteral("And"), operatorBox);
    and_->setObjectName(QStringLiteral("radio1003"));
    or_ = new QRadioButton(QStringLiteral("Or"), operatorBox);
    or_->setObjectName(QStringLiteral("radio1005"));
    auto* operatorLayout = new QHBoxLayout(operatorBox);
    operatorLayout->addWidget(and_);
    operatorLayout->addWidget(or_);
    keepAnswerOrder_ = new QCheckBox(QStringLiteral("   Keep\n Answer\n   Order"), this);
    keepAnswerOrder_->setObjectName(QStringLiteral("check1036"));
    keepQuestionOrder_ = AddKeepQuestionOrderBox(QStringLiteral("   Keep\nQuestion\n   Order"));
    more_ = dialog_widgets::CommandButton(this, QStringLiteral("More..."), 3621);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(operatorBox);
    bottom->addWidget(keepAnswerOrder_);
    bottom->addWidget(keepQuestionOrder_);
    bottom->addWidget(more_);
    layout->addLayout(bottom, 7, 0, 1, 3);

    // The radio buttons update the form as soon as they are clicked, because Save never reads them
    // back.
    connect(and_, &QRadioButton::clicked, this,
            [this] { form_.SetOperator(CMultipleChoiceAnswerForm::kOperatorAnd); });
    connect(or_, &QRadioButton::clicked, this,
            [this] { form_.SetOperator(CMultipleChoiceAnswerForm::kOperatorOr); });
    connect(more_, &QPushButton::clicked, this, &CPropertyPageTabMultipleChoice::OnMore);

    // The default runner returns 1 when the More dialog is accepted and 2 otherwise. The dialog
    // edits the choices and the mask through pointers to the lists passed in, which are the form's
    // own working copy. SetMoreDialogRunner can replace it.
    moreRunner_ = [this](QStringList& choices, AnswerLetterSet& mask) {
        CMultipleChoiceMoreDlg dialog(this);
        dialog.SetFontList(Context().fontList);
        dialog.SetMultimediaPath(Context().multimediaFolder);
        dialog.SetSpellCheckFolder(Context().spellCheckFolder);
        dialog.SetChoices(&choices, &mask);
        return dialog.exec() == QDialog::Accepted ? 1 : 2;
    };
}

void CPropertyPageTabMultipleChoice::LoadFromQuestion() {
    form_.LoadFromQuestion(Context().question);
    ShowChoices(true);
}

void CPropertyPageTabMultipleChoice::ShowChoices(bool withExplanation) {
    form_.ShowChoices(withExplanation);
    // The explanation editor is reloaded only on a full load. After More..., whatever the user
    // typed in it stays.
    if (withExplanation)
        explanation_->SetRTF(form_.ExplanationToShow());
    for (int i = 0; i < CMultipleChoiceAnswerForm::kShownChoices; ++i) {
        choices_.at(i)->SetRTF(form_.ShownChoice(i));
        correct_.at(i)->setChecked(form_.IsCorrect(i));
    }
    and_->setChecked(form_.GetOperator() == CMultipleChoiceAnswerForm::kOperatorAnd);
    or_->setChecked(form_.GetOperator() == CMultipleChoiceAnswerForm::kOperatorOr);
    keepAnswerOrder_->setChecked(form_.IsKeepAnswerOrder());
    keepQuestionOrder_->setChecked(form_.IsKeepQuestionOrder());
}

int CPropertyPageTabMultipleChoice::Save(bool full) {
    for (int i = 0; i < CMultipleChoiceAnswerForm::kShownChoices; ++i) {
        // Each editor's text, with its empty flag, goes into the form; the empty flags decide
        // CheckChoiceCount's result.
        form_.SetEditor(i, ReadEditor(*choices_.at(i)));
        form_.SetCorrect(i, correct_.at(i)->isChecked());
    }
    form_.SetExplanation(explanation_->GetRTF());
    form_.SetKeepAnswerOrder(keepAnswerOrder_->isChecked());
    form_.SetKeepQuestionOrder(keepQuestionOrder_->isChecked());
    // full is true when called from SaveToQuestion and false when called from OnMore.
    return form_.SaveToQuestion(full);
}

void CPropertyPageTabMultipleChoice::OnMore() {
    // The partial save puts the edited five into the working copy so the More dialog sees them.
    // When it refuses (too few choices or a gap), the dialog is not opened.
    if (Save(false) != 1)
        return;
    // Any result but 1 leaves the controls as they were.
    if (moreRunner_(form_.WorkingChoices(), form_.AnswerSet()) != 1)
        return;
    // false keeps the explanation editor's current text.
    ShowChoices(false);
}

void CPropertyPageTabMultipleChoice::FillSpellCheck(CSpellCheckForm& form) {
    form.Explanation() = explanation_->GetRTF();
    // The five choices shown, empty ones too.
    form.Choices().clear();
    for (CRichTextEx* choice : choices_)
        form.Choices() << choice->GetRTF();
}

void CPropertyPageTabMultipleChoice::TakeSpellCheck(CSpellCheckForm& form) {
    PutEditorText(*explanation_, form.Explanation());
    // The loop is bounded by both sizes, so a shorter list from the form leaves the remaining
    // editors untouched.
    for (int i = 0; i < static_cast<int>(choices_.size()) && i < form.Choices().size(); ++i)
        PutEditorText(*choices_.at(static_cast<std::size_t>(i)), form.Choices().at(i));
}
