// The editing aids of the editor dialogs offscreen: the formatting toolbar and the menus following
// the text, Find, Find Next and Replace from the keys of the question text, and the Zoom In window
// typed into from the question editor.
#include "dialogs/DialogZoomIn.h"
#include "dialogs/EditorCommands.h"
#include "dialogs/PropertySheetQuestionEdit.h"
#include "dialogs/ZoomInForm.h"
#include "model/FontSetting.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/ui/FontResources.h"
#include "richtext/SymbolMapDlg.h"
#include "tests/dialogs/QuestionDialogsWidgetTest.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace question_editor_testing;

// The loop builds one toolbar for each button-count constant and records which command ids from
// 701 to 712 get a button. The three constants yield six, seven, then ten ids, each list a prefix
// of the next. A button added to a smaller set must therefore also be added to the larger ones.
// The face and size boxes are filled the same way whatever the count.
TEST(FormattingToolBarTest, ButtonsAndBoxesOfEachEditor) {
    const CFontList fonts = Fonts();
    struct Case {
        int count;
        std::vector<int> buttons;
    } cases[] = {
        {CToolBarCtrlTextFormat::kZoomInButtons, {701, 702, 703, 704, 705, 706}},
        {CToolBarCtrlTextFormat::kEditorButtons, {701, 702, 703, 704, 705, 706, 707}},
        {CToolBarCtrlTextFormat::kQuestionEditorButtons, {701, 702, 703, 704, 705, 706, 707, 708, 709, 710}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // The loop below treats a null result from Button as an id this toolbar was not built
        // with.
        CToolBarCtrlTextFormat bar(&fonts, c.count);
        std::vector<int> present;
        for (int command = 701; command <= 712; ++command) {
            if (bar.Button(command))
                present.push_back(command);
        }
        EXPECT_EQ(present, c.buttons);
        // The face box holds exactly these two entries in this order. A face missing from it is
        // shown as no selection in the next test.
        EXPECT_EQ(Entries(*bar.FontNameBox()),
                  (QStringList{QStringLiteral("Arial"), QStringLiteral("Times New Roman")}))
            << "TrueType faces only, sorted";
        // The sizes run from largest to smallest, with 11 between 12 and 10. ShowFontSetting
        // matches sizes against this list.
        EXPECT_EQ(Entries(*bar.FontSizeBox()).join(u' '),
                  QStringLiteral("72 48 36 28 26 24 22 20 18 16 14 12 11 10 9 8"));
        // With nothing selected, the name getter still returns a face, while the size is 0 and the
        // entry is null. A caller must test the entry, not the name, to learn whether a face is
        // chosen.
        EXPECT_EQ(bar.GetSelectedFontName(), QStringLiteral("Times New Roman")) << "nothing selected yet";
        EXPECT_EQ(bar.GetSelectedFontSize(), 0);
        EXPECT_EQ(bar.GetSelectedFontEntry(), nullptr);
    }
}

// Each case shows one setting on the same bar. "arial" selects "Arial", so the face match ignores
// case. A face absent from the box (Wingdings, Fixedsys) selects nothing. A size of 10.2 is shown
// as 11. A size of 13, which is not listed, leaves the size box empty. The superscript bit checks
// none of the buttons 701 to 707.
TEST(FormattingToolBarTest, ShowsAFontSetting) {
    const CFontList fonts = Fonts();
    CToolBarCtrlTextFormat bar(&fonts, CToolBarCtrlTextFormat::kQuestionEditorButtons);
    struct Case {
        const char* face;
        float size;
        std::vector<int> bits;
        const char* faceShown; // null: no face selected
        const char* sizeShown; // null: no size selected
        std::vector<int> checked;
    } cases[] = {
        {"Arial", 12.0f, {CFontSetting::kBold, CFontSetting::kAlignCenter}, "Arial", "12", {701, 705}},
        {"arial", 10.2f, {CFontSetting::kItalic, CFontSetting::kUnderline}, "Arial", "11", {702, 703}},
        {"Wingdings", 10.0f, {CFontSetting::kAlignRight}, nullptr, "10", {706}},
        {"Fixedsys", 13.0f, {}, nullptr, nullptr, {}},
        {"Times New Roman", 8.0f, {CFontSetting::kSuperscript}, "Times New Roman", "8", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        CFontSetting setting;
        setting.SetFaceName(QString::fromLatin1(c.face));
        setting.SetSize(c.size);
        for (const int bit : c.bits)
            setting.SetStyleBit(bit, true);
        // EnableAll(false) also unchecks every button, as the end of the test shows, so each case
        // starts with nothing enabled or checked. The checks after ShowFontSetting therefore prove
        // that it enables the buttons and the face box itself.
        bar.EnableAll(false);
        bar.ShowFontSetting(setting);
        // A currentIndex below zero means no entry is selected. It is compared as an empty string,
        // which matches a null face or size in the table.
        EXPECT_EQ(bar.FontNameBox()->currentIndex() < 0 ? QString() : bar.FontNameBox()->currentText(),
                  QString::fromLatin1(c.faceShown ? c.faceShown : ""));
        EXPECT_EQ(bar.FontSizeBox()->currentIndex() < 0 ? QString() : bar.FontSizeBox()->currentText(),
                  QString::fromLatin1(c.sizeShown ? c.sizeShown : ""));
        std::vector<int> checked;
        for (int command = 701; command <= 707; ++command) {
            EXPECT_TRUE(bar.Button(command)->isEnabled()) << command;
            if (bar.Button(command)->isChecked())
                checked.push_back(command);
        }
        EXPECT_EQ(checked, c.checked);
        EXPECT_TRUE(bar.FontNameBox()->isEnabled());
    }
    // The entry of the chosen face is the font list's own.
    EXPECT_EQ(bar.GetSelectedFontEntry(), fonts.GetAt(0));
    EXPECT_EQ(bar.GetSelectedFontSize(), 8);

    // Whatever the last setting checked, EnableAll(false) disables and unchecks each of the
    // buttons 701 to 707 and disables the size box.
    bar.EnableAll(false);
    for (int command = 701; command <= 707; ++command) {
        EXPECT_FALSE(bar.Button(command)->isEnabled()) << command;
        EXPECT_FALSE(bar.Button(command)->isChecked()) << command;
    }
    EXPECT_FALSE(bar.FontSizeBox()->isEnabled());
}

// The limit is inclusive: lengths up to and including 1000000 open. At 1000001, CheckSize returns
// false and shows kTooLargeMessage exactly once, with the error icon.
TEST(ZoomInFormTest, OpensTextsUpToAMillionCharacters) {
    const struct {
        qsizetype length;
        bool opens;
    } cases[] = {{0, true}, {999999, true}, {1000000, true}, {1000001, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        testing_support::FakeServices fakes;
        // The fake prompt is primed with an OK only for the case that must be refused. A length
        // that opens must raise no prompt.
        if (!c.opens)
            fakes.prompt.ExpectOk();
        QString text(c.length, u'x');
        EXPECT_EQ(CZoomInForm(&text).CheckSize(), c.opens);
        if (!c.opens) {
            ASSERT_EQ(fakes.prompt.Records().size(), 1u);
            EXPECT_EQ(fakes.prompt.Records()[0].text, CZoomInForm::kTooLargeMessage);
            EXPECT_EQ(fakes.prompt.Records()[0].icon, platform::PromptIcon::Error);
        }
    }
}

// LayoutFor switches at a width of 453. From 453 up, OK and Cancel are 100 by 25, placed 220 and
// 110 pixels left of the right edge and 25 above the bottom: 640 by 480 puts OK at 420,455 and
// Cancel at 530,455. At 452 and below, both keep fixed 52 by 14 rectangles at 317,229 and 373,229,
// even outside a 200 by 100 form. The editor always starts at 7,36 and measures width minus 21 by
// height minus 68, so 640 by 480 gives 619 by 412 and 200 by 100 gives 179 by 32.
TEST(ZoomInFormTest, LaysOutItsButtonsByTheWidth) {
    const struct {
        int width;
        int height;
        QRect ok;
        QRect cancel;
        QRect editor;
    } cases[] = {
        {640, 480, QRect(420, 455, 100, 25), QRect(530, 455, 100, 25), QRect(7, 36, 619, 412)},
        {453, 300, QRect(233, 275, 100, 25), QRect(343, 275, 100, 25), QRect(7, 36, 432, 232)},
        {452, 300, QRect(317, 229, 52, 14), QRect(373, 229, 52, 14), QRect(7, 36, 431, 232)},
        {200, 100, QRect(317, 229, 52, 14), QRect(373, 229, 52, 14), QRect(7, 36, 179, 32)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const CZoomInForm::Layout layout = CZoomInForm::LayoutFor(c.width, c.height);
        EXPECT_EQ(layout.ok, c.ok);
        EXPECT_EQ(layout.cancel, c.cancel);
        EXPECT_EQ(layout.editor, c.editor);
    }
}

// The form edits its own working copy. The string passed by pointer is written only by Accept, so
// it must still exist when Accept runs.
TEST(ZoomInFormTest, TheCallersTextChangesOnlyOnAccept) {
    QString text = QStringLiteral("before");
    CZoomInForm form(&text);
    EXPECT_EQ(form.WorkingText(), QStringLiteral("before"));
    EXPECT_EQ(text, QStringLiteral("before"));
    form.Accept(QStringLiteral("after"));
    EXPECT_EQ(text, QStringLiteral("after"));
}

class EditorCommandsWidgetTest : public ::testing::Test {
protected:
    // Open sets the question's text, then hands the sheet pointers to the fixture's question, list
    // and fonts. A sheet returned by Open must be destroyed before the fixture. multimediaFolder
    // is read here, so a test that changes it must do so before calling Open.
    std::unique_ptr<CPropertySheetQuestionEdit> Open(const QString& text) {
        question.SetText(text);
        QuestionSheetInputs inputs;
        inputs.question = &question;
        inputs.questions = &list;
        inputs.fontList = &fonts;
        inputs.multimediaFolder = multimediaFolder;
        inputs.caption = CQuestionSheetForm::Caption(question.GetType(), false, false);
        auto sheet = std::make_unique<CPropertySheetQuestionEdit>(std::move(inputs));
        sheet->show();
        return sheet;
    }
    static CRichTextEx* QuestionText(QWidget* sheet) {
        // The question text is found by its object name, the same name every test in this file
        // uses.
        return Control<CRichTextEx>(sheet, QStringLiteral("edit3209"));
    }
    static std::pair<int, int> Selection(const CRichTextEx& editor) {
        int start = 0;
        int end = 0;
        editor.GetSel(start, end);
        return {start, end};
    }
    // A key with Ctrl typed into the editor; the command it posts runs.
    static void CtrlKey(CRichTextEx* editor, Qt::Key key) {
        QTest::keyClick(editor, key, Qt::ControlModifier);
        QApplication::processEvents();
    }

    // fakes is the first member, so it is built before, and destroyed after, the fonts, question
    // and list that the sheets use.
    testing_support::FakeServices fakes;
    CFontList fonts = Fonts();
    QString multimediaFolder = QStringLiteral("/data/media");
    // The question is an essay. Open builds the sheet caption from this type, and the Zoom In test
    // expects this type to reach its dialog.
    CQuestion question{kEssayProblemType};
    CQuestionArray list;
};

TEST_F(EditorCommandsWidgetTest, FindFindNextAndReplaceFromTheKeysOfTheQuestionText) {
    // In "cell wall and cell membrane", "cell" sits at 0..4 and at 14..18. The caret set at 15
    // lies inside the second one, so that is the word Find opens with.
    auto sheet = Open(QStringLiteral("{\\rtf1\\ansi cell wall and cell membrane}"));
    CRichTextEx* text = QuestionText(sheet.get());
    // Commands act on the activated editor. The test later checks that the same editor is still
    // active after the modal dialogs close.
    sheet->Commands().Activate(text);
    text->SetSel(15, 15);

    // Ctrl+F: Find opens on the word at the caret and searches from the start.
    bool answered = false;
    // The handler is armed before the key is typed because the key opens Find modally. The handler
    // then runs while Find is open, and clicks its buttons by object name.
    AnswerNextModal(QStringLiteral("dialog24330"), [&answered](QDialog& find) {
        answered = true;
        EXPECT_EQ(Control<QLineEdit>(&find, QStringLiteral("edit1240"))->text(), QStringLiteral("cell"));
        Control<QPushButton>(&find, QStringLiteral("btn1241"))->click();
        Control<QPushButton>(&find, QStringLiteral("btn2"))->click();
    });
    CtrlKey(text, Qt::Key_F);
    EXPECT_TRUE(answered);
    EXPECT_EQ(Selection(*text), std::make_pair(0, 4));
    // After the match at 0..4, the position stored for Find Next is 1.
    EXPECT_EQ(sheet->Commands().FindState().GetPosition(), 1);
    EXPECT_EQ(sheet->Commands().ActiveEditor(), text);
    EXPECT_EQ(sheet->focusWidget(), text) << "the focus goes back to the text";

    // Ctrl+N goes on from two past the match, then round to the start, silently.
    CtrlKey(text, Qt::Key_N);
    EXPECT_EQ(Selection(*text), std::make_pair(14, 18));
    CtrlKey(text, Qt::Key_N);
    EXPECT_EQ(Selection(*text), std::make_pair(0, 4));
    CtrlKey(text, Qt::Key_N);
    // The third press ends on the second match again, and the stored position is 14.
    EXPECT_EQ(sheet->Commands().FindState().GetPosition(), 14);

    // Ctrl+H: Find and Replace on the selection; Replace All; Find Next's position stays.
    fakes.prompt.ExpectOk();
    answered = false;
    AnswerNextModal(QStringLiteral("dialog24335"), [&answered](QDialog& replace) {
        answered = true;
        EXPECT_EQ(Control<QLineEdit>(&replace, QStringLiteral("edit1240"))->text(), QStringLiteral("cell"));
        QTest::keyClicks(Control<QLineEdit>(&replace, QStringLiteral("edit1242")), QStringLiteral("unit"));
        Control<QPushButton>(&replace, QStringLiteral("btn4"))->click();
        Control<QPushButton>(&replace, QStringLiteral("btn2"))->click();
    });
    CtrlKey(text, Qt::Key_H);
    EXPECT_TRUE(answered);
    // Both occurrences change, yet the stored Find Next position stays 14 and the replace text is
    // kept for the next Replace.
    EXPECT_EQ(text->toPlainText(), QStringLiteral("unit wall and unit membrane"));
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{QStringLiteral("Exambry has finished search.")});
    EXPECT_EQ(sheet->Commands().FindState().GetPosition(), 14);
    EXPECT_EQ(sheet->Commands().FindState().GetReplaceText(), QStringLiteral("unit"));
    EXPECT_EQ(sheet->focusWidget(), text) << "the focus goes back to the text";
    text->undo();
    EXPECT_EQ(text->toPlainText(), QStringLiteral("cell wall and cell membrane")) << "one undo step";
}

TEST_F(EditorCommandsWidgetTest, FindNextWithNothingLookedForOpensFind) {
    // The text holds only spaces and no search has been made, so Find Next has nothing to look
    // for. It opens Find instead, and rejecting that dialog ends the command.
    auto sheet = Open(QStringLiteral("{\\rtf1\\ansi  }"));
    CRichTextEx* text = QuestionText(sheet.get());
    sheet->Commands().Activate(text);
    bool answered = false;
    AnswerNextModal(QStringLiteral("dialog24330"), [&answered](QDialog& find) {
        answered = true;
        find.reject();
    });
    CtrlKey(text, Qt::Key_N);
    EXPECT_TRUE(answered);
}

TEST_F(EditorCommandsWidgetTest, TheMenusFollowTheTextAndGrayWithoutAnEditor) {
    auto sheet = Open(QStringLiteral("{\\rtf1\\ansi\\qc Centred\\par}"));
    CRichTextEx* text = QuestionText(sheet.get());
    // These thirteen menu ids are disabled while no editor is active, and each is enabled once one
    // is activated. Of 704 and 705, the \qc paragraph checks only 705.
    const int items[] = {57643, 57635, 57634, 57637, 32601, 57636, 32914, 57641, 704, 705, 706, 711, 712};
    for (const int id : items)
        EXPECT_FALSE(sheet->Commands().MenuCommand(id)->isEnabled()) << id;
    sheet->Commands().Activate(text);
    for (const int id : items)
        EXPECT_TRUE(sheet->Commands().MenuCommand(id)->isEnabled()) << id;
    EXPECT_TRUE(sheet->Commands().MenuCommand(705)->isChecked());
    EXPECT_FALSE(sheet->Commands().MenuCommand(704)->isChecked());

    // Superscript on clears Subscript's mark, and the reverse.
    text->SetSel(0, 3);
    QAction* superscript = sheet->Commands().MenuCommand(711);
    QAction* subscript = sheet->Commands().MenuCommand(712);
    subscript->trigger();
    EXPECT_TRUE(subscript->isChecked());
    superscript->trigger();
    EXPECT_TRUE(superscript->isChecked());
    EXPECT_FALSE(subscript->isChecked());
    CFontSetting setting;
    text->GetFontSetting(setting);
    EXPECT_TRUE(setting.IsStyleSet(CFontSetting::kSuperscript));
    EXPECT_FALSE(setting.IsStyleSet(CFontSetting::kSubscript));
    // Triggering 704 from the menu checks it and unchecks 705. The toolbar button 704 follows as
    // well, so menu and toolbar show one shared state.
    sheet->Commands().MenuCommand(704)->trigger();
    EXPECT_TRUE(sheet->Commands().MenuCommand(704)->isChecked());
    EXPECT_FALSE(sheet->Commands().MenuCommand(705)->isChecked());
    EXPECT_TRUE(sheet->ToolBar()->Button(704)->isChecked());
}

TEST_F(EditorCommandsWidgetTest, InsertMultimediaAndSpellCheckAreShownAndFollowTheEditor) {
    auto sheet = Open(QStringLiteral("{\\rtf1\\ansi Text\\par}"));
    CToolBarCtrlTextFormat* bar = sheet->ToolBar();
    QAction* button = bar->Button(CToolBarCtrlTextFormat::kInsertMultimedia);
    QAction* menuItem = sheet->Commands().MenuCommand(CToolBarCtrlTextFormat::kInsertMultimedia);
    QAction* spellCheck = sheet->Commands().MenuCommand(CEditorCommands::kSpellCheck);
    QAction* symbol = sheet->Commands().MenuCommand(CToolBarCtrlTextFormat::kInsertSymbol);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(menuItem, nullptr);
    ASSERT_NE(spellCheck, nullptr);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(menuItem->text(), QStringLiteral("&Insert Multimedia File..."));
    EXPECT_EQ(spellCheck->text(), QStringLiteral("&Spell Check..."));
    // The steps are cumulative on one sheet. The first step does nothing, so the state just after
    // opening is checked too. Each later step is a different path that sets enabled states:
    // Activate, EnableAll, ShowFontSetting, RefreshFormatControls, DisableFormatControls.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"opened", [] {}},
        {"an editor active", [&] { sheet->Commands().Activate(QuestionText(sheet.get())); }},
        {"everything enabled", [&] { bar->EnableAll(true); }},
        {"a format shown", [&] { bar->ShowFontSetting(*QuestionText(sheet.get())); }},
        {"the controls refreshed", [&] { sheet->Commands().RefreshFormatControls(); }},
        {"everything disabled", [&] { sheet->Commands().DisableFormatControls(); }},
    };
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        step();
        // Spell Check and Insert Multimedia File are enabled and disabled with the other editing
        // commands, such as Insert Symbol: dead until an editor is active.
        EXPECT_EQ(spellCheck->isEnabled(), symbol->isEnabled());
        EXPECT_EQ(menuItem->isEnabled(), symbol->isEnabled());
        EXPECT_EQ(button->isEnabled(), bar->Button(CToolBarCtrlTextFormat::kInsertSymbol)->isEnabled());
    }
    // Reactivating after the disabling step must bring back Insert Symbol, Insert Multimedia File
    // in both places, and Spell Check.
    sheet->Commands().Activate(QuestionText(sheet.get()));
    EXPECT_TRUE(bar->Button(CToolBarCtrlTextFormat::kInsertSymbol)->isEnabled());
    EXPECT_TRUE(sheet->Commands().MenuCommand(CToolBarCtrlTextFormat::kInsertSymbol)->isEnabled());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(menuItem->isEnabled());
    EXPECT_TRUE(spellCheck->isEnabled());
}

// Insert Multimedia File opens the file dialog in the question's multimedia folder; the chosen
// picture goes in at the caret, Cancel inserts nothing, and a file that cannot go in is explained
// twice: by the insertion and by the question editor.
TEST_F(EditorCommandsWidgetTest, InsertMultimediaStartsInTheMultimediaFolder) {
    // QTemporaryDir deletes the folder when the test ends. multimediaFolder is changed here,
    // before Open reads it.
    QTemporaryDir media;
    multimediaFolder = media.path();
    // A 4 by 3 bitmap is a file that can be inserted. notes.doc holds plain bytes, which the
    // insertion must reject.
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    const QString bitmap = media.filePath(QStringLiteral("diagram.bmp"));
    ASSERT_TRUE(picture.save(bitmap, "BMP"));
    const QString notes = media.filePath(QStringLiteral("notes.doc"));
    ASSERT_TRUE(testing_support::WriteFileBytes(notes, "not a medium"));
    auto sheet = Open(QStringLiteral("{\\rtf1\\ansi Text\\par}"));
    CRichTextEx* text = QuestionText(sheet.get());
    sheet->Commands().Activate(text);
    const auto choose = [&](const QString& path) {
        // path is captured by value because the handler runs later, after choose has returned. An
        // empty path means Cancel. The folders are compared as canonical paths, which resolve
        // symbolic links, so a temporary path reached through a link still matches.
        AnswerNextModal(QStringLiteral("dialogInsertMultimedia"), [&, path](QDialog& dialog) {
            auto& files = static_cast<QFileDialog&>(dialog);
            EXPECT_EQ(files.windowTitle(), QStringLiteral("Insert Multimedia File"));
            EXPECT_EQ(QDir(files.directory()).canonicalPath(), QDir(media.path()).canonicalPath());
            if (path.isEmpty()) {
                dialog.reject();
                return;
            }
            testing_support::ChooseFile(files, path);
        });
    };
    // Cancel leaves the RTF exactly as it was and raises no prompt.
    const QString before = text->GetRTF();
    choose(QString());
    sheet->Commands().MenuCommand(CToolBarCtrlTextFormat::kInsertMultimedia)->trigger();
    EXPECT_EQ(text->GetRTF(), before);
    EXPECT_TRUE(fakes.prompt.Records().empty());

    choose(bitmap);
    // This time the toolbar button is used, so both routes are covered. The inserted picture shows
    // in the RTF as \dibitmap.
    sheet->ToolBar()->Button(CToolBarCtrlTextFormat::kInsertMultimedia)->trigger();
    EXPECT_TRUE(text->GetRTF().contains(QStringLiteral("\\dibitmap")));
    EXPECT_TRUE(fakes.prompt.Records().empty());

    // Two OKs are primed for the two messages a rejected file raises. The earlier picture stays
    // and nothing is added.
    fakes.prompt.ExpectOk();
    fakes.prompt.ExpectOk();
    const QString withPicture = text->GetRTF();
    choose(notes);
    sheet->Commands().MenuCommand(CToolBarCtrlTextFormat::kInsertMultimedia)->trigger();
    EXPECT_EQ(text->GetRTF(), withPicture);
    ASSERT_EQ(fakes.prompt.Texts().size(), 2);
    EXPECT_TRUE(fakes.prompt.Texts().at(0).startsWith(QStringLiteral("Error creating Ole object from file")));
    EXPECT_EQ(fakes.prompt.Texts().at(1),
              QStringLiteral("Error inserting multimedia file to question content."));
}

TEST_F(EditorCommandsWidgetTest, AFaceAndASizeChosenInTheBoxesApplyToTheSelection) {
    // \fs20 is a size in half-points, so the box shows 10.
    auto sheet =
        Open(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs20 small text\\par}"));
    CRichTextEx* text = QuestionText(sheet.get());
    sheet->Commands().Activate(text);
    text->SetSel(0, 5);
    QComboBox* sizes = sheet->ToolBar()->FontSizeBox();
    EXPECT_EQ(sizes->currentText(), QStringLiteral("10"));
    sizes->setCurrentIndex(sizes->findText(QStringLiteral("24")));
    // QComboBox emits activated only for user choices, not for setCurrentIndex, so the signal is
    // emitted by hand. Only then does the toolbar apply the size to the selection 0..5.
    emit sizes->activated(sizes->currentIndex());
    QComboBox* faces = sheet->ToolBar()->FontNameBox();
    faces->setCurrentIndex(faces->findText(QStringLiteral("Arial")));
    emit faces->activated(faces->currentIndex());
    CFontSetting setting;
    text->GetFontSetting(setting);
    EXPECT_EQ(setting.GetFaceName(), QStringLiteral("Arial"));
    EXPECT_EQ(setting.GetSize(), 24.0f);
    text->SetSel(6, 10);
    text->GetFontSetting(setting);
    EXPECT_EQ(setting.GetFaceName(), QStringLiteral("Times New Roman")) << "only the selection changes";
    EXPECT_EQ(setting.GetSize(), 10.0f);
}

TEST_F(EditorCommandsWidgetTest, ZoomInEditsACopyThatOkPutsBack) {
    auto sheet = Open(QStringLiteral("{\\rtf1\\ansi Paris}"));
    CRichTextEx* text = QuestionText(sheet.get());
    sheet->Commands().Activate(text);

    bool answered = false;
    // Inside Zoom In, Enter adds a line break instead of closing the dialog. The first five
    // characters are made bold before btn1033 closes the dialog.
    AnswerNextModal(QStringLiteral("dialog166"), [&answered](QDialog& dialog) {
        answered = true;
        auto& zoom = dynamic_cast<CDialogZoomIn&>(dialog);
        EXPECT_EQ(zoom.GetQuestionType(), kEssayProblemType);
        EXPECT_EQ(zoom.GetMultimediaPath(), QStringLiteral("/data/media"));
        EXPECT_EQ(dialog.findChild<QAction*>(QStringLiteral("btn707")), nullptr) << "no Zoom In in Zoom In";
        EXPECT_NE(dialog.findChild<QAction*>(QStringLiteral("btn709")), nullptr) << "Insert Symbol appended";
        auto* editor = Control<CRichTextEx>(&dialog, QStringLiteral("edit914"));
        EXPECT_EQ(editor->GetPlainText(), QStringLiteral("Paris"));
        TypeInto(editor, QStringLiteral(" is big"));
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible()) << "Enter breaks the line";
        TypeInto(editor, QStringLiteral("Yes"));
        editor->SetSel(0, 5);
        dialog.findChild<QAction*>(QStringLiteral("btn701"))->trigger();
        Control<QPushButton>(&dialog, QStringLiteral("btn1033"))->click();
    });
    sheet->ToolBar()->Button(CToolBarCtrlTextFormat::kZoomIn)->trigger();
    ASSERT_TRUE(answered);
    // The line break comes back as \r\n in the plain text. The bold comes back with it, because
    // the RTF is copied back, not just the plain text.
    EXPECT_EQ(text->GetPlainText(), QStringLiteral("Paris is big\r\nYes"));
    text->SetSel(0, 5);
    CFontSetting setting;
    text->GetFontSetting(setting);
    EXPECT_TRUE(setting.IsStyleSet(CFontSetting::kBold)) << "the format comes back too";
    // After Zoom In closes, the question text is the active editor again and the toolbar is
    // enabled.
    EXPECT_EQ(sheet->Commands().ActiveEditor(), text);
    EXPECT_TRUE(sheet->ToolBar()->Button(701)->isEnabled());

    // Cancel, and the close box, leave the text.
    const QString before = text->GetRTF();
    // Each pass types " lost" and then leaves without accepting. The RTF must match the saved copy
    // exactly.
    for (const bool closeBox : {false, true}) {
        AnswerNextModal(QStringLiteral("dialog166"), [closeBox](QDialog& dialog) {
            TypeInto(Control<CRichTextEx>(&dialog, QStringLiteral("edit914")), QStringLiteral(" lost"));
            if (closeBox)
                dialog.close();
            else
                Control<QPushButton>(&dialog, QStringLiteral("btn2"))->click();
        });
        sheet->ToolBar()->Button(CToolBarCtrlTextFormat::kZoomIn)->trigger();
        EXPECT_EQ(text->GetRTF(), before);
    }
}

TEST_F(EditorCommandsWidgetTest, TheZoomInWindowFindsAndReplacesFromItsKeys) {
    QString text = QStringLiteral("{\\rtf1\\ansi one two one}");
    // The dialog is built directly on an RTF string, without a sheet. The Replace handler is armed
    // inside the Zoom In handler, because Replace opens from within Zoom In's modal loop.
    CDialogZoomIn zoom(&text, &fonts);
    bool answered = false;
    AnswerNextModal(QStringLiteral("dialog166"), [&answered](QDialog& dialog) {
        auto* editor = Control<CRichTextEx>(&dialog, QStringLiteral("edit914"));
        editor->SetSel(0, 3);
        AnswerNextModal(QStringLiteral("dialog24335"), [&answered](QDialog& replace) {
            answered = true;
            QTest::keyClicks(Control<QLineEdit>(&replace, QStringLiteral("edit1242")), QStringLiteral("1"));
            Control<QPushButton>(&replace, QStringLiteral("btn3"))->click();
            replace.reject();
        });
        CtrlKey(editor, Qt::Key_H);
        // With the first "one" selected, btn3 replaces only that one with "1" and then selects the
        // next "one".
        EXPECT_EQ(editor->toPlainText(), QStringLiteral("1 two one"));
        EXPECT_EQ(editor->GetSelText(), QStringLiteral("one")) << "Replace selected the next match";
        dialog.accept();
    });
    EXPECT_EQ(zoom.exec(), QDialog::Accepted);
    EXPECT_TRUE(answered);
    // The caller's string is RTF, so the check looks for the edited words inside it instead of
    // comparing the whole string.
    EXPECT_TRUE(text.contains(QStringLiteral("1 two one")));
}

TEST_F(EditorCommandsWidgetTest, SymbolsPickedCopiedAndPastedComeWithoutAParagraphBreak) {
    // QPointer becomes null when the object it tracks is destroyed. The sheet lives in the inner
    // block, so leaving the block tests that the picker goes with it.
    QPointer<CSymbolMapDlg> picker;
    {
        auto sheet = Open(QStringLiteral("{\\rtf1\\ansi x = 5}"));
        CRichTextEx* text = QuestionText(sheet.get());
        sheet->Commands().Activate(text);
        sheet->ToolBar()->Button(CToolBarCtrlTextFormat::kInsertSymbol)->trigger();
        picker = sheet->ToolBar()->SymbolMap();
        ASSERT_NE(picker, nullptr);
        EXPECT_TRUE(picker->isVisible());
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("Character Map"));
        picker->hide();
        // The picker is hidden, not closed, so triggering Insert Symbol again from the menu shows
        // the same object instead of making a new one.
        sheet->Commands().MenuCommand(CToolBarCtrlTextFormat::kInsertSymbol)->trigger();
        EXPECT_EQ(sheet->ToolBar()->SymbolMap(), picker) << "the open picker comes to the front";
        EXPECT_TRUE(picker->isVisible());

        // Pick the degree sign twice and plus-minus, copy, and paste at the end of the text.
        auto* grid = Control<QTableWidget>(picker, QStringLiteral("table1"));
        // A symbol's cell comes from its index in Symbols(): the row is index / kColumns and the
        // column is index % kColumns. With 16 columns, for instance, index 37 lands at row 2,
        // column 5.
        const auto pick = [grid](char32_t symbol) {
            const qsizetype index = CSymbolMapForm::Symbols().indexOf(symbol);
            ASSERT_GE(index, 0);
            grid->setCurrentCell(int(index / CSymbolMapForm::kColumns),
                                 int(index % CSymbolMapForm::kColumns));
        };
        pick(U'\u00B0');
        Control<QPushButton>(picker, QStringLiteral("btn1"))->click();
        // A double-click on the cell adds the symbol just as btn1 does, so the degree sign appears
        // twice.
        emit grid->cellDoubleClicked(grid->currentRow(), grid->currentColumn());
        pick(U'\u00B1');
        Control<QPushButton>(picker, QStringLiteral("btn1"))->click();
        EXPECT_EQ(Control<QLineEdit>(picker, QStringLiteral("edit2"))->text(),
                  QStringLiteral("\u00B0\u00B0\u00B1"));
        Control<QPushButton>(picker, QStringLiteral("btn3"))->click();
        text->moveCursor(QTextCursor::End);
        // The copied symbols are pasted at the very end. The plain text shows them right after
        // "5", with no paragraph break before them.
        sheet->Commands().MenuCommand(CEditorCommands::kPaste)->trigger();
        EXPECT_EQ(text->GetPlainText(), QStringLiteral("x = 5\u00B0\u00B0\u00B1"));
    }
    EXPECT_EQ(picker, nullptr) << "the picker closes with its editor";
}

TEST_F(EditorCommandsWidgetTest, ATextTooLargeForZoomInIsRefusedAndKept) {
    QString text(CZoomInForm::kMaxTextLength + 1, u'x');
    const QString before = text;
    fakes.prompt.ExpectOk();
    CDialogZoomIn zoom(&text, &fonts);
    // exec refuses before the window shows, returning Rejected and leaving the caller's string
    // untouched.
    EXPECT_EQ(zoom.exec(), QDialog::Rejected);
    EXPECT_FALSE(zoom.isVisible());
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{CZoomInForm::kTooLargeMessage});
    EXPECT_EQ(text, before);
}

} // namespace

namespace {

// The dialogs of one spell check, answered as the user does: Start Checking, then Change on each
// finding with the suggestion given (in order).
void AnswerSpellCheck(const QStringList& replacements, QStringList* asked) {
    // Inside the checker, one SpellFinding handler is armed per replacement before btn1 is
    // clicked, so the handlers answer the findings in the given order. asked is captured as a
    // pointer and must outlive the check.
    testing_support::AnswerNextModal(QStringLiteral("dlg160"), [=](QDialog& dialog) {
        for (const QString& replacement : replacements) {
            testing_support::AnswerNextModal(QStringLiteral("SpellFinding"), [=](QDialog& finding) {
                *asked << finding.findChild<QLineEdit*>(QStringLiteral("editNotInDictionary"))->text();
                finding.findChild<QLineEdit*>(QStringLiteral("editChangeTo"))->setText(replacement);
                finding.findChild<QPushButton*>(QStringLiteral("btnChange"))->click();
            });
        }
        dialog.findChild<QPushButton*>(QStringLiteral("btn1"))->click();
    });
}

TEST_F(EditorCommandsWidgetTest, SpellCheckCorrectsTheQuestionTextInPlace) {
    auto sheet = Open(QStringLiteral("{\\rtf1\\ansi Leaves recieve light\\par}"));
    CRichTextEx* text = QuestionText(sheet.get());
    sheet->Commands().Activate(text);
    QStringList asked;
    AnswerSpellCheck({QStringLiteral("receive")}, &asked);
    fakes.prompt.ExpectOk(); // "Finished spell checking."
    sheet->Commands().MenuCommand(CEditorCommands::kSpellCheck)->trigger();
    EXPECT_EQ(asked, QStringList{QStringLiteral("recieve")});
    // The finish notice is the last prompt raised, after the finding has been changed.
    EXPECT_EQ(fakes.prompt.Records().back().text, QStringLiteral("Finished spell checking."));
    EXPECT_TRUE(text->GetPlainText().startsWith(QStringLiteral("Leaves receive light")));
    EXPECT_EQ(sheet->Commands().ActiveEditor(), text);
}

TEST_F(EditorCommandsWidgetTest, SpellCheckInZoomInPutsTheTextBack) {
    auto sheet = Open(QStringLiteral("{\\rtf1\\ansi Roots recieve water\\par}"));
    CRichTextEx* text = QuestionText(sheet.get());
    sheet->Commands().Activate(text);
    QStringList asked;
    // Zoom In has its own Commands, so its editor is activated there. The spell check then
    // corrects the zoom copy, and btn1033 carries the correction back to the question text.
    testing_support::AnswerNextModal(QStringLiteral("dialog166"), [&asked](QDialog& zoom) {
        auto& zoomIn = static_cast<CDialogZoomIn&>(zoom);
        zoomIn.Commands().Activate(zoom.findChild<CRichTextEx*>(QStringLiteral("edit914")));
        AnswerSpellCheck({QStringLiteral("receive")}, &asked);
        zoomIn.Commands().MenuCommand(CEditorCommands::kSpellCheck)->trigger();
        zoom.findChild<QPushButton*>(QStringLiteral("btn1033"))->click();
    });
    fakes.prompt.ExpectOk();
    // RunCommand opens Zoom In directly, without the toolbar button. The primed OK answers the
    // finish notice from the check run inside it.
    sheet->Commands().RunCommand(CToolBarCtrlTextFormat::kZoomIn, false);
    EXPECT_EQ(asked, QStringList{QStringLiteral("recieve")});
    EXPECT_TRUE(text->GetPlainText().startsWith(QStringLiteral("Roots receive water")));
}

} // namespace
