#include "model/ui/FontResources.h"

#include "model/TextCompare.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QRegularExpression>
#include <QScreen>
#include <cmath>

namespace {

// The point sizes offered for every face.
constexpr unsigned kPointSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// Writing systems of the Windows character sets that the program meets.
QFontDatabase::WritingSystem WritingSystemOf(int charset) {
    switch (charset) {
    case kAnsiCharset:
    case 162: // Turkish
    case 186: // Baltic
    case 238: // Central European
        return QFontDatabase::Latin;
    case kSymbolCharset:
        return QFontDatabase::Symbol;
    case 128:
        return QFontDatabase::Japanese;
    case 129:
        return QFontDatabase::Korean;
    case 134:
        return QFontDatabase::SimplifiedChinese;
    case 136:
        return QFontDatabase::TraditionalChinese;
    case 161:
        return QFontDatabase::Greek;
    case 163:
        return QFontDatabase::Vietnamese;
    case 177:
        return QFontDatabase::Hebrew;
    case 178:
        return QFontDatabase::Arabic;
    case 204:
        return QFontDatabase::Cyrillic;
    case 222:
        return QFontDatabase::Thai;
    default:
        return QFontDatabase::Any;
    }
}

// The character set a family is reported with when all sets are enumerated.
int CharsetOf(const QString& family) {
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    if (systems.contains(QFontDatabase::Latin))
        return kAnsiCharset;
    if (systems.contains(QFontDatabase::Symbol))
        return kSymbolCharset;
    return kDefaultCharset;
}

// The face name of a family as the font database lists it: where two foundries offer one family the
// database tells them apart with " [Foundry]", a name no document or other program knows.
QString FaceNameOf(const QString& family) {
    static const QRegularExpression kFoundry(QStringLiteral(R"(\s\[[^\[\]]*\]$)"));
    QString face = family;
    face.remove(kFoundry);
    return face;
}

int ScreenPixelsPerInchY() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}

} // namespace

void CFontList::FillFonts(int charset) {
    const QStringList families = QFontDatabase::families(WritingSystemOf(charset));
    for (const QString& family : families) {
        if (QFontDatabase::isPrivateFamily(family))
            continue;
        const int type = QFontDatabase::isSmoothlyScalable(family) ? kTrueTypeFontType : kRasterFontType;
        AddFace(type, FaceNameOf(family), charset == kDefaultCharset ? CharsetOf(family) : charset);
    }
}

bool CFontList::AddFace(int fontType, const QString& faceName, int charset) {
    if (charset == kMacCharset || faceName.startsWith(u'@') || faceName.isEmpty() || ContainsFace(faceName))
        return false;
    auto entry = std::make_unique<CFontEntry>();
    entry->fontType = fontType;
    entry->faceName = faceName;
    entry->charset = static_cast<std::uint8_t>(charset);
    Append(std::move(entry));
    return true;
}

QString CFontList::GetFaceName(int position) const {
    const CFontEntry* entry = GetAt(position);
    return entry ? entry->faceName : QString();
}

bool CFontList::ContainsFace(const QString& name) const {
    return FindFirst([&name](const CFontEntry& e) { return SameTextIgnoringCase(e.faceName, name); }) !=
           nullptr;
}

const CSortedUIntArray& CFontList::GetFontSizes(int position) {
    sizes_.RemoveAll();
    pixelsPerInchY_ = ScreenPixelsPerInchY();
    const QString face = GetFaceName(position);
    if (face.isEmpty() || !QFontDatabase::hasFamily(face))
        return sizes_;
    for (const unsigned size : kPointSizes)
        sizes_.AddSorted(size);
    return sizes_;
}

void FillLogFont(int pixelsPerInchY, const QString& faceName, int points, CLogFont& out, int charset) {
    out = CLogFont();
    out.charset = charset;
    out.faceName = faceName.left(CLogFont::kMaxFaceNameLength);
    // -MulDiv(points, pixelsPerInchY, 72): rounded to the nearest whole pixel.
    const long long product = static_cast<long long>(points) * pixelsPerInchY;
    const long long half = product >= 0 ? 36 : -36;
    out.height = -static_cast<int>((product + half) / 72);
}

void FillLogFont(const QPaintDevice* device, const QString& faceName, int points, CLogFont& out,
                 int charset) {
    FillLogFont(device ? device->logicalDpiY() : ScreenPixelsPerInchY(), faceName, points, out, charset);
}

CFontResources::~CFontResources() {
    Destroy();
}

void CFontResources::Create() {
    fontList_ = std::make_unique<CFontList>();
    fontList_->FillFonts(kDefaultCharset);
    formatRecord_ = std::make_unique<CFontSetting>();
    dialogFont_ = std::make_unique<QFont>(QStringLiteral("MS Sans Serif"));
    dialogFont_->setPixelSize(12);
    dialogFont_->setWeight(QFont::Normal);
    // The face is a sans-serif one: where it is not installed, the desktop's sans-serif font takes
    // its place (the family of the face's record would pick a serif one).
    dialogFont_->setStyleHint(QFont::SansSerif);
}

void CFontResources::Destroy() {
    fontList_.reset();
    dialogFont_.reset();
    formatRecord_.reset();
}
