/*
 * Tests the font resources. They cover the list of installed faces and the sizes offered for them,
 * and turning a point size into a height for a device resolution. They also cover the registry
 * that creates and drops the shared font list, dialog font and format record, and the style bits
 * of a font setting with the editor commands they map to. The fill and size tests depend on the
 * fonts installed on the machine, so an empty list fails them at once.
 */
#include "model/ui/FontResources.h"

#include "model/FontSetting.h"

#include <QFontDatabase>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Unwraps the sorted values into a vector that EXPECT_EQ can compare.
std::vector<std::uint32_t> Sizes(const CSortedUIntArray& sizes) {
    return sizes.Values();
}

TEST(FontList, FillsWithTheInstalledFamiliesOnce) {
    CFontList list;
    list.FillFonts(kDefaultCharset);
    ASSERT_GT(list.GetSize(), 0) << "no fonts installed";
    // A family two foundries offer ("C059 [UKWN]") is listed by its face name alone.
    const QRegularExpression foundry(QStringLiteral(R"(\s\[[^\[\]]*\]$)"));
    for (const QString& family : QFontDatabase::families()) {
        // Private families are left out of the check.
        if (!QFontDatabase::isPrivateFamily(family)) {
            const QString face = QString(family).remove(foundry);
            EXPECT_TRUE(list.ContainsFace(face)) << family.toStdString();
        }
    }
    QStringList seen;
    for (const CFontEntry& entry : list) {
        // No two entries share a face name ignoring case, and none keeps a bracketed foundry
        // suffix.
        EXPECT_FALSE(seen.contains(entry.faceName, Qt::CaseInsensitive)) << entry.faceName.toStdString();
        EXPECT_FALSE(entry.faceName.contains(foundry)) << entry.faceName.toStdString();
        seen << entry.faceName;
    }
    // A second fill adds nothing.
    const int size = list.GetSize();
    list.FillFonts(kDefaultCharset);
    EXPECT_EQ(list.GetSize(), size);
}

TEST(FontList, AcceptsEachFaceOnceAndSkipsMacintoshAndVerticalFaces) {
    CFontList list;
    EXPECT_TRUE(list.AddFace(kTrueTypeFontType, "Arial", kAnsiCharset));
    // The duplicate check ignores case.
    EXPECT_FALSE(list.AddFace(kTrueTypeFontType, "ARIAL", kAnsiCharset));
    // A face with the Macintosh charset is refused, and so is a vertical face whose name starts
    // with '@'.
    EXPECT_FALSE(list.AddFace(kTrueTypeFontType, "Chicago", kMacCharset));
    EXPECT_FALSE(list.AddFace(kTrueTypeFontType, "@MS Mincho", 128));
    // A raster face is accepted, and its type and charset are kept as given.
    EXPECT_TRUE(list.AddFace(kRasterFontType, "Symbol", kSymbolCharset));
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list.GetFaceName(0), "Arial");
    EXPECT_EQ(list.GetAt(1)->charset, kSymbolCharset);
    EXPECT_EQ(list.GetAt(1)->fontType, kRasterFontType);
    EXPECT_TRUE(list.ContainsFace("symbol"));
    // An index past the end, or any index into an empty list, gives an empty name.
    EXPECT_EQ(list.GetFaceName(2), "");
    EXPECT_EQ(CFontList().GetFaceName(0), "");
}

TEST(FontList, SizesOfInstalledFacesOnly) {
    CFontList list;
    list.FillFonts(kDefaultCharset);
    ASSERT_GT(list.GetSize(), 0);
    // The offered sizes come out in descending order, as the sorted array keeps them.
    const std::vector<std::uint32_t> expected = {72, 48, 36, 28, 26, 24, 22, 20,
                                                 18, 16, 14, 12, 11, 10, 9,  8};
    EXPECT_EQ(Sizes(list.GetFontSizes(0)), expected);
    EXPECT_GT(list.GetPixelsPerInchY(), 0);

    // A face that is not installed offers no sizes, and an index past the end gives none either.
    list.AddFace(kTrueTypeFontType, "No Such Face 4711", kAnsiCharset);
    EXPECT_TRUE(Sizes(list.GetFontSizes(list.GetSize() - 1)).empty());
    EXPECT_TRUE(Sizes(list.GetFontSizes(list.GetSize())).empty());
}

TEST(FontList, DefaultFace) {
    CFontList list;
    list.SetDefaultFontName("Times New Roman");
    list.SetDefaultFontSize(12);
    EXPECT_EQ(list.GetDefaultFontName(), "Times New Roman");
    EXPECT_EQ(list.GetDefaultFontSize(), 12);
}

TEST(LogFont, HeightFollowsTheDeviceResolution) {
    CLogFont font;
    font.weight = 700;
    // The height is the negative of points times dpi over 72: 12 × 96 / 72 = 16, giving -16. The
    // weight set before the call is reset to 0.
    FillLogFont(96, "Arial", 12, font, kAnsiCharset);
    EXPECT_EQ(font.height, -16);
    EXPECT_EQ(font.weight, 0);
    EXPECT_EQ(font.faceName, "Arial");
    EXPECT_EQ(font.charset, kAnsiCharset);
    FillLogFont(600, "Arial", 10, font, kSymbolCharset);
    // 10 × 600 / 72 = 83.33, which rounds to 83, giving -83.
    EXPECT_EQ(font.height, -83); // 83.33 rounded
    EXPECT_EQ(font.charset, kSymbolCharset);
    // A 40-character face name is cut to 31 characters.
    FillLogFont(96, QString(40, 'x'), 12, font, 0);
    EXPECT_EQ(font.faceName.size(), 31);

    QImage device(10, 10, QImage::Format_RGB32);
    // 7874 dots per metre times 0.0254 is about 200 dpi, so 9 points gives 9 × 200 / 72 = 25.
    device.setDotsPerMeterY(7874); // 200 dpi
    FillLogFont(&device, "Arial", 9, font, 0);
    EXPECT_EQ(font.height, -25);
}

TEST(FontResources, CreateBuildsListFontAndFormatAndDestroyDropsThem) {
    CFontResources registry;
    EXPECT_EQ(registry.GetFontList(), nullptr);
    EXPECT_EQ(registry.GetTreeView(), nullptr);
    EXPECT_EQ(registry.GetTestListView(), nullptr);
    EXPECT_EQ(registry.GetPrintView(), nullptr);
    // Before Create every getter returns null and the last page is 0.
    EXPECT_EQ(registry.GetLastPage(), 0);
    registry.Create();
    ASSERT_NE(registry.GetFontList(), nullptr);
    EXPECT_GT(registry.GetFontList()->GetSize(), 0);
    ASSERT_NE(registry.GetDialogFont(), nullptr);
    EXPECT_EQ(registry.GetDialogFont()->pixelSize(), 12);
    // Where the face is missing, a sans-serif font stands in, as in every other dialog.
    EXPECT_EQ(registry.GetDialogFont()->styleHint(), QFont::SansSerif);
    ASSERT_NE(registry.GetFormatRecord(), nullptr);
    // A newly created format record has no style bits set.
    EXPECT_EQ(registry.GetFormatRecord()->GetStyle(), 0);
    registry.SetLastPage(3);
    EXPECT_EQ(registry.GetLastPage(), 3);
    registry.Destroy();
    // Destroy drops the list, the dialog font and the format record.
    EXPECT_EQ(registry.GetFontList(), nullptr);
    EXPECT_EQ(registry.GetDialogFont(), nullptr);
    EXPECT_EQ(registry.GetFormatRecord(), nullptr);
}

TEST(FontSetting, StyleBitsAndCharsetByte) {
    CFontSetting setting;
    EXPECT_EQ(setting.GetStyle(), 0);
    EXPECT_TRUE(setting.GetFaceName().isEmpty());
    setting.SetStyleBit(CFontSetting::kBold, true);
    setting.SetStyleBit(CFontSetting::kSubscript, true);
    // Bold is 0x001 and subscript is 0x800, so together they make 0x801.
    EXPECT_EQ(setting.GetStyle(), 0x801);
    EXPECT_EQ(setting.IsStyleSet(CFontSetting::kBold), 1);
    EXPECT_EQ(setting.IsStyleSet(CFontSetting::kItalic), 0);
    // A bit number beyond the style word reads as not set.
    EXPECT_EQ(setting.IsStyleSet(40), 0);
    setting.ClearStyle();
    EXPECT_EQ(setting.GetStyle(), 0);
    setting.SetCharset(0x1ab2);
    // GetCharset gives only the low byte, while GetCharsetWord keeps all of 0x1ab2.
    EXPECT_EQ(setting.GetCharset(), 0xb2);
    EXPECT_EQ(setting.GetCharsetWord(), 0x1ab2);
}

// The editors check formatting buttons and menu items 701 to 712 by the style bit of the command.
TEST(FontSetting, StyleBitNIsCommand701PlusN) {
    struct Case {
        const char* name;
        int bit;
        int command;
        std::int32_t style;
    };
    // The command is 701 plus the bit index: bold is bit 0 and gives 701, and subscript is bit 11
    // (0x800) and gives 712.
    const Case cases[] = {
        {"bold", CFontSetting::kBold, 701, 0x001},
        {"italic", CFontSetting::kItalic, 702, 0x002},
        {"underline", CFontSetting::kUnderline, 703, 0x004},
        {"align left", CFontSetting::kAlignLeft, 704, 0x008},
        {"align center", CFontSetting::kAlignCenter, 705, 0x010},
        {"align right", CFontSetting::kAlignRight, 706, 0x020},
        {"superscript", CFontSetting::kSuperscript, 711, 0x400},
        {"subscript", CFontSetting::kSubscript, 712, 0x800},
    };
    for (const Case& c : cases) {
        CFontSetting setting;
        setting.SetStyleBit(c.bit, true);
        EXPECT_EQ(setting.GetStyle(), c.style) << c.name;
        EXPECT_EQ(CFontSetting::CommandOfStyleBit(c.bit), c.command) << c.name;
        // StyleBitOfCommand undoes CommandOfStyleBit, so the round trip finds the same bit set.
        EXPECT_EQ(setting.IsStyleSet(CFontSetting::StyleBitOfCommand(c.command)), 1) << c.name;
    }
}

} // namespace
