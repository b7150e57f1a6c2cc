/*
 * Turns the user's stored print preferences into the renderers' composition settings, and wires
 * the document sources' reading callbacks to the bank system's databases. The callbacks capture
 * the system by reference, so the returned sources can be used only while that system lives.
 */
#include "system/PrintOptions.h"

#include "database/MidItemBankEx.h"
#include "database/MidMainBankEx.h"
#include "model/Instruction.h"
#include "system/BankSystem.h"
#include "system/UserPreference.h"

#include <cmath>

namespace print_options {

CCompositionSettings CompositionSettings(const CUserPreference& preferences) {
    CCompositionSettings settings;
    settings.testSectionMask = static_cast<int>(preferences.GetTestSectionMask());
    settings.itemBankSectionMask = static_cast<int>(preferences.GetItemBankSectionMask());
    settings.testPrintMode = preferences.GetTestPrintMode();
    settings.lineSpacing = preferences.GetLineSpacing();
    const CFontSetting& font = preferences.GetNumberAndAnswerLabelFont();
    // An empty face name or a non-positive size keeps the settings' own default for that part; a
    // size of 10.5 rounds to 11.
    if (!font.GetFaceName().isEmpty())
        settings.numberFontFace = font.GetFaceName();
    if (font.GetSize() > 0)
        settings.numberFontSize = static_cast<int>(std::lround(font.GetSize()));
    return settings;
}

CDocumentSources DocumentSources(CBankSystem& system, const CKeywordPack* keywords) {
    CDocumentSources sources;
    sources.readInstruction = [&system](int instructionId, CInstruction& instruction) {
        // The main database is looked up on each call, not when the lambda is made, so a missing
        // database is only found when an instruction is read.
        CMidMainBankEx* mainDatabase = system.GetMainDatabase();
        if (!mainDatabase || mainDatabase->GetInstructionRecordByIndex(instructionId, instruction) != 1)
            return CBankSystem::kInstructionNotRead;
        return 1;
    };
    sources.readLevelLabels = [&system](CDifficultyDiscriminationLevels& levels) {
        CMidItemBankEx* itemBank = system.GetItemBankDatabase();
        // With no item-bank database open, the level read returns 0 and leaves levels as passed.
        return itemBank ? itemBank->LoadDifficultyDiscriminationSettings(levels) : 0;
    };
    sources.keywords = keywords;
    return sources;
}

} // namespace print_options
