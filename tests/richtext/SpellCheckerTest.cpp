/*
 * Tests CSpellEngine and CWSpell. The engine covers the system dictionary, the options that decide
 * what is flagged, suggestions, edit distance and user dictionaries kept in files. CWSpell walks
 * the text of a CRichTextEx control, asks a ScriptedSpellPrompter about each finding and applies
 * the answer. Answers are queued with Answer before Check, and each question is recorded in asked.
 * WSpellTest builds a sentence with two "recieve"s around a picture and a sound object, loads it
 * into a hidden control as RTF and attaches the checker.
 */
#include "RichTextTestSupport.h"
#include "richtext/RichTextEx.h"
#include "richtext/SpellEngine.h"
#include "richtext/WSpell.h"
#include "richtext/rtf/RtfReader.h"
#include "richtext/rtf/RtfWriter.h"
#include "tests/support/PrintQString.h"
#include "tests/support/TestFiles.h"
#include "tests/support/rtf/RtfTestSupport.h"
#include "tests/support/spell/ScriptedSpellPrompter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace richtext_testing;
using spell_testing::ScriptedSpellPrompter;

namespace {

using Opt = CSpellOptions;

// The finding the engine reports in the text, with one option switched as given (the engine is
// shared: loading the system dictionary takes a while).
std::optional<CSpellFinding> FirstFinding(const QString& text,
                                          std::optional<std::pair<Opt::Option, bool>> option) {
    // Static so the system dictionary loads once for all calls; options are reset to the defaults
    // on every call, so no case sees an option switched by an earlier one.
    static CSpellEngine engine;
    CSpellOptions options = CSpellOptions::Defaults();
    if (option)
        options.Set(option->first, option->second);
    engine.SetOptions(options);
    // Searching from position 0 gives the first finding in the whole text.
    return engine.NextFinding(text, 0);
}

// A fresh engine checks that the system dictionary is present and tells a correct spelling from
// one with two letters swapped.
TEST(SpellEngineTest, TheSystemDictionaryIsDebiansEnglish) {
    CSpellEngine engine;
    ASSERT_TRUE(engine.HasSystemDictionary());
    EXPECT_TRUE(engine.IsAcceptable(QStringLiteral("receive")));
    EXPECT_FALSE(engine.IsAcceptable(QStringLiteral("recieve")));
}

TEST(SpellEngineTest, EachOptionDecidesWhatIsFlagged) {
    struct Case {
        const char* name;
        const char* text;
        Opt::Option option;
        bool on;
        const char* flagged; // the word reported, or null for none
    };
    // Cases come in on/off pairs for one option each. The address case reports only the part
    // before the at sign, and the last case shows that a repeat split by a full stop is not a
    // repeated word.
    const Case cases[] = {
        {"capitalised word, ignored", "Zorblax went home.", Opt::kIgnoreCap, true, nullptr},
        {"capitalised word, checked", "Zorblax went home.", Opt::kIgnoreCap, false, "Zorblax"},
        {"capitals, ignored", "The XQZT unit.", Opt::kIgnoreAllCaps, true, nullptr},
        {"capitals, checked", "The XQZT unit.", Opt::kIgnoreAllCaps, false, "XQZT"},
        {"digits, ignored", "Part zq12 failed.", Opt::kIgnoreNumber, true, nullptr},
        {"digits, checked", "Part zq12 failed.", Opt::kIgnoreNumber, false, "zq12"},
        {"mixed case, ignored", "A zorBlax here.", Opt::kIgnoreMixedCase, true, nullptr},
        {"mixed case, checked", "A zorBlax here.", Opt::kIgnoreMixedCase, false, "zorBlax"},
        {"address, ignored", "Mail zorblax@qwxv.org now.", Opt::kIgnoreDomain, true, nullptr},
        {"address, checked", "Mail zorblax@qwxv.org now.", Opt::kIgnoreDomain, false, "zorblax"},
        {"wrong case, caught", "We flew to london.", Opt::kCatchSensitive, true, "london"},
        {"wrong case, let pass", "We flew to london.", Opt::kCatchSensitive, false, nullptr},
        {"repeated word, caught", "Take the the bus.", Opt::kCatchDW, true, "the"},
        {"repeated word, let pass", "Take the the bus.", Opt::kCatchDW, false, nullptr},
        {"repeated across a sentence end", "Take the. The bus.", Opt::kCatchDW, true, nullptr},
    };
    for (const Case& c : cases) {
        const auto finding = FirstFinding(QString::fromUtf8(c.text), std::make_pair(c.option, c.on));
        if (!c.flagged) {
            // gtest streams the message only when the expectation fails, which here means finding
            // holds a value, so dereferencing it is valid.
            EXPECT_FALSE(finding.has_value()) << c.name << ": " << finding->word.toStdString();
            continue;
        }
        ASSERT_TRUE(finding.has_value()) << c.name;
        EXPECT_EQ(finding->word, QString::fromUtf8(c.flagged)) << c.name;
        // The reported start and length must pick exactly the reported word out of the text.
        EXPECT_EQ(QString::fromUtf8(c.text).mid(finding->start, finding->length), finding->word) << c.name;
    }
}

// With the default options a repeated word is caught, and the second copy is reported: in "Take
// the the bus." the first "the" starts at 5, the second at 9.
TEST(SpellEngineTest, ARepeatedWordIsTheSecondOne) {
    const auto finding = FirstFinding(QStringLiteral("Take the the bus."), std::nullopt);
    ASSERT_TRUE(finding);
    EXPECT_TRUE(finding->doubled);
    EXPECT_EQ(finding->start, 9);
}

// One engine serves every case; each case resets to the defaults and switches only its own option.
TEST(SpellEngineTest, SuggestionsFollowTheirOptions) {
    struct Case {
        const char* name;
        const char* word;
        Opt::Option option;
        bool on;
        const char* suggestion;
        bool offered;
    };
    const Case cases[] = {
        {"typing slip offered", "recieve", Opt::kTypoSuggestions, true, "receive", true},
        {"typing slip withheld", "recieve", Opt::kTypoSuggestions, false, "receive", false},
        {"split offered", "alot", Opt::kSuggestSplitWords, true, "a lot", true},
        {"split withheld", "alot", Opt::kSuggestSplitWords, false, "a lot", false},
    };
    CSpellEngine engine;
    for (const Case& c : cases) {
        CSpellOptions options = CSpellOptions::Defaults();
        options.Set(c.option, c.on);
        engine.SetOptions(options);
        // The suggestion list is fetched a second time only to show it in the failure message.
        EXPECT_EQ(engine.Suggestions(QString::fromUtf8(c.word)).contains(QString::fromUtf8(c.suggestion)),
                  c.offered)
            << c.name << ": " << engine.Suggestions(QString::fromUtf8(c.word)).join(u',').toStdString();
    }
}

// The swap counts as one edit, not two; kitten to sitting takes two substitutions and one
// insertion.
TEST(SpellEngineTest, EditDistanceCountsSlips) {
    EXPECT_EQ(EditDistance(QStringLiteral("recieve"), QStringLiteral("receive")), 1); // a swap
    EXPECT_EQ(EditDistance(QStringLiteral("cat"), QStringLiteral("cart")), 1);
    EXPECT_EQ(EditDistance(QStringLiteral("kitten"), QStringLiteral("sitting")), 3);
}

class UserDictionaryTest : public ::testing::Test {
protected:
    // Uses EXPECT rather than ASSERT because gtest's fatal assertions compile only in functions
    // returning void; the path is returned even if the write failed.
    QString File(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(testing_support::WriteFileBytes(path, bytes));
        return path;
    }
    QTemporaryDir folder;
    CSpellEngine engine;
};

TEST_F(UserDictionaryTest, AWordOfAUserDictionaryIsNoLongerFlagged) {
    EXPECT_FALSE(engine.IsAcceptable(QStringLiteral("zorblax")));
    // The file mixes CR LF and LF line ends, and both must separate words.
    const QString path = File(QStringLiteral("science.tlx"), "zorblax\r\nqwxvium\n");
    ASSERT_TRUE(engine.AddUserDictionary(path));
    // Words of a user dictionary are accepted capitalised and in capitals as well as in lower
    // case.
    for (const char* word : {"zorblax", "Zorblax", "ZORBLAX", "qwxvium"})
        EXPECT_TRUE(engine.IsAcceptable(QString::fromLatin1(word))) << word;
    EXPECT_FALSE(engine.NextFinding(QStringLiteral("The zorblax ate qwxvium."), 0).has_value());
    EXPECT_FALSE(engine.AddUserDictionary(path)) << "a path is listed once";

    // Removing the dictionary makes its words flagged again.
    ASSERT_TRUE(engine.RemoveUserDictionary(path));
    EXPECT_FALSE(engine.IsAcceptable(QStringLiteral("zorblax")));
}

TEST_F(UserDictionaryTest, AnAddedWordIsWrittenOnALineOfItsOwn) {
    const QString path = File(QStringLiteral("mine.tlx"), "alpha\n");
    ASSERT_TRUE(engine.AddUserDictionary(path));
    // Index 0 is the first user dictionary added to this engine.
    ASSERT_TRUE(engine.AddWord(0, QStringLiteral("zorblax")));
    EXPECT_TRUE(engine.IsAcceptable(QStringLiteral("zorblax")));
    // The word is appended after the existing line and ends with its own LF.
    EXPECT_EQ(testing_support::ReadFileBytes(path), QByteArray("alpha\nzorblax\n"));
    // Adding the same word again still succeeds but writes nothing.
    EXPECT_TRUE(engine.AddWord(0, QStringLiteral("zorblax")));
    EXPECT_EQ(testing_support::ReadFileBytes(path), QByteArray("alpha\nzorblax\n")) << "no word twice";

    // A new engine reading the same file accepts the word, so the add reached the file and not
    // only memory.
    CSpellEngine later;
    ASSERT_TRUE(later.AddUserDictionary(path));
    EXPECT_TRUE(later.IsAcceptable(QStringLiteral("zorblax")));
    EXPECT_FALSE(engine.AddWord(1, QStringLiteral("other"))) << "no such dictionary";
}

// The checker over a control holding a stored question text: a sentence with a misspelt word, a
// picture and a sound object in the middle of it.
class WSpellTest : public ::testing::Test {
protected:
    // The paragraph is written as RTF and loaded into the hidden control before the checker is
    // pointed at it. This puts both misspellings, the picture and the sound object in place for
    // Check.
    void SetUp() override {
        ASSERT_EQ(control.CreateHidden(), 1);
        rtf::Paragraph paragraph;
        paragraph.content.push_back(rtf::Run{QStringLiteral("Plants recieve light "), Arial()});
        paragraph.content.push_back(picture);
        paragraph.content.push_back(rtf::Run{QStringLiteral(" and recieve water "), Arial()});
        paragraph.content.push_back(Sound());
        paragraph.content.push_back(rtf::Run{QStringLiteral(" daily."), Arial()});
        rtf::Document document;
        document.paragraphs.push_back(paragraph);
        control.SetRTF(rtf::WriteRtf(document));
        checker.SetWindow(&control);
    }

    // Reads the control's current RTF back into a model so items can be compared after a check.
    rtf::Document Contents() const { return rtf::ReadRtf(control.GetRTF()); }

    // Collects every inline item of type T across all paragraphs, in document order.
    template <typename T>
    std::vector<T> ItemsOf(const rtf::Document& document) const {
        std::vector<T> items;
        for (const rtf::Paragraph& p : document.paragraphs)
            for (const rtf::Inline& item : p.content)
                if (const auto* found = std::get_if<T>(&item))
                    items.push_back(*found);
        return items;
    }

    // A member, so the picture written in can be compared with the one read back.
    const rtf::Picture picture = Png(Sample(QSize(4, 3), Qt::red));
    CRichTextEx control;
    ScriptedSpellPrompter prompter;
    // Declared after prompter because members are built in declaration order and the checker is
    // given the prompter's address.
    CWSpell checker{&prompter};
};

TEST_F(WSpellTest, ChangingAWordKeepsThePictureAndTheMediaObject) {
    const auto objectsBefore = ItemsOf<rtf::Object>(Contents());
    // Answers are used in order: the first "recieve" is changed, the second ignored.
    prompter.Answer(CSpellDecision::kChange, QStringLiteral("receive"));
    prompter.Answer(CSpellDecision::kIgnore);

    // Both words count as misspelled, though only one is changed.
    EXPECT_EQ(checker.Check(), 0);
    EXPECT_EQ(checker.GetMisspelledCount(), 2);
    EXPECT_EQ(checker.GetChangeCount(), 1);
    ASSERT_EQ(prompter.asked.size(), 2u);
    EXPECT_TRUE(prompter.asked[0].suggestions.contains(QStringLiteral("receive")));

    const rtf::Document after = Contents();
    EXPECT_EQ(ItemsOf<rtf::Picture>(after), std::vector<rtf::Picture>{picture});
    EXPECT_EQ(ItemsOf<rtf::Object>(after), objectsBefore);
    // The picture and the sound object each read as one blank between the surrounding blanks, and
    // only the first word has changed.
    EXPECT_EQ(control.GetPlainText(), QStringLiteral("Plants receive light   and recieve water   daily."));
}

TEST_F(WSpellTest, ChangeAllReachesLaterTextsOnlyWithAutoCorrect) {
    struct Case {
        const char* name;
        bool autoCorrect;
        int askedInSecondCheck;
    };
    for (const Case& c : {Case{"auto-correct on", true, 0}, Case{"auto-correct off", false, 1}}) {
        // SetUp is rerun so each case starts from the original control contents.
        SetUp();
        prompter.asked.clear();
        checker.SetOption(CSpellOptions::kAutoCorrect, c.autoCorrect);
        prompter.Answer(CSpellDecision::kChangeAll, QStringLiteral("receive"));
        EXPECT_EQ(checker.Check(), 0) << c.name;
        EXPECT_EQ(checker.GetChangeCount(), 2) << c.name << ": the second one changed without asking";
        EXPECT_EQ(prompter.asked.size(), 1u) << c.name;

        // New text in the same control makes a later check. With auto-correct on, the change-all
        // word is not asked about there; with it off, the prompter is asked once and answers
        // Ignore.
        control.SetRTF(QStringLiteral("{\\rtf1 They recieve it.}"));
        prompter.asked.clear();
        // An answer is queued only when a question is expected.
        if (c.askedInSecondCheck)
            prompter.Answer(CSpellDecision::kIgnore);
        EXPECT_EQ(checker.Check(), 0) << c.name;
        EXPECT_EQ(static_cast<int>(prompter.asked.size()), c.askedInSecondCheck) << c.name;
        // The word counts as misspelled in the second check in both cases.
        EXPECT_EQ(checker.GetMisspelledCount(), 1) << c.name;
    }
}

TEST_F(WSpellTest, CancelStopsAndKeepsTheChangesMadeBefore) {
    prompter.Answer(CSpellDecision::kChange, QStringLiteral("receive"));
    prompter.Answer(CSpellDecision::kCancel);
    // Cancel makes Check return kCancelled, and the change already made to the first word stays in
    // the control.
    EXPECT_EQ(checker.Check(), CWSpell::kCancelled);
    EXPECT_TRUE(control.GetPlainText().startsWith(QStringLiteral("Plants receive light")));
}

TEST_F(WSpellTest, IgnoreAllAndAddLeaveTheWordAloneFromThenOn) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mine.tlx"));
    struct Case {
        const char* name;
        CSpellDecision::Kind kind;
        bool withDictionary;
        bool written;
    };
    for (const Case& c : {Case{"ignore all", CSpellDecision::kIgnoreAll, false, false},
                          Case{"add", CSpellDecision::kAdd, true, true}}) {
        // Each case builds its own checker; the dictionary path is shared by both cases.
        CWSpell fresh{&prompter};
        if (c.withDictionary) {
            ASSERT_TRUE(fresh.AddUserDictionary(path));
        }
        SetUp();
        // SetUp attaches only the fixture's checker to the rebuilt control, so this one is
        // attached after it.
        fresh.SetWindow(&control);
        prompter.asked.clear();
        prompter.Answer(c.kind);
        EXPECT_EQ(fresh.Check(), 0) << c.name;
        EXPECT_EQ(prompter.asked.size(), 1u) << c.name << ": the second one passes";
        // The prompter is allowed to offer Add only when a user dictionary is present.
        EXPECT_EQ(prompter.asked.front().canAdd, c.withDictionary) << c.name;
        // Only the add case writes the word to the dictionary file.
        EXPECT_EQ(testing_support::ReadFileBytes(path) == "recieve\n", c.written) << c.name;
    }
}

TEST_F(WSpellTest, DeletingARepeatedWordTakesTheBlankBeforeIt) {
    control.SetRTF(QStringLiteral("{\\rtf1 Take the the bus.}"));
    // An empty replacement for a repeated word deletes it.
    prompter.Answer(CSpellDecision::kChange, QString());
    EXPECT_EQ(checker.Check(), 0);
    // The second "the" goes together with the blank before it, leaving single spaces.
    EXPECT_EQ(control.GetPlainText(), QStringLiteral("Take the bus."));
    EXPECT_EQ(checker.GetChangeCount(), 1);
}

} // namespace
