#pragma once

#include "model/FontSetting.h"
#include "model/OwningArray.h"
#include "model/SortedUIntArray.h"

#include <QFont>
#include <QString>
#include <cstdint>
#include <memory>

class QPaintDevice;
class CViewTreeItemBank;
class CViewListTestQuestion;
class CViewRichEdit;

// Windows font types and character sets as the font enumeration reports them.
inline constexpr int kRasterFontType = 1;
inline constexpr int kDeviceFontType = 2;
inline constexpr int kTrueTypeFontType = 4;
inline constexpr int kAnsiCharset = 0;
inline constexpr int kDefaultCharset = 1;
inline constexpr int kSymbolCharset = 2;
inline constexpr int kMacCharset = 77;

// One installed font family.
struct CFontEntry {
    int fontType = 0;
    QString faceName;
    std::uint8_t charset = 0;
};

// The installed font families, in enumeration order without duplicates, the point sizes of the
// face last asked for, and the default face (and size) the rich-text editors are reset to.
class CFontList : public COwningArray<CFontEntry> {
public:
    // Enumerates the installed families of the character set (1: all) and adds each acceptable
    // face once.
    void FillFonts(int charset);
    // Adds a face unless it is a Macintosh (77) face, a vertical-writing face ("@..."), or already
    // listed (ignoring case). True when added.
    bool AddFace(int fontType, const QString& faceName, int charset);

    // The face name at the position; empty outside the list.
    QString GetFaceName(int position) const;
    bool ContainsFace(const QString& name) const;

    // Rebuilds the sizes for the face at the position: 72, 48, 36, 28, 26, 24, 22, 20, 18, 16, 14,
    // 12, 11, 10, 9, 8 when the system has the face, else none. The list keeps the array.
    const CSortedUIntArray& GetFontSizes(int position);
    // Pixels per logical inch (vertical) recorded by the last GetFontSizes.
    int GetPixelsPerInchY() const { return pixelsPerInchY_; }

    QString GetDefaultFontName() const { return defaultFontName_; }
    void SetDefaultFontName(const QString& name) { defaultFontName_ = name; }
    int GetDefaultFontSize() const { return defaultFontSize_; }
    void SetDefaultFontSize(int points) { defaultFontSize_ = points; }

private:
    CSortedUIntArray sizes_;
    int pixelsPerInchY_ = 0;
    QString defaultFontName_;
    int defaultFontSize_ = 10;
};

// The font description the print view builds its fonts from (the fields of a LOGFONT it uses).
struct CLogFont {
    static constexpr int kMaxFaceNameLength = 31; // 32 with the terminator

    int height = 0; // negative: character height in device pixels
    int width = 0;
    int weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charset = 0;
    QString faceName;
};

// Clears the font description and sets its character set, face (cut to 31 characters) and height
// -points x (vertical pixels per inch) / 72, rounded, for the device, or for the screen when none
// is given.
void FillLogFont(const QPaintDevice* device, const QString& faceName, int points, CLogFont& out, int charset);
// The same with the device's resolution given.
void FillLogFont(int pixelsPerInchY, const QString& faceName, int points, CLogFont& out, int charset);

// The font and view registry: the installed-font list, the dialog font, a shared text format, the
// views other parts of the program reach (not owned; each view registers and clears itself), and
// the question editor's last page.
class CFontResources {
public:
    CFontResources() = default;
    ~CFontResources();
    CFontResources(const CFontResources&) = delete;
    CFontResources& operator=(const CFontResources&) = delete;

    // Builds the font list (all character sets), the format record and the dialog font.
    void Create();
    // Deletes the font list, the dialog font and the format record.
    void Destroy();

    CFontList* GetFontList() const { return fontList_.get(); }
    const QFont* GetDialogFont() const { return dialogFont_.get(); }
    CFontSetting* GetFormatRecord() const { return formatRecord_.get(); }

    CViewTreeItemBank* GetTreeView() const { return treeView_; }
    void SetTreeView(CViewTreeItemBank* view) { treeView_ = view; }
    CViewListTestQuestion* GetTestListView() const { return testListView_; }
    void SetTestListView(CViewListTestQuestion* view) { testListView_ = view; }
    CViewRichEdit* GetPrintView() const { return printView_; }
    void SetPrintView(CViewRichEdit* view) { printView_ = view; }
    int GetLastPage() const { return lastPage_; }
    void SetLastPage(int page) { lastPage_ = page; }

private:
    std::unique_ptr<CFontList> fontList_;
    std::unique_ptr<QFont> dialogFont_;
    CViewTreeItemBank* treeView_ = nullptr;
    CViewListTestQuestion* testListView_ = nullptr;
    CViewRichEdit* printView_ = nullptr;
    int lastPage_ = 0;
    std::unique_ptr<CFontSetting> formatRecord_;
};
