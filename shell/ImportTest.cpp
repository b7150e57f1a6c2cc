/*
 * Runs File > Import > Test. A file dialog supplies a path, the whole file is read as text, and
 * its extension picks one of four importer methods through a table of member pointers. The
 * tree-backed import views are made once in the constructor, and every branch returns 0 when they
 * are missing. The RTF conversion used by the RTF and Talent Bridge branches is made on first use
 * and kept for the object's life. ImportStartupXml uses the same object for a package given at
 * startup and deletes that file only after a successful import.
 */
#include "shell/ImportTest.h"

#include "interchange/DosImport.h"
#include "interchange/DosItemBankImport.h"
#include "interchange/PackageValidation.h"
#include "interchange/RtfConversion.h"
#include "interchange/RtfTestImport.h"
#include "interchange/TalentBridgeImport.h"
#include "model/ui/FontResources.h"
#include "online/ImportXMLTest.h"
#include "online/RtfToTextConverter.h"
#include "online/XmlFileImport.h"
#include "platform/Files.h"
#include "platform/Prompt.h"
#include "platform/Services.h"
#include "shell/TreeImportViews.h"
#include "shell/ViewTreeItemBank.h"
#include "system/BankSystem.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// Point size used when no font list is there to supply a default.
constexpr int kDefaultFontPoints = 10;

// Shows the message and returns 0, so a failing step can report and fail in one return statement.
int Tell(const QString& text) {
    platform::Prompt().Ok(text);
    return 0;
}

} // namespace

CImportTest::CImportTest(CViewTreeItemBank* treeView, CBankSystem* system, CFontResources* registry)
    : treeView_(treeView), system_(system), registry_(registry) {
    // Without a tree or a system, views_ stays null, and each import branch then returns 0 before
    // it touches system_.
    if (treeView_ && system_)
        views_ = std::make_unique<CTreeImportViews>(*treeView_, *system_, registry_);
}

CImportTest::~CImportTest() = default;

int CImportTest::Run() {
    QString path;
    QString extension;
    if (AskImportFile(path, extension) == 0)
        return 0;
    // The file is read before its extension is checked, so an open, size or read error is reported
    // even for an extension that no branch takes.
    QString text;
    if (ReadFileText(path, text) == 0)
        return 0;
    // Matching ignores case, so "EXM" and "exm" both reach ImportDOSTest. An extension outside the
    // table, such as "txt", falls through to 0 with no message.
    const struct {
        const char* extension;
        int (CImportTest::*branch)(const QString&, const QString&);
    } branches[] = {
        {"xml", &CImportTest::ImportXml},
        {"TB", &CImportTest::ImportTalentBridgeFile},
        {"rtf", &CImportTest::ImportRtfFile},
        {"exm", &CImportTest::ImportDOSTest},
    };
    for (const auto& b : branches)
        if (extension.compare(QLatin1String(b.extension), Qt::CaseInsensitive) == 0)
            return (this->*b.branch)(path, text);
    return 0;
}

int CImportTest::AskImportFile(QString& path, QString& extension) {
    path.clear();
    extension.clear();
    QFileDialog dialog(nullptr);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(kFileFilter);
    dialog.setDefaultSuffix(QStringLiteral("EXM"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return 0;
    path = dialog.selectedFiles().first();
    // suffix() takes the part after the last dot, so "Unit 3.final.rtf" gives "rtf".
    extension = QFileInfo(path).suffix();
    return 1;
}

int CImportTest::ReadFileText(const QString& path, QString& text) {
    text.clear();
    QFile file(path);
    switch (platform::OpenForReading(file)) {
    case platform::ReadOpen::Ok:
        break;
    case platform::ReadOpen::NotRegular:
        return Tell(platform::NotRegularFileMessage(path));
    case platform::ReadOpen::Missing:
        return Tell(QStringLiteral("Could not open the file %1").arg(path));
    }
    // Checked before reading and on what was read, for a file that is no regular file or grows.
    // Each byte becomes one character, as the importers read their files.
    if (file.size() > kMaxImportFileBytes)
        return Tell(QStringLiteral("The file %1 is larger than %2 MB and cannot be imported.")
                        .arg(path)
                        .arg(kMaxImportFileBytes / (1024 * 1024)));
    QByteArray bytes = platform::ReadAtMost(file, kMaxImportFileBytes);
    if (bytes.size() > kMaxImportFileBytes)
        return Tell(QStringLiteral("The file %1 is larger than %2 MB and cannot be imported.")
                        .arg(path)
                        .arg(kMaxImportFileBytes / (1024 * 1024)));
    // An empty result, including that of an empty file, counts as a read failure.
    if (bytes.isEmpty())
        return Tell(QStringLiteral("Could not read file into memory."));
    // Everything from the first zero byte on is dropped, so the bytes "AB\0CD" give the text "AB".
    if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0)
        bytes.truncate(zero);
    text = QString::fromLatin1(bytes);
    return 1;
}

QString CImportTest::GetTitleFromPath(const QString& path) {
    // Both separators are searched. With neither one present, slash is -1 and mid(0) keeps the
    // whole path. Example: "C:\tests\Unit 3 .exm" gives the name "Unit 3 .exm", with its dot at
    // index 7, so left(7) is "Unit 3 " and the chop leaves "Unit 3".
    const qsizetype slash = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    const QString name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A name without a dot gives an empty title, and every branch passes that title on as the
    // test's name.
    if (dot < 0)
        return {};
    QString title = name.left(dot);
    while (title.endsWith(u' '))
        title.chop(1);
    return title;
}

int CImportTest::ImportXml(const QString& path, const QString&) {
    if (!views_)
        return 0;
    const CFontList* fonts = registry_ ? registry_->GetFontList() : nullptr;
    // Without a registry or a font list, the converter falls back to an empty font name and 10
    // points.
    const CRtfToTextConverter converter(fonts ? fonts->GetDefaultFontName() : QString(),
                                        fonts ? fonts->GetDefaultFontSize() : kDefaultFontPoints);
    // Any non-negative result of ImportXmlFile counts as success. views_ serves as both of its
    // view arguments.
    return ImportXmlFile(*system_, *views_, *views_, converter, path) >= 0 ? 1 : 0;
}

int CImportTest::ImportTalentBridgeFile(const QString& path, const QString& text) {
    if (!views_)
        return 0;
    CTalentBridgeImport importer(views_.get(), system_, &Conversion());
    QString document = text;
    return importer.ImportTest(path, GetTitleFromPath(path), document) ? 1 : 0;
}

int CImportTest::ImportRtfFile(const QString& path, const QString& text) {
    if (!views_)
        return 0;
    CRTFTestImport importer(views_.get(), system_, &Conversion());
    QString document = text;
    // Only kFailed is reported here; every other result counts as success.
    if (importer.ImportTest(GetTitleFromPath(path), document) == CRTFTestImport::kFailed)
        return Tell(QStringLiteral("Error importing RTF test file."));
    return 1;
}

IRtfConversion& CImportTest::Conversion() {
    // Made on first use with the user's default font; later imports of this command reuse it.
    if (!conversion_) {
        const CFontList* fonts = registry_ ? registry_->GetFontList() : nullptr;
        conversion_ =
            std::make_unique<CRtfModelConversion>(fonts ? fonts->GetDefaultFontName() : QString(),
                                                  fonts ? fonts->GetDefaultFontSize() : kDefaultFontPoints);
    }
    return *conversion_;
}

int CImportTest::ImportDOSTest(const QString& path, const QString&) {
    if (!views_)
        return 0;
    CDOSImport importer;
    // The DOS file is opened before the test is created, so a file that cannot be opened leaves no
    // new test behind.
    if (importer.OpenDOSTest(path) != 1)
        return 0;
    QString name = GetTitleFromPath(path);
    CTest* test = nullptr;
    if (views_->CreateImportedTest(name, test) != 1 || !test)
        return 0;
    // The entries, their check, the regenerate notice and the writing of the test in one unit.
    if (ImportDOSTestInto(*system_, importer, *test) != 1)
        return 0;
    // Rows are loaded, redraw is turned back on and the question count is shown only after
    // ImportDOSTestInto succeeds.
    views_->LoadTestRows(*test);
    views_->SetRedraw(true);
    views_->ShowTestQuestionCount(*test);
    return 1;
}

// Returns 1 without importing when the file does not load, has no namespaced node or fails package
// validation, or when there is no system or views. Only an import that ran and failed gives 0.
int CImportTest::ImportStartupXml(const QString& path) {
    const XmlStuff::XmlDocument document = LoadXmlFile(path);
    if (document.IsNull() || SelectNamespacedNode(document).IsNull())
        return 1;
    if (!system_ || !ValidateTestPackage(document, system_->GetDataFolder()) || !views_)
        return 1;
    CImportXMLTest importer(system_, *views_);
    const int result = importer.ImportTestPackage(document);
    // A failed import keeps the file: it may be the user's only copy of the package.
    if (result == CImportXMLTest::kFailed)
        return 0;
    QFile::remove(path);
    return 1;
}

// A new command object is made for each run, so every import gets fresh views and a fresh
// conversion.
void CViewTreeItemBank::OnImportTest() {
    CImportTest command(this, system_, registry_);
    command.Run();
}
