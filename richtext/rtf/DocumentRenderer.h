#pragma once

#include "richtext/rtf/FontMerge.h"
#include "richtext/rtf/RtfComposer.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class CInstruction;
class CItemBank;
class CKeywordPack;
class CPageTempFile;
class CQuestion;
class CTest;
class CTestQuestion;
class IBankSystem;
struct CComposedVersion;
struct CVersionPlan;

// What the renderers take from the logged-in user's preferences (the print-job choices and the
// number font). The caller fills it from its preferences object.
struct CCompositionSettings {
    static constexpr int kDefaultItemBankSectionMask = 4792316;

    int testSectionMask = 0;                                    // the parts of a test to compose
    int itemBankSectionMask = kDefaultItemBankSectionMask;      // the parts of an item-bank listing
    QString numberFontFace = QStringLiteral("Times New Roman"); // FontTypeForNumberAndAnswerLabel
    int numberFontSize = 12;                                    // FontSizeForNumberAndAnswerLabel, points
    int testPrintMode = 1;                                      // 1 the test, 2 with selected information
    int lineSpacing = 1;                                        // blank lines between questions, 1 to 4
    // The test's own print font when it replaces the fragments' fonts (CRTFComposer::ChooseForcedFont).
    std::optional<CFontMerge::ForcedFont> forcedFont;
};

// Where the renderers read what is not an item-bank question (those come through the data system).
struct CDocumentSources {
    // Reads an instruction of the main database by its id; 1 on success (it reports its own errors).
    std::function<int(int instructionId, CInstruction& instruction)> readInstruction;
    // Reads the level names of the open item bank; 1 on success.
    CRTFComposer::LevelLabelReader readLevelLabels;
    // The keywords of the item bank being listed; null: the listing names none.
    const CKeywordPack* keywords = nullptr;
};

// Renders a test's versions or an item-bank listing into a page file: the whole document as RTF,
// one unit record per question or instruction. Questions are fetched from their item banks through
// the data system, with the version's arrangement of answers applied. Each operation returns 1 on
// success or the status of the step that failed, after its message.
//
// A test is rendered in two steps. First, on the calling thread, everything is read: each
// question of the test once, whatever the number of versions (the questions of one item bank
// together, so that each item bank is opened once), each instruction once, and each version's
// arrangement applied to a copy of its question. A failure there ends the rendering before any
// version is written. Then the versions are composed, several at once, and written to the page
// file in order; the document is the one composing them one by one gives.
class CDocumentRenderer {
public:
    static constexpr int kInvalidVersion = 1000;
    static constexpr int kVersionHeader = CRTFComposer::kVersionHeader;

    CDocumentRenderer(IBankSystem& system, CCompositionSettings settings, CDocumentSources sources);

    // "{", every version in order (A, B, ...), "}"; stops at the first version that fails.
    int RenderAllTestVersions(CTest& test, CPageTempFile& page);
    // One version (0 = A), refused with 1000 when the test has no such version.
    int CheckAndRenderTestVersion(CTest& test, int version, CPageTempFile& page, bool braces);
    // One version; the status of the last question prepared (0 for a version without questions).
    int RenderTestVersion(CTest& test, int version, CPageTempFile& page, bool braces);
    // Every objective of the item bank with its questions (the lists loaded), numbered from 1 in
    // each objective; the status of the last fetch.
    int RenderItemBankListing(const CItemBank& itemBank, CPageTempFile& page, bool braces);
    // Fetches the entry's question from its item bank in full and arranges its answers as in the
    // version.
    int PrepareQuestionForVersion(CTestQuestion& entry, const CTest* test, CQuestion& question, int version);

private:
    class TestEntries;

    // Reads every question of the test from its item bank (grouped by item bank) and every
    // instruction, once; 1, or the status of the read that failed, after its message.
    int ReadEntries(const CTest& test, TestEntries& read);
    // Renders the versions in order into the page file, each in braces when asked.
    int RenderVersions(CTest& test, const std::vector<int>& versions, CPageTempFile& page, bool braces);
    // The plan of the version: its entries in order with their questions arranged; 1, or the
    // status of the step that failed, after its message.
    int PlanVersion(CTest& test, int version, const TestEntries& read, CVersionPlan& plan) const;
    // Writes a composed version: its messages, its units with their records, the closing brace
    // when asked. The version's status, or 0 after a failed write.
    int WriteVersion(const CComposedVersion& composed, CPageTempFile& page, bool braces) const;
    void SetUpComposer(CRTFComposer& composer, int flags, CPageTempFile& page) const;
    // Flushes the buffer into a new unit record; false after reporting a failed write.
    bool AddUnit(CPageTempFile& page, int pageBreak, int sameVersion) const;
    // Writes the rest of the buffer and lets the last record of this run end there.
    bool FinishUnits(CPageTempFile& page, int firstRecord) const;

    IBankSystem& system_;
    CCompositionSettings settings_;
    CDocumentSources sources_;
};
