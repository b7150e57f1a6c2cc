#pragma once

#include "interchange/ImportViews.h"
#include "interchange/TestImporter.h"
#include "interchange/TestPackage.h"
#include "interchange/XmlDom.h"

#include <QString>
#include <memory>

class CBankSystem;
class CInstruction;
class CItemBank;
class CKeywordPack;
class CObjective;
class CQuestion;

// What the package import needs of the tree besides the importers' common views: the instruction
// folder.
class IPackageImportViews : public IImportViews {
public:
    // The instruction editor on a new instruction (the user renames an instruction whose name is
    // taken): 2 when cancelled (nothing stored), else its result with the instruction stored.
    virtual int EditNewInstruction(std::unique_ptr<CInstruction> instruction, CInstruction*& stored) = 0;
    // An item for the instruction under the instruction folder.
    virtual void InsertInstructionItem(CInstruction& instruction) = 0;
    // The instruction items brought in line with the list.
    virtual void RefreshInstructionNames() = 0;
};

// Imports an XML test package into the logged-in user's data: each instruction becomes an
// instruction of the main database (or one of the same name is reused), the item bank a new item
// bank with its objectives, questions and keywords, and the test a new test holding every question
// of that item bank with its versions generated.
//
// Contract:
// - The document has passed ValidateTestPackage. The Administrator cannot import (-1, no message).
// - Every failure is shown where it is found and ends the import with -1; "Import complete." is
//   shown only after an import in which every step succeeded. What was stored before a failure
//   stays.
// - The questions of one objective are stored together or not at all, with the objective's count,
//   and the keywords they add are marked added and saved first. An item bank takes at most
//   CBankSystem::kQuestionLimit questions: the questions beyond it are not stored, and the import
//   ends there with "Reached the maximum question limit for the Item Bank.".
// - The test's number of versions is kept within 0 to 26 by CreateTestFromImport.
class CImportXMLTest : public CTestImporter {
public:
    static constexpr int kFailed = -1;
    // ImportItemBank: every objective imported.
    static constexpr int kItemBankImported = 0;
    static constexpr int kItemBankNotOpened = 1000;
    static constexpr int kNoObjectiveItem = 2;
    static constexpr int kKeywordsNotSaved = 2;
    // The question-name view criteria.
    static constexpr int kQuestionNameCriteria = 22;

    inline static const QString kImportCompleteText = QStringLiteral("Import complete.");
    inline static const QString kQuestionLimitText =
        QStringLiteral("Reached the maximum question limit for the Item Bank.");

    CImportXMLTest(CBankSystem* system, IPackageImportViews& views);
    ~CImportXMLTest() override;

    // The whole import; the status of the last step (1 for an instruction or the test, 0 for the
    // item bank), or -1 after the failure's message.
    int ImportTestPackage(const XmlStuff::XmlDocument& document);

    // Without white space at both ends, every single quote and "|" a blank.
    static QString CleanImportedName(const QString& text);

    int ImportInstruction(const TestPackage& package, const PackageInstruction& source,
                          CInstruction*& instruction);
    int ImportItemBank(const PackageItemBank& source, CItemBank*& itemBank);

private:
    int ImportPackage(const TestPackage& package, bool& failed);
    int ImportObjective(const PackageObjective& source, CItemBank& itemBank);
    // The question built from the package; null after the message when it is skipped.
    std::unique_ptr<CQuestion> BuildQuestion(const PackageQuestion& source, const CItemBank& itemBank,
                                             const CObjective& objective, CKeywordPack& keywords) const;
    void SetQuestionKeywords(const PackageQuestion& source, CQuestion& question,
                             CKeywordPack& keywords) const;
    int StoreInstruction(std::unique_ptr<CInstruction> instruction, CInstruction*& stored);

    IPackageImportViews* views_;
};
