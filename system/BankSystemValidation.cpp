// Checking a test's entries against their item banks and instructions, and refreshing the entries
// from them.
#include "database/MidItemBankEx.h"
#include "model/Question.h"
#include "model/QuestionParts.h"
#include "model/RecordLists.h"
#include "model/Status.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "platform/Services.h"
#include "system/BankSystem.h"
#include "system/ChosenFiles.h"

#include <QSet>
#include <algorithm>

namespace {

using chosen_files::ScratchQuestionOf;

// FormatNameList shows at most kListedNames names, kNamesPerLine to a line, so a long list of
// missing entries keeps the message box short.
constexpr int kListedNames = 20;
constexpr int kNamesPerLine = 5;

const QString kKeywordReadFailure =
    QStringLiteral("Error retrieving question keyword from Item Bank for Test Question.");

// A matching entry shows its number range and any other entry shows its first number and name.
// With firstNumber 7 and a number count of 3, a matching entry reads "Validating Question 7 -
// 9...", and a count of 0 is taken as 1.
QString ValidationText(const CTestQuestion& entry, int firstNumber) {
    if (entry.GetType() == kMatchingType)
        return QStringLiteral("Validating Question %1 - %2...")
            .arg(firstNumber)
            .arg(firstNumber + std::max(entry.GetNumberCount(), 1) - 1);
    return QStringLiteral("Validating Question %1 - \"%2\"...").arg(firstNumber).arg(entry.GetName());
}

} // namespace

// Joins up to 20 names with ", " and breaks the line after every fifth name. When more than 20
// names are given, every shown name keeps its comma, the last one included, and " ..." follows.
// Three names give "a, b, c", and exactly five end in a line break.
QString FormatNameList(const QStringList& names) {
    const auto count = names.size();
    const auto taken = std::min<qsizetype>(count, kListedNames);
    QString text;
    for (qsizetype i = 0; i < taken; ++i) {
        text += names[i];
        if (i + 1 < taken || count > kListedNames)
            text += QStringLiteral(", ");
        if ((i + 1) % kNamesPerLine == 0)
            text += u'\n';
    }
    if (count > kListedNames)
        text += QStringLiteral(" ...");
    return text;
}

// An entry with a positive item-bank id is looked up by that id alone. Otherwise the bank is
// looked up by the entry's item-bank name, and when it is found its id is written back into the
// entry so later lookups go by id.
CItemBank* CBankSystem::FindEntryItemBank(CTestQuestion& entry) const {
    if (entry.GetItemBankId() > 0)
        return FindItemBankByIndex(entry.GetItemBankId());
    CItemBank* itemBank = itemBankArray_ ? itemBankArray_->FindByName(entry.GetItemBankName()) : nullptr;
    if (itemBank)
        entry.SetItemBankId(itemBank->GetId());
    return itemBank;
}

// Copies the labels loaded from the item-bank database into a list owned by the test. Returns 1,
// or kKeywordNotRead after a message when there is no such database or loading does not return 1.
int CBankSystem::ReadTestKeywordLabels(CTest& test) {
    QStringList labels;
    if (!midItemBankEx_ || midItemBankEx_->LoadKeywordLabels(labels) != 1) {
        platform::Prompt().Ok(kKeywordReadFailure);
        return kKeywordNotRead;
    }
    test.SetKeywordLabels(std::make_unique<QStringList>(labels));
    return 1;
}

// Marks each entry whose instruction or item-bank question cannot be found as invalid, and with
// refresh reinitialises every found entry from its source. Returns 1 and marks the versions valid
// when nothing is missing. Otherwise it marks them invalid, shows one message naming what is
// missing and returns kSourcesMissing.
int CBankSystem::ValidateTest(CTest& test, bool refresh) {
    QStringList missingInstructions;
    QSet<int> listedInstructions;
    QStringList missingQuestions;
    {
        // The progress scope closes at the end of this block, before any message box is shown.
        platform::ProgressScope progress{QString()};
        int number = 0;
        const CTestQuestionList& entries = test.GetTestQuestions();
        for (int i = 0; i < entries.GetSize(); ++i) {
            CTestQuestion& entry = *entries.GetAt(i);
            if (entry.IsInstruction()) {
                if (!instructionArray_) {
                    platform::Prompt().Ok(QStringLiteral("Instruction array is not initialized for verifying "
                                                         "test question. (Internal Logic Error)"));
                    // Returns at once, so entries before this one have already been marked or
                    // refreshed.
                    return status::kInternalLogicError;
                }
                if (const CInstruction* instruction =
                        instructionArray_->FindByIndex(entry.GetQuestionIndex())) {
                    if (refresh)
                        entry.InitFromInstruction(*instruction);
                    continue;
                }
                entry.SetInvalid(1);
                // Each missing instruction is listed once, however often the test holds it.
                if (!listedInstructions.contains(entry.GetQuestionIndex())) {
                    listedInstructions.insert(entry.GetQuestionIndex());
                    missingInstructions << entry.GetName();
                }
                continue;
            }

            bool found = false;
            // An entry whose positive id names no bank that FindEntryItemBank finds is still tried
            // against the item bank. Only an entry with neither a bank nor a positive id counts as
            // missing without a fetch.
            if (FindEntryItemBank(entry) || entry.GetItemBankId() > 0) {
                const auto question = ScratchQuestionOf(entry);
                found = FetchItemBankQuestion(&entry, *question, kReadWithoutTexts, 0) == 1;
                if (found && refresh)
                    entry.InitFromQuestion(*question, !test.HasVersions());
            }
            // Instructions take no number, and each question advances the running number by its
            // number count. After entries of 1 and 3 numbers, the next entry is shown as question
            // 5.
            progress.SetText(ValidationText(entry, number + 1));
            number += entry.GetNumberCount();
            if (!found) {
                entry.SetInvalid(1);
                missingQuestions << entry.GetName();
            }
        }
    }

    if (missingInstructions.isEmpty() && missingQuestions.isEmpty()) {
        test.SetVersionsValid(1);
        return 1;
    }
    test.SetVersionsValid(0);
    QString message;
    if (!missingInstructions.isEmpty())
        message = QStringLiteral("The following %1 instruction(s) are not found for the test:\n")
                      .arg(missingInstructions.size()) +
                  FormatNameList(missingInstructions);
    if (!missingQuestions.isEmpty()) {
        if (!message.isEmpty())
            message += QStringLiteral("\n\n");
        message += QStringLiteral("The following %1 test question(s) are not found in their respective item "
                                  "banks:\n")
                       .arg(missingQuestions.size()) +
                   FormatNameList(missingQuestions);
    }
    platform::Prompt().Ok(message);
    return kSourcesMissing;
}

// Reinitialises every entry from its instruction or item-bank question and counts those not found.
// Instructions are skipped when no instruction array is loaded. The keyword labels are read once,
// after the first question is fetched, and if that read fails its status is returned at once with
// no message.
int CBankSystem::RefreshTestFromSources(CTest& test) {
    int failedQuestions = 0;
    int failedInstructions = 0;
    int status = 1;
    bool labelsRead = false;
    const CTestQuestionList& entries = test.GetTestQuestions();
    for (int i = 0; i < entries.GetSize(); ++i) {
        CTestQuestion& entry = *entries.GetAt(i);
        if (entry.IsInstruction()) {
            if (!instructionArray_)
                continue;
            if (const CInstruction* instruction = instructionArray_->FindByIndex(entry.GetQuestionIndex())) {
                entry.InitFromInstruction(*instruction);
            } else {
                ++failedInstructions;
                entry.SetInvalid(1);
            }
            continue;
        }
        const auto question = ScratchQuestionOf(entry);
        const int fetched = FetchItemBankQuestion(&entry, *question, kReadWithoutTexts, 0);
        if (fetched == 1) {
            entry.InitFromQuestion(*question, !test.HasVersions());
            if (!labelsRead) {
                labelsRead = true;
                const int labels = ReadTestKeywordLabels(test);
                if (labels != 1)
                    return labels;
            }
        } else if (fetched == status::kNotFound) {
            ++failedQuestions;
            entry.SetInvalid(1);
        } else {
            // Any other fetch status stops the loop and becomes the result. If a question or
            // instruction was already counted as missing, the message below is shown instead and
            // kSourcesMissing is returned.
            status = fetched;
            break;
        }
    }

    QString message;
    if (failedQuestions > 0)
        message = QStringLiteral("Error validating %1 test question(s) against their respective itembanks.")
                      .arg(failedQuestions);
    if (failedInstructions > 0)
        message += (failedQuestions == 0 ? QStringLiteral("Error") : QStringLiteral("\nand error")) +
                   QStringLiteral(" validating %1 instruction(s).").arg(failedInstructions);
    if (message.isEmpty())
        return status;
    if (test.HasVersions())
        message += QStringLiteral("\nThe test is invalid to use for printing or data postback from Quorvel.");
    platform::Prompt().Ok(message);
    return kSourcesMissing;
}

// Drops the test's keyword labels and reads them again once the question of the test's first
// question entry can be fetched. A null test, or a test with no question entry, returns 1
// untouched. A failed fetch returns its status after the old labels are already gone.
int CBankSystem::LoadTestKeywordLabels(CTest* test) {
    if (!test)
        return 1;
    const CTestQuestion* first = test->GetFirstQuestionEntry();
    if (!first)
        return 1;
    test->DeleteKeywordLabels();
    const auto question = ScratchQuestionOf(*first);
    const int status = FetchItemBankQuestion(nullptr, *question, kReadWithoutTexts, 0);
    if (status != 1)
        return status;
    return ReadTestKeywordLabels(*test);
}
