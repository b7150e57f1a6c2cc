/*
 * Composes a test or an item-bank listing into a temporary RTF page and delivers it to the stored
 * export path. CDocumentExport checks the target's access and extension, renders the page with
 * CDocumentRenderer, and then hands it to Deliver. Deliver either copies the page over the target
 * or passes it to ExportRtfToHtml, which first makes the media folders beside the page. Each
 * refusal shows its message through platform::Prompt before it returns, so callers only pass the
 * status on.
 */
#include "system/DocumentExport.h"

#include "model/ItemBank.h"
#include "model/Test.h"
#include "platform/Files.h"
#include "platform/Prompt.h"
#include "platform/SaveFile.h"
#include "platform/Services.h"
#include "richtext/rtf/PageTempFile.h"
#include "richtext/rtf/RtfToHtml.h"
#include "system/BankSystem.h"
#include "system/PrintOptions.h"
#include "system/UserPreference.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace document_export {
namespace {

// The control word StripRtfFirstLineIndent deletes from every line of a composed test before it is
// delivered.
const QByteArray kHangingIndent = QByteArrayLiteral("\\fi-900");

// Shows the message as information and gives kRefused, so a caller can report and return in one
// statement.
int Refuse(const QString& message) {
    platform::Prompt().Ok(message, platform::PromptIcon::Information);
    return kRefused;
}

// The folder part of a path with its separator: up to the last backslash, else the last slash.
QString FolderOf(const QString& path) {
    // "C:\out\a.html" gives "C:\out\", "out/a.html" gives "out/", and a bare "a.html" gives an
    // empty text, which ExportRtfToHtml refuses.
    qsizetype end = path.lastIndexOf(u'\\');
    if (end < 0)
        end = path.lastIndexOf(u'/');
    return end < 0 ? QString() : path.left(end + 1);
}

} // namespace

bool CanWriteFile(const QString& path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // An existing path counts only when it is a regular file that opens for appending; append mode
    // leaves its contents as they are.
    if (info.exists()) {
        QFile file(path);
        return info.isFile() && file.open(QIODevice::WriteOnly | QIODevice::Append);
    }
    // A new file is probed with a temporary file in the same folder, which is removed when probe
    // goes out of scope, so the target itself is never created here.
    QTemporaryFile probe(info.absoluteDir().filePath(QStringLiteral(".exambry-XXXXXX")));
    return probe.open();
}

bool HasExtension(const QString& path) {
    return QFileInfo(path).fileName().contains(u'.');
}

bool IsHtmlPath(const QString& path) {
    return QFileInfo(path).suffix().compare(QStringLiteral("html"), Qt::CaseInsensitive) == 0;
}

int StripRtfFirstLineIndent(const QString& path) {
    QFile source(path);
    if (!(platform::OpenForReading(source) == platform::ReadOpen::Ok))
        return 0;
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly))
        return 0;
    qint64 written = 0;
    bool ok = true;
    // Each line loses its "\n" and then its "\r", so CR-LF and LF lines both come out ending in a
    // single line feed. written counts every byte given to the save file and is passed to
    // CommitSaveFile.
    while (ok && !source.atEnd()) {
        QByteArray line = source.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        line.replace(kHangingIndent, QByteArray());
        line += '\n';
        ok = target.write(line) == line.size();
        written += line.size();
    }
    // A read error fails the rewrite even when every write went through, because the new file
    // would hold only part of the text.
    ok = ok && source.error() == QFileDevice::NoError;
    source.close();
    if (!ok) {
        // After cancelWriting, commit discards the new file, so the original keeps its contents.
        target.cancelWriting();
        target.commit();
        return 0;
    }
    return platform::CommitSaveFile(target, written) ? 1 : 0;
}

int ExportRtfToHtml(const QString& rtfPath, const QString& htmlPath) {
    // The media folders are made relative to the page's folder, so a path without a folder part
    // stops the export before anything is made.
    const QString folder = FolderOf(htmlPath);
    if (folder.isEmpty()) {
        platform::Prompt().Ok(kPathMessage.arg(htmlPath), platform::PromptIcon::Information);
        platform::Prompt().Ok(kGenericFailure);
        return kNoFolder;
    }
    const std::pair<QString, const QString*> folders[] = {
        {CRtfToHtml::kImagesFolder, &kImagesFolderFailed},
        {CRtfToHtml::kAudioFolder, &kAudioFolderFailed},
        {CRtfToHtml::kVideoFolder, &kVideoFolderFailed},
    };
    for (const auto& [name, failure] : folders) {
        const QString made = folder + name;
        // A link at a media folder's place is refused before any attempt to make the folder.
        if (QFileInfo(made).isSymLink()) {
            platform::Prompt().Ok(kMediaFolderIsLink.arg(made));
            return kFolderNotMade;
        }
        const platform::FileError error = platform::MakeSharedFolder(made);
        // A failed make is accepted when the folder exists as a directory, so a page saved again
        // into the same folder reuses its media folders.
        if (error != platform::FileError::None && !QFileInfo(made).isDir()) {
            platform::Prompt().Ok(failure->arg(made + u'/'));
            return kFolderNotMade;
        }
    }
    CRtfToHtml converter(folder);
    const int result = converter.ConvertRTF(rtfPath, htmlPath);
    // Only the converter's own success code is turned into kExported; every other result passes
    // through unchanged.
    return result == CRtfToHtml::kConverted ? kExported : result;
}

CDocumentExport::CDocumentExport(CBankSystem& system, CUserPreference& preferences)
    : system_(system), preferences_(preferences) {}

bool CDocumentExport::CheckTarget(const QString& path) const {
    // Access is checked before the extension, so an unwritable path gets the access message even
    // when it also lacks an extension.
    if (!CanWriteFile(path)) {
        Refuse(kAccessMessage.arg(path));
        return false;
    }
    if (!HasExtension(path)) {
        Refuse(kExtensionMessage.arg(path));
        return false;
    }
    return true;
}

int CDocumentExport::Deliver(const QString& composed, const QString& target,
                             const QString& htmlFailure) const {
    // The target's suffix decides the delivery: ".html" in any case converts the composed RTF, and
    // any other extension gets a byte copy of it.
    if (IsHtmlPath(target)) {
        const int result = ExportRtfToHtml(composed, target);
        if (result != kExported)
            platform::Prompt().Ok(htmlFailure, platform::PromptIcon::None);
        return result;
    }
    if (platform::CopyFileReplace(composed, target) != platform::FileError::None)
        return Refuse(kAccessMessage.arg(target));
    return kExported;
}

int CDocumentExport::ExportTest(CTest& test, const std::optional<CFontMerge::ForcedFont>& forcedFont) {
    // Anything but 1 from the access check stops the export as refused.
    if (system_.CheckTestAccess(&test, true) != 1)
        return kRefused;
    const QString target = preferences_.GetTestExportPath();
    if (!CheckTarget(target))
        return kRefused;
    // The version-heading bit is added to the stored section bits before CompositionSettings reads
    // the preferences below.
    preferences_.AddTestSectionBits(kVersionHeading);

    CPageTempFile page;
    // The page is composed in the temporary folder, and both steps must give 1 before anything is
    // rendered.
    if (page.UseTemporaryFolder() != 1 || page.Open() != 1)
        return Refuse(kAccessMessage.arg(target));
    CCompositionSettings settings = print_options::CompositionSettings(preferences_);
    settings.forcedFont = forcedFont;
    CDocumentRenderer renderer(system_, std::move(settings), print_options::DocumentSources(system_));
    const int version = preferences_.GetVersionToPrint();
    // A stored version of 0 means every version. Otherwise the stored number counts from 1 and the
    // renderer's from 0, so a stored 2 renders version index 1.
    const int status = version == 0 ? renderer.RenderAllTestVersions(test, page)
                                    : renderer.CheckAndRenderTestVersion(test, version - 1, page, true);
    page.Close();
    // A render status other than 1 is returned as it is, without the access message.
    if (status != 1)
        return status;
    // Write errors are checked only after Close, and the indent strip rewrites the temporary page,
    // never the target.
    if (page.HasWriteError() || StripRtfFirstLineIndent(page.GetPath()) != 1)
        return Refuse(kAccessMessage.arg(target));
    const int delivered = Deliver(page.GetPath(), target, kTestHtmlFailed.arg(test.GetName()));
    if (delivered != kExported)
        return delivered;
    platform::Prompt().Ok(kTestDone, platform::PromptIcon::None);
    return kExported;
}

int CDocumentExport::ExportItemBank(CItemBank& itemBank, const SelectedQuestions& selected) {
    if (system_.CheckItemBankAccess(&itemBank) != 1)
        return kRefused;
    const QString target = preferences_.GetItemBankExportPath();
    if (!CheckTarget(target))
        return kRefused;

    // The questions are loaded into a copy, so the caller's item bank keeps what it held.
    CItemBank copy;
    copy.CopyFrom(itemBank, false);
    // The tree's selection is used only when the stored choice is 2 and a fill callback was given;
    // otherwise the whole bank is loaded into the copy.
    const bool chosenOnly = preferences_.GetQuestionsToPrint() == 2 && selected;
    const int filled = chosenOnly ? selected(copy) : system_.LoadWholeItemBank(copy);
    if (filled != 1)
        return filled;
    // The keywords are loaded before rendering, because DocumentSources below takes them from the
    // system.
    system_.LoadItemBankKeywords();

    CPageTempFile page;
    if (page.UseTemporaryFolder() != 1 || page.Open() != 1)
        return Refuse(kAccessMessage.arg(target));
    CDocumentRenderer renderer(system_, print_options::CompositionSettings(preferences_),
                               print_options::DocumentSources(system_, system_.GetItemBankKeywords()));
    const int status = renderer.RenderItemBankListing(copy, page, true);
    page.Close();
    if (status != 1)
        return status;
    // Unlike a test export, the listing keeps its indents and is delivered as composed.
    if (page.HasWriteError())
        return Refuse(kAccessMessage.arg(target));
    const int delivered = Deliver(page.GetPath(), target, kItemBankHtmlFailed.arg(itemBank.GetName()));
    if (delivered != kExported)
        return delivered;
    platform::Prompt().Ok(kItemBankDone, platform::PromptIcon::None);
    return kExported;
}

} // namespace document_export
