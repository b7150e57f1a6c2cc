/*
 * Tests the objective table of an item bank: objectives are added, read by position in name order,
 * by name or by id, updated and deleted. New ids come from the MISC counter nIndexLastForObjective
 * together with the largest obj_index already in OBJECTIVE. The fixture starts with Unit 1, whose
 * id is 1; the tests change the file behind the wrapper with Execute and read it back with Scalar.
 * Fill sets every field that the round trip compares.
 */
#include "tests/database/ItemBankFixture.h"

namespace {

using database_testing::ItemBankTest;

class ObjectiveTableTest : public ItemBankTest {
protected:
    static void Fill(CObjective& objective, const QString& name) {
        objective.SetName(name);
        objective.SetDescription(name + QStringLiteral(" description"));
        objective.SetMastery(80);
        objective.SetQuestionCount(3);
        objective.SetDateCreated(QStringLiteral("02/03/24 04:05:06"));
    }

    int Counter() {
        return Scalar(connection, QStringLiteral("select nIndexLastForObjective from MISC")).toInt();
    }
};

TEST_F(ObjectiveTableTest, RowRoundTripsInNameOrder) {
    CObjective quoted;
    Fill(quoted, QStringLiteral("Bob's \"unit\""));
    quoted.SetLastQuestionIndex(32768); // past the 16-bit range
    ASSERT_EQ(objectives->AddObjective(quoted), 1);
    CObjective early;
    Fill(early, QStringLiteral("alpha"));
    ASSERT_EQ(objectives->AddObjective(early), 1);

    // Positions run in name order without regard to case: alpha, Bob's "unit", Unit 1.
    CObjective read;
    // Position 2 holds the quoted name because the order ignores case; a case-sensitive order
    // would put 'B' (66) before 'a' (97) and make alpha second.
    ASSERT_EQ(objectives->GetObjectiveRecord(2, read), 1);
    EXPECT_EQ(read.GetName(), quoted.GetName());
    EXPECT_EQ(read.GetDescription(), quoted.GetDescription());
    // Its id is 2 because it was the first objective added after Unit 1; this is separate from its
    // position.
    EXPECT_EQ(read.GetObjectiveIndex(), 2);
    EXPECT_EQ(read.GetQuestionCount(), 3);
    EXPECT_EQ(read.GetMastery(), 80);
    EXPECT_EQ(read.GetDateCreated(), QStringLiteral("02/03/24 04:05:06"));
    EXPECT_EQ(read.GetLastQuestionIndex(), 32768);
    EXPECT_EQ(objectives->GetObjectiveRecord(4, read), 4);

    CObjective byName;
    byName.SetName(QStringLiteral("BOB'S \"UNIT\""));
    // The all-capitals name still matches, and the lookup fills in the id.
    ASSERT_EQ(objectives->GetObjectiveRecordByName(byName), 1);
    EXPECT_EQ(byName.GetObjectiveIndex(), 2);

    // An update leaves the question counter as it is.
    quoted.SetDescription(QStringLiteral("changed"));
    quoted.SetLastQuestionIndex(0);
    // Updating by position 2 writes the new description but leaves the stored 32768 in place, as
    // the read below shows.
    ASSERT_EQ(objectives->UpdateObjectiveRecord(2, quoted), 1);
    CObjective byIndex;
    byIndex.SetObjectiveIndex(2);
    ASSERT_EQ(objectives->GetObjectiveRecordByIndex(byIndex), 1);
    EXPECT_EQ(byIndex.GetDescription(), QStringLiteral("changed"));
    EXPECT_EQ(byIndex.GetLastQuestionIndex(), 32768);

    byIndex.SetName(QStringLiteral("Renamed"));
    ASSERT_EQ(objectives->UpdateObjectiveRecordByIndex(byIndex), 1);
    ASSERT_EQ(objectives->GetObjectiveRecordByIndex(byIndex), 1);
    EXPECT_EQ(byIndex.GetName(), QStringLiteral("Renamed"));
    byIndex.SetObjectiveIndex(40);
    // No objective has id 40, so both the read and the update return 4.
    EXPECT_EQ(objectives->GetObjectiveRecordByIndex(byIndex), 4);
    EXPECT_EQ(objectives->UpdateObjectiveRecordByIndex(byIndex), 4);

    Execute(QStringLiteral("update OBJECTIVE set date_created = null where obj_index = 1"));
    CObjective undated;
    undated.SetObjectiveIndex(1);
    ASSERT_EQ(objectives->GetObjectiveRecordByIndex(undated), 1);
    // A null date_created reads back as the text Invalid DateTime.
    EXPECT_EQ(undated.GetDateCreated(), QStringLiteral("Invalid DateTime."));
}

TEST_F(ObjectiveTableTest, NewIdsFollowTheItemBankCounter) {
    struct Case {
        int counter;   // MISC.nIndexLastForObjective before the add
        int largestId; // the largest obj_index in OBJECTIVE (Unit 1 has id 1)
        int expected;
    };
    // 32767 -> 32768 crosses the 16-bit range; the last: 13 is taken.
    const Case cases[] = {{1, 1, 2}, {-1, 7, 8}, {32767, 1, 32768}, {12, 8, 13}, {12, 13, 14}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Execute(QStringLiteral("update OBJECTIVE set obj_index = ?1 where obj_name = 'Unit 1'"),
                {c.largestId});
        Execute(QStringLiteral("update MISC set nIndexLastForObjective = ?1"), {c.counter});
        CObjective objective;
        Fill(objective, QStringLiteral("New %1").arg(++n));
        ASSERT_EQ(objectives->AddObjective(objective), 1);
        EXPECT_EQ(objective.GetObjectiveIndex(), c.expected);
        EXPECT_EQ(Counter(), c.expected);
        // Deleting the new row and refreshing the wrapper's recordset leaves Unit 1 on its own for
        // the next case.
        Execute(QStringLiteral("delete from OBJECTIVE where obj_index = ?1"), {c.expected});
        ASSERT_EQ(ado.RefreshRecordset(objectives->Recordset()), 1);
    }

    // A deleted objective's id is not given out again.
    CObjective second;
    Fill(second, QStringLiteral("Second"));
    ASSERT_EQ(objectives->AddObjective(second), 1);
    // After the loop the counter is 14 and Unit 1 has id 13, so Second gets 15.
    EXPECT_EQ(second.GetObjectiveIndex(), 15);
    ASSERT_EQ(objectives->DeleteObjectiveRecord(1), 1); // "Second", first by name
    CObjective third;
    Fill(third, QStringLiteral("Third"));
    ASSERT_EQ(objectives->AddObjective(third), 1);
    // The counter, now 15, is above the largest id left (13), so Third gets 16 and id 15 is not
    // used again.
    EXPECT_EQ(third.GetObjectiveIndex(), 16);
}

TEST_F(ObjectiveTableTest, TakenNameOrMissingCounterRow) {
    CObjective same;
    Fill(same, QStringLiteral("UNIT 1"));
    // UNIT 1 matches Unit 1 regardless of case, so the add returns 2, stores nothing and shows no
    // box.
    EXPECT_EQ(objectives->AddObjective(same), 2);
    EXPECT_EQ(Scalar(connection, QStringLiteral("select count(*) from OBJECTIVE")), QVariant(1LL));
    EXPECT_TRUE(fakes.prompt.Records().empty());

    Execute(QStringLiteral("delete from MISC"));
    CObjective next;
    Fill(next, QStringLiteral("Next"));
    // With MISC empty, the id comes from the largest obj_index alone: 1 + 1 = 2.
    EXPECT_EQ(objectives->AddObjective(next), 4) << "the objective is added, the counter has no row";
    EXPECT_EQ(next.GetObjectiveIndex(), 2);
    EXPECT_EQ(objectives->GetObjectiveRecordByName(next), 1);
}

} // namespace
