// The attribute and keyword list, term and label rules: "<None>" kept, the 250-entry cap, the
// in-use refusals asked of the real databases, and the messages of each refusal.
#include "database/MidItemBankEx.h"
#include "database/MidMainBankEx.h"
#include "dialogs/AttributeForms.h"
#include "dialogs/KeywordForms.h"
#include "model/ItemBank.h"
#include "tests/support/CategoryPacks.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <gtest/gtest.h>
#include <tuple>
#include <utility>

namespace {

using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;

// Builds a loose entry of any pack type. The tests use index 0 for a new entry and a positive
// index for a stored one.
template <typename Entry>
std::unique_ptr<Entry> MakeEntry(const QString& text, int index, int category) {
    auto entry = std::make_unique<Entry>();
    entry->text = text;
    entry->index = index;
    entry->category = category;
    return entry;
}

// A pack whose categories each hold "<None>" (index 0) and the given stored terms (indexes 1, 2...).
template <typename Pack>
void Fill(Pack& pack, const QStringList& terms) {
    // The stored terms get indexes 1, 2, and so on right after "<None>" at 0, in the order given,
    // so GetItem(c, n) returns the n-th given term.
    std::vector<testing_support::CategoryEntry> entries{{kNoneEntryText, 0}};
    for (int i = 0; i < terms.size(); ++i)
        entries.emplace_back(terms[i], i + 1);
    testing_support::FillCategories(pack, QStringLiteral("Label %1"), entries);
}

// A term runner that types the given text and answers OK, or answers Cancel for an empty text.
template <typename Pack>
auto Typing(const QString& text) {
    // The runner gets the entry and the pack and returns the dialog code. An empty text cancels
    // without touching the entry, which lets the tests try a cancelled add.
    return [text](typename Pack::Element& entry, Pack&) {
        if (text.isEmpty())
            return IDCANCEL;
        entry.text = text;
        return IDOK;
    };
}

// The term form of entry 2 of category 1, typed and submitted: the status and the entry's text.
template <typename Form, typename Pack>
std::pair<int, QString> SubmitTerm(Pack& pack, const QString& typed) {
    // Entry 2 is the second given term, "Second" in the term cases. Its text is read back from the
    // pack, so a refusal shows up as the old text.
    pack.SetCurrentCategory(1);
    Form form;
    form.SetEntry(pack.GetItem(1, 2));
    form.SetPack(&pack);
    form.Init();
    form.SetTerm(typed);
    const int status = form.Submit();
    return {status, pack.GetItem(1, 2)->text};
}

// The labels form of a filled pack with label `category` typed (and label 1 changed when it is
// another): the status and the pack's label 1.
template <typename Form, typename Pack>
std::pair<int, QString> SubmitLabel(int category, const QString& typed) {
    // A fresh pack is made on each call. Label 1 is returned because a refused submit must leave
    // it as "Label 1".
    Pack pack;
    Fill(pack, {});
    Form form;
    form.SetPack(&pack);
    form.Init();
    form.SetLabel(category, typed);
    // Changing label 1 as well shows that one bad label stops every label from being written, not
    // just the bad one.
    if (category != 1)
        form.SetLabel(1, QStringLiteral("changed"));
    const int status = form.Submit();
    return {status, pack.GetLabel(1)};
}

TEST(TermListFormTest, NoneSortsFirstAndIsNeitherEditedNorDeleted) {
    testing_support::FakeServices fakes;
    CKeywordPack pack;
    Fill(pack, {QStringLiteral("zebra"), QStringLiteral("1984"), QStringLiteral("Apple")});
    CEditKeywordListForm form;
    form.SetKeywordPack(&pack);
    form.SetTermRunner(Typing<CKeywordPack>(QStringLiteral("changed")));
    form.Init();
    // Only the order is pinned: "<None>" first, then "1984", "Apple" and "zebra".
    EXPECT_EQ(form.GetLines(), (QStringList{kNoneEntryText, "1984", "Apple", "zebra"}));
    form.SetSelection(0);
    // Row 0 is "<None>". Edit and Delete both return kNotDone without a prompt, and the entry
    // keeps its text even though the runner would write "changed".
    EXPECT_EQ(form.Edit(), form.kNotDone);
    EXPECT_EQ(form.Delete(), form.kNotDone);
    EXPECT_EQ(pack.GetItem(1, 0)->text, kNoneEntryText);
    EXPECT_FALSE(pack.IsChanged());
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST(TermListFormTest, EditCancelledRestoresTheNameAndMark) {
    testing_support::FakeServices fakes;
    CAttributePack pack;
    Fill(pack, {QStringLiteral("Ohio")});
    CEditAttributeListForm form;
    form.SetAttributeSet(&pack);
    QString labelSeen;
    // The runner writes a text and then cancels, to show that the form undoes what the runner
    // changed.
    form.SetTermRunner([&labelSeen](CAttributeItem& entry, CAttributePack&) {
        labelSeen = entry.label;
        entry.text = QStringLiteral("typed but cancelled");
        return IDCANCEL;
    });
    form.Init();
    // List category 2 is pack category 3, whose label "Label 3" the runner sees and whose entry 1
    // is "Ohio".
    form.SelectCategory(2);
    form.SetSelection(1);
    EXPECT_EQ(form.Edit(), form.kNotDone);
    const CAttributeItem* ohio = pack.GetItem(3, 1);
    // After the cancel, the text, the modified mark and the label lent to the runner are all as
    // they were, and the pack is unchanged.
    EXPECT_EQ(ohio->text, QStringLiteral("Ohio"));
    EXPECT_EQ(ohio->modified, 0);
    EXPECT_TRUE(ohio->label.isEmpty());
    EXPECT_EQ(labelSeen, QStringLiteral("Label 3"));
    EXPECT_FALSE(pack.IsChanged());
}

TEST(TermListFormTest, AddedAndEditedEntriesAreMarkedAndResorted) {
    testing_support::FakeServices fakes;
    CKeywordPack pack;
    Fill(pack, {QStringLiteral("Mid")});
    CEditKeywordListForm form;
    form.SetKeywordPack(&pack);
    // The user id is copied into the ownerId of entries the form adds.
    form.SetUserId(7);
    form.Init();
    form.SetTermRunner(Typing<CKeywordPack>(QStringLiteral("Alpha")));
    EXPECT_EQ(form.Add(), form.kDone);
    EXPECT_EQ(form.GetLines(), (QStringList{kNoneEntryText, "Alpha", "Mid"}));
    EXPECT_EQ(form.GetSelection(), 1);
    // The new entry is appended after "Mid" in the pack (position 2), although the sorted list
    // shows it at row 1, which is also selected.
    const CKeyword* added = pack.GetItem(1, 2);
    EXPECT_EQ(added->added, 1);
    EXPECT_EQ(added->ownerId, 7);
    EXPECT_EQ(added->category, 1);
    EXPECT_TRUE(pack.IsChanged());

    // Row 2 is "Mid", pack entry 1. Renaming it to "Aardvark" marks it modified, re-sorts it to
    // row 1 and moves the selection with it.
    form.SetSelection(2);
    form.SetTermRunner(Typing<CKeywordPack>(QStringLiteral("Aardvark")));
    EXPECT_EQ(form.Edit(), form.kDone);
    EXPECT_EQ(pack.GetItem(1, 1)->modified, 1);
    EXPECT_EQ(form.GetLines(), (QStringList{kNoneEntryText, "Aardvark", "Alpha"}));
    EXPECT_EQ(form.GetSelection(), 1);

    // A cancelled add leaves the category at three entries: "<None>", the renamed "Mid" and
    // "Alpha".
    form.SetTermRunner(Typing<CKeywordPack>(QString()));
    EXPECT_EQ(form.Add(), form.kNotDone);
    EXPECT_EQ(pack.GetCategorySize(1), 3);
}

TEST(TermListFormTest, TheCapCountsNoneAndUnwrittenDeletions) {
    struct Case {
        const char* name;
        int stored;  // entries after "<None>"
        int deleted; // of those, marked deleted
        bool refused;
    };
    // The cap counts "<None>": 1 + 248 leaves room for one more, 1 + 249 reaches 250 and is
    // refused.
    const Case cases[] = {
        {"room for one more", 248, 0, false},
        {"250 with None", 249, 0, true},
        {"deleted ones still count", 249, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::FakeServices fakes;
        CAttributePack pack;
        Fill(pack, {});
        for (int i = 1; i <= c.stored; ++i) {
            auto entry = MakeEntry<CAttributeItem>(QStringLiteral("term %1").arg(i), i, 1);
            // The first c.deleted entries are marked deleted, so the third case has 239 live
            // entries and is still refused.
            entry->deleted = i <= c.deleted ? 1 : 0;
            pack.Add(1, std::move(entry));
        }
        CEditAttributeListForm form;
        form.SetAttributeSet(&pack);
        form.SetTermRunner(Typing<CAttributePack>(QStringLiteral("new one")));
        form.Init();
        // Only a refusal raises a message, so only then is an OK answer primed.
        if (c.refused)
            fakes.prompt.ExpectOk();
        EXPECT_EQ(form.Add(), c.refused ? form.kRefused : form.kDone);
        EXPECT_EQ(fakes.prompt.Texts(),
                  c.refused
                      ? QStringList{"You have reach the maximum 250 attribute limit for this attribute list."}
                      : QStringList{});
    }
}

TEST(TermListFormTest, ANewEntryDeletedBeforeOkLeavesNoTrace) {
    testing_support::FakeServices fakes;
    CKeywordPack pack;
    Fill(pack, {QStringLiteral("Kept")});
    CEditKeywordListForm form;
    form.SetKeywordPack(&pack);
    form.Init();
    form.SetTermRunner(Typing<CKeywordPack>(QStringLiteral("Temporary")));
    ASSERT_EQ(form.Add(), form.kDone);
    // Answering No keeps the new entry. After Yes it is removed from the pack outright rather than
    // marked, so the category drops from 3 entries to 2.
    fakes.prompt.ExpectYesNo(IDNO);
    EXPECT_EQ(form.Delete(), form.kNotDone);
    EXPECT_EQ(pack.GetCategorySize(1), 3);
    fakes.prompt.ExpectYesNo(IDYES);
    EXPECT_EQ(form.Delete(), form.kDone);
    EXPECT_EQ(pack.GetCategorySize(1), 2);
    EXPECT_EQ(form.GetLines(), (QStringList{kNoneEntryText, "Kept"}));
    EXPECT_EQ(form.GetSelection(), 1); // the new last line
}

TEST(TermListFormTest, WithoutTheirDatabaseStoredEntriesAreNotDeleted) {
    testing_support::FakeServices fakes;
    CAttributePack attributes;
    Fill(attributes, {QStringLiteral("Stored")});
    CEditAttributeListForm attributeForm;
    attributeForm.SetAttributeSet(&attributes);
    attributeForm.Init();
    // Row 1 is the stored entry with index 1. The attribute form was given no main database, so
    // the delete is refused.
    attributeForm.SetSelection(1);
    fakes.prompt.ExpectOk();
    EXPECT_EQ(attributeForm.Delete(), attributeForm.kRefused);

    CKeywordPack keywords;
    Fill(keywords, {QStringLiteral("Stored")});
    CEditKeywordListForm keywordForm;
    keywordForm.SetKeywordPack(&keywords);
    // The keyword form gets a user but no item bank, and it is refused the same way with its own
    // message.
    keywordForm.SetUserId(5);
    keywordForm.Init();
    keywordForm.SetSelection(1);
    fakes.prompt.ExpectOk();
    EXPECT_EQ(keywordForm.Delete(), keywordForm.kRefused);
    EXPECT_EQ(fakes.prompt.Texts(), (QStringList{CEditAttributeListForm::kNoDatabaseMessage,
                                                 CEditKeywordListForm::kNoDatabaseMessage}));
    // Neither refusal marks its entry deleted.
    EXPECT_EQ(attributes.GetItem(1, 1)->deleted, 0);
    EXPECT_EQ(keywords.GetItem(1, 1)->deleted, 0);
}

TEST(TermListFormTest, TheAdministratorDeletesAnyDefaultKeyword) {
    testing_support::FakeServices fakes;
    CKeywordPack pack;
    Fill(pack, {QStringLiteral("Default")});
    CEditKeywordListForm form;
    form.SetKeywordPack(&pack);
    // As the administrator, the stored entry is deleted after Yes even with no item bank, where
    // user 5 was refused above.
    form.SetUserId(user_id::kAdministrator);
    form.Init();
    form.SetSelection(1);
    fakes.prompt.ExpectYesNo(IDYES);
    EXPECT_EQ(form.Delete(), form.kDone);
    // A stored entry is marked deleted and kept in the pack, but it drops out of the list's lines.
    EXPECT_EQ(pack.GetItem(1, 1)->deleted, 1);
    EXPECT_EQ(form.GetLines(), QStringList{kNoneEntryText});
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{"Do you want to delete the selected keyword?"});
}

TEST(TermListFormTest, ALockedItemBankShowsTheKeywordListWithOkDisabled) {
    CItemBank bank;
    bank.SetName(QStringLiteral("Biology"));
    CEditKeywordListForm list;
    // Before SetItemBank the form has no bank to show, and OK is enabled.
    EXPECT_FALSE(list.ShowsItemBank());
    EXPECT_TRUE(list.IsOkEnabled());
    list.SetItemBank(&bank);
    EXPECT_EQ(list.GetItemBankName(), QStringLiteral("Biology"));
    EXPECT_TRUE(list.IsOkEnabled());
    // The lock is read when IsOkEnabled is called, so locking the bank after SetItemBank still
    // disables OK.
    bank.SetLocked(true);
    EXPECT_FALSE(list.IsOkEnabled());

    CKeywordPack pack;
    Fill(pack, {});
    CEditKeywordLabelsForm labels;
    labels.SetKeywordPack(&pack);
    // The labels form follows the same lock rule when it gets the locked bank before Init.
    labels.SetItemBank(&bank);
    labels.Init();
    EXPECT_FALSE(labels.IsOkEnabled());
    EXPECT_TRUE(labels.ShowsItemBank());
}

// --- Term dialogs ---------------------------------------------------------------------------------

TEST(TermFormTest, RefusalsAndTheirMessages) {
    struct Case {
        const char* name;
        bool keyword;
        QString typed;
        int status;
        QString message; // empty: accepted
        QString stored;
    };
    const QString attributeDuplicate = "Attribute term has already been used. Please try a different term.";
    const QString keywordDuplicate = "Keyword term has already been used. Please try a different term.";
    // The cases run against "First" and "Second". " FIRST " is trimmed and matches "First" in
    // another case, so it is a duplicate. "SECOND" matches only the edited entry itself and is
    // stored as typed. 21 characters break the attribute limit of 20, while 50 fit the keyword
    // limit. Status 1 means accepted; the other codes are pinned as the forms return them.
    const Case cases[] = {
        {"attribute blank", false, "   ", 0, "Please enter an attribute.", "Second"},
        {"attribute quote", false, "O'Hara", 5209,
         "Single quote (') is not allowed in the attribute. Please try again.", "Second"},
        {"attribute pipe", false, "a|b", 5210, "Pipe (|) is not allowed in the attribute. Please try again.",
         "Second"},
        {"attribute duplicate in other case", false, " FIRST ", 2, attributeDuplicate, "Second"},
        {"attribute too long", false, QString(21, u'x'), 0, "Please enter no more than 20 characters.",
         "Second"},
        {"attribute own case change", false, "SECOND", 1, {}, "SECOND"},
        {"attribute trimmed", false, "  Third  ", 1, {}, "Third"},
        {"keyword blank", true, "", 0, "Please enter a Keyword.", "Second"},
        {"keyword quote", true, "it's", 5204,
         "Single quote (') is not allowed in the keyword. Please try again.", "Second"},
        {"keyword pipe", true, "|", 5205, "Pipe (|) is not allowed in the keyword. Please try again.",
         "Second"},
        {"keyword duplicate", true, "first", 2, keywordDuplicate, "Second"},
        {"keyword deleted name is free", true, "Gone", 1, {}, "Gone"},
        {"keyword fifty", true, QString(50, u'k'), 1, {}, QString(50, u'k')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::FakeServices fakes;
        // Only cases with a message prime an OK answer. Any prompt raised in an accepted case then
        // shows up in Texts().
        if (!c.message.isEmpty())
            fakes.prompt.ExpectOk();
        int status = 0;
        QString stored;
        if (c.keyword) {
            CKeywordPack pack;
            Fill(pack, {QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Gone")});
            // "Gone" is marked deleted, which is why typing "Gone" for entry 2 is accepted as a
            // free name.
            pack.GetItem(1, 3)->deleted = 1;
            std::tie(status, stored) = SubmitTerm<CEditKeywordForm>(pack, c.typed);
        } else {
            CAttributePack pack;
            Fill(pack, {QStringLiteral("First"), QStringLiteral("Second")});
            std::tie(status, stored) = SubmitTerm<CEditAttributeForm>(pack, c.typed);
        }
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(fakes.prompt.Texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        EXPECT_EQ(stored, c.stored);
    }
}

TEST(TermFormTest, TwoNewKeywordsMayNotShareAName) {
    // Both entries are new (index 0) and in the list: the edited one is compared with every other
    // entry, also those after it.
    testing_support::FakeServices fakes;
    CKeywordPack pack;
    Fill(pack, {});
    pack.SetCurrentCategory(1);
    pack.Add(1, MakeEntry<CKeyword>(QStringLiteral("Early"), 0, 1));
    pack.Add(1, MakeEntry<CKeyword>(QStringLiteral("Later"), 0, 1));
    CEditKeywordForm form;
    form.SetKeyword(pack.GetItem(1, 1));
    form.SetKeywordPack(&pack);
    form.Init();
    // "later" differs from "Later" only in case and is still refused, and the edited entry keeps
    // "Early".
    form.SetTerm(QStringLiteral("later"));
    fakes.prompt.ExpectOk();
    EXPECT_EQ(form.Submit(), form.kNameAlreadyUsed);
    EXPECT_EQ(pack.GetItem(1, 1)->text, QStringLiteral("Early"));
}

TEST(TermFormTest, CaptionAndLabelFollowTheEntry) {
    CAttributeItem entry;
    entry.label = QStringLiteral("Subject");
    CAttributePack pack;
    CEditAttributeForm form;
    form.SetAttribute(&entry);
    form.SetAttributeSet(&pack);
    // With added alone the caption reads "Add Attribute"; with modified set as well it reads "Edit
    // Attribute". The label gains a colon.
    entry.added = 1;
    form.Init();
    EXPECT_EQ(form.GetCaption(), QStringLiteral("Add Attribute"));
    EXPECT_EQ(form.GetLabelText(), QStringLiteral("Subject:"));
    entry.modified = 1; // a new entry edited again
    form.Init();
    EXPECT_EQ(form.GetCaption(), QStringLiteral("Edit Attribute"));
}

TEST(TermFormTest, AnEarlierFormatItemBankLimitsKeywordsToThirtyCharacters) {
    for (const bool earlier : {true, false}) {
        SCOPED_TRACE(earlier ? "earlier format" : "current format");
        testing_support::FakeServices fakes;
        CItemBank bank;
        // Any reserved value other than CItemBank::kCurrentFormat counts as earlier here, and 5 is
        // one such value.
        bank.SetReserved(earlier ? 5 : CItemBank::kCurrentFormat);
        CKeywordPack pack;
        Fill(pack, {});
        pack.SetCurrentCategory(1);
        CKeyword entry;
        entry.category = 1;
        entry.added = 1;
        CEditKeywordForm form;
        form.SetKeyword(&entry);
        form.SetKeywordPack(&pack);
        form.SetCurrentItemBank(&bank);
        if (earlier)
            fakes.prompt.ExpectOk(); // the notice when the dialog opens
        form.Init();
        // An earlier-format bank lowers the limit from 50 to 30. So 31 characters are refused
        // there, with status 0 and the same notice again, and accepted otherwise.
        EXPECT_EQ(form.GetEditLimit(), earlier ? 30 : 50);
        form.SetTerm(QString(31, u'k'));
        if (earlier)
            fakes.prompt.ExpectOk();
        EXPECT_EQ(form.Submit(), earlier ? 0 : 1);
        EXPECT_EQ(fakes.prompt.Texts(), earlier ? (QStringList{CEditKeywordForm::kEarlierFormatMessage,
                                                               CEditKeywordForm::kEarlierFormatMessage})
                                                : QStringList{});
    }
}

// --- Labels ---------------------------------------------------------------------------------------

TEST(LabelsFormTest, TheFirstFailingLabelIsReportedAndNothingIsWritten) {
    struct Case {
        const char* name;
        bool keyword;
        int category;
        QString typed;
        int status;
        QString message;
    };
    // Each case breaks one label, and the category numbers run from 1 to 8, so labels other than
    // label 1 are checked too.
    const Case cases[] = {
        {"attribute blank", false, 3, "  ", 5208, "Attribute label cannot be blank. Please try again."},
        {"attribute quote", false, 1, "Kid's", 5206,
         "Single quote (') is not allowed in the attribute label. Please try again."},
        {"attribute pipe", false, 8, "A|B", 5207,
         "Pipe (|) is not allowed in the attribute label. Please try again."},
        {"keyword blank", true, 8, "", 5203, "Keyword label cannot be blank. Please try again."},
        {"keyword quote", true, 2, "'", 5201,
         "Single quote (') is not allowed in the keyword label. Please try again."},
        {"keyword pipe", true, 4, "|x", 5202,
         "Pipe (|) is not allowed in the keyword label. Please try again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::FakeServices fakes;
        // Every case is a refusal, so one OK is primed each time.
        fakes.prompt.ExpectOk();
        const auto [status, label1] =
            c.keyword ? SubmitLabel<CEditKeywordLabelsForm, CKeywordPack>(c.category, c.typed)
                      : SubmitLabel<CEditAttributeLabelsForm, CAttributePack>(c.category, c.typed);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(fakes.prompt.Texts(), QStringList{c.message});
        // Label 1 stays "Label 1" in every case. It was the bad label in the "Kid's" case, and it
        // was changed but not written in the others.
        EXPECT_EQ(label1, QStringLiteral("Label 1"));
    }
}

TEST(LabelsFormTest, AcceptedLabelsAreWrittenTrimmed) {
    testing_support::FakeServices fakes;
    CAttributePack pack;
    Fill(pack, {});
    CEditAttributeLabelsForm form;
    form.SetAttributeSet(&pack);
    form.Init();
    // Init loads the pack's labels into the form.
    EXPECT_EQ(form.GetLabel(5), QStringLiteral("Label 5"));
    form.SetLabel(5, QStringLiteral("  Department "));
    EXPECT_EQ(form.Submit(), 1);
    // Submit returns 1 and writes the label with its outer spaces removed.
    EXPECT_EQ(pack.GetLabel(5), QStringLiteral("Department"));
}

// --- In-use queries against the databases --------------------------------------------------------

class TermInUseTest : public system_testing::BankSystemTest {};

TEST_F(TermInUseTest, AnAttributeOfAnItemBankIsKeptAndAFreeOneIsMarkedDeleted) {
    const int owner = AddUser(QStringLiteral("Lee"));
    const int bank = AddItemBank(QStringLiteral("Algebra"), owner);
    // ?1 is bound to the new bank's index, so only that bank's main rows get 4 in attrib_2.
    Execute(system_testing::MainFile(data),
            QStringLiteral("update main set attrib_2 = 4 where bank_index = ?1"), {bank});
    ASSERT_EQ(LogIn(owner), 1);
    CAttributePack pack;
    Fill(pack, {});
    for (const int index : {4, 5}) {
        // Pack category 2 holds terms with indexes 4 and 5, owned by the logged-in user.
        auto entry = MakeEntry<CAttributeItem>(QStringLiteral("term %1").arg(index), index, 2);
        entry->ownerId = owner;
        pack.Add(2, std::move(entry));
    }
    CEditAttributeListForm form;
    form.SetAttributeSet(&pack);
    // The main database is what the form checks for rows that refer to a term before deleting it.
    form.SetMainDatabase(system->GetMainDatabase());
    form.Init();
    // List category 1 is pack category 2.
    form.SelectCategory(1);
    form.SetSelection(1); // term 4
    fakes.prompt.ExpectOk();
    EXPECT_EQ(form.Delete(), form.kRefused);
    // The refusal also sets used on the entry, and its message is the last box shown.
    EXPECT_EQ(pack.GetItem(2, 1)->used, 1);
    EXPECT_EQ(LastBox(), CEditAttributeListForm::kInUseMessage);
    form.SetSelection(2); // term 5
    fakes.prompt.ExpectYesNo(IDYES);
    EXPECT_EQ(form.Delete(), form.kDone);
    // "term 5" is referred to by no row, so after Yes it is marked deleted, drops from the lines,
    // and the pack counts as changed.
    EXPECT_EQ(pack.GetItem(2, 2)->deleted, 1);
    EXPECT_EQ(form.GetLines(), (QStringList{kNoneEntryText, "term 4"}));
    EXPECT_TRUE(pack.IsChanged());
}

TEST_F(TermInUseTest, AKeywordOfAQuestionIsKept) {
    const int owner = AddUser(QStringLiteral("Kim"));
    const int bank = AddItemBank(QStringLiteral("Physics"), owner);
    AddKeyword(bank, 1, 3, QStringLiteral("Used"));
    AddKeyword(bank, 1, 4, QStringLiteral("Free"));
    const int objective = AddObjective(bank, QStringLiteral("Motion"));
    // The question is added with 3, the index of "Used", while "Free" (index 4) has no question.
    AddQuestion(bank, objective, 1, QStringLiteral("Question 0001"), 3);
    ASSERT_EQ(LogIn(owner), 1);
    CItemBank* itemBank = Bank(bank);
    ASSERT_NE(itemBank, nullptr);
    ASSERT_EQ(system->OpenItemBank(itemBank, false), 1);
    CKeywordPack pack;
    Fill(pack, {});
    pack.Add(1, MakeEntry<CKeyword>(QStringLiteral("Used"), 3, 1));
    pack.Add(1, MakeEntry<CKeyword>(QStringLiteral("Free"), 4, 1));
    CEditKeywordListForm form;
    form.SetKeywordPack(&pack);
    form.SetUserId(owner);
    // The form gets the opened bank. Without a bank, a stored keyword is refused outright, as
    // shown earlier.
    form.SetItemBank(itemBank);
    form.Init();
    // The sorted rows put "Free" at 1 and "Used" at 2, the reverse of their pack positions.
    form.SetSelection(2); // "Used"
    fakes.prompt.ExpectOk();
    EXPECT_EQ(form.Delete(), form.kRefused);
    EXPECT_EQ(LastBox(), CEditKeywordListForm::kInUseMessage);
    form.SetSelection(1); // "Free"
    fakes.prompt.ExpectYesNo(IDYES);
    EXPECT_EQ(form.Delete(), form.kDone);
    // Only "Free", at pack position 2, is marked deleted, and "Used" at position 1 is untouched.
    EXPECT_EQ(pack.GetItem(1, 2)->deleted, 1);
    EXPECT_EQ(pack.GetItem(1, 1)->deleted, 0);
}

} // namespace
