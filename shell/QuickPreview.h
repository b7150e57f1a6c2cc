#pragma once

#include "shell/WorkbenchPanes.h"

#include <QList>
#include <QString>

class CBankSystem;
class CTestQuestion;
class CViewRichEditEx;
struct CComposerKeyword;

// What the quick-preview pane shows: the question or instruction selected in the item-bank tree or
// in the test question list, read again from its database (the tree and the list keep no texts in
// memory) and composed as a one-item document in the user's quick-preview choices
// (MaskSelectionForQuickPreview) and number-and-answer-label font.
//
// The pane's key (CViewRichEditEx) tells what it shows. A tree item is shown with "from the test
// list" 0, a test-list row with 1, so that the same question selected in the other view is composed
// again (a test entry shows its number and its version's arrangement of the answers).
//
// A failed read or composition leaves the pane as it was, except in the test list, where a question
// or instruction that cannot be read empties the pane.
class CQuickPreview final : public IQuickPreview {
public:
    static constexpr int kFromTree = 0;
    static constexpr int kFromTestList = 1;
    // Status of a composition that did not complete.
    static constexpr int kCompositionFailed = 0;
    // The composer flags a test entry adds to the user's choices: its number in front, numbered as
    // in the test.
    static constexpr int kTestEntryFlags = 0x60000;

    inline static const QString kQuestionNotReadMessage = QStringLiteral(
        "Error retrieving question from item bank.\nIt may have been deleted by another user.\n"
        "Please press F5 to refresh your screen(9).");
    inline static const QString kInstructionNotReadMessage = QStringLiteral(
        "Error retrieving instruction from main database.\nIt may have been deleted by another "
        "user.\nPlease press F5 to refresh your screen.");
    inline static const QString kCompositionFailedMessage =
        QStringLiteral("Error composing question in Rich Text Format for Quick Preview.");

    // Both outlive the preview.
    CQuickPreview(CBankSystem& system, CViewRichEditEx& pane);

    bool IsShowingQuestion(const CQuestion& question) const override;
    bool IsShowingInstruction(int instructionId) const override;
    // The question is read again from its item bank (stamping it as used); the failure messages
    // are shown here.
    int ShowQuestion(const CQuestion& question) override;
    int ShowInstruction(const CInstruction& instruction) override;
    void Clear() override;
    void ForgetKey() override;

    // The pane shows this entry of the test question list.
    bool IsShowingTestEntry(const CTestQuestion& entry) const;
    // Shows an entry of the test as the test's displayed version has it, unless the pane shows it
    // already (then 1 at once). A question or instruction that cannot be read empties the pane and
    // gives its status; a composition failure is reported and leaves the pane as it was.
    int ShowTestEntry(CTestQuestion& entry, const CTest& test);

private:
    struct QuestionLayout {
        int flags = 0;
        int number = -1;
        int version = -1;
        const CTestQuestion* entry = nullptr;
        QList<CComposerKeyword> keywords;
        QString itemBankName;
        QString objectiveName;
        const CTest* forcedFontTest = nullptr;
    };

    // The user's quick-preview choices (every part when nobody is logged in).
    int PreviewMask() const;
    // The one-question document; false after the composition message.
    bool ComposeQuestion(CQuestion& question, const QuestionLayout& layout, QString& document) const;
    // "{" + the composed instruction + "}".
    QString ComposeInstruction(const CInstruction& instruction) const;
    // The instruction as stored now: 1, or 7026 when it cannot be read.
    int ReadInstruction(int instructionId, CInstruction& instruction) const;
    void Show(int itemBankId, int objectiveId, int itemId, int type, int fromTestList,
              const QString& document);

    CBankSystem& system_;
    CViewRichEditEx& pane_;
};
