#pragma once

#include "richtext/rtf/DocumentRenderer.h"

#include <cstdint>

class CBankSystem;
class CKeywordPack;
class CUserPreference;

// What printing, the preview and the exports hand the renderers: the choices the user made in the
// Test Export and Item Bank Export dialogs, kept in his preferences, and where instructions and
// level names are read.
namespace print_options {

// The section bits the Item Bank Export dialog adds to the ticked sections: header lines, the
// item-bank heading and single numbers in the header of a matching question.
inline constexpr std::uint32_t kItemBankListingBits = 0x2410000;
// "Test" prints the question with its choices.
inline constexpr std::uint32_t kTestOnlyMask = 0x4 | 0x8;
// "Test with Selected Information" adds the header lines.
inline constexpr std::uint32_t kSelectedInformationBits = 0x10000;
// The version-letter bit of the print flags (the page header names the version).
inline constexpr std::uint32_t kPrintVersionLetter = 0x4;

// The print choices of the preferences and the user's number font. The test's own print font is
// the caller's to set (CRTFComposer::ChooseForcedFont), since it depends on the work window.
CCompositionSettings CompositionSettings(const CUserPreference& preferences);

// Instructions read from the main database by id, level names from the item bank the last fetch
// left open; `keywords` names the keywords of an item-bank listing (null for tests).
CDocumentSources DocumentSources(CBankSystem& system, const CKeywordPack* keywords = nullptr);

} // namespace print_options
