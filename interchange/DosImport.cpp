/*
 * Reads the DOS version's item banks and tests into records held by CDOSImport. A binary bank is
 * opened by its ".BNK" name and read in a fixed order: questions, level bounds, category labels,
 * then categories. A text bank is opened with the plain-layout reader, falling back to the Option
 * II reader. Its questions are read one by one until the reader signals the end, and then its
 * category names are numbered and the default labels are set. Each question is kept only after its
 * figure file is found in the bank's folder, and the first failing status is shown in a message
 * and returned.
 */
#include "interchange/DosImport.h"

#include "interchange/DosConversionControl.h"
#include "interchange/DosMarkup.h"
#include "platform/Services.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>

namespace {

// Text category names are cut to this length before they are compared, so two names that differ
// only after the 20th character share one code.
constexpr int kMaxCategoryNameLength = 20;

void Report(const QString& text, platform::PromptIcon icon = platform::PromptIcon::Warning) {
    platform::Prompt().Ok(text, icon);
}

// The statuses with which a text reader says that no further question follows.
bool IsEndOfQuestions(int status) {
    // ReadTextQuestions takes these as a normal end only when the reader is also at the end of its
    // text; met earlier, they are reported as errors.
    return status == dos_status::kInvalidQuestionType || status == dos_status::kQuestionTypeLine ||
           status == dos_status::kEndOfQuestions;
}

} // namespace

// The level bounds start at the DOS defaults, so a text bank, which reads none, still has bounds
// that ApplyDOSLevels can use.
CDOSImport::CDOSImport()
    : levelBounds_(DefaultDOSLevelBounds()), fontFace_(kDOSConversionFontFace),
      fontSize_(kDOSConversionFontSize) {}

CDOSImport::~CDOSImport() = default;

// ---- binary item bank ----

int CDOSImport::OpenDOSItemBank(const QString& path) {
    const QFileInfo info(path);
    const QString extension = info.suffix();
    // An empty or other extension returns kBadFileName without a message; the comparison ignores
    // letter case, so "bank.bnk" passes.
    if (extension.isEmpty() || extension.compare(QLatin1String("BNK"), Qt::CaseInsensitive) != 0)
        return dos_status::kBadFileName;
    // The bank reader is opened by the name without its extension: "SCIENCE.BNK" gives "SCIENCE".
    const QString base = path.chopped(extension.size() + 1);
    if (const int status = bankFile_.Open(base); status != status::kOk) {
        Report(QStringLiteral("Error opening %1.").arg(path));
        Report(QStringLiteral("Error opening DOS item bank file."));
        return status;
    }
    // The base path and figure folder are set only once the open succeeds, and the folder must be
    // set before ReadBinaryQuestions, which looks for each question's figure there.
    basePath_ = base;
    figureFolder_ = info.absolutePath();

    if (const int status = ReadBinaryQuestions(); status != status::kOk)
        return status;
    if (const int status = bankFile_.ReadLevelBounds(levelBounds_); status != status::kOk) {
        Report(QStringLiteral("Error retrieving Difficulty and Discrimination from DOS item bank file"));
        return status;
    }
    if (const int status = bankFile_.ReadCategoryLabels(categoryLabels_); status != status::kOk) {
        Report(QStringLiteral("Error retrieving Category Labels from DOS Item bank file"));
        return status;
    }
    // ReadCategories returns nothing: its failure shows a message, but the open still returns kOk
    // with the categories read before it.
    ReadCategories();
    return status::kOk;
}

int CDOSImport::ReadBinaryQuestions() {
    // Records from an earlier read are dropped, so a second open does not mix two banks.
    questions_.RemoveAll();
    // Questions never share blocks, so together their text chains fit into the bank file; a
    // damaged index that sends many entries into one long chain is stopped here.
    const qint64 blockBudget = bankFile_.BankBlockCount();
    qint64 blocksUsed = 0;
    for (int n = 1;; ++n) {
        auto record = std::make_unique<CDOSQuestion>();
        int status = bankFile_.ReadQuestion(n, *record);
        if (status == dos_status::kEndOfList)
            return status::kOk;
        // Every read adds its chain length, even a failing one. In a bank of 100 blocks, the
        // question whose chain takes the total to 101 is rejected with kQuestionInformation.
        blocksUsed += bankFile_.LastChainLength();
        if (status == status::kOk && blocksUsed > blockBudget)
            status = dos_status::kQuestionInformation;
        if (status == status::kOk && !DOSFigureFileExists(figureFolder_, record->figureNumber))
            status = dos_status::kFigureNotFound;
        // Reading stops at the first failure; the records read before it stay in questions_.
        if (status != status::kOk) {
            ReportQuestionError(status, n, *record);
            return status;
        }
        questions_.Append(std::move(record));
    }
}

void CDOSImport::ReadCategories() {
    categories_.RemoveAll();
    for (int n = 1;; ++n) {
        auto category = std::make_unique<CDOSCategory>();
        const int status = bankFile_.GetCategory(n, *category);
        if (status == dos_status::kEndOfList)
            return;
        // The codes of six kinds fit in bytes: a longer list is damage.
        if (status != status::kOk || n > kMaxDOSQuestions) {
            // Categories read before the failure stay in the list.
            Report(QStringLiteral("Error retrieving category from DOS Itembank."));
            return;
        }
        categories_.Append(std::move(category));
    }
}

void CDOSImport::ReportQuestionError(int status, int questionNumber, const CDOSQuestion& record) const {
    Report(DOSReaderErrorText(status, questionNumber, record.figureNumber));
}

// ---- text item bank ----

int CDOSImport::OpenTextItemBank(const QString& path) {
    // The size is checked before anything is read; the limit appears in megabytes, since 64 << 20
    // shifted right by 20 is 64.
    if (QFileInfo(path).size() > kMaxTextItemBankBytes) {
        Report(QStringLiteral("The file %1 is larger than %2 MB and cannot be imported as an item bank.")
                   .arg(QFileInfo(path).fileName())
                   .arg(kMaxTextItemBankBytes >> 20));
        return kFileTooLarge;
    }
    if (const int status = OpenLayoutReader(path); status != status::kOk) {
        Report(QStringLiteral("Error opening text-format DOS item bank file "));
        return status;
    }
    // The figure folder must be set before ReadTextQuestions, whose figure check looks there.
    figureFolder_ = QFileInfo(path).absolutePath();
    if (const int status = ReadTextQuestions(); status != status::kOk)
        return status;
    // Codes are given only after every question has been read, so all records share one numbering
    // per kind.
    AssignTextCategoryCodes();
    SetDefaultCategoryLabels();
    return status::kOk;
}

// Only one reader is held at a time, and layoutKind_ records which one opened the file. A
// plain-layout failure is silent; only the Option II failure shows a message.
int CDOSImport::OpenLayoutReader(const QString& path) {
    layoutReader_ = std::make_unique<CDOSLayoutFile>();
    if (layoutReader_->Open(path) == status::kOk) {
        layoutKind_ = kPlainLayout;
        basePath_ = path;
        return status::kOk;
    }
    layoutReader_.reset();
    optionIIReader_ = std::make_unique<CDOSOptionIIFile>();
    if (const int status = optionIIReader_->Open(path); status != status::kOk) {
        optionIIReader_.reset();
        Report(QStringLiteral("Error opening Exambry DOS Item Bank Option II Layout file."));
        return status;
    }
    layoutKind_ = kOptionIILayout;
    basePath_ = path;
    return status::kOk;
}

bool CDOSImport::AtEndOfText() const {
    // With no reader open, the text counts as ended.
    if (layoutReader_)
        return layoutReader_->AtEnd();
    return !optionIIReader_ || optionIIReader_->AtEnd();
}

int CDOSImport::ReadTextQuestion(CDOSQuestion& record) {
    if (layoutReader_)
        return layoutReader_->ReadQuestion(record);
    return optionIIReader_->ReadQuestion(record);
}

int CDOSImport::ReadTextQuestions() {
    if (!layoutReader_ && !optionIIReader_)
        return dos_status::kNotATextItemBank;
    for (;;) {
        auto record = std::make_unique<CDOSQuestion>();
        // The number of the question about to be read, counted from 1; it is used in error
        // messages and for the kMaxDOSQuestions check.
        const int number = GetQuestionCount() + 1;
        int status = ReadTextQuestion(*record);
        // An end status with text still left falls through as a failure and is reported with the
        // current question number.
        if (IsEndOfQuestions(status) && AtEndOfText())
            return status::kOk;
        if (status == status::kOk && number > kMaxDOSQuestions)
            status = dos_status::kQuestionNumber;
        if (status == status::kOk && !DOSFigureFileExists(figureFolder_, record->figureNumber))
            status = dos_status::kFigureNotFound;
        if (status != status::kOk) {
            ReportQuestionError(status, number, *record);
            return status;
        }
        questions_.Append(std::move(record));
        // An Option II file stops after 99 questions and returns kOk. The notice appears only when
        // text is left unread.
        if (layoutKind_ == kOptionIILayout && GetQuestionCount() >= kMaxOptionIIQuestions) {
            if (!AtEndOfText())
                Report(
                    QStringLiteral("You have reached the maximum question limit (99) for imporing Option II "
                                   "item bank.\nOnly 99 questions have been imported. Please modify the "
                                   "import file and try again"),
                    platform::PromptIcon::Information);
            return status::kOk;
        }
    }
}

void CDOSImport::AssignTextCategoryCodes() {
    // Per kind: the codes of the names met so far, by the name in one case.
    std::array<QHash<QString, int>, kDOSCategoryKinds> codes;
    // Each existing category raises its kind's highest code, so new names continue after it
    // instead of reusing a code.
    std::array<int, kDOSCategoryKinds> lastCode{};
    for (const CDOSCategory& category : categories_) {
        if (category.kind < 1 || category.kind > kDOSCategoryKinds)
            continue;
        codes[category.kind - 1].insert(category.name.toCaseFolded(), category.code);
        lastCode[category.kind - 1] = std::max(lastCode[category.kind - 1], category.code);
    }
    for (CDOSQuestion& record : questions_) {
        for (int k = 0; k < kDOSCategoryKinds && k < record.categoryLines.size(); ++k) {
            // An empty line leaves that kind's code of the record as it was.
            if (record.categoryLines[k].isEmpty())
                continue;
            QString name = record.categoryLines[k];
            // Apostrophes become spaces before the names are compared. In kind 1 with no existing
            // categories, "Algebra", "algebra" and "Geometry" get codes 1, 1 and 2, and the first
            // spelling is the one stored.
            name.replace(u'\'', u' ');
            name.truncate(kMaxCategoryNameLength);
            const QString key = name.toCaseFolded();
            int code = codes[k].value(key, 0);
            // A code of 0 means the name has not been seen, since every assigned code starts at 1.
            if (code == 0) {
                code = ++lastCode[k];
                codes[k].insert(key, code);
                auto category = std::make_unique<CDOSCategory>();
                category->name = name;
                category->kind = k + 1;
                category->code = code;
                categories_.Append(std::move(category));
            }
            record.categoryCodes[k] = code;
        }
    }
}

void CDOSImport::SetDefaultCategoryLabels() {
    static const char* const kLabels[] = {"Subject", "Source",  "Topic",
                                          "Section", "Chapter", "Cognitive Type"};
    categoryLabels_.clear();
    for (const char* label : kLabels)
        categoryLabels_ << QString::fromLatin1(label).section(u':', 0, 0).trimmed();
}

// ---- test ----

int CDOSImport::OpenDOSTest(const QString& path) {
    if (const int status = testFile_.Open(path); status != status::kOk) {
        Report(QStringLiteral("Error opening test file "));
        return status;
    }
    // The open succeeded, so any failure now comes from reading the entries; an invalid signature
    // gets its own message.
    const int status = testFile_.ReadAll();
    if (status == dos_status::kTestInvalidSignature)
        Report(QStringLiteral("Error reading question from DOS test file. Detecting invalid test file."));
    else if (status != status::kOk)
        Report(QStringLiteral("Error retrieving question from DOS test file"));
    return status;
}
