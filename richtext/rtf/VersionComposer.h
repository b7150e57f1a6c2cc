#pragma once

#include "model/DifficultyDiscriminationLevels.h"
#include "richtext/rtf/RtfComposer.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class CFragmentCache;
class CInstruction;
class CQuestion;
class CTest;
class CTestQuestion;
struct CCompositionSettings;

// The level names of an item bank, read while it was open, with the status of the read.
struct CLevelLabels {
    int status = 0;
    CDifficultyDiscriminationLevels levels;
};

// One position of a version with everything read from the databases: a question arranged as the
// version shows it, or an instruction.
struct CVersionEntry {
    const CTestQuestion* entry = nullptr;
    std::unique_ptr<CQuestion> question;       // null for an instruction
    const CInstruction* instruction = nullptr; // the entry's instruction, not owned
    const CLevelLabels* levels = nullptr;      // the question's item bank's level names, when read
};

// A version ready to be composed: its entries in the version's order.
struct CVersionPlan {
    int version = 0;
    std::vector<CVersionEntry> entries;
};

// One unit of a composed version: its text and the flags of its unit record.
struct CComposedUnit {
    QString text;
    int pageBreak = 0;
    int sameVersion = 0;
};

// A composed version: one unit per entry (the first carries the document and version headers in
// front), the text after the last unit, the messages the composition raised in order, and the
// status of the last question (1, or 0 for a version without questions).
struct CComposedVersion {
    std::vector<CComposedUnit> units;
    QString tail;
    QStringList messages;
    int status = 0;
};

// Composes test versions from their plans. Composing reads nothing from a database and shows
// nothing: the plans hold what was read, the messages are collected. Versions are independent
// (each has its own composer and font numbering), so they are composed on several threads at once;
// the stored texts are normalised once for all of them through the shared fragment cache. The
// test and the plans' entries are only read while composing.
class CVersionComposer {
public:
    // The flags every test composition adds to the test section mask.
    static constexpr int kTestFlags = CRTFComposer::kNumberInFront | CRTFComposer::kTestNumbering;

    CVersionComposer(const CTest& test, const CCompositionSettings& settings, CFragmentCache& cache);

    CComposedVersion Compose(CVersionPlan& plan) const;

    // Composes every plan, several at a time, and hands each result to `take` on the calling thread
    // in plan order, as soon as it and those before it are done. Stops handing out (and composing)
    // when `take` returns false; returns false then.
    bool ComposeInOrder(std::vector<CVersionPlan>& plans,
                        const std::function<bool(CComposedVersion&)>& take) const;

private:
    const CTest& test_;
    const CCompositionSettings& settings_;
    CFragmentCache& cache_;
};
