/*
 * Free helpers for files the user picks and for walking a test's entries. They add a suffix to a
 * chosen path and check it, compare two paths by the canonical file they name, and build a scratch
 * question from an entry for item-bank fetches. They also number progress texts and read an
 * entry's instruction from the main database.
 */
#include "system/ChosenFiles.h"

#include "database/MidMainBankEx.h"
#include "model/Instruction.h"
#include "model/Question.h"
#include "model/TestQuestion.h"
#include "platform/Paths.h"
#include "platform/Services.h"

#include <QFileInfo>
#include <algorithm>

namespace chosen_files {

namespace {

constexpr int kInstructionNotRead = 7026;

} // namespace

QString WithSuffix(const QString& path, const QString& suffix, bool appendAlways) {
    // With suffix ".xml", "test" gives "test.xml", while "TEST.XML" stays as it is when
    // appendAlways is false.
    return appendAlways || !path.endsWith(suffix, Qt::CaseInsensitive) ? path + suffix : path;
}

std::optional<QString> TargetPath(const QString& path, const QString& suffix, bool appendAlways) {
    const QString target = WithSuffix(path, suffix, appendAlways);
    const QStringList parts = path.split(u'/');
    // Only "/" separates parts here, and the name check looks at the path's last part before the
    // suffix is added; the message shows the suffixed path.
    const bool climbs =
        std::any_of(parts.begin(), parts.end(), [](const QString& part) { return part == u".."; });
    if (climbs || !platform::IsPlainFileName(path.section(u'/', -1))) {
        platform::Prompt().Ok(
            QStringLiteral("The file name %1 is not valid.\nPlease verify and try again.").arg(target));
        return std::nullopt;
    }
    return target;
}

bool IsSameFile(const QString& first, const QString& second) {
    const QString a = QFileInfo(first).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so two missing paths never count
    // as the same file.
    return !a.isEmpty() && a == QFileInfo(second).canonicalFilePath();
}

std::unique_ptr<CQuestion> ScratchQuestionOf(const CTestQuestion& entry) {
    auto question = std::make_unique<CQuestion>(entry.GetType());
    question->SetItemBankIndex(entry.GetItemBankId());
    question->SetObjectiveIndex(entry.GetObjectiveId());
    question->SetQuestionIndex(entry.GetQuestionIndex());
    return question;
}

QString EntryProgressText(const CTestQuestion& entry, int& number, const QString& matchingForm,
                          const QString& singleForm) {
    const int first = number + 1;
    QString text;
    if (entry.GetType() == kMatchingType) {
        // A matching entry with number count 3 at number 4 shows 5 and 7 and leaves number at 7; a
        // count below 1 is taken as 1.
        number += std::max(entry.GetNumberCount(), 1);
        text = matchingForm.arg(first).arg(number).arg(entry.GetName());
    } else {
        number += 1;
        text = singleForm.arg(first).arg(entry.GetName());
    }
    return text;
}

int ReadEntryInstruction(CMidMainBankEx* mainDatabase, const CTestQuestion& entry,
                         CInstruction& instruction) {
    if (mainDatabase && mainDatabase->GetInstructionRecordByIndex(entry.GetQuestionIndex(), instruction) == 1)
        return 1;
    platform::Prompt().Ok(
        QStringLiteral("Error retrieving instruction from main database.\nIt may have been "
                       "deleted by another user.\nPlease press F5 to refresh your screen."));
    return kInstructionNotRead;
}

} // namespace chosen_files
