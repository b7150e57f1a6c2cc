// XML test packages and quiz files imported into a data folder through the XML file entry: what
// reaches the databases, the messages shown, the questions skipped, and that a package that fails
// validation or an import that fails midway is never reported complete.
#include "database/MidItemBankEx.h"
#include "interchange/PackageValidation.h"
#include "model/BankSystemServices.h"
#include "model/Instruction.h"
#include "model/ItemBank.h"
#include "model/KeywordPack.h"
#include "model/Question.h"
#include "model/QuestionParts.h"
#include "model/RecordLists.h"
#include "model/SelectionCriteria.h"
#include "model/Test.h"
#include "online/ImportXMLTest.h"
#include "online/RtfToTextConverter.h"
#include "online/XmlFileImport.h"
#include "online/XmlItemBankImport.h"
#include "system/BankSystem.h"
#include "system/DataFolderSetup.h"
#include "tests/support/PrintQString.h"
#include "tests/support/TestFiles.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

using system_testing::MainFile;

// The namespace that Package() declares on the tp prefix of the root element.
const QString kNs = QStringLiteral("urn:schema-exambry-com:testpackage");

// The tree and test list of the import: records are made in the data folder by the fixture, as
// another workstation would, and read back into the system object's lists; what the test list is
// given is recorded.
class FakeImportViews final : public IPackageImportViews, public LessonHarbor::IItemBankImportView {
public:
    // The fixture's makers of an item bank (name, owner), an objective (bank, name) and a test
    // (name, owner), each giving the new record's index.
    struct Makers {
        std::function<int(const QString&, int)> itemBank;
        std::function<int(int, const QString&)> objective;
        std::function<int(const QString&, int)> test;
    };

    FakeImportViews(Makers makers, CBankSystem& system, int userId)
        : makers_(std::move(makers)), system_(system), userId_(userId) {}

    int SetDefaultViewForImport() override { return 1; }
    // The bank is made through the fixture and the bank list is reloaded to find it; the result is
    // 2 if either step fails. bankIndex is kept for the objectives and the stored-question
    // queries.
    int CreateImportedItemBank(QString& name, const QString&, CItemBank*& itemBank) override {
        bankIndex = makers_.itemBank(name, userId_);
        if (system_.LoadItemBankList() != 1)
            return 2;
        itemBank = system_.GetItemBankList()->FindByBankIndex(bankIndex);
        return itemBank ? 1 : 2;
    }
    int CreateImportedObjective(const QString& name, CItemBank& itemBank, CObjective*& objective) override {
        // Every request is counted before anything is made, so failObjective = 2 lets the first
        // objective be made and makes the second fail with 2000.
        if (++objectivesMade == failObjective)
            return 2000;
        // The objective is made in the bank recorded at bankIndex, then looked up in the bank's
        // refreshed objective list.
        const int objectiveIndex = makers_.objective(bankIndex, name);
        // The list is refreshed, as the tree does: the objectives in it keep their question lists.
        if (system_.OpenItemBank(&itemBank, false) != 1 || !itemBank.GetDatabase() ||
            itemBank.GetDatabase()->RefreshObjectiveList(itemBank.GetObjectives()) != 1)
            return 2;
        objective = itemBank.GetObjectives().FindByKey(objectiveIndex);
        return objective ? 1 : 2;
    }
    // testName stays empty when the import never reaches the test, which the midway-failure test
    // relies on.
    int CreateImportedTest(QString& name, CTest*& test) override {
        testName = name;
        testIndex = makers_.test(name, userId_);
        if (system_.LoadTestList() != 1)
            return 2;
        test = system_.GetTestList()->FindByIndex(testIndex);
        return test ? 1 : 2;
    }
    // Only the name of the instruction put into the test is recorded.
    int InsertInstructionToTest(CTest&, CInstruction& instruction, int) override {
        testInstruction = instruction.GetName();
        return 1;
    }
    void OnViewQuestionName() override {}
    // Both overloads report the objective as present in the tree.
    bool HasObjectiveItem(const CObjective&) const override { return true; }
    bool HasObjectiveItem(const CObjective&) override { return true; }
    int SyncObjectiveQuestionItems(const CObjective&, CQuestionArray&) override { return 1; }
    int SortObjectiveChildren(const CObjective&) override { return 1; }
    void SelectObjectiveItem(const CObjective&) override {}
    void SetRedraw(bool) override {}
    void ShowTestQuestionCount(const CTest&) override {}
    void UpdateQuickPreview() override {}
    // Question names are recorded in the order the import adds them to the test.
    int AddQuestionToTest(CItemBank&, CTest&, CQuestion& question, int, bool) override {
        testQuestions << question.GetName();
        return 1;
    }
    int SaveTestChanges(CTest&, bool) override { return 1; }
    int SortByDisplayedVersion(CTest&) override { return 1; }
    int LoadTestRows(CTest&) override { return 1; }
    void RefreshKeywordColumns(const CTest&) override {}
    int ShuffleQuestionPositions(CTest&) override { return 1; }
    int ShuffleAnswerPositions(CTest&, bool) override { return 1; }
    void FillVersionCombo(int) override {}

    // Behaves as if the user cancelled the editor: nothing is stored and 2 is returned, which the
    // instruction case answered Yes turns into a failed import.
    int EditNewInstruction(std::unique_ptr<CInstruction>, CInstruction*& stored) override {
        stored = nullptr;
        return 2;
    }
    // Names of instructions added to the list are recorded in import order.
    void InsertInstructionItem(CInstruction& instruction) override {
        instructionItems << instruction.GetName();
    }
    void RefreshInstructionNames() override {}

    void SwitchToQuestionNameView() override {}
    int ShowObjectiveQuestions(CObjective&) override { return 1; }

    int bankIndex = 0;
    int testIndex = 0;
    int objectivesMade = 0;
    int failObjective = 0; // the objective (from 1) whose making fails; 0: none
    QString testName;
    QString testInstruction;
    QStringList testQuestions;
    QStringList instructionItems;

private:
    Makers makers_;
    CBankSystem& system_;
    int userId_;
};

class PackageImportTest : public system_testing::BankSystemTest {
protected:
    void SetUp() override {
        BankSystemTest::SetUp();
        userId = AddUser(QStringLiteral("lee"));
        ASSERT_EQ(LogIn(userId), 1);
        // The view criteria are set to the import's question-name code before any file is
        // imported.
        system->GetQuestionViewCriteria().SetCode(CImportXMLTest::kQuestionNameCriteria);
        views = std::make_unique<FakeImportViews>(
            FakeImportViews::Makers{
                [this](const QString& name, int owner) { return AddItemBank(name, owner); },
                [this](int bank, const QString& name) { return AddObjective(bank, name); },
                [this](const QString& name, int owner) { return AddTest(name, owner); }},
            *system, userId);
        fakes.prompt.AllowOkBoxes();
    }

    // Writes the text as an XML file of the data folder's parent and imports it.
    int ImportFile(const QString& xml, const QString& name = QStringLiteral("package.xml")) {
        // The file goes into the scratch folder; its name matters for quiz files, whose new bank
        // is named after it.
        const QString path = QDir(scratch.path()).filePath(name);
        EXPECT_TRUE(testing_support::WriteFileBytes(path, xml.toUtf8()));
        return ImportXmlFile(*system, *views, *views, converter, path);
    }

    // Extra attributes, such as createdBy, go on the root element ahead of the content.
    QString Package(const QString& content, const QString& attributes = {}) const {
        return QStringLiteral("<?xml version='1.0' encoding='UTF-8'?>\n<tp:testPackage xmlns:tp='%1' %2>%3"
                              "</tp:testPackage>")
            .arg(kNs, attributes, content);
    }

    // The stored questions of the new item bank by name.
    std::map<QString, std::unique_ptr<CQuestion>> StoredQuestions() {
        std::map<QString, std::unique_ptr<CQuestion>> questions;
        const QString file = ItemBankFile(views->bankIndex);
        // Links are walked one row at a time by rowid with OFFSET; each row gives the question and
        // objective index, and the whole question is then fetched through the system.
        const int count = Scalar(file, QStringLiteral("SELECT count(*) FROM QUESTIONLINK")).toInt();
        for (int i = 0; i < count; ++i) {
            const QVariant index = Scalar(
                file, QStringLiteral("SELECT ques_index FROM QUESTIONLINK ORDER BY rowid LIMIT 1 OFFSET ?1"),
                {i});
            const QVariant objective = Scalar(
                file, QStringLiteral("SELECT obj_index FROM QUESTIONLINK ORDER BY rowid LIMIT 1 OFFSET ?1"),
                {i});
            auto question = std::make_unique<CQuestion>(1);
            question->SetItemBankIndex(views->bankIndex);
            question->SetObjectiveIndex(objective.toInt());
            question->SetQuestionIndex(index.toInt());
            EXPECT_EQ(system->FetchItemBankQuestion(nullptr, *question, IBankSystem::kReadWhole, 0), 1);
            const QString name = question->GetName();
            // Questions are keyed by stored name, so of two questions with the same name only the
            // last is kept.
            questions[name] = std::move(question);
        }
        return questions;
    }

    int RowCount(const QString& file, const QString& table) {
        return Scalar(file, QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
    }

    // RTF fields are compared as trimmed plain text.
    QString Plain(const QString& rtf) const { return converter.RtfToText(rtf).trimmed(); }

    int userId = 0;
    QTemporaryDir scratch;
    CRtfToTextConverter converter{QStringLiteral("Arial"), 10};
    std::unique_ptr<FakeImportViews> views;
};

// A package with every element and attribute; two of its questions cannot be represented.
const char kFullPackage[] = R"(
  <instruction name=" Intro|Part " RTF="Read every question."/>
  <instruction name="Closing words of the test" RTF="{\rtf1\ansi Good luck\par}"/>
  <itembank name="Bio'logy" description="Cells and plants" questionCount="6">
    <keywordLabel name="Chapter" number="1"/>
    <keywordLabel name="Skill|Level" number="2"/>
    <ibAttribute name="Grade" RTF="Nine"/>
    <objective name="Cells" description="The cell">
      <question name=" Q1 " type="1" RTF="What is a cell?" answer="B" andOr="and" points="2" penaltyPoints="1"
                automaticCredit="true" pilot="false" referenceRTF="Book" explanationRTF="Basics" text="What is a cell?"
                sid="s1" id="1">
        <choice name="b" RTF="The unit of life"/><choice name="A" RTF="A rock"/><choice name="C" RTF="A gas"/>
        <keyword name="Ch 1" number="1"/><keyword name="Recall" number="2"/>
      </question>
      <question name="Q2" type="2" RTF="Cells divide." answer="a">
        <choice name="a" RTF="Yes"/><choice name="b" RTF="No"/><keyword name="ch 1" number="1"/>
      </question>
      <question name="Q3" type="3" RTF="A cell has a ___." explanationRTF="nucleus"/>
      <question name="Q4" type="6" RTF="Match them"/>
      <question name="Q5" type="2" RTF="Three?"><choice name="A"/><choice name="B"/><choice name="C"/></question>
    </objective>
    <objective name="Plants">
      <question name="P1" type="5" RTF="Why are leaves green?" explanationRTF="Chlorophyll">
        <keyword name="Photosynthesis" number="1"/>
      </question>
    </objective>
  </itembank>
  <test name="Biology Quiz" description="Unit test" questionCount="4" numberOfVersions="0"
        scrambleQuestions="false" scrambleAnswers="false" id="T1"/>
)";

TEST_F(PackageImportTest, APackageWithEveryElementReachesTheDatabases) {
    // Counted first so that exactly the two new instruction rows are measured.
    const int existingInstructions = RowCount(MainFile(data), QStringLiteral("INSTRUCTION"));
    EXPECT_EQ(ImportFile(Package(QString::fromUtf8(kFullPackage), QStringLiteral("createdBy='Exambry'"))), 1);

    // Q4 (type 6) and Q5 (a true/false question with three choices) each raise one box and are
    // skipped before the completion box.
    EXPECT_EQ(
        fakes.prompt.Texts(),
        (QStringList{QStringLiteral("Question type 6 is not supported."),
                     QStringLiteral("True/False questions have 2 choices; however, 3 choices were given. "
                                    "The question will be ignored."),
                     QStringLiteral("Import complete.")}));

    // Both instructions, names cleaned and cut to 20 characters; the test starts with the last.
    EXPECT_EQ(RowCount(MainFile(data), QStringLiteral("INSTRUCTION")), existingInstructions + 2);
    // " Intro|Part " becomes "Intro Part" because bars turn into blanks and the ends are trimmed;
    // the second name is cut to its first 20 characters, "Closing words of the".
    EXPECT_EQ(views->instructionItems,
              (QStringList{QStringLiteral("Intro Part"), QStringLiteral("Closing words of the")}));
    EXPECT_EQ(views->testInstruction, QStringLiteral("Closing words of the"));

    // The item bank, its keyword labels (the rest "SysKeyLabel n") and keywords.
    const QString file = ItemBankFile(views->bankIndex);
    // OFFSET 1 is the second label, stored with its bar as a blank; OFFSET 7 is the eighth row,
    // which the package does not name.
    EXPECT_EQ(Scalar(file, QStringLiteral("SELECT key_label FROM KEYWLABEL LIMIT 1 OFFSET 1")).toString(),
              QStringLiteral("Skill Level"));
    EXPECT_EQ(Scalar(file, QStringLiteral("SELECT key_label FROM KEYWLABEL LIMIT 1 OFFSET 7")).toString(),
              QStringLiteral("SysKeyLabel 8"));
    // Keyword 1 names are matched without case, so "ch 1" of Q2 joins "Ch 1" of Q1;
    // "Photosynthesis" of P1 becomes index 2.
    EXPECT_EQ(Scalar(file, QStringLiteral("SELECT group_concat(data1, ',') FROM (SELECT data1 FROM KEYW1 "
                                          "WHERE \"index\" > 0 ORDER BY \"index\")"))
                  .toString(),
              QStringLiteral("Ch 1,Photosynthesis"));
    EXPECT_EQ(Scalar(file, QStringLiteral("SELECT data2 FROM KEYW2 WHERE \"index\" = 1")).toString(),
              QStringLiteral("Recall"));
    // Cells keeps Q1, Q2 and Q3 once Q4 and Q5 are skipped, and Plants keeps P1, giving "3,1".
    EXPECT_EQ(Scalar(file, QStringLiteral("SELECT group_concat(num_ques, ',') FROM OBJECTIVE")).toString(),
              QStringLiteral("3,1"));

    auto questions = StoredQuestions();
    ASSERT_EQ(questions.size(), 4u);
    // " Q1 " is stored trimmed, so all four lookups by plain name succeed.
    ASSERT_EQ(questions.count(QStringLiteral("Q1")) + questions.count(QStringLiteral("Q2")) +
                  questions.count(QStringLiteral("Q3")) + questions.count(QStringLiteral("P1")),
              4u);
    const CQuestion& multiple = *questions[QStringLiteral("Q1")];
    EXPECT_EQ(multiple.GetName(), QStringLiteral("Q1"));
    EXPECT_EQ(multiple.GetType(), kMultipleChoiceType);
    EXPECT_EQ(multiple.GetChoiceCount(), 3);
    ASSERT_EQ(multiple.AnswersList().size(), 3);
    EXPECT_EQ(Plain(multiple.AnswersList()[0]), QStringLiteral("A rock")); // choices in name order
    EXPECT_EQ(Plain(multiple.AnswersList()[1]), QStringLiteral("The unit of life"));
    // Answer B names the choice "b", which is second once the choices are sorted by name.
    EXPECT_EQ(multiple.GetAnswer() & 0x3ffffff, 0x2); // B
    EXPECT_EQ(Plain(multiple.GetText()), QStringLiteral("What is a cell?"));
    EXPECT_EQ(multiple.GetKeywordIndex(1), 1);
    EXPECT_EQ(multiple.GetKeywordIndex(2), 1);

    const CQuestion& trueFalse = *questions[QStringLiteral("Q2")];
    EXPECT_EQ(trueFalse.GetType(), kTrueFalseType);
    EXPECT_EQ(Plain(trueFalse.GetTrueText()), QStringLiteral("Yes"));
    EXPECT_EQ(Plain(trueFalse.GetFalseText()), QStringLiteral("No"));
    // The lowercase answer "a" selects the first choice.
    EXPECT_EQ(trueFalse.GetAnswer() & 0x3ffffff, 0x1); // A
    EXPECT_EQ(trueFalse.GetKeywordIndex(1), 1);        // "ch 1" is the keyword "Ch 1"

    EXPECT_EQ(questions[QStringLiteral("Q3")]->GetType(), kFillInType);
    EXPECT_EQ(Plain(questions[QStringLiteral("Q3")]->GetExplanation()), QStringLiteral("nucleus"));
    // Type 5 is stored as an essay problem, and its keyword points at index 2, "Photosynthesis".
    EXPECT_EQ(questions[QStringLiteral("P1")]->GetType(), kEssayProblemType);
    EXPECT_EQ(questions[QStringLiteral("P1")]->GetKeywordIndex(1), 2);

    // The test holds every stored question.
    EXPECT_EQ(views->testName, QStringLiteral("Biology Quiz"));
    // The test is given every stored question in package order, with the skipped Q4 and Q5 left
    // out.
    EXPECT_EQ(views->testQuestions, (QStringList{QStringLiteral("Q1"), QStringLiteral("Q2"),
                                                 QStringLiteral("Q3"), QStringLiteral("P1")}));
}

TEST_F(PackageImportTest, AnInstructionOfATakenNameIsReusedAsTheUserOrCreatorSays) {
    // The existing instruction is "Intro" and each package names "intro", so the names are matched
    // without regard to case.
    AddInstruction(QStringLiteral("Intro"), userId);
    ASSERT_EQ(system->LoadInstructionList(), 1);
    const int before = RowCount(MainFile(data), QStringLiteral("INSTRUCTION"));
    // Two createdBy values, written in different case, reuse the instruction without asking; the
    // third asks whether to rename, and No reuses it while Yes opens the editor.
    const struct {
        const char* createdBy;
        std::optional<int> answer; // the answer to the rename question; none: not asked
        int result;
        bool complete;
    } cases[] = {
        {"Talent Bridge", std::nullopt, 1, true},
        {"TALENT bridge", std::nullopt, 1, true},
        {"Exambry", platform::IDNO, 1, true},
        // Yes opens the editor, which the user cancels: the import fails and says so.
        {"Exambry", platform::IDYES, -1, false},
    };
    for (const auto& c : cases) {
        if (c.answer)
            fakes.prompt.ExpectYesNo(*c.answer);
        const std::size_t shown = fakes.prompt.Records().size();
        EXPECT_EQ(ImportFile(Package(QStringLiteral("<instruction name='intro' RTF='x'/>"),
                                     QStringLiteral("createdBy='%1'").arg(QString::fromLatin1(c.createdBy)))),
                  c.result)
            << c.createdBy;
        // Each expected yes/no answer is used up, so the question was asked exactly when a case
        // gives one.
        EXPECT_FALSE(fakes.prompt.Pending()) << c.createdBy;
        const QStringList texts = fakes.prompt.Texts().mid(static_cast<qsizetype>(shown));
        EXPECT_EQ(texts.contains(QStringLiteral("Import complete.")), c.complete) << c.createdBy;
        // In every case the instruction count is unchanged: the existing instruction is reused or
        // the import fails.
        EXPECT_EQ(RowCount(MainFile(data), QStringLiteral("INSTRUCTION")), before) << c.createdBy;
    }
}

TEST_F(PackageImportTest, APackageThatFailsValidationChangesNothing) {
    const int instructions = RowCount(MainFile(data), QStringLiteral("INSTRUCTION"));
    // The MAIN rows are counted to show that no item bank is added by a rejected package.
    const int itemBanks = RowCount(MainFile(data), QStringLiteral("MAIN"));
    const struct {
        const char* name;
        QString xml;
        bool removeSchema;
        QString message;
    } cases[] = {
        {"bad number", Package(QStringLiteral("<instruction name='A'/><test numberOfVersions='two'/>")),
         false, QStringLiteral("Schema validation error: ")},
        {"unknown element", Package(QStringLiteral("<instruction name='A'/><exam/>")), false,
         QStringLiteral("Schema validation error: ")},
        {"no schema in the data folder", Package(QStringLiteral("<instruction name='A'/>")), true,
         QStringLiteral("Unable to open/read %1").arg(GetSchemaFilePath(system->GetDataFolder()))},
        {"not well-formed", QStringLiteral("<tp:testPackage xmlns:tp='%1'><instruction").arg(kNs), false,
         QStringLiteral("ErrorCode: ")},
        {"document type",
         QStringLiteral("<!DOCTYPE x [<!ENTITY e 'x'>]><tp:testPackage xmlns:tp='%1'/>").arg(kNs), false,
         QStringLiteral("The XML document declares a document type")},
    };
    for (const auto& c : cases) {
        const QString schema = GetSchemaFilePath(system->GetDataFolder());
        if (c.removeSchema) {
            // The schema file is removed for this case alone and written back at its end, so later
            // cases find it again.
            ASSERT_TRUE(QFile::remove(schema));
        }
        const std::size_t shown = fakes.prompt.Records().size();
        // Each rejected document returns -1 with exactly one box, whose start names the kind of
        // failure.
        EXPECT_EQ(ImportFile(c.xml), -1) << c.name;
        const QStringList texts = fakes.prompt.Texts().mid(static_cast<qsizetype>(shown));
        ASSERT_EQ(texts.size(), 1) << c.name;
        EXPECT_TRUE(texts.front().startsWith(c.message)) << c.name << ": " << texts.front().toStdString();
        EXPECT_EQ(RowCount(MainFile(data), QStringLiteral("INSTRUCTION")), instructions) << c.name;
        EXPECT_EQ(RowCount(MainFile(data), QStringLiteral("MAIN")), itemBanks) << c.name;
        if (c.removeSchema) {
            // The schema is restored from the bytes the data folder setup writes.
            ASSERT_TRUE(testing_support::WriteFileBytes(schema, CDataFolderSetup::PackageSchemaBytes()));
        }
    }
}

TEST_F(PackageImportTest, AFailureMidwayIsReportedWhereItHappensAndNeverAsComplete) {
    views->failObjective = 2; // the second objective cannot be made
    // The failure on the second objective makes the whole import return -1.
    EXPECT_EQ(ImportFile(Package(QString::fromUtf8(kFullPackage))), -1);
    EXPECT_FALSE(fakes.prompt.Texts().contains(QStringLiteral("Import complete.")));
    // The first objective's questions are stored whole; no test names questions of a part-import.
    const QString file = ItemBankFile(views->bankIndex);
    // The three storable questions of the first objective, Cells, are stored, and Plants is never
    // made.
    EXPECT_EQ(RowCount(file, QStringLiteral("QUESTIONLINK")), 3);
    EXPECT_EQ(Scalar(file, QStringLiteral("SELECT num_ques FROM OBJECTIVE")).toInt(), 3);
    EXPECT_TRUE(views->testName.isEmpty());
}

TEST_F(PackageImportTest, ADocumentWithoutPackageGoesToTheQuizImport) {
    const QString quiz = QStringLiteral(
        "<quiz id='U4'><question number='1' type='2' text='The sky is green.' answer='b' points='2'/>"
        "<question number='2' type='5' text='Explain.' answer='Because.'/></quiz>");
    // A quiz document is imported as a quiz and returns 0, and the new bank takes its name from
    // the file name, "Unit 4".
    const int result = ImportFile(quiz, QStringLiteral("Unit 4.xml"));
    EXPECT_EQ(result, 0) << fakes.prompt.Texts().join(u'|').toStdString();
    EXPECT_EQ(Bank(views->bankIndex) ? Bank(views->bankIndex)->GetName() : QString(),
              QStringLiteral("Unit 4"));
    EXPECT_EQ(StoredQuestions().size(), 2u);

    const std::size_t shown = fakes.prompt.Records().size();
    // A root element that is neither a quiz nor a package returns -1 with a single box.
    EXPECT_EQ(ImportFile(QStringLiteral("<exam/>"), QStringLiteral("other.xml")), -1);
    EXPECT_EQ(
        fakes.prompt.Texts().mid(static_cast<qsizetype>(shown)),
        QStringList{QStringLiteral("No quiz or itembank element found in XML. Cannot import item bank")});
}

TEST(ImportNameFromPathTest, TheNameIsTheFileNameWithoutFolderAndExtension) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {{"/home/lee/Unit 4.xml", "Unit 4"},
                 {"C:\\Quizzes\\a.b.XML", "a.b"},
                 {"plain", "plain"},
                 {"/dir.d/noext", "noext"}};
    // The cases cover both separator kinds, removal of only the last extension, a name with no
    // extension, and a dot in a folder name.
    for (const auto& c : cases)
        EXPECT_EQ(ImportNameFromPath(QString::fromLatin1(c.path)), QString::fromLatin1(c.name)) << c.path;
}

TEST(CleanImportedNameTest, QuotesAndBarsBecomeBlanksAndTheEndsAreTrimmed) {
    EXPECT_EQ(CImportXMLTest::CleanImportedName(QStringLiteral("  it's a|b \t")), QStringLiteral("it s a b"));
    // The ends are trimmed before quotes and bars become blanks, so a lone quote comes back as one
    // blank.
    EXPECT_EQ(CImportXMLTest::CleanImportedName(QStringLiteral("'")), QStringLiteral(" "));
}

} // namespace
