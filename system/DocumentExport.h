#pragma once

#include "richtext/rtf/FontMerge.h"

#include <QString>
#include <functional>
#include <optional>

class CBankSystem;
class CItemBank;
class CTest;
class CUserPreference;

// File > Export > Test and Item Bank once the options are confirmed: the composed document as an
// RTF file, or converted to an HTML page with its pictures and clips in the folders "Images",
// "Audio" and "Video" beside it (CRtfToHtml).
//
// Nothing at the chosen file changes until the export has succeeded: the document is composed in
// a file of the user's private temporary folder and then renamed into place through a new file
// beside the target, so that a failed or cancelled export leaves an older file of that name whole.
// An HTML export writes no RTF file beside the page.
namespace document_export {

inline constexpr int kExported = 1;
inline constexpr int kRefused = 2;               // refused after its message
inline constexpr int kNoFolder = 2;              // ExportRtfToHtml: the page's path has no folder part
inline constexpr int kFolderNotMade = -1;        // ExportRtfToHtml: a media folder could not be made
inline constexpr int kVersionHeading = 0x800000; // the test section bit of a version's heading

inline const QString kAccessMessage =
    QStringLiteral("Unable to access selected file \"%1\".\n Please verify and try again.");
inline const QString kExtensionMessage =
    QStringLiteral("Unable to find the extension for selected file \"%1\".\nPlease verify and try again.");
inline const QString kTestHtmlFailed =
    QStringLiteral("Error exporting test \"%1\" in HTML format.\nPlease verify and try again.");
inline const QString kItemBankHtmlFailed =
    QStringLiteral("Error exporting item bank \"%1\" in HTML format.\nPlease verify and try again.");
inline const QString kTestDone = QStringLiteral("Test exporting is complete.");
inline const QString kItemBankDone = QStringLiteral("Item bank exporting is complete.");
inline const QString kPathMessage = QStringLiteral("Unable to parse the path for selected file \"%1\".\n");
inline const QString kGenericFailure = QStringLiteral(
    "Exambry was unable to correctly complete your operation.\nRestarting the program may help to correct "
    "this "
    "issue.\nOtherwise, please call our Technical Support Department\nat (800) 555-0100 or email us at "
    "support@exambry.example\nand we will be happy to assist you with this issue.");
inline const QString kImagesFolderFailed = QStringLiteral("Error creating a folder \"%1\" for HTML images.");
inline const QString kAudioFolderFailed = QStringLiteral("Error creating a folder \"%1\" for audio files.");
inline const QString kVideoFolderFailed = QStringLiteral("Error creating a folder \"%1\" for Video files.");
inline const QString kMediaFolderIsLink = QStringLiteral(
    "The folder \"%1\" is a link to another place. The page's pictures and clips are not written "
    "through a link: remove the link or save the page in another folder.");

// Whether the file can be written, found without changing it: an existing file is opened for
// appending and closed, a new one is tried as a temporary file in its folder that is removed
// again. The chosen file of an export keeps its contents until the export has succeeded.
bool CanWriteFile(const QString& path);

// Whether the path's file name has an extension, and whether that is ".html" (case ignored).
bool HasExtension(const QString& path);
bool IsHtmlPath(const QString& path);

// Rewrites an RTF file without its "\fi-900" control words, line by line (lines end at a line
// feed and are written with a single one). The new text is written to a new file beside it and
// renamed over it, so the file is whole at every moment and unchanged after a failure. 1, or 0.
int StripRtfFirstLineIndent(const QString& path);

// Converts the RTF file into the HTML page at htmlPath, making the folders "Images", "Audio" and
// "Video" in the page's folder first (one that exists is fine). 1 on success; kNoFolder when the
// page's path has no folder part, kFolderNotMade when a folder cannot be made (each after its
// message); otherwise the converter's non-zero result. The RTF file is the caller's.
int ExportRtfToHtml(const QString& rtfPath, const QString& htmlPath);

// The exports of the system's current test and of an item bank with the user's stored options.
class CDocumentExport {
public:
    // Fills a copy of the item bank with the questions chosen in the tree; the status of the fill.
    using SelectedQuestions = std::function<int(CItemBank& copy)>;

    CDocumentExport(CBankSystem& system, CUserPreference& preferences);

    // The test's chosen version (or all of them) to the stored test export path, without the
    // hanging indents of a composed test ("\fi-900"). kExported after "Test exporting is
    // complete.", kRefused after a message, or the renderer's or converter's status.
    int ExportTest(CTest& test, const std::optional<CFontMerge::ForcedFont>& forcedFont = {});
    // The item bank's listing (all its questions, or those `selected` fills when the choice is
    // "Selected Questions") to the stored item-bank export path.
    int ExportItemBank(CItemBank& itemBank, const SelectedQuestions& selected = {});

private:
    // The stored path checked for access and extension; false after the message.
    bool CheckTarget(const QString& path) const;
    // The composed file moved to the target (RTF) or converted to it (HTML).
    int Deliver(const QString& composed, const QString& target, const QString& htmlFailure) const;

    CBankSystem& system_;
    CUserPreference& preferences_;
};

} // namespace document_export
