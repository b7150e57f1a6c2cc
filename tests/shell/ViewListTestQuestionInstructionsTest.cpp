// Editing the instruction behind a row of the test question list (double click or Properties):
// the instruction read again from the main database, edited marked as opened from the test, and
// the row's entry and the test file following the edit; the refusals of an instruction that is gone
// or marked invalid.
#include "model/Instruction.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "shell/ViewListTestQuestion.h"
#include "tests/shell/WorkbenchFixture.h"

namespace {

using shell_testing::RecordingFrame;
using shell_testing::WorkbenchTest;

// Midterm's first row is the instruction "Directions".
class ViewListTestQuestionInstructionsTest : public WorkbenchTest {
protected:
    // The list is filled from the open test and the instruction row is selected, so
    // EditSelectedRow in each test acts on that row.
    void SetUp() override {
        WorkbenchTest::SetUp();
        list = std::make_unique<CViewListTestQuestion>(*system);
        list->SetFrame(&frame);
        list->InitializeView();
        // Stops the test at once if the first row is not an instruction, since every check below
        // assumes it is.
        ASSERT_TRUE(list->EntryOfRow(kRow)->IsInstruction());
        list->topLevelItem(kRow)->setSelected(true);
    }

    // Reads the name the test file holds for the instruction entry: a QUESTIONS row of type 0
    // whose index is that of "Directions".
    QString StoredName() {
        return Scalar(
                   TestFile(midterm),
                   QStringLiteral("SELECT ques_name FROM QUESTIONS WHERE ques_type = 0 AND ques_index = ?1"),
                   {directions})
            .toString();
    }

    // The row of the instruction "Directions".
    static constexpr int kRow = 0;
    RecordingFrame frame;
    std::unique_ptr<CViewListTestQuestion> list;
};

// Both ways into the editor run in turn on the same row; the second pass starts from the name the
// first one stored, and each pass uses its own name so its write is seen apart from the other.
TEST_F(ViewListTestQuestionInstructionsTest, TheEditedInstructionBecomesTheRowsEntryInTheTestFile) {
    for (const bool doubleClick : {true, false}) {
        SCOPED_TRACE(doubleClick ? "double click" : "Properties");
        const QString name = doubleClick ? QStringLiteral("Guidance") : QStringLiteral("Rules");
        CInstruction* seen = nullptr;
        // The editor stub records which instruction it got, checks it is marked as opened from the
        // test and holds its full text, renames it and returns 1 to report a stored edit.
        list->SetInstructionEditor([&](CInstruction& instruction) {
            seen = &instruction;
            EXPECT_TRUE(instruction.IsOpenedFromTest());
            EXPECT_TRUE(instruction.GetContents().contains(QStringLiteral("Read every question twice.")))
                << "the whole instruction is read from the main database";
            instruction.SetName(name);
            return 1;
        });
        EXPECT_EQ(list->EditSelectedRow(doubleClick), 1);
        ASSERT_NE(seen, nullptr);
        // The instruction is still reachable after the call, so the mark can be checked once the
        // editor has returned.
        EXPECT_FALSE(seen->IsOpenedFromTest()) << "the mark lasts only while the editor runs";
        EXPECT_EQ(list->EntryOfRow(kRow)->GetName(), name);
        EXPECT_EQ(list->RowLabel(kRow), name);
        EXPECT_EQ(StoredName(), name);
    }
}

// In every case the editor must not run, exactly the case's message is shown, and the name stays
// "Directions" both on the entry and in the test file.
TEST_F(ViewListTestQuestionInstructionsTest, AGoneOrInvalidInstructionIsNotEdited) {
    struct Case {
        const char* what;
        bool doubleClick;
        std::function<void()> shape;
        QString message;
    };
    // Cases run in order and nothing is put back between them: the main database row stays deleted
    // while the later cases also mark the entry invalid. The two invalid cases differ only in the
    // path, and each path shows its own message.
    const Case cases[] = {
        {"deleted by another user", true,
         [&] {
             Execute(system_testing::MainFile(data),
                     QStringLiteral("DELETE FROM INSTRUCTION WHERE instruct_index = ?1"), {directions});
         },
         QStringLiteral("Error retrieving instruction from main database.\nIt may have been deleted by "
                        "another user.\nPlease press F5 to refresh your screen.")},
        {"marked invalid, double click", true, [&] { list->EntryOfRow(kRow)->SetInvalid(1); },
         QStringLiteral("This instruction, which is within a generated test, has become invalid\nbecause of "
                        "changes to the instruction.  If the instruction still exists\nin the selection "
                        "window, please ask the test owner to ungenerate and\nregenerate the test to "
                        "reestablish it's validity within the test.\n")},
        {"marked invalid, Properties", false, [&] { list->EntryOfRow(kRow)->SetInvalid(1); },
         QStringLiteral(
             "This test instruction, which is within a generated test, has become invalid\nbecause "
             "of changes to the question in the item bank.  If the question still\nexists in "
             "the item bank, please ask test owner to ungenerate and regenerate\nthe test to "
             "reestablish it's validity within the test.\n")},
    };
    // Set by the editor stub; it must stay false through all cases.
    bool ran = false;
    list->SetInstructionEditor([&](CInstruction&) {
        ran = true;
        return 1;
    });
    // Lets OK boxes pass without queuing one per box; the count taken before each call lets
    // mid(boxes) pick out only that call's boxes.
    fakes.prompt.AllowOkBoxes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.shape();
        // Number of boxes shown so far, taken before the call.
        const qsizetype boxes = fakes.prompt.Texts().size();
        EXPECT_NE(list->EditSelectedRow(c.doubleClick), 1);
        // Exactly one box per case, with the case's text.
        EXPECT_EQ(fakes.prompt.Texts().mid(boxes), QStringList{c.message});
        EXPECT_FALSE(ran);
        EXPECT_EQ(list->EntryOfRow(kRow)->GetName(), QStringLiteral("Directions"));
        EXPECT_EQ(StoredName(), QStringLiteral("Directions"));
    }
}

} // namespace
