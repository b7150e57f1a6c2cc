#pragma once

#include "dialogs/QuestionPage.h"

#include <QWidget>

class CRichTextEx;
class QCheckBox;

// A page of the question editor that is its own widget (it then belongs to the sheet's tab widget):
// its kind, caption and dialog id, its "created" moment and the context it was built with. A page
// that reads the question only when it is first opened checks IsCreated before it calls Activate.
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
    // The explanation control every answer page has; its help serves the answer page's other
    // editors too.
    static constexpr int kExplanationId = 3210;

    // A rich-text control of the page: named after its control id, in the editors' default font,
    // joined to the sheet's editing commands with the page's help.
    CRichTextEx* AddEditor(int controlId, int helpControl);
    // The answer pages' Keep Question Order (check1038), captioned as the page lays it out.
    QCheckBox* AddKeepQuestionOrderBox(const QString& caption = QStringLiteral("   Keep Question Order"));
    const QuestionPageContext& Context() const { return context_; }

private:
    QuestionPageKind kind_;
    int dialogId_;
    QString caption_;
    QuestionPageContext context_;
    bool created_ = false;
};
