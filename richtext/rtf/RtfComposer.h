#pragma once

#include "richtext/rtf/FontMerge.h"
#include "richtext/rtf/RtfReader.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class CDifficultyDiscriminationLevels;
class CFontSetting;
class CFragmentCache;
class CInstruction;
class CKeywordPack;
class CQuestion;
class CTest;
class CTestQuestion;

// One keyword of a question as the listing shows it: the category label and the keyword text
// ("<None>" when the question has none in that category).
struct CComposerKeyword {
    QString label;
    QString keyword;
};

// Turns questions and instructions into one running RTF text: printed and previewed tests (one
// document per version), item-bank listings, the RTF export and the quick preview of a single
// question. It appends to a string its caller owns; the caller decides where the document starts
// and ends.
//
// Every stored rich text is a complete RTF document of its own. Before it is pasted in, it is read
// and written again (as a rich-edit control would), its fonts are renumbered into the document's
// one numbering (from 90 up, CFontMerge) and its outer braces are removed. Fixed labels are
// written in font 88 (Times New Roman 10 pt), numbers and answer letters in font 77, the
// composition font the caller sets. The font table is declared again in front of each section, as
// the templates below do.
//
// A composer serves one document; the font numbering runs over its whole life.
class CRTFComposer {
public:
    // Section flags (the section masks of printing and export).
    static constexpr int kQuestionText = 0x4;
    static constexpr int kChoices = 0x8;
    static constexpr int kCorrectAnswer = 0x10;
    static constexpr int kExplanation = 0x20;
    static constexpr int kNotes = 0x40;
    static constexpr int kKeywords = 0x80;
    static constexpr int kPoints = 0x100;
    static constexpr int kDates = 0x200;
    static constexpr int kLevels = 0x400;
    static constexpr int kItemAnalysis = 0x800;
    static constexpr int kFrequencies = 0x1000;
    static constexpr int kHeaderLines = 0x10000;          // header line and separator around each entry
    static constexpr int kNumberInFront = 0x20000;        // number before the text (without header lines)
    static constexpr int kTestNumbering = 0x40000;        // item numbers start at the question's number
    static constexpr int kMarkCorrect = 0x80000;          // "*" before the correct choices
    static constexpr int kVersionAnswers = 0x200000;      // matching key from the version's arrangement
    static constexpr int kVersionHeader = 0x800000;       // read by the renderers: version heading
    static constexpr int kSingleNumberHeader = 0x2000000; // header shows one number for matching

    // The fixed texts of the composition.
    static const QString kDocumentHeader;      // opens a document after its "{"
    static const QString kLinePrefix;          // font table and label font in front of a line
    static const QString kFontPrefixTemplate;  // the same for font 77: %1 its entry, %2 its size
    static const char kItemAnalysisTemplate[]; // printf form of the item-analysis block
    static const QString kFrequenciesHeading;  // heading of the response-frequency block
    static const QString kSeparatorLine;
    static const QString kNoParagraphMessage;
    static const QString kLevelsMessage;

    // Reads the level names of the open item bank; 1 on success.
    using LevelLabelReader = std::function<int(CDifficultyDiscriminationLevels&)>;
    // Takes a message the composition raises; without one it is shown in an OK box.
    using MessageSink = std::function<void(const QString&)>;

    CRTFComposer() = default;
    CRTFComposer(const CRTFComposer&) = delete;
    CRTFComposer& operator=(const CRTFComposer&) = delete;

    // What to compose next. The question, entry and output are the caller's and must outlive their
    // use; the entry (may be null) carries the version arrangement of a test's matching question.
    void SetQuestion(CQuestion* question) { question_ = question; }
    void SetTestQuestion(const CTestQuestion* entry) { testQuestion_ = entry; }
    void SetItemBankName(const QString& name) { itemBankName_ = name; }
    void SetObjectiveName(const QString& name) { objectiveName_ = name; }
    void SetNumber(int number) { number_ = number; }
    void SetVersion(int version) { version_ = version; }
    void SetFlags(int flags) { flags_ = flags; }
    int GetFlags() const { return flags_; }
    void SetOutput(QString* output) { output_ = output; }
    // The keyword lines of the next question.
    void SetKeywords(QList<CComposerKeyword> keywords) { keywords_ = std::move(keywords); }
    // Where the level names come from; without a reader the levels section reports them missing.
    void SetLevelLabelReader(LevelLabelReader reader) { readLevelLabels_ = std::move(reader); }
    // The test's own print font: when set, every merged fragment takes this face and size.
    void SetForcedFont(std::optional<CFontMerge::ForcedFont> font) { forcedFont_ = std::move(font); }
    // Where stored texts are normalised once for the whole run (the cache's read options must be
    // ReadOptionsFor the composition font); null: each use normalises its text again.
    void SetFragmentCache(CFragmentCache* cache) { fragmentCache_ = cache; }
    // Where the messages go (a composer off the user-interface thread must have one).
    void SetMessageSink(MessageSink sink) { messageSink_ = std::move(sink); }
    // The read options of stored texts composed in the face and size (points).
    static rtf::ReadOptions ReadOptionsFor(const QString& face, int points);

    // The composition font (font 77). Called once per document before any question; plain-text
    // fragments are read in this font too.
    void SetFont(const QString& face, int points);
    void SetFont(const CFontSetting& font);
    const QString& GetCompositionFace() const { return compositionFace_; }
    int GetCompositionSize() const { return compositionSize_; } // half points
    const QString& GetCompositionFontEntry() const { return compositionFontEntry_; }
    // The font-number prefix: kFontPrefixTemplate with the composition font.
    QString FontPrefix() const;

    void AppendDocumentHeader();
    // "Version: A" and so on for version index 0, 1, ...
    void AppendVersionHeader(int version);
    void AppendItemBankObjectiveHeader(const QString& itemBankName, const QString& objectiveName);
    // Appends a blank line unless skip is non-zero; returns 1.
    int AppendBlankLine(int skip);
    void AppendSeparatorLine();
    void AppendNumber(int number);
    // The sections of the current question that the flags ask for.
    void ComposeQuestion();
    void ComposeInstruction(const CInstruction& instruction);
    // Replaces the output by a whole document holding the current question; returns 1.
    int ComposeSingleQuestionDocument();

    // Passes a stored text through the reader and writer in the composition font.
    void NormaliseFragment(const QString& in, QString& out) const;
    // Renumbers the fragment's fonts into the document's numbering (forced when a print font is
    // set).
    void MergeFonts(QString& fragment);
    const CFontMerge& GetFontMerge() const { return fontMerge_; }

    // Whether the test's own print font replaces the fragments' fonts: the test asks for it, and
    // the test list is the active view or the tree selection lies neither in an item bank nor on a
    // test. The size is stored as text; charsetText is the face's character set in decimal.
    static std::optional<CFontMerge::ForcedFont> ChooseForcedFont(const CTest* currentTest,
                                                                  bool selectionInItemBank, bool testSelected,
                                                                  bool testListActive,
                                                                  const QString& charsetText);
    // The keyword lines of a test entry: the test's category labels with the entry's keywords.
    static QList<CComposerKeyword> KeywordsOf(const CTest& test, const CTestQuestion& entry);
    // The keyword lines of an item-bank question from its item bank's keyword pack.
    static QList<CComposerKeyword> KeywordsOf(const CKeywordPack& pack, const CQuestion& question);

private:
    void Append(const QString& text);
    void Report(const QString& message) const;
    // The stored text normalised, merged and without its outer braces; empty for an empty text.
    QString PrepareFragment(const QString& stored);
    // PrepareFragment and the paragraph controls (see the .cpp); false after reporting a fragment
    // without a paragraph.
    bool PrepareParagraphs(const QString& stored, const QString& first, const QString& afterFirstPar,
                           const QString& later, QString& out);
    void AppendChoice(const QString& text, int index, bool marked);
    void AppendListEntry(const QString& text, const QString& label);
    void ComposeHeaderLine();
    void ComposeQuestionText();
    void ComposeChoices();
    void ComposeMatchingChoices();
    void ComposeCorrectAnswer();
    void ComposeTextSection(const QString& label, const QString& text);
    void ComposeKeywords();
    void ComposePoints();
    void ComposeDates();
    void ComposeLevels();
    void ComposeItemAnalysis();
    void ComposeFrequencies();
    void AppendFrequencyBlock(int letters, const std::function<void(int, double&, double&)>& percentages);
    bool IsMatching() const;
    int RowCount() const;
    int FirstItemNumber() const;

    CQuestion* question_ = nullptr;
    const CTestQuestion* testQuestion_ = nullptr;
    QString itemBankName_;
    QString objectiveName_;
    int number_ = -1;
    int version_ = -1;
    int flags_ = 0;
    QString compositionFace_;
    int compositionSize_ = 24;
    QString* output_ = nullptr;
    QString compositionFontEntry_;
    rtf::ReadOptions readOptions_;
    CFontMerge fontMerge_;
    std::optional<CFontMerge::ForcedFont> forcedFont_;
    QList<CComposerKeyword> keywords_;
    LevelLabelReader readLevelLabels_;
    CFragmentCache* fragmentCache_ = nullptr;
    MessageSink messageSink_;
};
