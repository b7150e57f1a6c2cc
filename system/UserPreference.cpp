/*
 * Loads the user's keys from the Preference section of the settings files and writes them back one
 * group at a time. Load reads most keys from the user's folder, takes the default font from the
 * user's file or else the Administrator's, and takes the multimedia folder only from the
 * Administrator's. Each save writes only into the user's file, so a value read from the
 * Administrator's file stays there until a save copies it. Masks are stored as signed decimal text
 * and flags as "true" or "false". Load also puts back the starting print-job values, which no save
 * writes.
 */
#include "system/UserPreference.h"

#include "model/ItemBank.h"
#include "model/Test.h"
#include "platform/Numbers.h"

#include <utility>

namespace {

const QString kPreference = QStringLiteral("Preference");

const QString kAutoPromptQuesKey = QStringLiteral("AutoPromptQues");
const QString kAutoLoadTestKey = QStringLiteral("AutoLoadTest");
const QString kLastLoadedTest = QStringLiteral("LastLoadedTest");
const QString kDefaultFontTypeKey = QStringLiteral("DefaultFontType");
const QString kDefaultFontSizeKey = QStringLiteral("DefaultFontSize");
const QString kMultimediaFilePath = QStringLiteral("MultimediaFilePath");
const QString kGeneralMask = QStringLiteral("MaskSelectionForGeneral");
const QString kHeaderFooterFontType = QStringLiteral("FontTypeForHeaderFooter");
const QString kHeaderFooterFontSize = QStringLiteral("FontSizeForHeaderFooter");
const QString kLabelFontType = QStringLiteral("FontTypeForNumberAndAnswerLabel");
const QString kLabelFontSize = QStringLiteral("FontSizeForNumberAndAnswerLabel");
const QString kQuickPreviewMask = QStringLiteral("MaskSelectionForQuickPreview");
const QString kTestWindowMask = QStringLiteral("MaskSelectionForViewListTest");
const QString kKeywordColumn1 = QStringLiteral("KeyworColumn1ForViewListTest");
const QString kKeywordColumn2 = QStringLiteral("KeyworColumn2ForViewListTest");

// Any letter case counts, so "TRUE" and "True" set a flag; an empty or missing value reads as
// false.
bool IsTrueText(const QString& text) {
    return text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

QString TrueFalse(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// A mask in the signed 32-bit decimal form the files have always held, and back.
QString MaskText(std::uint32_t mask) {
    // The cast keeps every bit and changes only the sign of the text: a mask of 0x80000001 is
    // written as "-2147483647".
    return QString::number(static_cast<std::int32_t>(mask));
}

std::uint32_t MaskOf(const QString& text) {
    return static_cast<std::uint32_t>(platform::LeadingInteger(text));
}

int IntegerOf(const QString& text) {
    return static_cast<int>(platform::LeadingInteger(text));
}

} // namespace

CUserPreference::CUserPreference(CSettingsFolders folders) : folders_(std::move(folders)) {}

CUserPreference::~CUserPreference() = default;

int CUserPreference::Load() {
    // Both are cleared first because Load only sets bits and reads the last test only when
    // auto-load is on; without this a second Load would keep the old values.
    generalFlags_ = 0;
    lastLoadedTest_.clear();

    const QString user = folders_.userFolder;
    if (IsTrueText(ReadSettingInFolder(user, kPreference, kAutoPromptQuesKey)))
        generalFlags_ |= kAutoPromptQuestionType;
    if (IsTrueText(ReadSettingInFolder(user, kPreference, kAutoLoadTestKey))) {
        generalFlags_ |= kAutoLoadTest;
        lastLoadedTest_ = ReadSettingInFolder(user, kPreference, kLastLoadedTest);
    }

    // Default face: the user's value, else the Administrator's, else the built-in face. It must be
    // settled before loadFont below, which falls back to it.
    defaultFontType_ = ReadWithAdministratorFallback(kDefaultFontTypeKey);
    if (defaultFontType_.isEmpty())
        defaultFontType_ = kDefaultFontType;
    // When neither file holds a size, the text "10" gives 10, not the member's starting 12.
    QString size = ReadWithAdministratorFallback(kDefaultFontSizeKey);
    if (size.isEmpty())
        size = kDefaultFontSizeText;
    defaultFontSize_ = IntegerOf(size);

    // The data folder is joined to the folder name with no separator, so it must already end in
    // one.
    multimediaFolder_ = ReadSettingInFolder(folders_.administratorFolder, kPreference, kMultimediaFilePath);
    if (multimediaFolder_.isEmpty())
        multimediaFolder_ = folders_.dataFolder + kMultimediaFolderName;

    // The stored mask is ORed in after the two boolean keys, so a flag bit set in either place
    // ends up set.
    generalFlags_ |= MaskOf(ReadSettingInFolder(user, kPreference, kGeneralMask));

    // A font with no face or size of its own takes the default font settled above; a stored size
    // is used as whole points.
    const auto loadFont = [&](CFontSetting& font, const QString& typeKey, const QString& sizeKey) {
        const QString face = ReadSettingInFolder(user, kPreference, typeKey);
        font.SetFaceName(face.isEmpty() ? defaultFontType_ : face);
        const QString points = ReadSettingInFolder(user, kPreference, sizeKey);
        font.SetSize(static_cast<float>(points.isEmpty() ? defaultFontSize_ : IntegerOf(points)));
    };
    loadFont(headerFooterFont_, kHeaderFooterFontType, kHeaderFooterFontSize);
    loadFont(numberAndAnswerLabelFont_, kLabelFontType, kLabelFontSize);

    // A stored 0 counts as missing here and gives the default mask, whereas the test-window mask
    // below keeps a stored 0 and falls back only on an empty key.
    quickPreviewMask_ = MaskOf(ReadSettingInFolder(user, kPreference, kQuickPreviewMask));
    if (quickPreviewMask_ == 0)
        quickPreviewMask_ = kDefaultQuickPreviewMask;
    const QString testWindow = ReadSettingInFolder(user, kPreference, kTestWindowMask);
    testWindowMask_ = testWindow.isEmpty() ? kDefaultTestWindowMask : MaskOf(testWindow);
    // A column of 0 becomes 1 or 2, the same values ResetTestPrintChoices gives the test key
    // categories.
    keywordColumn1_ = IntegerOf(ReadSettingInFolder(user, kPreference, kKeywordColumn1));
    if (keywordColumn1_ == 0)
        keywordColumn1_ = 1;
    keywordColumn2_ = IntegerOf(ReadSettingInFolder(user, kPreference, kKeywordColumn2));
    if (keywordColumn2_ == 0)
        keywordColumn2_ = 2;

    // Print-job values are not in the file, so each Load starts them over.
    ResetTestPrintChoices();
    ResetItemBankPrintChoices();
    lastReportKind_ = 0;
    return 1;
}

// An empty user value, whether missing or stored empty, lets the Administrator's value through.
QString CUserPreference::ReadWithAdministratorFallback(const QString& key) const {
    const QString value = ReadSettingInFolder(folders_.userFolder, kPreference, key);
    return value.isEmpty() ? ReadSettingInFolder(folders_.administratorFolder, kPreference, key) : value;
}

void CUserPreference::WriteSetting(const QString& key, const QString& value) const {
    WriteSettingInFolder(folders_.userFolder, kPreference, key, value);
}

int CUserPreference::SaveGeneral() const {
    // The two flags are written both as their own keys and inside the whole mask, which Load ORs
    // back together.
    WriteSetting(kAutoPromptQuesKey, TrueFalse(IsAutoPromptQues()));
    WriteSetting(kAutoLoadTestKey, TrueFalse(IsAutoLoadTest()));
    WriteSetting(kGeneralMask, MaskText(generalFlags_));
    return 1;
}

int CUserPreference::SaveLastLoadedTest() const {
    WriteSetting(kLastLoadedTest, lastLoadedTest_);
    return 1;
}

int CUserPreference::SaveDefaultFont() const {
    WriteSetting(kDefaultFontTypeKey, defaultFontType_);
    WriteSetting(kDefaultFontSizeKey, QString::number(defaultFontSize_));
    return 1;
}

int CUserPreference::SaveMultimediaFilePath() const {
    WriteSetting(kMultimediaFilePath, multimediaFolder_);
    return 1;
}

int CUserPreference::SaveTestFonts() const {
    WriteSetting(kHeaderFooterFontType, headerFooterFont_.GetFaceName());
    // Sizes are stored as whole points: a size of 10.5 is written as "10".
    WriteSetting(kHeaderFooterFontSize, QString::number(static_cast<int>(headerFooterFont_.GetSize())));
    WriteSetting(kLabelFontType, numberAndAnswerLabelFont_.GetFaceName());
    WriteSetting(kLabelFontSize, QString::number(static_cast<int>(numberAndAnswerLabelFont_.GetSize())));
    return 1;
}

int CUserPreference::SaveQuickPreviewMask() const {
    WriteSetting(kQuickPreviewMask, MaskText(quickPreviewMask_));
    return 1;
}

int CUserPreference::SaveTestWindowSettings() const {
    WriteSetting(kTestWindowMask, MaskText(testWindowMask_));
    WriteSetting(kKeywordColumn1, QString::number(keywordColumn1_));
    WriteSetting(kKeywordColumn2, QString::number(keywordColumn2_));
    return 1;
}

void CUserPreference::ResetTestPrintChoices() {
    testSectionMask_ = 0;
    versionToPrint_ = 0;
    testPrintMode_ = 1;
    // -1 means no print test; the print test pointer itself is left as it is.
    printTestVersionCount_ = -1;
    testKeyCategory1_ = 1;
    testKeyCategory2_ = 2;
}

void CUserPreference::ResetItemBankPrintChoices() {
    itemBankSectionMask_ = kDefaultItemBankSectionMask;
    questionsToPrint_ = 1;
}

// Takes ownership; the earlier source, if any, is destroyed when replaced.
void CUserPreference::SetPrintSource(std::unique_ptr<CItemBank> source) {
    printSource_ = std::move(source);
}

void CUserPreference::FreePrintSource() {
    printSource_.reset();
}

void CUserPreference::SetPrintTest(CTest* test) {
    // Setting the same test again keeps the chosen version. A new non-null test gives its version
    // count; a null test leaves the count as it was. Either way printing starts again at all
    // versions (0).
    if (test == printTest_)
        return;
    printTest_ = test;
    if (test)
        printTestVersionCount_ = test->GetVersionCount();
    versionToPrint_ = 0;
}

// Turning a bit off clears only that bit: with flags 0x07 and bit 0x02 off, the result is 0x05.
void CUserPreference::SetGeneralFlag(std::uint32_t bit, bool on) {
    if (on)
        generalFlags_ |= bit;
    else
        generalFlags_ &= ~bit;
}
