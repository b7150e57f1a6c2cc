/*
 * These tests cover the spell-check settings file, the one-text checker form, and the checker and
 * setup dialogs. The settings file holds "true"/"false" option keys and a numbered dictionary list
 * with a count key. The form walks a question's parts in an order set by its kind and question
 * type, and hands each part's text to a callback that may change it or cancel the run. The dialog
 * tests build an item bank on disk through BankSystemTest and answer each flagged word from
 * ScriptedSpellPrompter's queued decisions. LastBox gives the text of the latest message box for
 * comparison with the form's message constants.
 */
#include "database/MidItemBankEx.h"
#include "database/QuestionTables.h"
#include "dialogs/SpellCheckDlg.h"
#include "dialogs/SpellCheckForm.h"
#include "dialogs/SpellSettings.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/QuestionParts.h"
#include "platform/IniFile.h"
#include "richtext/RichTextEx.h"
#include "richtext/rtf/RtfReader.h"
#include "richtext/rtf/RtfWriter.h"
#include "tests/support/FakeServices.h"
#include "tests/support/TestFiles.h"
#include "tests/support/datafolder/SystemTestSupport.h"
#include "tests/support/rtf/RtfTestSupport.h"
#include "tests/support/spell/ScriptedSpellPrompter.h"
#include "tests/support/widgets/ModalDialogs.h"

#include <QBuffer>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using spell_testing::ScriptedSpellPrompter;

namespace {

// --- The settings file ----------------------------------------------------------------------------

class SpellSettingsTest : public ::testing::Test {
protected:
    // Read and Write open the ini file again on each call, so they see exactly what CSpellSettings
    // left on disk.
    QString Read(const QString& section, const QString& key) const {
        return platform::IniFile(folder.filePath(QStringLiteral("ExambryWIN.ini"))).GetString(section, key);
    }
    void Write(const QString& section, const QString& key, const QString& value) const {
        platform::IniFile(folder.filePath(QStringLiteral("ExambryWIN.ini"))).WriteString(section, key, value);
    }
    QTemporaryDir folder;
    // Built after folder because of declaration order, so the temporary directory's path is ready.
    CSpellSettings settings{folder.path()};
};

// Only "true", in any letter case, turns an option on. "yes", "1" and empty text are off, and so
// is a key that was never written.
TEST_F(SpellSettingsTest, AnOptionIsOnOnlyForTrueInAnyCase) {
    const std::pair<const char*, bool> cases[] = {{"true", true}, {"TRUE", true}, {"True", true},
                                                  {"yes", false}, {"1", false},   {"", false}};
    for (const auto& [text, on] : cases) {
        Write(CSpellSettings::kOptionsSection, QStringLiteral("CatchDW"), QString::fromLatin1(text));
        EXPECT_EQ(settings.LoadOptions().Get(CSpellOptions::kCatchDW), on) << text;
    }
    EXPECT_FALSE(settings.LoadOptions().Get(CSpellOptions::kIgnoreCap)) << "a missing key is off";
}

// Each of the kCount option keys is written as "true" or "false", and loading the file gives back
// equal options.
TEST_F(SpellSettingsTest, OptionsAreSavedAsTrueOrFalse) {
    CSpellOptions options;
    options.Set(CSpellOptions::kIgnoreDomain, true);
    options.Set(CSpellOptions::kSuggestSplitWords, true);
    settings.SaveOptions(options);
    for (int i = 0; i < CSpellOptions::kCount; ++i)
        EXPECT_EQ(Read(CSpellSettings::kOptionsSection, QString::fromLatin1(CSpellOptions::kKeys[i])),
                  options.values[i] ? QStringLiteral("true") : QStringLiteral("false"))
            << CSpellOptions::kKeys[i];
    EXPECT_EQ(settings.LoadOptions(), options);
}

// Paths are stored with backslashes. Removing one matches by file name without regard to case and
// returns the full path as it was added. The later entries then move down, so the count becomes 2
// and the third numbered key is deleted.
TEST_F(SpellSettingsTest, RemovingTheFirstOfThreeKeepsTheListGapless) {
    for (const char* name : {"/home/pat/one.tlx", "/home/pat/two.tlx", "/home/pat/three.clx"})
        settings.AppendDictionary(QString::fromLatin1(name));
    EXPECT_EQ(Read(CSpellSettings::kDictionariesSection, QStringLiteral("UserDict1")),
              QStringLiteral("\\home\\pat\\one.tlx"));

    EXPECT_EQ(settings.RemoveDictionary(QStringLiteral("ONE.TLX")), QStringLiteral("/home/pat/one.tlx"));
    EXPECT_EQ(Read(CSpellSettings::kDictionariesSection, CSpellSettings::kCountKey), QStringLiteral("2"));
    EXPECT_EQ(settings.LoadDictionaries(),
              (QStringList{QStringLiteral("/home/pat/two.tlx"), QStringLiteral("/home/pat/three.clx")}));
    EXPECT_FALSE(platform::IniFile(folder.filePath(QStringLiteral("ExambryWIN.ini")))
                     .HasKey(CSpellSettings::kDictionariesSection, QStringLiteral("UserDict3")));
    // A name that matches no entry returns empty text and changes nothing.
    EXPECT_TRUE(settings.RemoveDictionary(QStringLiteral("none.tlx")).isEmpty());
}

// The count is read from its leading digits, so "2x" gives 2. Empty text and negative numbers give
// 0. A huge value is capped at 256.
TEST_F(SpellSettingsTest, TheCountIsReadAsANumberAndBounded) {
    const std::pair<const char*, int> cases[] = {{"", 0}, {"2x", 2}, {"-4", 0}, {"99999999", 256}};
    for (const auto& [text, count] : cases) {
        Write(CSpellSettings::kDictionariesSection, CSpellSettings::kCountKey, QString::fromLatin1(text));
        EXPECT_EQ(settings.LoadDictionaryCount(), count) << text;
    }
}

// --- What the one-text checker checks ------------------------------------------------------------

// The captions a run checks, each part's text set to its caption plus its position so that the
// order of the texts shows too.
QStringList CheckedCaptions(CSpellCheckForm& form) {
    // Each call records the caption it was given. A default result does not cancel, so the run
    // goes on to every part.
    QStringList captions;
    form.Run([&captions](const QString& caption, QString&) {
        captions << caption;
        return CSpellPartResult{};
    });
    return captions;
}

// Matching alternates question and choice captions for each row. True-false shows two choices even
// though three are set. A type the form does not know yields only the question. The text-only kind
// has an empty caption.
TEST(SpellCheckFormTest, PartsFollowTheKindAndTheQuestionType) {
    const QString q = QStringLiteral("Question:"), e = QStringLiteral("Explanation/Rationale:"),
                  r = QStringLiteral("Reference/Notes:"), c = QStringLiteral("Choice:");
    struct Case {
        const char* name;
        int kind;
        int type;
        QStringList expected;
    };
    const Case cases[] = {
        {"true-false",
         CSpellCheckForm::kQuestion,
         kTrueFalseType,
         {q, e, QStringLiteral("Choice A:"), QStringLiteral("Choice B:"), r}},
        {"multiple choice",
         CSpellCheckForm::kQuestion,
         kMultipleChoiceType,
         {q, e, QStringLiteral("Choice A:"), QStringLiteral("Choice B:"), QStringLiteral("Choice C:"), r}},
        {"matching, three pairs", CSpellCheckForm::kQuestion, kMatchingType, {q, e, q, c, q, c, q, c, r}},
        {"essay", CSpellCheckForm::kQuestion, kEssayProblemType, {q, e, r}},
        {"fill-in", CSpellCheckForm::kQuestion, kFillInType, {q, e, r}},
        {"unknown type", CSpellCheckForm::kQuestion, 9, {q}},
        {"instruction", CSpellCheckForm::kInstruction, 0, {QStringLiteral("Instruction:")}},
        {"matching item", CSpellCheckForm::kMatchingItem, 0, {q, c}},
        {"answer", CSpellCheckForm::kAnswer, 0, {QStringLiteral("Answer:")}},
        {"text", CSpellCheckForm::kTextOnly, 0, {QString()}},
    };
    for (const Case& k : cases) {
        CSpellCheckForm form;
        form.SetKind(k.kind);
        form.SetQuestionType(k.type);
        // Three choices and three matching rows are set for every case, so the caption lists show
        // how many of them each type uses.
        form.Choices() = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        form.MatchingQuestions() = {QStringLiteral("q1"), QStringLiteral("q2"), QStringLiteral("q3")};
        form.MatchingChoices() = {QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3")};
        EXPECT_EQ(CheckedCaptions(form), k.expected) << k.name;
    }
}

// The texts come in this order: the unset question and explanation, then q1 c1, q2 c2, then the
// extra c3 alone, and last the unset reference.
TEST(SpellCheckFormTest, MatchingPairsAreCheckedRowByRow) {
    CSpellCheckForm form;
    form.SetQuestionType(kMatchingType);
    form.MatchingQuestions() = {QStringLiteral("q1"), QStringLiteral("q2")};
    form.MatchingChoices() = {QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3")};
    QStringList texts;
    form.Run([&texts](const QString&, QString& text) {
        texts << text;
        return CSpellPartResult{};
    });
    EXPECT_EQ(texts, (QStringList{"", "", "q1", "c1", "q2", "c2", "c3", ""}));
}

// Turning the reference off drops its caption from the end of the run.
TEST(SpellCheckFormTest, TheReferenceIsLeftOutWhenNotBeingEdited) {
    CSpellCheckForm form;
    form.SetQuestionType(kEssayProblemType);
    form.SetCheckReference(false);
    EXPECT_EQ(CheckedCaptions(form), (QStringList{"Question:", "Explanation/Rationale:"}));
}

TEST(SpellCheckFormTest, ACancelledPartStopsTheRunAndEarlierCorrectionsStay) {
    CSpellCheckForm form;
    form.SetQuestionType(kTrueFalseType);
    form.Text() = QStringLiteral("before");
    form.ChoiceA() = QStringLiteral("untouched");
    int parts = 0;
    // The first part, the question text, is changed and the run goes on. The second part, the
    // explanation, cancels. So only two parts are visited and Choice A is never reached.
    const CSpellPartResult result = form.Run([&parts](const QString&, QString& text) {
        ++parts;
        if (parts == 1) {
            text = QStringLiteral("corrected");
            return CSpellPartResult{false, 1, 1};
        }
        return CSpellPartResult{true, 0, 0};
    });
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(parts, 2);
    EXPECT_EQ(form.Text(), QStringLiteral("corrected"));
    EXPECT_EQ(form.ChoiceA(), QStringLiteral("untouched"));
}

// --- The dialogs on a data folder -------------------------------------------------------------------

// The bytes of a small green PNG picture.
QByteArray GreenPng() {
    // A 2 by 3 image filled with green is saved as PNG into an in-memory buffer.
    QImage image(2, 3, QImage::Format_RGB32);
    image.fill(Qt::green);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// Pat's item bank "Botany" holds, in objective "Leaves", a Multiple-Choice question whose text has
// a misspelt word beside a picture, and a True-False question spelt right.
class SpellCheckItemBankTest : public system_testing::BankSystemTest {
protected:
    // Builds one user, an item bank and an objective. It then adds two questions: a
    // Multiple-Choice question whose RTF text is two Arial runs with the picture between them, and
    // a True-False question. Finally it logs in and opens the bank. The prompter is asked for
    // "recieve" and "Moonlite" here, and for nothing in the True-False question.
    void SetUp() override {
        BankSystemTest::SetUp();
        pat = AddUser(QStringLiteral("Pat"));
        botany = AddItemBank(QStringLiteral("Botany"), pat);
        leaves = AddObjective(botany, QStringLiteral("Leaves"));
        rtf::Paragraph paragraph;
        paragraph.content.push_back(rtf::Run{QStringLiteral("Leaves recieve light "),
                                             rtf_testing::Format(QStringLiteral("Arial"), 24)});
        paragraph.content.push_back(picture);
        paragraph.content.push_back(
            rtf::Run{QStringLiteral(" every day."), rtf_testing::Format(QStringLiteral("Arial"), 24)});
        rtf::Document document;
        document.paragraphs.push_back(paragraph);
        // The text is written once and kept, so later tests can compare the stored text with it
        // exactly.
        pictureText = rtf::WriteRtf(document);
        light = AddQuestion(botany, leaves, kMultipleChoiceType, QStringLiteral("Light"),
                            [this](CQuestion& question) {
                                question.SetText(pictureText);
                                question.SetChoiceCount(2);
                                question.AnswersList() = {QStringLiteral("{\\rtf1 Sunlight}"),
                                                          QStringLiteral("{\\rtf1 Moonlite}")};
                                question.SetAnswer(1);
                            });
        water = AddQuestion(botany, leaves, kTrueFalseType, QStringLiteral("Water"), [](CQuestion& question) {
            question.SetText(QStringLiteral("{\\rtf1 Leaves need water.}"));
            question.SetAnswer(1);
        });
        ASSERT_EQ(LogIn(pat), 1);
        // userFolder is taken after the bank is opened. The dialogs and CSpellSettings read
        // dictionaries and options from it.
        ASSERT_EQ(system->OpenItemBank(Bank(botany), false), 1);
        userFolder = system->GetSettingsFolders().userFolder;
        fakes.prompt.AllowOkBoxes();
    }

    // The stored question, read again from the file.
    std::unique_ptr<CQuestion> Stored(int questionIndex, int type) {
        // Reads every column back from the database with kReadAll, so the tests see what was saved
        // rather than what is in memory.
        auto question = std::make_unique<CQuestion>(type);
        question->SetObjectiveIndex(leaves);
        question->SetQuestionIndex(questionIndex);
        EXPECT_EQ(Bank(botany)->GetDatabase()->GetQuestion(*question, CQuestionTables::kReadAll), 1);
        return question;
    }

    std::unique_ptr<CSpellCheckItemBankDlg> Dialog() {
        // The prompter must be set before Build and before StartChecking, because the dialog asks
        // it for every flagged word.
        auto dialog = std::make_unique<CSpellCheckItemBankDlg>(
            QStringLiteral("Botany"), Bank(botany)->GetDatabase(), &system->GetQuestionViewCriteria(),
            Bank(botany)->GetAccessState(), userFolder);
        dialog->SetPrompter(&prompter);
        dialog->Build();
        return dialog;
    }

    // The True-False question's modification date is compared before and after a run. An equal
    // date shows that the question was not rewritten.
    QString ModifiedDate(int questionIndex) {
        return Scalar(ItemBankFile(botany),
                      QStringLiteral("select date_modified from QUESTIONLINK where ques_index = ?1"),
                      {questionIndex})
            .toString();
    }

    // Initialised before SetUp runs, which places this picture in the question text.
    const rtf::Picture picture = rtf_testing::SmallPng(GreenPng());
    QString pictureText;
    int pat = 0, botany = 0, leaves = 0, light = 0, water = 0;
    QString userFolder;
    ScriptedSpellPrompter prompter;
};

// Parses the RTF and collects each picture found in any paragraph, in order.
std::vector<rtf::Picture> PicturesOf(const QString& text) {
    std::vector<rtf::Picture> pictures;
    for (const rtf::Paragraph& p : rtf::ReadRtf(text).paragraphs)
        for (const rtf::Inline& item : p.content)
            if (const auto* found = std::get_if<rtf::Picture>(&item))
                pictures.push_back(*found);
    return pictures;
}

// Two Change answers correct the misspelt word in the text and the misspelt second choice. Only
// the Multiple-Choice question is saved, and its picture comes back intact.
TEST_F(SpellCheckItemBankTest, AChangedQuestionIsSavedWithItsPicture) {
    prompter.Answer(CSpellDecision::kChange, QStringLiteral("receive"));
    prompter.Answer(CSpellDecision::kChange, QStringLiteral("Moonlight"));
    auto dialog = Dialog();
    const QString waterDate = ModifiedDate(water);
    dialog->StartChecking();

    EXPECT_EQ(prompter.AskedWords(), (QStringList{"recieve", "Moonlite"}));
    EXPECT_EQ(dialog->Form().GetSavedCount(), 1) << "the question spelt right is not saved";
    EXPECT_EQ(LastBox(), CSpellCheckForm::kFinished);
    const auto stored = Stored(light, kMultipleChoiceType);
    EXPECT_EQ(PicturesOf(stored->GetText()), std::vector<rtf::Picture>{picture});
    CRichTextEx plain;
    ASSERT_EQ(plain.CreateHidden(), 1);
    // The expected plain text has spaces where the picture sat between the two runs.
    EXPECT_EQ(plain.RtfToPlainText(stored->GetText()).trimmed(),
              QStringLiteral("Leaves receive light   every day."));
    EXPECT_EQ(plain.RtfToPlainText(stored->AnswersList().value(1)).trimmed(), QStringLiteral("Moonlight"));
    EXPECT_EQ(ModifiedDate(water), waterDate);
    // A label in the dialog shows the objective name of the question being checked.
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("static972"))->text(), QStringLiteral("Leaves"));
}

TEST_F(SpellCheckItemBankTest, WordsOfAUserDictionaryAreNotFlagged) {
    const QString dictionary = QDir(data.Folder()).filePath(QStringLiteral("botany.tlx"));
    // The dictionary lists both misspelt words. It is added to the settings before the dialog is
    // built, so the checker loads it and flags neither word.
    ASSERT_TRUE(testing_support::WriteFileBytes(dictionary, "recieve\nMoonlite\n"));
    CSpellSettings(userFolder).AppendDictionary(dictionary);
    auto dialog = Dialog();
    dialog->StartChecking();
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_EQ(LastBox(), CSpellCheckForm::kNothingFound);
    EXPECT_EQ(dialog->Form().GetSavedCount(), 0);
    EXPECT_EQ(Stored(light, kMultipleChoiceType)->GetText(), pictureText) << "not saved";
}

// A single queued Cancel stops the walk at the first flagged word. The kCancelled message follows,
// and the question stays as stored.
TEST_F(SpellCheckItemBankTest, CancellingEndsTheWalkWithItsMessage) {
    prompter.Answer(CSpellDecision::kCancel);
    auto dialog = Dialog();
    dialog->StartChecking();
    EXPECT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(LastBox(), CSpellCheckForm::kCancelled);
    EXPECT_EQ(Stored(light, kMultipleChoiceType)->GetText(), pictureText);
}

TEST_F(SpellCheckItemBankTest, TheOneTextCheckerHandsBackTheCorrectedTexts) {
    struct Case {
        const char* name;
        CSpellDecision::Kind second;
        bool finished;
    };
    for (const Case& c : {Case{"finished", CSpellDecision::kIgnore, true},
                          Case{"cancelled", CSpellDecision::kCancel, false}}) {
        // The prompter is a fixture member shared by both passes, so its record of asked words is
        // cleared before queuing new answers.
        prompter.asked.clear();
        prompter.Answer(CSpellDecision::kChange, QStringLiteral("receive"));
        prompter.Answer(c.second);
        CSpellCheckDlg dialog(nullptr, userFolder);
        dialog.SetPrompter(&prompter);
        dialog.Form().SetQuestionType(kMultipleChoiceType);
        dialog.Form().Text() = pictureText;
        dialog.Form().Choices() = {QStringLiteral("{\\rtf1 Moonlite}")};
        dialog.Build();
        // The box count is taken after Build, so the difference counts only the boxes raised by
        // StartChecking.
        const std::size_t boxes = fakes.prompt.Records().size();
        dialog.StartChecking();
        // Ignore on the second word finishes the run: the dialog is accepted and shows one box.
        // Cancel leaves the dialog not accepted and shows no box. In both cases the first
        // correction and the picture stay in the text.
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.finished) << c.name;
        EXPECT_EQ(fakes.prompt.Records().size() - boxes, c.finished ? 1u : 0u)
            << c.name << ": no box when cancelled";
        EXPECT_EQ(PicturesOf(dialog.Form().Text()), std::vector<rtf::Picture>{picture}) << c.name;
        EXPECT_TRUE(
            rtf_testing::TextOf(rtf::ReadRtf(dialog.Form().Text()), 0).contains(QStringLiteral("receive")))
            << c.name;
        if (c.finished) {
            EXPECT_EQ(LastBox(), CSpellCheckForm::kFinished);
        }
    }
}

TEST_F(SpellCheckItemBankTest, EnterBreaksTheLineInTheTextAndPressesNothingElsewhere) {
    CSpellCheckDlg dialog(nullptr, userFolder);
    dialog.SetPrompter(&prompter);
    dialog.Form().SetKind(CSpellCheckForm::kTextOnly);
    dialog.Form().Text() = QStringLiteral("{\\rtf1 One}");
    dialog.Build();
    dialog.show();
    QTest::keyClick(dialog.Editor(), Qt::Key_End);
    // Return in the editor breaks the line, so the plain text grows past "One" while its trimmed
    // text stays "One".
    QTest::keyClick(dialog.Editor(), Qt::Key_Return);
    const QString broken = dialog.Editor()->GetPlainText();
    EXPECT_EQ(broken.trimmed(), QStringLiteral("One"));
    EXPECT_GT(broken.size(), 3) << "the line was broken";
    auto* start = testing_support::Control<QPushButton>(&dialog, QStringLiteral("btn1"));
    start->setFocus();
    // Return on the focused button neither starts a check nor adds a line to the text, and the
    // dialog stays shown.
    QTest::keyClick(start, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(prompter.asked.empty()) << "Enter on the button starts nothing";
    EXPECT_EQ(dialog.Editor()->GetPlainText(), broken) << "and breaks no line in the text";
}

// The setup dialog with the file the user picks set by the test.
class ScriptedSetupDlg : public CSpellCheckerSetupDlg {
public:
    using CSpellCheckerSetupDlg::CSpellCheckerSetupDlg;
    QString chosen;

protected:
    // Returns the path the test set, so Add needs no file picker.
    QString ChooseDictionaryFile() override { return chosen; }
};

TEST_F(SpellCheckItemBankTest, TheSetupDialogAddsAndRemovesDictionaries) {
    ScriptedSetupDlg dialog(nullptr, userFolder);
    dialog.SetPrompter(&prompter);
    dialog.Build();
    auto* list = testing_support::Control<QListWidget>(&dialog, QStringLiteral("list912"));

    // Remove on an empty list shows kNothingToRemoveMessage.
    dialog.Remove();
    EXPECT_EQ(LastBox(), CSpellCheckerSetupForm::kNothingToRemoveMessage);

    for (const char* name : {"one.tlx", "two.clx"}) {
        dialog.chosen = QDir(data.Folder()).filePath(QString::fromLatin1(name));
        dialog.Add();
    }
    // The same file name in another folder and in another letter case counts as a duplicate. The
    // message names the file as chosen, and the list keeps two entries.
    dialog.chosen = QStringLiteral("/elsewhere/ONE.TLX");
    dialog.Add();
    EXPECT_EQ(LastBox(), QStringLiteral("ONE.TLX already added to the dictionary list. Please re-select."));
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(dialog.Checker().GetUserDictionaryCount(), 2);

    // With no row selected, Remove shows kNoSelectionMessage and removes nothing.
    list->clearSelection();
    dialog.Remove();
    EXPECT_EQ(LastBox(), CSpellCheckerSetupForm::kNoSelectionMessage);

    list->setCurrentRow(0);
    dialog.Remove();
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(dialog.Checker().GetUserDictionaryName(0), QStringLiteral("two.clx"));
    // The list shows file names only, while the settings keep the full path of the dictionary that
    // remains.
    EXPECT_EQ(CSpellSettings(userFolder).LoadDictionaries(),
              QStringList{QDir(data.Folder()).filePath(QStringLiteral("two.clx"))});
}

TEST_F(SpellCheckItemBankTest, OptionsChosenInTheSetupAreStored) {
    ScriptedSetupDlg dialog(nullptr, userFolder);
    dialog.SetPrompter(&prompter);
    dialog.Build();
    prompter.editedOptions = CSpellOptions::Defaults();
    prompter.editedOptions.Set(CSpellOptions::kIgnoreAllCaps, true);
    // The button hands option editing to the prompter once. The options it returns are saved to
    // the user folder's settings.
    QTest::mouseClick(testing_support::Control<QPushButton>(&dialog, QStringLiteral("btn944")),
                      Qt::LeftButton);
    EXPECT_EQ(prompter.optionRuns, 1);
    EXPECT_EQ(CSpellSettings(userFolder).LoadOptions(), prompter.editedOptions);
}

} // namespace
