#pragma once

#include "dialogs/AnswerPageForms.h"
#include "dialogs/EditorText.h"
#include "dialogs/QuestionPage.h"

#include <QWidget>

class CRichTextEx;
class QCheckBox;
class QRadioButton;

// A page of the question editor with its "created" moment and the context it was built with.
class CQuestionPageWidget : public QWidget, public IQuestionPage {
    Q_OBJECT

public:
    CQuestionPageWidget(QuestionPageKind kind, int dialogId, QString caption,
                        const QuestionPageContext& context, QWidget* parent);

    QuestionPageKind Kind() const override { return kind_; }
    QString Caption() const override { return caption_; }
    int DialogId() const override { return dialogId_; }
    QWidget* Widget() override { return this; }
    void Activate() override { created_ = true; }
    bool IsCreated() const override { return created_; }

protected:
    // The explanation control every answer page has; its help serves the page's other editors too.
    static constexpr int kExplanationId = 3210;

    // A rich-text control of the page: named after its control id, in the editors' default font,
    // joined to the sheet's editing commands with the page's help.
    CRichTextEx* AddEditor(int controlId, int helpControl);
    // Keep Question Order (check1038), captioned as the page lays it out.
    QCheckBox* AddKeepQuestionOrderBox(const QString& caption = QStringLiteral("   Keep Question Order"));
    const QuestionPageContext& Context() const { return context_; }

private:
    QuestionPageKind kind_;
    int dialogId_;
    QString caption_;
    QuestionPageContext context_;
    bool created_ = false;
};

// The "Answer" tab of a True-False question: A (radio 1752, text 1702), B (radio 1753, text 1504),
// the explanation (3210) and Keep Question Order (1038).
class CPropertyPageTabTrueFalse : public CQuestionPageWidget {
    Q_OBJECT

public:
    CPropertyPageTabTrueFalse(const QuestionPageContext& context, QWidget* parent = nullptr);

    void LoadFromQuestion() override;
    int SaveToQuestion() override;
    CTrueFalseAnswerForm& Form() { return form_; }

private:
    CTrueFalseAnswerForm form_;
    QRadioButton* answerA_ = nullptr;
    QRadioButton* answerB_ = nullptr;
    CRichTextEx* textA_ = nullptr;
    CRichTextEx* textB_ = nullptr;
    CRichTextEx* explanation_ = nullptr;
    QCheckBox* keepQuestionOrder_ = nullptr;
};

// The "Answer" tab of a Fill-In or Essay/Problem question: the explanation (3210) and Keep
// Question Order (1038).
class CPropertyPageTabFillInAndEssay : public CQuestionPageWidget {
    Q_OBJECT

public:
    CPropertyPageTabFillInAndEssay(const QuestionPageContext& context, QWidget* parent = nullptr);

    void LoadFromQuestion() override;
    int SaveToQuestion() override;
    CFillInEssayAnswerForm& Form() { return form_; }

private:
    CFillInEssayAnswerForm form_;
    CRichTextEx* explanation_ = nullptr;
    QCheckBox* keepQuestionOrder_ = nullptr;
};
