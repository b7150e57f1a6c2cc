/*
 * Provides the shared setup for question pages that are their own widgets: object names built from
 * ids, so the Score page is named page408, and rich-text editors wired to the sheet.
 */
#include "dialogs/QuestionPageWidget.h"

#include "dialogs/EditorText.h"
#include "richtext/RichTextEx.h"

#include <QCheckBox>

CQuestionPageWidget::CQuestionPageWidget(QuestionPageKind kind, int dialogId, QString caption,
                                         const QuestionPageContext& context, QWidget* parent)
    : QWidget(parent), kind_(kind), dialogId_(dialogId), caption_(std::move(caption)), context_(context) {
    setObjectName(QStringLiteral("page%1").arg(dialogId));
}

CRichTextEx* CQuestionPageWidget::AddEditor(int controlId, int helpControl) {
    auto* editor = new CRichTextEx(this);
    editor->setObjectName(QStringLiteral("edit%1").arg(controlId));
    SetEditorDefaultFont(*editor, context_.fontList);
    // With a sheet, the editor's F1 help uses the page's dialog id and the given helpControl; with
    // no sheet in the context, the editor is attached to null instead.
    if (context_.sheet)
        context_.sheet->AttachEditor(editor, dialogId_, helpControl);
    else
        editor->Attach(nullptr);
    return editor;
}

QCheckBox* CQuestionPageWidget::AddKeepQuestionOrderBox(const QString& caption) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QStringLiteral("check1038"));
    return box;
}
