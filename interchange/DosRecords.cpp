/*
 * Supplies the question record's defaults, checked access to the question array, the messages for
 * the DOS readers' status codes and the search for a question's figure file. The error table is
 * scanned linearly by DOSReaderErrorText alone. GetAt and DeleteAt share one prompt for a position
 * the array does not hold.
 */
#include "interchange/DosRecords.h"

#include "platform/Paths.h"
#include "platform/Services.h"

#include <QFileInfo>
#include <utility>

namespace {

// One status code and its fixed ASCII message.
struct ErrorText {
    int code;
    const char* text;
};

// The first entry with a matching code wins. Several codes share a text, and codes not listed,
// such as 11004, fall back to the generic text.
constexpr ErrorText kErrorTexts[] = {
    {11005, "Error reading question information"},
    {12004, "Error reading True False question"},
    {12005, "Error reading Multiple Choice question"},
    {12007, "Error reading Essay Problem question"},
    {12043, "Error reading Essay Problem question"},
    {12008, "Error reading Fill In question"},
    {12044, "Error reading Fill In question"},
    {12014, "Error reading question number"},
    {12015, "Invalid answer choice"},
    {12019, "Detecting invalid question type"},
    {12020, "Error reading the choice section"},
    {12021, "Error reading answer explanation"},
    {12022, "Error reading reference"},
    {12023, "Error reading figure number"},
    {12024, "Error reading figure line number"},
    {12025, "Error reading blank line before"},
    {12026, "Error reading blank line after"},
    {12027, "Error reading difficulty value"},
    {12028, "Error reading discrimination value"},
    {12029, "Error reading category list"},
    {12030, "Error reading last item analysis and response frequency"},
    {12031, "Error reading overall item analysis and response frequency"},
    {12033, "Error reading date last used"},
    {12034, "Error reading question type"},
    {12037, "Error determine answer choice"},
    {12039, "Error reading True False answer"},
    {12040, "Error reading Multiple Choice answer"},
    {12041, "Error reading Matching question stimulus"},
    {12042, "Error reading Matching question response"},
    {12048, "There is no correct answer"},
    {12049, "There is no line separator after the correct answer"},
    {12050, "There is no question content after the correct answer"},
    {12051, "The image file is not found for Figure Number "},
    {12052, "Error reading correct answer"},
    {12053, "Blank question content detected"},
};

// Shown instead of passing an out-of-range position on to the base array.
void ReportInternalIndexError() {
    platform::Prompt().Ok(QStringLiteral(
        "Invalid DOS question index for retrieving from CDOSQuestionArray. (Internal Logic Error)"));
}

} // namespace

// Filling five choices and six category lines makes indexes 0 to 4 and 0 to 5 valid on a new
// record.
CDOSQuestion::CDOSQuestion() {
    for (int k = 0; k < kDOSChoiceCount; ++k)
        choices << QString();
    for (int k = 0; k < kDOSCategoryKinds; ++k)
        categoryLines << QString();
}

// The position is checked here, so the base GetAt only ever sees a valid one.
CDOSQuestion* CDOSQuestionArray::GetAt(int position) const {
    if (!IsValidPosition(position)) {
        ReportInternalIndexError();
        return nullptr;
    }
    return COwningArray::GetAt(position);
}

// A bad position removes nothing and returns 1000.
int CDOSQuestionArray::DeleteAt(int position) {
    if (!IsValidPosition(position)) {
        ReportInternalIndexError();
        return dos_status::kNoSuchRecord;
    }
    RemoveAt(position);
    return status::kOk;
}

// Code 12051 with question 3 and figure 7 gives "The image file is not found for Figure Number 7
// for the question number 3." and the request line. Code 99 gives "Error (99) found for the
// question number 3."
QString DOSReaderErrorText(int code, int questionNumber, int figureNumber) {
    if (code == status::kOk)
        return {};
    QString text = QStringLiteral("Error (%1) found").arg(code);
    for (const ErrorText& entry : kErrorTexts) {
        if (entry.code == code) {
            text = QString::fromLatin1(entry.text);
            break;
        }
    }
    if (code == dos_status::kFigureNotFound)
        text += QString::number(figureNumber);
    return text +
           QStringLiteral(" for the question number %1.\nPlease verify and try again.").arg(questionNumber);
}

bool DOSFigureFileExists(const QString& folder, int figureNumber) {
    // A zero or negative figure number needs no file, so it passes.
    if (figureNumber <= 0)
        return true;
    // Tried in this order: figure 12 checks "12.tif", then "12.pcx", and so on. The first name
    // that resolves to a regular file ends the search.
    static const char* const kExtensions[] = {".tif", ".pcx", ".pca", ".txt", ".jpg", ".jpeg"};
    for (const char* extension : kExtensions) {
        const auto path =
            platform::ResolveInFolder(folder, QString::number(figureNumber) + QString::fromLatin1(extension));
        if (path && QFileInfo(*path).isFile())
            return true;
    }
    return false;
}
