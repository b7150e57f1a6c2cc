#pragma once

#include <QString>
#include <memory>

class CBankSystem;
class CFontResources;
class IRtfConversion;
class CTreeImportViews;
class CViewTreeItemBank;

// The File > Import > Test... command: asks for one file, reads it and hands it to the importer
// its extension names (an older DOS version test ".EXM", an RTF test document ".RTF", a Talent
// Bridge file ".TB" or an XML file ".XML"). Each importer reports its own errors. The same object
// runs the command-line import of XML test packages. One object serves one command.
class CImportTest {
public:
    // The largest file the command reads: test documents and packages stay far below it.
    static constexpr qint64 kMaxImportFileBytes = 64LL * 1024 * 1024;

    inline static const QString kFileFilter = QStringLiteral(
        "Exambry DOS Test (*.EXM *.exm);;Rich Text Format (*.RTF *.rtf);;Talent Bridge (*.TB *.tb);;"
        "XML Format (*.XML *.xml);;All Files (*)");

    CImportTest(CViewTreeItemBank* treeView, CBankSystem* system, CFontResources* registry);
    virtual ~CImportTest();
    CImportTest(const CImportTest&) = delete;
    CImportTest& operator=(const CImportTest&) = delete;

    // The whole command: 1 when the chosen importer succeeded, else 0 (also after a cancel or an
    // extension outside the four, both silent).
    int Run();

    // The file dialog: 0 after a cancel (both strings empty), else 1 with the path and its
    // extension without the dot.
    virtual int AskImportFile(QString& path, QString& extension);
    // The whole file as text (each byte one character), up to its first zero byte. 0 after "Could not open
    // the file %s", "Could not read file into memory." (an empty file) or the size refusal.
    static int ReadFileText(const QString& path, QString& text);
    // The file's name after the last "\" or "/", cut before its last dot, without trailing blanks;
    // empty for a name without a dot.
    static QString GetTitleFromPath(const QString& path);

    // The four branches, 1 on success and 0 on failure.
    virtual int ImportXml(const QString& path, const QString& text);
    virtual int ImportTalentBridgeFile(const QString& path, const QString& text);
    virtual int ImportRtfFile(const QString& path, const QString& text);
    virtual int ImportDOSTest(const QString& path, const QString& text);

    // The command-line import of one XML test package: loaded, looked up, validated and imported.
    // The file is deleted only after a successful import, so that a failed one never loses it.
    // 0 when the import ran and failed, else 1.
    int ImportStartupXml(const QString& path);

private:
    // The conversion control of the RTF and Talent Bridge imports.
    IRtfConversion& Conversion();

    CViewTreeItemBank* treeView_;
    CBankSystem* system_;
    CFontResources* registry_;
    std::unique_ptr<CTreeImportViews> views_;
    std::unique_ptr<IRtfConversion> conversion_;
};
