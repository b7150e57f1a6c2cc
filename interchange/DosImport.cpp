#include "interchange/DosImport.h"

#include "platform/Services.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>

namespace {

void Report(const QString& text, platform::PromptIcon icon = platform::PromptIcon::Warning) {
    platform::Prompt().Ok(text, icon);
}

} // namespace

CDOSImport::CDOSImport() : levelBounds_(DefaultDOSLevelBounds()) {}

CDOSImport::~CDOSImport() = default;

// ---- binary item bank ----

int CDOSImport::OpenDOSItemBank(const QString& path) {
    const QFileInfo info(path);
    const QString extension = info.suffix();
    if (extension.isEmpty() || extension.compare(QLatin1String("BNK"), Qt::CaseInsensitive) != 0)
        return dos_status::kBadFileName;
    const QString base = path.chopped(extension.size() + 1);
    if (const int status = bankFile_.Open(base); status != dos_status::kOk) {
        Report(QStringLiteral("Error opening %1.").arg(path));
        Report(QStringLiteral("Error opening DOS item bank file."));
        return status;
    }
    basePath_ = base;
    figureFolder_ = info.absolutePath();

    if (const int status = ReadBinaryQuestions(); status != dos_status::kOk)
        return status;
    if (const int status = bankFile_.ReadLevelBounds(levelBounds_); status != dos_status::kOk) {
        Report(QStringLiteral("Error retrieving Difficulty and Discrimination from DOS item bank file"));
        return status;
    }
    if (const int status = bankFile_.ReadCategoryLabels(categoryLabels_); status != dos_status::kOk) {
        Report(QStringLiteral("Error retrieving Category Labels from DOS Item bank file"));
        return status;
    }
    ReadCategories();
    return dos_status::kOk;
}

int CDOSImport::ReadBinaryQuestions() {
    questions_.RemoveAll();
    // Questions never share blocks, so together their text chains fit into the bank file; a
    // damaged index that sends many entries into one long chain is stopped here.
    const qint64 blockBudget = bankFile_.BankBlockCount();
    qint64 blocksUsed = 0;
    for (int n = 1;; ++n) {
        auto record = std::make_unique<CDOSQuestion>();
        int status = bankFile_.ReadQuestion(n, *record);
        if (status == dos_status::kEndOfList)
            return dos_status::kOk;
        blocksUsed += bankFile_.LastChainLength();
        if (status == dos_status::kOk && blocksUsed > blockBudget)
            status = dos_status::kQuestionInformation;
        if (status == dos_status::kOk && !DOSFigureFileExists(figureFolder_, record->figureNumber))
            status = dos_status::kFigureNotFound;
        if (status != dos_status::kOk) {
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
        if (status != dos_status::kOk || n > kMaxDOSQuestions) {
            Report(QStringLiteral("Error retrieving category from DOS Itembank."));
            return;
        }
        categories_.Append(std::move(category));
    }
}

void CDOSImport::ReportQuestionError(int status, int questionNumber, const CDOSQuestion& record) const {
    Report(DOSReaderErrorText(status, questionNumber, record.figureNumber));
}
