// File > Export > Test and Item Bank, and the option dialogs that printing and the preview share
// with them: the choices are made in Test Export or Item Bank Export and kept in the user's
// preferences, and the export writes the composed document as an RTF file or an HTML page.
#include "dialogs/PrintOptionsDlg.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/Status.h"
#include "model/Test.h"
#include "platform/Prompt.h"
#include "platform/Services.h"
#include "richtext/rtf/RtfComposer.h"
#include "shell/ExambryWinApp.h"
#include "shell/MainFrame.h"
#include "shell/TreeItemKinds.h"
#include "shell/TreeMarkedQuestions.h"
#include "shell/ViewListTestQuestion.h"
#include "shell/ViewTreeItemBank.h"
#include "system/BankSystem.h"
#include "system/DocumentExport.h"
#include "system/UserPreference.h"

#include <QTreeWidgetItem>

namespace {

constexpr int kExportItemBank = 32605;
constexpr int kExportTest = 32606;

// The two refusals of SelectTestPrintOptions, in the order its checks make them.
const QString kNoTestOpened = QStringLiteral("No test is opened.");
const QString kTestNotGenerated = QStringLiteral("The current test has not been generated.");

} // namespace

// Adds to copy one objective: a copy of the caret question's objective holding only the marked
// questions among the caret's siblings. Example: an objective node with four children, the second
// and fourth marked questions, gives an objective with two questions. Returns 1 even when none is
// marked (the objective then goes in empty), and kCancelled with copy untouched when the caret has
// no parent node or no objective.
int FillWithMarkedQuestions(const CViewTreeItemBank& tree, CItemBank& copy) {
    QTreeWidgetItem* caret = tree.GetCaretQuestionItem();
    QTreeWidgetItem* parent = caret ? caret->parent() : nullptr;
    const CObjective* source = caret ? tree.GetObjectiveOfItem(caret) : nullptr;
    if (!parent || !source)
        return status::kCancelled;
    auto objective = std::make_unique<CObjective>();
    objective->CopyFrom(*source, false);
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        const CQuestion* marked =
            tree_kind::IsQuestion(CViewTreeItemBank::KindOf(child)) && CViewTreeItemBank::IsMarked(child)
                ? tree.GetQuestionOfItem(child)
                : nullptr;
        // Nodes of another kind, unmarked questions and nodes without a question are skipped.
        if (!marked)
            continue;
        // The new question takes only the type, the three indexes and the name of the marked one;
        // its other content is not copied here.
        auto question = std::make_unique<CQuestion>(marked->GetType());
        question->SetItemBankIndex(marked->GetItemBankIndex());
        question->SetObjectiveIndex(marked->GetObjectiveIndex());
        question->SetQuestionIndex(marked->GetQuestionIndex());
        question->SetName(marked->GetName());
        objective->GetQuestions().Append(std::move(question));
    }
    copy.GetObjectives().Append(std::move(objective));
    return 1;
}

void CExambryWinApp::BindExportCommands() {
    mainFrame_->BindCommand(kExportTest, [this] { OnExportTest(); });
    mainFrame_->BindCommand(kExportItemBank, [this] { OnExportItemBank(); });
}

int CExambryWinApp::SelectTestPrintOptions(int mode) {
    CTest* test = system_ ? system_->GetCurrentTest() : nullptr;
    CUserPreference* preferences = system_ ? system_->GetPreferences() : nullptr;
    // A missing system object, test or preferences, or a closed test, all count as no open test.
    if (!test || !test->IsOpen() || !preferences) {
        platform::Prompt().Ok(kNoTestOpened, platform::PromptIcon::Error);
        return 0;
    }
    // A test counts as generated once its questions or its answers are scrambled.
    if (!test->AreQuestionsScrambled() && !test->AreAnswersScrambled()) {
        platform::Prompt().Ok(kTestNotGenerated, platform::PromptIcon::Error);
        return 0;
    }
    // The test, its name and its version count are written into the preferences before the dialog
    // opens, and stay there when it is cancelled.
    preferences->SetPrintTest(test);
    preferences->SetTestNameShown(test->GetName());
    preferences->SetPrintTestVersionCount(test->GetVersionCount());
    CTestExportDlg dialog(*preferences, mode, mainFrame_.get());
    return dialog.DoModal() == platform::IDOK ? 1 : 0;
}

int CExambryWinApp::SelectItemBankPrintOptions(int mode) {
    CViewTreeItemBank* tree = GetTreeView();
    CItemBank* itemBank = tree ? tree->GetItemBankOfItem() : nullptr;
    CUserPreference* preferences = system_ ? system_->GetPreferences() : nullptr;
    // Unlike the test, a missing item bank returns 0 without a message.
    if (!itemBank || !preferences)
        return 0;
    preferences->SetPrintItemBank(itemBank);
    preferences->SetItemBankNameShown(itemBank->GetName());
    QTreeWidgetItem* caret = tree->GetCaretQuestionItem();
    // True when the caret question has at least one marked sibling; it tells the dialog whether
    // marked questions exist.
    const bool selection = caret && tree->CountMarkedSiblings(caret) > 0;
    CItemBankExportDlg dialog(*preferences, mode, selection, mainFrame_.get());
    return dialog.DoModal() == platform::IDOK ? 1 : 0;
}

std::optional<CFontMerge::ForcedFont> CExambryWinApp::TestPrintFont(const CTest& test) const {
    CViewTreeItemBank* tree = GetTreeView();
    // Without a tree or a current item the kind is kNone, so neither the item-bank nor the test
    // flag is set. Example: the tree on an objective with the test list unfocused passes true,
    // false, false.
    const int kind =
        tree && tree->currentItem() ? CViewTreeItemBank::KindOf(tree->currentItem()) : tree_kind::kNone;
    const bool inItemBank =
        kind == tree_kind::kItemBank || kind == tree_kind::kObjective || tree_kind::IsQuestion(kind);
    const bool listActive = testList_ && testList_->hasFocus();
    return CRTFComposer::ChooseForcedFont(&test, inItemBank, kind == tree_kind::kTest, listActive, QString());
}

void CExambryWinApp::OnExportTest() {
    if (SelectTestPrintOptions(CPrintOptionsForm::kExport) != 1)
        return;
    // Non-null here: SelectTestPrintOptions returns 1 only after finding an open test and the
    // preferences.
    CTest* test = system_->GetCurrentTest();
    document_export::CDocumentExport(*system_, *system_->GetPreferences())
        .ExportTest(*test, TestPrintFont(*test));
}

void CExambryWinApp::OnExportItemBank() {
    if (SelectItemBankPrintOptions(CPrintOptionsForm::kExport) != 1)
        return;
    CUserPreference& preferences = *system_->GetPreferences();
    CItemBank* itemBank = preferences.GetPrintItemBank();
    CViewTreeItemBank* tree = GetTreeView();
    if (!itemBank || !tree)
        return;
    document_export::CDocumentExport(*system_, preferences)
        .ExportItemBank(*itemBank, [tree](CItemBank& copy) { return FillWithMarkedQuestions(*tree, copy); });
}
