/*
 * Puts the Matching answer page on screen over a CMatchingAnswerForm, which owns the rows. Every
 * change from Ins, Edit, Del or the spell checker is followed by FillLists, which rebuilds both
 * lists from the form and resets the buttons. Clicks in either list go through SelectRow, so a
 * stimulus and its mapped response are selected together. RunItemDialog runs the Matching Item
 * dialog unless a test editor replaces it. The explanation and Keep Question Order box reach the
 * form only when SaveToQuestion runs.
 */
#include "dialogs/MatchingPage.h"

#include "dialogs/ChoiceEditorDialogs.h"
#include "dialogs/DialogWidgets.h"
#include "dialogs/SpellCheckForm.h"
#include "model/Question.h"
#include "richtext/RichTextEx.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

QTreeWidget* ReportList(int id, const QStringList& columns, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QStringLiteral("list%1").arg(id));
    list->setRootIsDecorated(false);
    list->setColumnCount(static_cast<int>(columns.size()));
    list->setHeaderLabels(columns);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Each column starts wide enough for its whole heading; the last one takes the rest.
    const QFontMetrics metrics = list->header()->fontMetrics();
    // E.g. a heading 100 pixels wide with 6-pixel average characters starts at 124 pixels.
    for (int column = 0; column + 1 < list->columnCount(); ++column)
        list->setColumnWidth(column,
                             metrics.horizontalAdvance(columns.at(column)) + 4 * metrics.averageCharWidth());
    return list;
}

} // namespace

CPropertyPageTabMatching::CPropertyPageTabMatching(const QuestionPageContext& context, QWidget* parent)
    : CQuestionPageWidget(QuestionPageKind::Answer, question_page::kMatchingDialog, QStringLiteral("Answer"),
                          context, parent) {
    insert_ = dialog_widgets::CommandButton(this, QStringLiteral("Ins"), 1336, QStringLiteral("Add"));
    edit_ = dialog_widgets::CommandButton(this, QStringLiteral("Edit"), 1341, QStringLiteral("Edit"));
    delete_ = dialog_widgets::CommandButton(this, QStringLiteral("Del"), 1321, QStringLiteral("Delete"));
    stimuli_ = ReportList(1401, {QStringLiteral("Question/Stimulus")}, this);
    responses_ = ReportList(3604, {QStringLiteral("Choice/Response"), QStringLiteral("Answer")}, this);
    explanation_ = AddEditor(kExplanationId, kExplanationId);
    keepQuestionOrder_ = AddKeepQuestionOrderBox();
    auto* note =
        new QLabel(QStringLiteral("Note: Inserted special symbols may not appear in the lists below, but "
                                  "they will appear for editing / printing."),
                   this);
    note->setWordWrap(true);

    auto* layout = new QGridLayout(this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(insert_);
    buttons->addWidget(edit_);
    buttons->addWidget(delete_);
    buttons->addStretch();
    layout->addLayout(buttons, 0, 0);
    layout->addWidget(note, 0, 1);
    layout->addWidget(stimuli_, 1, 0);
    layout->addWidget(responses_, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Explanation/Rationale:"), this), 2, 0, 1, 2);
    layout->addWidget(explanation_, 3, 0, 1, 2);
    layout->addWidget(keepQuestionOrder_, 4, 0, 1, 2);

    connect(insert_, &QPushButton::clicked, this, &CPropertyPageTabMatching::OnInsert);
    connect(edit_, &QPushButton::clicked, this, &CPropertyPageTabMatching::OnEdit);
    connect(delete_, &QPushButton::clicked, this, &CPropertyPageTabMatching::OnDelete);
    // OnEdit works on the stimulus list's current item, which both click handlers set through
    // SelectRow.
    connect(stimuli_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { SelectRow(stimuli_->indexOfTopLevelItem(item)); });
    connect(responses_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const int position = responses_->indexOfTopLevelItem(item);
        const CQuestion* question = form_.GetQuestion();
        // A response line is turned back into its row with UnmapResponseIndex before SelectRow
        // maps it forward again.
        SelectRow(question ? question->UnmapResponseIndex(position) : position);
    });
    connect(stimuli_, &QTreeWidget::itemDoubleClicked, this, &CPropertyPageTabMatching::OnEdit);
    connect(responses_, &QTreeWidget::itemDoubleClicked, this, &CPropertyPageTabMatching::OnEdit);
}

int CPropertyPageTabMatching::RunItemDialog(QString& stimulus, QString& response, bool withMultimedia,
                                            int pairsAdded) {
    // A test editor set with SetItemEditor bypasses the dialog, so neither the saved rect nor the
    // folders are used.
    if (editor_)
        return editor_(stimulus, response, withMultimedia);
    CMatchingItemDlg dialog(this);
    dialog.SetTexts(&stimulus, &response);
    dialog.SetPairsAdded(pairsAdded);
    // The dialog that edits a pair gets the multimedia folder as well as the one that adds one:
    // without it, Insert Multimedia File would start in no folder at all.
    dialog.SetMultimediaPath(Context().multimediaFolder);
    dialog.SetSpellCheckFolder(Context().spellCheckFolder);
    dialog.SetFontList(Context().fontList);
    // An empty rect means no dialog has been accepted yet, so SetSavedRect is skipped.
    if (!itemDialogRect_.isEmpty())
        dialog.SetSavedRect(itemDialogRect_);
    if (dialog.exec() != QDialog::Accepted)
        return 2;
    // The rect is kept only after OK; a cancelled dialog leaves the last accepted position.
    itemDialogRect_ = dialog.GetSavedRect();
    return 1;
}

void CPropertyPageTabMatching::LoadFromQuestion() {
    form_.LoadFromQuestion(Context().question);
    explanation_->SetRTF(form_.GetExplanation());
    // The lists are filled after the form has loaded, since they are drawn from its working
    // copies, not from the question.
    FillLists();
    keepQuestionOrder_->setChecked(form_.IsKeepQuestionOrder());
}

void CPropertyPageTabMatching::FillLists() {
    stimuli_->clear();
    responses_->clear();
    // Line i of the response list shows response i with the letter of row i's mapped position, so
    // both lists get RowCount lines.
    for (int row = 0; row < form_.RowCount(); ++row) {
        auto* stimulus = new QTreeWidgetItem(stimuli_);
        stimulus->setText(0, form_.StimulusItemText(row));
        auto* response = new QTreeWidgetItem(responses_);
        response->setText(0, form_.ResponseItemText(row));
        response->setText(1, form_.AnswerLetter(row));
    }
    // Called after every rebuild, so Ins turns off at 26 rows and Edit and Del at zero.
    EnableButtons();
}

void CPropertyPageTabMatching::EnableButtons() {
    insert_->setEnabled(form_.CanInsert());
    edit_->setEnabled(form_.CanEditOrDelete());
    delete_->setEnabled(form_.CanEditOrDelete());
}

void CPropertyPageTabMatching::SelectRow(int row) {
    if (row < 0 || row >= stimuli_->topLevelItemCount())
        return;
    stimuli_->setCurrentItem(stimuli_->topLevelItem(row));
    const CQuestion* question = form_.GetQuestion();
    const int position = question ? question->MapResponseIndex(row) : row;
    // topLevelItem gives null for a position outside the list, and then only the stimulus is
    // selected.
    if (QTreeWidgetItem* response = responses_->topLevelItem(position))
        responses_->setCurrentItem(response);
    stimuli_->scrollToItem(stimuli_->topLevelItem(row));
}

void CPropertyPageTabMatching::OnInsert() {
    // Ins asks for pairs until the user closes the dialog: each pair added shows in the lists at
    // once, and the next dialog says how many were added and how to stop.
    int added = 0;
    // The lambda refreshes the lists before every dialog but the first, since InsertRows returns
    // only after the last one; added also tells the dialog how many pairs came before.
    const auto editor = [this, &added](QString& stimulus, QString& response, bool withMultimedia) {
        if (added > 0) {
            FillLists();
            SelectRow(form_.RowCount() - 1);
        }
        const int result = RunItemDialog(stimulus, response, withMultimedia, added);
        if (result == 1)
            ++added;
        return result;
    };
    // With no pair added, the lists are left as they were.
    if (form_.InsertRows(editor) == 0) {
        EnableButtons();
        return;
    }
    FillLists();
    SelectRow(form_.RowCount() - 1);
    stimuli_->setFocus();
}

void CPropertyPageTabMatching::OnEdit() {
    // indexOfTopLevelItem gives -1 when nothing is selected, and then Edit does nothing.
    const int row = stimuli_->indexOfTopLevelItem(stimuli_->currentItem());
    if (row < 0)
        return;
    int newRow = row;
    const auto editor = [this](QString& stimulus, QString& response, bool withMultimedia) {
        return RunItemDialog(stimulus, response, withMultimedia);
    };
    // Any result but 1, a cancel or no such row, leaves the lists untouched.
    if (form_.EditRow(row, editor, &newRow) != 1)
        return;
    FillLists();
    SelectRow(newRow);
}

void CPropertyPageTabMatching::OnDelete() {
    const int row = stimuli_->indexOfTopLevelItem(stimuli_->currentItem());
    if (row < 0)
        return;
    int selectAfter = -1;
    if (form_.DeleteRow(row, &selectAfter) != 1)
        return;
    FillLists();
    // selectAfter stays -1 when the last row was deleted, so nothing is selected.
    if (selectAfter >= 0) {
        SelectRow(selectAfter);
        stimuli_->setFocus();
    }
}

int CPropertyPageTabMatching::SaveToQuestion() {
    // The explanation and check box live only in the widgets until now, so they are copied in
    // before the form writes the question.
    form_.SetExplanation(explanation_->GetRTF());
    form_.SetKeepQuestionOrder(keepQuestionOrder_->isChecked());
    return form_.SaveToQuestion();
}

void CPropertyPageTabMatching::FillSpellCheck(CSpellCheckForm& form) {
    form.Explanation() = explanation_->GetRTF();
    // The spell checker gets the working lists, so unsaved edits are checked too.
    form.MatchingQuestions() = form_.WorkingStimuli();
    form.MatchingChoices() = form_.WorkingResponses();
}

void CPropertyPageTabMatching::TakeSpellCheck(CSpellCheckForm& form) {
    PutEditorText(*explanation_, form.Explanation());
    // ReplaceTexts ignores a corrected list whose length changed; FillLists then shows whatever
    // was taken.
    form_.ReplaceTexts(form.MatchingQuestions(), form.MatchingChoices());
    FillLists();
}
