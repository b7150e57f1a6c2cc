// The system attribute and keyword categories of the main database.
#include "model/AttributePack.h"
#include "model/KeywordPack.h"
#include "model/UserIds.h"
#include "tests/database/MidMainBankTestSupport.h"

using main_bank_testing::MainBankTest;

namespace {

// Seeded rows of another user use id 9, which differs from this user.
constexpr int kUser = 7;

class MainBankCategoriesTest : public MainBankTest {
protected:
    // Category 2 of both families: shared values, values of the user and of another user.
    void SeedValues() {
        // Both families get the same four rows: two shared (owner 0), one of kUser and one of user
        // 9. User 7 therefore sees Geometry, Algebra and Calculus.
        for (const char* table : {"ATTRIB2", "SYSKEYW2"})
            Exec(
                QStringLiteral("INSERT INTO %1 (\"index\", data2, primary_userid) VALUES (1, 'Geometry', 0), "
                               "(2, 'Algebra', %2), (3, 'Zoology', 9), (4, 'Calculus', 0)")
                    .arg(QLatin1String(table))
                    .arg(kUser));
    }

    // Owner 0 marks a shared value, as in the seeded rows.
    template <typename Entry>
    static Entry Named(const char* text, int owner = 0) {
        Entry entry;
        entry.text = QString::fromUtf8(text);
        entry.ownerId = owner;
        return entry;
    }

    template <typename List>
    static QStringList Texts(const List& list) {
        QStringList texts;
        for (const auto& entry : list)
            texts << entry.text;
        return texts;
    }
};

TEST_F(MainBankCategoriesTest, AUserSeesTheSharedValuesAndHisOwnWithNoneFirst) {
    BuildMain();
    SeedValues();
    ASSERT_EQ(db.Open(At("MAIN.mdb"), kUser, false), 1);

    CAttributePack attributes;
    ASSERT_EQ(db.LoadAttributeSet(attributes), 1);
    // "<None>" is put first and the values follow in text order. Zoology belongs to user 9, so it
    // is left out.
    EXPECT_EQ(Texts(*attributes.GetCategoryList(2)),
              (QStringList{"<None>", "Algebra", "Calculus", "Geometry"}));
    // Position 1 is the first value after "<None>"; it carries its stored index 2 and its
    // category's label.
    const CAttributeItem* algebra = attributes.GetItem(2, 1);
    EXPECT_EQ(algebra->index, 2);
    EXPECT_EQ(algebra->ownerId, kUser);
    EXPECT_EQ(algebra->category, 2);
    EXPECT_EQ(algebra->label, "Subject");
    EXPECT_EQ(attributes.GetLabels(), (QStringList{"State", "Subject", "Grade", "Book Title", "Author",
                                                   "Attribute 6", "Attribute 7", "Attribute 8"}));

    CKeywordPack keywords;
    ASSERT_EQ(db.LoadSystemKeywordSet(keywords), 1);
    EXPECT_EQ(Texts(*keywords.GetCategoryList(2)),
              (QStringList{"<None>", "Algebra", "Calculus", "Geometry"}));
    EXPECT_EQ(keywords.GetLabel(8), "Keyword 8");
    EXPECT_EQ(keywords.GetLabels().size(), 8);

    // Every value for all users; another user after the attribute views are opened again.
    CMidMainBankEx all;
    // All users see the four rows plus "<None>", which makes 5.
    ASSERT_EQ(all.Open(At("MAIN.mdb"), user_id::kAllUsers, false), 1);
    EXPECT_EQ(all.GetAttributeCount(2), 5);
    EXPECT_EQ(all.GetSysKeywordCount(2), 5);
    db.CloseAttributeTables();
    // Reopening the attribute tables for user 9 swaps Algebra for Zoology.
    ASSERT_EQ(db.OpenAttributeTables(9), 1);
    ASSERT_EQ(db.LoadAttributeList(2, *attributes.GetCategoryList(2)), 1);
    EXPECT_EQ(Texts(*attributes.GetCategoryList(2)),
              (QStringList{"<None>", "Calculus", "Geometry", "Zoology"}));
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(MainBankCategoriesTest, NoneGoesFirstOnlyWithItsExactSpelling) {
    BuildMain();
    Exec("INSERT INTO SYSKEYW1 (\"index\", data1, primary_userid) VALUES (1, '<none>', 0), (2, 'Aardvark', "
         "0)");
    ASSERT_EQ(db.Open(At("MAIN.mdb"), kUser, false), 1);
    CKeywordArray list;
    ASSERT_EQ(db.LoadSystemKeywordList(1, list), 1);
    EXPECT_EQ(Texts(list).front(), "<None>");
    EXPECT_EQ(list.GetSize(), 3);
    // Loading again replaces the entries.
    ASSERT_EQ(db.LoadSystemKeywordList(1, list), 1);
    EXPECT_EQ(list.GetSize(), 3);
}

TEST_F(MainBankCategoriesTest, NewValuesTakeTheNextIndexAndOnlyKeywordNamesMustBeNew) {
    ASSERT_EQ(OpenMain(kUser), 1);
    // The apostrophes check that text is stored without breaking the statement.
    auto attribute = Named<CAttributeItem>("O'Brien", kUser);
    ASSERT_EQ(db.AddAttributeRecord(3, attribute), 1);
    EXPECT_EQ(attribute.index, 1);
    auto again = Named<CAttributeItem>("o'brien");
    // Attribute values may repeat when they differ only in case, and the copy takes the next
    // index, 2.
    ASSERT_EQ(db.AddAttributeRecord(3, again), 1);
    EXPECT_EQ(again.index, 2);
    EXPECT_EQ(db.GetAttributeCount(3), 3);

    auto keyword = Named<CKeyword>("O'Brien");
    ASSERT_EQ(db.AddSysKeywordRecord(3, keyword), 1);
    EXPECT_EQ(keyword.index, 1);
    auto duplicate = Named<CKeyword>("o'brien");
    // A keyword equal apart from case returns 2 and adds no row, so the table still holds just the
    // rows present after the first add.
    EXPECT_EQ(db.AddSysKeywordRecord(3, duplicate), 2);
    EXPECT_EQ(Count("select * from SYSKEYW3"), 2);

    // The next index follows the largest of the whole table, also of values the user cannot see.
    Exec("INSERT INTO SYSKEYW3 (\"index\", data3, primary_userid) VALUES (40, 'Theirs', 9)");
    auto next = Named<CKeyword>("Mine", kUser);
    ASSERT_EQ(db.AddSysKeywordRecord(3, next), 1);
    // The new index is 41, one above the largest index in the whole table, even though row 40
    // belongs to user 9, whose value this user does not see.
    EXPECT_EQ(next.index, 41);
    EXPECT_EQ(db.GetSysKeywordCount(3), 3); // <None>, O'Brien, Mine
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(MainBankCategoriesTest, AnEmptyCategoryStartsAtIndexOne) {
    BuildMain();
    // With the tables emptied, the first new value gets index 1 in both families.
    Exec("DELETE FROM ATTRIB4");
    Exec("DELETE FROM SYSKEYW4");
    ASSERT_EQ(db.Open(At("MAIN.mdb"), kUser, false), 1);
    auto attribute = Named<CAttributeItem>("First");
    ASSERT_EQ(db.AddAttributeRecord(4, attribute), 1);
    EXPECT_EQ(attribute.index, 1);
    auto keyword = Named<CKeyword>("First");
    ASSERT_EQ(db.AddSysKeywordRecord(4, keyword), 1);
    EXPECT_EQ(keyword.index, 1);
}

TEST_F(MainBankCategoriesTest, SavingAListWritesEachEntryByItsMarks) {
    BuildMain();
    SeedValues();
    ASSERT_EQ(db.Open(At("MAIN.mdb"), kUser, false), 1);
    CAttributeArray list;
    ASSERT_EQ(db.LoadAttributeList(2, list), 1); // <None>, Algebra, Calculus, Geometry
    // The list is <None>, Algebra, Calculus, Geometry. Algebra is renamed, Calculus is deleted,
    // Geometry is renamed, and Botany is appended as new.
    list.GetAt(1)->modified = 1;
    list.GetAt(1)->text = "Algebra I";
    list.GetAt(2)->deleted = 1; // position 3 of 5: the entry after it is visited next
    list.GetAt(3)->modified = 1;
    list.GetAt(3)->text = "Geometry II";
    auto added = std::make_unique<CAttributeItem>();
    added->text = "Botany";
    added->ownerId = kUser;
    added->added = 1;
    list.Add(std::move(added));

    ASSERT_EQ(db.SaveAttributeList(2, list), 1);
    EXPECT_EQ(Texts(list), (QStringList{"<None>", "Algebra I", "Geometry II", "Botany"}));
    for (const CAttributeItem& entry : list)
        EXPECT_EQ(entry.added + entry.deleted + entry.modified, 0) << entry.text.toStdString();
    // The deleted value was the largest index, so the new one takes it over.
    EXPECT_EQ(list.GetAt(3)->index, 4);
    EXPECT_EQ(
        Count("select * from ATTRIB2 where (\"index\" = 2 and data2 = 'Algebra I') or (\"index\" = 1 and "
              "data2 = 'Geometry II') or (\"index\" = 4 and data2 = 'Botany' and primary_userid = 7)"),
        3);
    EXPECT_EQ(Count("select * from ATTRIB2 where data2 = 'Calculus'"), 0);
    EXPECT_EQ(db.GetAttributeCount(2), 4);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(MainBankCategoriesTest, AFailedSaveStopsAndLeavesTheLaterMarks) {
    BuildMain();
    SeedValues();
    ASSERT_EQ(db.Open(At("MAIN.mdb"), kUser, false), 1);
    CKeywordArray list;
    ASSERT_EQ(db.LoadSystemKeywordList(2, list), 1);
    auto taken = std::make_unique<CKeyword>();
    taken->text = "ALGEBRA";
    taken->added = 1;
    list.Add(std::move(taken));
    auto later = std::make_unique<CKeyword>();
    later->text = "Later";
    later->added = 1;
    list.Add(std::move(later));

    // "ALGEBRA" equals the existing Algebra apart from case, so the save returns 2 and stops
    // there. That entry and Later both keep their added marks, and Later is never written.
    EXPECT_EQ(db.SaveSystemKeywordList(2, list), 2);
    EXPECT_EQ(list.GetAt(4)->added, 1);
    EXPECT_EQ(list.GetAt(5)->added, 1);
    EXPECT_EQ(Count("select * from SYSKEYW2 where data2 = 'Later'"), 0);
}

TEST_F(MainBankCategoriesTest, UpdatesAndDeletesOfAMissingValueGiveZero) {
    ASSERT_EQ(OpenMain(kUser), 1);
    auto attribute = Named<CAttributeItem>("Ghost");
    // Updating or deleting index 99, which is in no row, returns 0 and raises no prompt.
    EXPECT_EQ(db.UpdateAttributeRecord(1, 99, attribute), 0);
    EXPECT_EQ(db.DeleteAttributeRecord(1, 99), 0);
    CKeyword keyword;
    EXPECT_EQ(db.UpdateSysKeywordRecord(1, 99, keyword), 0);
    EXPECT_EQ(db.DeleteSysKeywordRecord(1, 99), 0);
    EXPECT_EQ(db.GetAttributeRecord(1, 2, attribute), 4);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(MainBankCategoriesTest, LabelsAreSavedByRow) {
    ASSERT_EQ(OpenMain(kUser), 1);
    CKeywordPack pack;
    ASSERT_EQ(db.LoadSystemKeywordLabels(pack), 1);
    pack.SetLabel(3, "Chapter");
    ASSERT_EQ(db.SaveSystemKeywordLabels(pack), 1);
    CAttributePack attributes;
    ASSERT_EQ(db.LoadAttributeLabels(attributes), 1);
    attributes.SetLabel(1, "Province");
    ASSERT_EQ(db.SaveAttributeLabels(attributes), 1);

    CMidMainBankEx fresh;
    // A new object reads the labels back from the file, and only the changed rows differ from the
    // defaults.
    ASSERT_EQ(fresh.Open(At("MAIN.mdb"), kUser, false), 1);
    CKeywordPack reread;
    ASSERT_EQ(fresh.LoadSystemKeywordLabels(reread), 1);
    EXPECT_EQ(reread.GetLabels(), (QStringList{"Keyword 1", "Keyword 2", "Chapter", "Keyword 4", "Keyword 5",
                                               "Keyword 6", "Keyword 7", "Keyword 8"}));
    CAttributePack rereadAttributes;
    ASSERT_EQ(fresh.LoadAttributeLabels(rereadAttributes), 1);
    // A second load into the same pack still gives eight labels.
    ASSERT_EQ(fresh.LoadAttributeLabels(rereadAttributes), 1); // loading again does not add labels
    EXPECT_EQ(rereadAttributes.GetLabels().size(), 8);
    EXPECT_EQ(rereadAttributes.GetLabel(1), "Province");
}

TEST_F(MainBankCategoriesTest, AMissingLabelTableStillOpensButEveryLabelAccessFails) {
    BuildMainWithout({"SYSKEYWLABEL"});
    fakes.prompt.AllowOkBoxes();
    // With the keyword label table missing, the open still returns 1 but reports the table. Every
    // later load that needs labels then fails and reports again.
    ASSERT_EQ(db.OpenInFolder(dir.path() + "/", kUser), 1);
    EXPECT_EQ(fakes.prompt.Texts().back(), "Error opening SystemKeyword Label table.");

    const auto shown = fakes.prompt.Records().size();
    CKeywordPack pack;
    EXPECT_NE(db.LoadSystemKeywordSet(pack), 1);
    EXPECT_GT(fakes.prompt.Records().size(), shown); // reported
}

TEST_F(MainBankCategoriesTest, AMissingCategoryTableFailsTheOpen) {
    BuildMainWithout({"ATTRIB5"});
    fakes.prompt.AllowOkBoxes();
    // A missing category table makes the open return 9, and the table is named in the report.
    EXPECT_EQ(db.OpenInFolder(dir.path() + "/", kUser), 9);
    EXPECT_EQ(fakes.prompt.Texts().back(), "Error opening Attribute5 table.");
}

TEST_F(MainBankCategoriesTest, SystemKeywordsOfAnUnopenedObjectAreRefused) {
    auto keyword = Named<CKeyword>("Algebra");
    // Before Open, the count returns -1 and the other calls return 0, all without a prompt.
    EXPECT_EQ(db.GetSysKeywordCount(1), -1);
    EXPECT_EQ(db.AddSysKeywordRecord(1, keyword), 0);
    EXPECT_EQ(db.AddSysKeywordRecordRaw(1, keyword), 0);
    EXPECT_EQ(db.GetSysKeywordRecord(1, 1, keyword), 0);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(MainBankCategoriesTest, ListsAreSavedIntoAFileByAnUnopenedObject) {
    BuildMain();
    CAttributeSet attributes;
    auto state = std::make_unique<CAttributeItem>();
    state->text = "Ohio";
    state->added = 1;
    attributes.Add(1, std::move(state));
    CKeywordSet keywords;
    auto topic = std::make_unique<CKeyword>();
    topic->text = "Fractions";
    topic->added = 1;
    keywords.Add(8, std::move(topic));

    // The object opens the file itself, as IsOpen shows afterwards. Attribute category 1 goes to
    // ATTRIB1, keyword category 8 goes to SYSKEYW8, and each new value starts at index 1.
    ASSERT_EQ(db.SaveAttributeListsInFile(At("MAIN.mdb"), attributes), 1);
    EXPECT_TRUE(db.IsOpen());
    ASSERT_EQ(db.SaveSystemKeywordListsInFile(At("MAIN.mdb"), keywords), 1);
    EXPECT_EQ(Count("select * from ATTRIB1 where data1 = 'Ohio' and \"index\" = 1"), 1);
    EXPECT_EQ(Count("select * from SYSKEYW8 where data8 = 'Fractions' and \"index\" = 1"), 1);

    CMidMainBankEx missing;
    fakes.prompt.AllowOkBoxes();
    // A file that does not exist makes the save return 8, with an update error reported.
    EXPECT_EQ(missing.SaveAttributeListsInFile(At("NONE.mdb"), attributes), 8);
    EXPECT_EQ(fakes.prompt.Texts().back(), "Error updating ItemBank list to Main Bank database.");
}

} // namespace
