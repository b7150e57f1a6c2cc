/*
 * Qt widgets of the Answer tab for True-False questions and for Fill-In and Essay/Problem
 * questions. Each page keeps a form object between its widgets and the question. LoadFromQuestion
 * has the form read the question and then fills the widgets from the form. SaveToQuestion copies
 * the widgets into the form and lets the form write the question, returning the form's status.
 * FillSpellCheck and TakeSpellCheck hand the editor texts to a spell-check form and put the
 * checked texts back into the same editors.
 */
#include "dialogs/AnswerPages.h"

#include "dialogs/SpellCheckForm.h"
#include "model/Question.h"
#include "richtext/RichTextEx.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

CPropertyPageTabTrueFalse::CPropertyPageTabTrueFalse(const QuestionPageContext& context, QWidget* parent)
    : CQuestionPageWidget(QuestionPageKind::Answer, question_page::kTrueFalseDialog, QStringLiteral("Answer"),
                          context, parent) {
    answerA_ = new QRadioButton(QStringLiteral("A:"), this);
    answerA_->setObjectName(QStringLiteral("radio1752"));
    answerB_ = new QRadioButton(QStringLiteral("B:"), this);
    answerB_->setObjectName(QStringLiteral("radio1753"));
    // F1 in any of the three editors gives the explanation's help.
    textA_ = AddEditor(1702, kExplanationId);
    textB_ = AddEditor(1504, kExplanationId);
    explanation_ = AddEditor(kExplanationId, kExplanationId);
    keepQuestionOrder_ = AddKeepQuestionOrderBox();

    auto* layout = new QGridLayout(this);
    layout->addWidget(answerA_, 0, 0, Qt::AlignTop);
    layout->addWidget(textA_, 0, 1);
    layout->addWidget(answerB_, 1, 0, Qt::AlignTop);
    layout->addWidget(textB_, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Explanation/Rationale:"), this), 2, 0, 1, 2);
    layout->addWidget(explanation_, 3, 0, 1, 2);
    layout->addWidget(keepQuestionOrder_, 4, 0, 1, 2);

    // The radio buttons write the answer into the form as soon as they are clicked. SaveToQuestion
    // never reads them, so the answer saved is the one the form already holds.
    connect(answerA_, &QRadioButton::clicked, this,
            [this] { form_.SetAnswer(CTrueFalseAnswerForm::kAnswerA); });
    connect(answerB_, &QRadioButton::clicked, this,
            [this] { form_.SetAnswer(CTrueFalseAnswerForm::kAnswerB); });
}

void CPropertyPageTabTrueFalse::LoadFromQuestion() {
    form_.LoadFromQuestion(Context().question);
    explanation_->SetRTF(form_.GetExplanation());
    // Editor B shows the question's false text and editor A its true text, and SaveToQuestion
    // keeps the same mapping.
    textB_->SetRTF(form_.GetFalseText());
    textA_->SetRTF(form_.GetTrueText());
    answerA_->setChecked(form_.GetAnswer() == CTrueFalseAnswerForm::kAnswerA);
    answerB_->setChecked(form_.GetAnswer() == CTrueFalseAnswerForm::kAnswerB);
    keepQuestionOrder_->setChecked(form_.IsKeepQuestionOrder());
}

int CPropertyPageTabTrueFalse::SaveToQuestion() {
    // The form must have been loaded with a question first. Otherwise its SaveToQuestion returns
    // status::kInternalLogicError and the edited values are not stored.
    form_.SetExplanation(explanation_->GetRTF());
    form_.SetFalseText(textB_->GetRTF());
    form_.SetTrueText(textA_->GetRTF());
    form_.SetKeepQuestionOrder(keepQuestionOrder_->isChecked());
    return form_.SaveToQuestion();
}

// The dialog id depends on the question's type. The Fill-In dialog id is used only for a Fill-In
// question. Any other type, or no question at all, gets the Essay/Problem id.
CPropertyPageTabFillInAndEssay::CPropertyPageTabFillInAndEssay(const QuestionPageContext& context,
                                                               QWidget* parent)
    : CQuestionPageWidget(QuestionPageKind::Answer,
                          context.question && context.question->GetType() == kFillInType
                              ? question_page::kFillInDialog
                              : question_page::kEssayProblemDialog,
                          QStringLiteral("Answer"), context, parent) {
    explanation_ = AddEditor(kExplanationId, kExplanationId);
    keepQuestionOrder_ = AddKeepQuestionOrderBox();
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Explanation/Rationale:"), this), 0, 0);
    layout->addWidget(explanation_, 1, 0);
    layout->addWidget(keepQuestionOrder_, 2, 0);
}

void CPropertyPageTabFillInAndEssay::LoadFromQuestion() {
    form_.LoadFromQuestion(Context().question);
    explanation_->SetRTF(form_.GetExplanation());
    keepQuestionOrder_->setChecked(form_.IsKeepQuestionOrder());
}

int CPropertyPageTabFillInAndEssay::SaveToQuestion() {
    form_.SetExplanation(explanation_->GetRTF());
    form_.SetKeepQuestionOrder(keepQuestionOrder_->isChecked());
    return form_.SaveToQuestion();
}

// The A and B editors go to the spell-check form's choice A and choice B, and the explanation goes
// to its explanation. TakeSpellCheck puts each one back into the same editor.
void CPropertyPageTabTrueFalse::FillSpellCheck(CSpellCheckForm& form) {
    form.ChoiceA() = textA_->GetRTF();
    form.ChoiceB() = textB_->GetRTF();
    form.Explanation() = explanation_->GetRTF();
}

void CPropertyPageTabTrueFalse::TakeSpellCheck(CSpellCheckForm& form) {
    PutEditorText(*textA_, form.ChoiceA());
    PutEditorText(*textB_, form.ChoiceB());
    PutEditorText(*explanation_, form.Explanation());
}

void CPropertyPageTabFillInAndEssay::FillSpellCheck(CSpellCheckForm& form) {
    form.Explanation() = explanation_->GetRTF();
}

void CPropertyPageTabFillInAndEssay::TakeSpellCheck(CSpellCheckForm& form) {
    PutEditorText(*explanation_, form.Explanation());
}
