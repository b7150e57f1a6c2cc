// The rich-text editor dialogs offscreen: Edit Instruction, Matching Item, Edit Multiple Choice and
// the question editor each carry the formatting toolbar with the installed faces, Insert Multimedia
// File and Insert Symbol, and the editor menu; the usual formatting keys work in their texts; the
// toolbar shows the face at the caret; and Spell Check checks each editor's texts in its own mode,
// under the checker's captions, putting every correction back where it came from.
#include "dialogs/ChoiceEditorDialogs.h"
#include "dialogs/EditInstructionDlg.h"
#include "dialogs/EditorCommands.h"
#include "dialogs/PropertySheetQuestionEdit.h"
#include "model/FontSetting.h"
#include "model/Instruction.h"
#include "model/Question.h"
#include "model/QuestionParts.h"
#include "model/RecordLists.h"
#include "model/UserInfo.h"
#include "model/ui/FontResources.h"
#include "tests/dialogs/QuestionDialogsWidgetTest.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace question_editor_testing;

// One editor dialog as a test drives it.
struct Editor {
    // The dialog owns the window. The three raw pointers point into it and stay valid only while
    // dialog lives.
    std::unique_ptr<QDialog> dialog;
    CEditorCommands* commands = nullptr;
    CToolBarCtrlTextFormat* toolBar = nullptr;
    CRichTextEx* text = nullptr; // the text typed into first
};

class EditorDialogsWidgetTest : public ::testing::Test {
protected:
    // User 7 is added to the list and made the instruction's primary user. Instruction later also
    // sets user 7 as the current user.
    EditorDialogsWidgetTest() {
        auto owner = std::make_unique<CUserInfo>();
        owner->SetUserId(7);
        owner->SetName(QStringLiteral("Ann"));
        users.Add(std::move(owner));
        instruction.SetPrimaryUserId(7);
    }

    Editor Instruction(const QString& rtf) {
        instruction.SetContents(rtf);
        auto dialog = std::make_unique<CEditInstructionDlg>();
        dialog->SetFontList(&fonts);
        CEditInstructionForm& form = dialog->GetForm();
        form.SetInstruction(&instruction);
        form.SetUserArray(&users);
        form.SetCurrentUserId(7);
        dialog->Build();
        // The pointers are read from the typed dialog before it is moved into the unique_ptr of
        // QDialog, which empties the typed pointer. They are read after Build.
        Editor editor{nullptr, dialog->Commands(), dialog->ToolBar(), dialog->Editor()};
        editor.dialog = std::move(dialog);
        return Show(std::move(editor));
    }
    // The texts are copied into fixture members, and the dialog gets them by pointer, so the
    // fixture must outlive the dialog. The editor typed into first is the stimulus editor.
    Editor Matching(const QString& stimulusRtf, const QString& responseRtf) {
        stimulus = stimulusRtf;
        response = responseRtf;
        auto dialog = std::make_unique<CMatchingItemDlg>();
        dialog->SetTexts(&stimulus, &response);
        dialog->SetFontList(&fonts);
        Editor editor{nullptr, dialog->Commands(), dialog->ToolBar(), dialog->StimulusEditor()};
        editor.dialog = std::move(dialog);
        return Show(std::move(editor));
    }
    Editor Choice(const QString& rtf) {
        choice = rtf;
        auto dialog = std::make_unique<CMultipleChoiceEditDlg>();
        dialog->SetFontList(&fonts);
        // The choice letter 'C' is passed with the text and the correct flag, both given by
        // pointer into the fixture.
        dialog->SetChoice(QChar(u'C'), &choice, &correct);
        Editor editor{nullptr, dialog->Commands(), dialog->ToolBar(), dialog->Editor()};
        editor.dialog = std::move(dialog);
        return Show(std::move(editor));
    }
    // The sheet is given the caller's question by address, so that question must outlive the
    // returned Editor.
    Editor Question(CQuestion& edited) {
        QuestionSheetInputs inputs;
        inputs.question = &edited;
        inputs.questions = &questions;
        inputs.fontList = &fonts;
        inputs.caption = CQuestionSheetForm::Caption(edited.GetType(), false, false);
        auto sheet = std::make_unique<CPropertySheetQuestionEdit>(std::move(inputs));
        Editor editor{nullptr, &sheet->Commands(), sheet->ToolBar(), sheet->QuestionText()};
        editor.dialog = std::move(sheet);
        return Show(std::move(editor));
    }
    // The window is shown, activated and awaited until active, so that key clicks reach it. EXPECT
    // is used here because ASSERT cannot be used in a function that returns a value.
    static Editor Show(Editor editor) {
        editor.dialog->show();
        editor.dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor.dialog.get()));
        return editor;
    }

    testing_support::FakeServices fakes;
    CFontList fonts = Fonts();
    CUserArray users;
    CInstruction instruction;
    CQuestionArray questions;
    QString stimulus;
    QString response;
    QString choice;
    bool correct = false;
};

// Returns an empty string when no entry is selected.
QString Shown(const QComboBox& box) {
    return box.currentIndex() < 0 ? QString() : box.currentText();
}

// The three editor dialogs around the question editor have its toolbar (without the question lock)
// and its Edit and Tools menus, which act on the active text.
TEST_F(EditorDialogsWidgetTest, EachEditorDialogHasTheToolbarAndTheMenuOfTheEditors) {
    const QString rtf = QStringLiteral("{\\rtf1\\ansi Text\\par}");
    const std::pair<const char*, std::function<Editor()>> dialogs[] = {
        {"Edit Instruction", [&] { return Instruction(rtf); }},
        {"Matching Item", [&] { return Matching(rtf, rtf); }},
        {"Edit Multiple Choice", [&] { return Choice(rtf); }},
    };
    const int menuItems[] = {57643,
                             57635,
                             57634,
                             57637,
                             32601,
                             57636,
                             32914,
                             57641,
                             704,
                             705,
                             706,
                             711,
                             712,
                             32878,
                             CToolBarCtrlTextFormat::kInsertMultimedia,
                             CToolBarCtrlTextFormat::kInsertSymbol};
    for (const auto& [name, open] : dialogs) {
        SCOPED_TRACE(name);
        Editor editor = open();
        ASSERT_NE(editor.toolBar, nullptr);
        ASSERT_NE(editor.text, nullptr);
        std::vector<int> buttons;
        for (int command = 701; command <= 712; ++command)
            if (editor.toolBar->Button(command))
                buttons.push_back(command);
        // These dialogs carry the nine ids from 701 to 709, not the ten of the question editor.
        EXPECT_EQ(buttons, (std::vector<int>{701, 702, 703, 704, 705, 706, 707, 708, 709}));
        EXPECT_EQ(Entries(*editor.toolBar->FontNameBox()),
                  (QStringList{QStringLiteral("Arial"), QStringLiteral("Times New Roman")}));
        // Insert Multimedia File and Insert Symbol stand with the buttons, before the boxes.
        const QList<QAction*> actions = editor.toolBar->actions();
        // The last two actions are the face and size boxes, so button 709 must come before them.
        EXPECT_LT(actions.indexOf(editor.toolBar->Button(709)), actions.size() - 2);
        for (const int id : menuItems)
            ASSERT_NE(editor.commands->MenuCommand(id), nullptr) << id;
        // Dead while no text is active.
        editor.commands->DisableFormatControls();
        EXPECT_FALSE(editor.commands->MenuCommand(CToolBarCtrlTextFormat::kInsertMultimedia)->isEnabled());
        EXPECT_FALSE(editor.toolBar->Button(CToolBarCtrlTextFormat::kInsertMultimedia)->isEnabled());

        editor.commands->Activate(editor.text);
        for (const int id : menuItems)
            EXPECT_TRUE(editor.commands->MenuCommand(id)->isEnabled()) << id;
        for (const int command : buttons)
            EXPECT_TRUE(editor.toolBar->Button(command)->isEnabled()) << command;
        CFontSetting setting;
        editor.text->GetFontSetting(setting);
        // After Activate, the face box shows the face of the text at the caret.
        EXPECT_EQ(Shown(*editor.toolBar->FontNameBox()), setting.GetFaceName()) << "the face at the caret";
    }
}

// Ctrl+B, Ctrl+I, Ctrl+U, Ctrl+E, Ctrl+Shift+= and Ctrl+= switch the format of the selection in
// every editor, and the toolbar and the menu show it at once.
TEST_F(EditorDialogsWidgetTest, TheFormattingKeysWorkInEveryEditor) {
    const QString rtf = QStringLiteral("{\\rtf1\\ansi Plain words\\par}");
    CQuestion essay(kEssayProblemType);
    const std::pair<const char*, std::function<Editor()>> dialogs[] = {
        {"question editor", [&] { return Question(essay); }},
        {"Edit Instruction", [&] { return Instruction(rtf); }},
        {"Matching Item", [&] { return Matching(rtf, rtf); }},
        {"Edit Multiple Choice", [&] { return Choice(rtf); }},
    };
    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int bit;     // the style bit the key switches
        int command; // the button or menu item that shows it
    };
    const Key keys[] = {
        {"Ctrl+B", Qt::Key_B, Qt::ControlModifier, CFontSetting::kBold, 701},
        {"Ctrl+I", Qt::Key_I, Qt::ControlModifier, CFontSetting::kItalic, 702},
        {"Ctrl+U", Qt::Key_U, Qt::ControlModifier, CFontSetting::kUnderline, 703},
        {"Ctrl+E", Qt::Key_E, Qt::ControlModifier, CFontSetting::kAlignCenter, 705},
        {"Ctrl+Shift+=", Qt::Key_Equal, Qt::ControlModifier | Qt::ShiftModifier, CFontSetting::kSuperscript,
         711},
        {"Ctrl+=", Qt::Key_Equal, Qt::ControlModifier, CFontSetting::kSubscript, 712},
    };
    for (const auto& [name, open] : dialogs) {
        SCOPED_TRACE(name);
        Editor editor = open();
        // An essay opened without text has nothing to select, so words are typed first.
        if (editor.text->toPlainText().trimmed().isEmpty())
            TypeInto(editor.text, QStringLiteral("Plain words"));
        editor.commands->Activate(editor.text);
        editor.text->selectAll();
        // The keys apply in this order to the whole selection. Each must set its bit and check its
        // control: the toolbar button, or the menu item when the toolbar has no button for that
        // id.
        for (const Key& key : keys) {
            SCOPED_TRACE(key.name);
            QTest::keyClick(editor.text, key.key, key.modifiers);
            CFontSetting setting;
            editor.text->GetFontSetting(setting);
            EXPECT_TRUE(setting.IsStyleSet(key.bit));
            QAction* shown = editor.toolBar->Button(key.command);
            if (!shown)
                shown = editor.commands->MenuCommand(key.command);
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(shown->isChecked());
        }
        // Subscript has taken superscript's place; Ctrl+B again ends bold.
        CFontSetting setting;
        editor.text->GetFontSetting(setting);
        EXPECT_FALSE(setting.IsStyleSet(CFontSetting::kSuperscript));
        EXPECT_FALSE(editor.commands->MenuCommand(711)->isChecked());
        QTest::keyClick(editor.text, Qt::Key_B, Qt::ControlModifier);
        editor.text->GetFontSetting(setting);
        EXPECT_FALSE(setting.IsStyleSet(CFontSetting::kBold));
        EXPECT_FALSE(editor.toolBar->Button(701)->isChecked());
        EXPECT_TRUE(editor.text->toPlainText().startsWith(QStringLiteral("Plain words"))) << "no key typed";
    }
}

// Moving the caret with the keys or the mouse shows the face and size of the text it stands in.
TEST_F(EditorDialogsWidgetTest, TheToolbarShowsTheFaceAtTheCaret) {
    // \fs20 and \fs28 are half-points, so the sizes are 10 and 14. Ctrl+Home and then Right put
    // the caret after the first letter of "roman", so the toolbar reads that text's format. End
    // moves into "arial".
    Editor editor = Matching(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}"
                                            "\\f0\\fs20 roman \\f1\\fs28 arial\\par}"),
                             QStringLiteral("{\\rtf1\\ansi Answer\\par}"));
    editor.text->setFocus();
    editor.commands->Activate(editor.text);
    QTest::keyClick(editor.text, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(editor.text, Qt::Key_Right);
    EXPECT_EQ(Shown(*editor.toolBar->FontNameBox()), QStringLiteral("Times New Roman"));
    EXPECT_EQ(Shown(*editor.toolBar->FontSizeBox()), QStringLiteral("10"));
    QTest::keyClick(editor.text, Qt::Key_End);
    EXPECT_EQ(Shown(*editor.toolBar->FontNameBox()), QStringLiteral("Arial"));
    EXPECT_EQ(Shown(*editor.toolBar->FontSizeBox()), QStringLiteral("14"));
}

// Answers one spell check as the user does: Start Checking, then at each finding the caption over
// the text and the word are noted and the word is changed to its correction.
void AnswerSpellCheck(const std::map<QString, QString>& corrections, QStringList* seen) {
    // Findings open as modal dialogs while the btn1 click is running, so they cannot be armed one
    // by one. A 10 ms timer parented to the checker polls the active modal widget, answers each
    // SpellFinding and dies with the checker. Each seen entry is the static958 caption, a space,
    // and the word: "Question: recieve". A word missing from the map is changed to itself.
    testing_support::AnswerNextModal(QStringLiteral("dlg160"), [corrections, seen](QDialog& checker) {
        auto* findings = new QTimer(&checker);
        findings->setInterval(10);
        QObject::connect(findings, &QTimer::timeout, &checker, [&checker, corrections, seen] {
            auto* finding = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!finding || finding->objectName() != QStringLiteral("SpellFinding"))
                return;
            const QString word =
                finding->findChild<QLineEdit*>(QStringLiteral("editNotInDictionary"))->text();
            *seen << checker.findChild<QLabel*>(QStringLiteral("static958"))->text() + u' ' + word;
            const auto found = corrections.find(word);
            finding->findChild<QLineEdit*>(QStringLiteral("editChangeTo"))
                ->setText(found == corrections.end() ? word : found->second);
            finding->findChild<QPushButton*>(QStringLiteral("btnChange"))->click();
        });
        findings->start();
        checker.findChild<QPushButton*>(QStringLiteral("btn1"))->click();
    });
}

QString Rtf(const char* text) {
    // Rtf("A freind") gives {\rtf1\ansi A freind\par}.
    return QStringLiteral("{\\rtf1\\ansi %1\\par}").arg(QLatin1String(text));
}

// Each editor checks its texts in its own mode, in the checker's order and under its captions, and
// every corrected text goes back into its own control.
TEST_F(EditorDialogsWidgetTest, SpellCheckChecksEachEditorInItsMode) {
    const std::map<QString, QString> corrections = {{QStringLiteral("recieve"), QStringLiteral("receive")},
                                                    {QStringLiteral("beleive"), QStringLiteral("believe")},
                                                    {QStringLiteral("freind"), QStringLiteral("friend")},
                                                    {QStringLiteral("wierd"), QStringLiteral("weird")},
                                                    {QStringLiteral("tommorow"), QStringLiteral("tomorrow")}};
    // Each question type carries the same misspellings in different parts, so the seen lists show
    // which parts each mode checks and in what order.
    CQuestion trueFalse(kTrueFalseType);
    trueFalse.SetText(Rtf("Plants recieve light"));
    trueFalse.AnswerPart().explanation = Rtf("We beleive it");
    trueFalse.AnswerPart().trueText = Rtf("A freind");
    trueFalse.AnswerPart().falseText = Rtf("A wierd one");
    CQuestion multipleChoice(kMultipleChoiceType);
    multipleChoice.SetText(Rtf("Plants recieve light"));
    multipleChoice.AnswerPart().explanation = Rtf("We beleive it");
    multipleChoice.AnswersList() = QStringList{Rtf("A freind"), Rtf("A wierd one")};
    multipleChoice.SetChoiceCount(2);
    CQuestion matching(kMatchingType);
    matching.SetText(Rtf("Plants recieve light"));
    matching.AnswerPart().explanation = Rtf("We beleive it");
    matching.CreateMatchingTables();
    matching.StimuliList() = QStringList{Rtf("A freind"), Rtf("Come tommorow")};
    matching.AnswersList() = QStringList{Rtf("A wierd one"), Rtf("Yes")};
    matching.SetChoiceCount(2);
    matching.SetPairCount(2);
    CQuestion fillIn(kFillInType);
    fillIn.SetText(Rtf("Plants recieve light"));
    fillIn.AnswerPart().explanation = Rtf("We beleive it");

    struct Case {
        const char* name;
        std::function<Editor()> open;
        QStringList seen;
    };
    // The expected lists fix the order. Question and explanation come first, then the choices.
    // Matching alternates stimulus and answer, and the answer "Yes" adds no finding. Fill-In
    // checks only the question and the explanation.
    const Case cases[] = {
        {"Edit Instruction",
         [&] { return Instruction(Rtf("Plants recieve light")); },
         {"Instruction: recieve"}},
        {"Matching Item",
         [&] { return Matching(Rtf("A freind"), Rtf("A wierd one")); },
         {"Question: freind", "Choice: wierd"}},
        {"Edit Multiple Choice", [&] { return Choice(Rtf("A freind")); }, {"Answer: freind"}},
        {"True-False question",
         [&] { return Question(trueFalse); },
         {"Question: recieve", "Explanation/Rationale: beleive", "Choice A: freind", "Choice B: wierd"}},
        {"Multiple-Choice question",
         [&] { return Question(multipleChoice); },
         {"Question: recieve", "Explanation/Rationale: beleive", "Choice A: freind", "Choice B: wierd"}},
        {"Matching question",
         [&] { return Question(matching); },
         {"Question: recieve", "Explanation/Rationale: beleive", "Question: freind", "Choice: wierd",
          "Question: tommorow"}},
        {"Fill-In question",
         [&] { return Question(fillIn); },
         {"Question: recieve", "Explanation/Rationale: beleive"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor editor = c.open();
        editor.commands->Activate(editor.text);
        QStringList seen;
        AnswerSpellCheck(corrections, &seen);
        fakes.prompt.ExpectOk(); // "Finished spell checking."
        editor.commands->MenuCommand(CEditorCommands::kSpellCheck)->trigger();
        EXPECT_EQ(seen, c.seen);
        // Every control got its corrected text back: no finding is left in the dialog.
        for (CRichTextEx* control : editor.dialog->findChildren<CRichTextEx*>()) {
            const QString plain = control->toPlainText();
            for (const auto& [wrong, right] : corrections)
                EXPECT_FALSE(plain.contains(wrong))
                    << control->objectName().toStdString() << ": " << plain.toStdString();
        }
    }
}

} // namespace
