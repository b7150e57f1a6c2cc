/*
 * Adds to the item-bank layer the write paths its callers need: IBINFO updates that ask before
 * retrying a locked row, date stamping by a bit mask on the open file or on a file given by path,
 * keyword loading and saving across the eight categories, and the level settings. Keyword calls
 * forward to the keyword tables. Saves walk each entry's added, deleted and modified marks. The
 * level settings are read as the label row first and then one row per question type, and
 * RecalculateQuestionLevels reads them again on every call before classifying a question's
 * statistics.
 */
#include "database/MidItemBankEx.h"

#include "database/ColumnType.h"
#include "database/ConflictRetry.h"
#include "model/ItemBank.h"
#include "model/KeywordPack.h"
#include "model/Question.h"
#include "platform/Services.h"

#include <algorithm>
#include <memory>

namespace {

// Runs step for categories 1..8 while it succeeds: 1, or the first failure.
template <typename Step>
int ForEachCategory(Step&& step) {
    // Stops at the first status other than 1, so the categories before it keep what the step
    // already did and later ones are not touched.
    for (int category = 1; category <= CKeywordTables::kCategoryCount; ++category) {
        const int status = step(category);
        if (status != 1)
            return status;
    }
    return 1;
}

// A date text as a DATETIME column takes it: Null for never, the moment when it is a date (a text
// that is not is kept as it is).
QVariant DateValue(const QString& text) {
    // Blank or whitespace-only text becomes Null, so a date that never happened is stored as NULL
    // rather than as empty text.
    if (text.trimmed().isEmpty())
        return QVariant();
    if (const auto when = database::ParseDateValue(text))
        return QVariant(*when);
    return QVariant(text);
}

} // namespace

// --- The information row -------------------------------------------------------------------------

int CMidItemBankEx::UpdateItemBankInfoWithRetry(const CItemBank& itemBank, int fieldGroups) {
    const QString question =
        QStringLiteral(
            "A conflict has occurred while updating the item bank\n\"%1\".\nThis occurs when two or "
            "more users try to update the\nsame item bank at the same time.\nDo you want to retry?")
            .arg(itemBank.GetName());
    // Only ado::E_FAIL, a locked row, leads to the question. Success and every other failure
    // return at once, and the loop goes on for as long as retry.Again agrees.
    CConflictRetry retry(question, HoldsWriteLock(Connection()));
    for (;;) {
        const int status = UpdateItemBankInfo(itemBank, fieldGroups);
        if (status != ado::E_FAIL || !retry.Again())
            return status;
    }
}

// Builds one UPDATE with a numbered placeholder for each bit set in dateMask, in the order of
// parts. For kDateModified|kDateCreated: "UPDATE IBINFO SET last_modified_date = ?1, created_date
// = ?2;" with params holding the two values. A mask with none of the five bits gives an empty
// text.
QString CMidItemBankEx::BuildItemBankInfoDateUpdate(const CItemBank& itemBank, int dateMask,
                                                    QVariantList& params) const {
    struct Part {
        int bit;
        const char* column;
        QVariant value;
    };
    // The duplicated and last-added dates are passed as the item bank's text unchanged, while the
    // other three go through DateValue.
    const Part parts[] = {
        {CItemBank::kDateAccessed, "last_accessed_date", DateValue(itemBank.GetDateAccessed())},
        {CItemBank::kDateModified, "last_modified_date", DateValue(itemBank.GetDateModified())},
        {CItemBank::kDateLastDuplicated, "csDateLastDuplicated", QVariant(itemBank.GetDateLastDuplicated())},
        {CItemBank::kDateLastAdded, "csDateLastAdded", QVariant(itemBank.GetDateLastAdded())},
        {CItemBank::kDateCreated, "created_date", DateValue(itemBank.GetDateCreated())},
    };
    params.clear();
    QStringList assignments;
    for (const Part& part : parts) {
        if ((dateMask & part.bit) == 0)
            continue;
        params << part.value;
        assignments << QStringLiteral(" %1 = ?%2").arg(QLatin1String(part.column)).arg(params.size());
    }
    if (assignments.isEmpty())
        return QString();
    // The statement has no WHERE, so it sets the columns on every IBINFO row.
    return QStringLiteral("UPDATE IBINFO SET") + assignments.join(u',') + u';';
}

int CMidItemBankEx::StampItemBankInfoDates(const CItemBank& itemBank, int dateMask) {
    QVariantList params;
    const QString sql = BuildItemBankInfoDateUpdate(itemBank, dateMask, params);
    // An empty statement means no date was asked for: 1 without touching the database.
    if (sql.isEmpty())
        return 1;
    return Ado().ExecuteSQL(Connection(), sql, params);
}

int CMidItemBankEx::StampItemBankInfoDatesInFile(const QString& path, const CItemBank& itemBank,
                                                 int dateMask) {
    // -1 means the file or its IBINFO could not be opened, reported here as 0.
    const int fieldCount = GetItemBankInfoFieldCount(path);
    if (fieldCount == -1)
        return 0;
    // A 23-column table has no csDateLastDuplicated or csDateLastAdded, so those bits are dropped.
    // A mask of only those bits then builds nothing and returns 1.
    if (fieldCount <= kBaseInfoFieldCount)
        dateMask &= ~(CItemBank::kDateLastDuplicated | CItemBank::kDateLastAdded);
    QVariantList params;
    const QString sql = BuildItemBankInfoDateUpdate(itemBank, dateMask, params);
    if (sql.isEmpty())
        return 1;
    return Ado().ExecuteSQLOnFile(path, sql, params);
}

// --- Keywords ------------------------------------------------------------------------------------

int CMidItemBankEx::GetKeywordRecord(int category, int position, CKeyword& keyword) {
    return KeywordTables().GetKeywordRecord(category, position, keyword);
}

int CMidItemBankEx::GetKeywordRecordByIndex(int category, int index, CKeyword& keyword) {
    return KeywordTables().GetKeywordRecordByIndex(category, index, keyword);
}

int CMidItemBankEx::UpdateKeywordRecord(int category, int index, const CKeyword& keyword) {
    return KeywordTables().UpdateKeywordRecord(category, index, keyword);
}

int CMidItemBankEx::DeleteKeywordRecord(int category, int index) {
    return KeywordTables().DeleteKeywordRecord(category, index);
}

int CMidItemBankEx::AddKeywordRecord(int category, CKeyword& keyword) {
    return KeywordTables().AddKeywordRecord(category, keyword);
}

int CMidItemBankEx::GetKeywordCount(int category) const {
    return KeywordTables().GetKeywordCount(category);
}

int CMidItemBankEx::GetKeywordLabelRecord(int category, CKeyword& keyword) {
    return KeywordTables().GetKeywordLabelRecord(category, keyword);
}

int CMidItemBankEx::UpdateKeywordLabelRecord(int category, const CKeyword& keyword) {
    return KeywordTables().UpdateKeywordLabelRecord(category, keyword);
}

// Reads positions 1..count and appends to list without clearing it. On a failure the entries read
// so far stay in list.
int CMidItemBankEx::LoadKeywordList(int category, CKeywordArray& list) {
    const int count = GetKeywordCount(category);
    for (int i = 1; i <= count; ++i) {
        auto keyword = std::make_unique<CKeyword>();
        keyword->category = category;
        const int status = GetKeywordRecord(category, i, *keyword);
        if (status != 1)
            return status;
        // The none entry is moved to the front wherever it sits in the table, and
        // AddKeywordListEntries relies on that place.
        if (keyword->text == kNoneKeywordText)
            list.InsertAt(0, std::move(keyword));
        else
            list.Add(std::move(keyword));
    }
    return 1;
}

int CMidItemBankEx::LoadKeywordLists(CKeywordSet& set) {
    return ForEachCategory(
        [&](int category) { return LoadKeywordList(category, *set.GetCategoryList(category)); });
}

int CMidItemBankEx::LoadKeywordLabels(QStringList& labels) {
    // On a failure labels holds only the categories before it, so label i belongs to category i+1
    // only up to that point.
    labels.clear();
    return ForEachCategory([&](int category) {
        CKeyword keyword;
        const int status = GetKeywordLabelRecord(category, keyword);
        if (status == 1)
            labels << keyword.label;
        return status;
    });
}

int CMidItemBankEx::LoadKeywordSet(CKeywordPack& pack, bool labelsOnly) {
    // With labelsOnly the keyword lists in pack are left as they are.
    if (!labelsOnly) {
        const int status = LoadKeywordLists(pack.GetSet());
        if (status != 1)
            return status;
    }
    return LoadKeywordLabels(pack.GetLabels());
}

int CMidItemBankEx::SaveKeywordList(int category, CKeywordArray& list) {
    // i advances only when the entry stays in the list, because RemoveAt shifts the next entry
    // into place i.
    for (int i = 0; i < list.GetSize();) {
        CKeyword& entry = *list.GetAt(i);
        // An added mark takes precedence over modified, so a new entry edited again is added once
        // with its latest values.
        if (entry.added && entry.deleted) {
            // Added and deleted again before the save: it was never stored.
            list.RemoveAt(i);
            continue;
        }
        int status = 1;
        if (entry.added) {
            status = AddKeywordRecord(category, entry);
        } else if (entry.deleted) {
            // Deletes by the stored index, and only a successful delete removes the entry from the
            // list. A failed one stays with its marks.
            status = DeleteKeywordRecord(category, entry.index);
            if (status == 1) {
                list.RemoveAt(i);
                continue;
            }
        } else if (entry.modified) {
            status = UpdateKeywordRecord(category, entry.index, entry);
        } else {
            ++i;
            continue;
        }
        // A failed entry ends the save with its marks kept, so a later save tries it again, while
        // the entries before it are already stored and cleared.
        if (status != 1)
            return status;
        entry.ClearChangeMarks();
        ++i;
    }
    return 1;
}

int CMidItemBankEx::SaveKeywordLists(CKeywordSet& set) {
    return ForEachCategory(
        [&](int category) { return SaveKeywordList(category, *set.GetCategoryList(category)); });
}

int CMidItemBankEx::SaveKeywordLabels(const QStringList& labels) {
    return ForEachCategory([&](int category) {
        CKeyword keyword;
        // QList::value gives an empty text past the end, so a list shorter than eight writes empty
        // labels for the remaining categories.
        keyword.label = labels.value(category - 1);
        return UpdateKeywordLabelRecord(category, keyword);
    });
}

int CMidItemBankEx::SaveKeywordSet(CKeywordPack& pack) {
    const int status = SaveKeywordLists(pack.GetSet());
    if (status != 1)
        return status;
    return SaveKeywordLabels(pack.GetLabels());
}

int CMidItemBankEx::AddKeywordListEntries(int category, CKeywordArray& list) {
    // Starts at 1, skipping the first entry, where LoadKeywordList places the none entry, and adds
    // every other entry whatever its marks.
    for (int i = 1; i < list.GetSize(); ++i) {
        const int status = AddKeywordRecord(category, *list.GetAt(i));
        if (status != 1)
            return status;
    }
    return 1;
}

int CMidItemBankEx::AddKeywordLists(CKeywordSet& set) {
    return ForEachCategory(
        [&](int category) { return AddKeywordListEntries(category, *set.GetCategoryList(category)); });
}

int CMidItemBankEx::AddKeywordSet(CKeywordPack& pack) {
    const int status = AddKeywordLists(pack.GetSet());
    if (status != 1)
        return status;
    return SaveKeywordLabels(pack.GetLabels());
}

int CMidItemBankEx::LoadQuestionKeywords(CQuestion& question) {
    // The list is attached before any read, so on a failure the question still holds it with the
    // keywords read so far.
    auto owned = std::make_unique<CQuestionKeywordList>();
    CKeywordArray& keywords = owned->Keywords();
    question.SetAttachment(std::move(owned));
    for (int category = 1; category <= CKeywordTables::kCategoryCount; ++category) {
        const int index = question.GetKeywordIndex(category);
        // Index 0 means the question has no keyword in this category, and nothing is added for it.
        if (index == 0)
            continue;
        auto keyword = std::make_unique<CKeyword>();
        keyword->category = category;
        // The label and the record are read into the same keyword, so it carries its category's
        // label as well as its own values.
        int status = GetKeywordLabelRecord(category, *keyword);
        if (status == 1)
            status = GetKeywordRecordByIndex(category, index, *keyword);
        if (status != 1)
            return status;
        keywords.Add(std::move(keyword));
    }
    return 1;
}

// --- Level settings ------------------------------------------------------------------------------

int CMidItemBankEx::LoadDifficultyDiscriminationSettings(CDifficultyDiscriminationLevels& levels) {
    const QString failure =
        QStringLiteral("Error getting Difficulty and Discrimination information from Item Bank Database.");
    // The label row comes first. Each failure shows the same message and returns the failing
    // status.
    int status = GetDiffDiscrimLabelRecord(levels);
    if (status != 1) {
        platform::Prompt().Ok(failure);
        return status;
    }
    levels.CopyLabelsToStored();
    for (int type = 1; type <= CDifficultyDiscriminationLevels::kTypeCount; ++type) {
        // The edit type must be set before the read, since the row is chosen by it; type 0 would
        // give 0.
        levels.SetEditQuestionType(type);
        status = GetDiffDiscrimRecordOfType(levels);
        if (status != 1) {
            platform::Prompt().Ok(failure);
            return status;
        }
        levels.StoreThresholdsOfType();
    }
    return status;
}

int CMidItemBankEx::SaveDifficultyDiscriminationSettings(CDifficultyDiscriminationLevels& levels) {
    // The reverse of loading: stored labels are copied back first. Each type's stored thresholds
    // are then loaded into the edit values before its row is written. Failures return without a
    // message.
    levels.CopyLabelsFromStored();
    int status = UpdateDiffDiscrimLabelRecord(levels);
    if (status != 1)
        return status;
    for (int type = 1; type <= CDifficultyDiscriminationLevels::kTypeCount; ++type) {
        levels.SetEditQuestionType(type);
        levels.LoadThresholdsOfType();
        status = UpdateDiffDiscrimRecordOfType(levels);
        if (status != 1)
            return status;
    }
    return 1;
}

int CMidItemBankEx::RecalculateQuestionLevels(CQuestion& question) {
    CDifficultyDiscriminationLevels levels;
    // The settings are read from the database on every call, and a failure has already shown its
    // message.
    const int status = LoadDifficultyDiscriminationSettings(levels);
    if (status != 1)
        return status;
    constexpr int kMatching = 3;
    const int type = question.GetType();
    if (type == kMatching) {
        const CMatchingStatistics* rows = question.MatchingStatistics();
        // No matching statistics gives zero rows, and the result is still 1 with no row level
        // changed. Rows stop at kLetterCount even when the pair count is higher.
        const int pairs = rows ? std::min(question.GetPairCount(), kLetterCount) : 0;
        for (int r = 0; r < pairs; ++r) {
            const auto row = static_cast<std::size_t>(r);
            // Each matching row gets its own difficulty from its all-correct and all-students
            // counts and its own cumulative discrimination, both classified against the type-3
            // settings.
            const float difficulty = statistics_.ComputeDifficultyIndex(
                static_cast<std::uint32_t>(rows->allCorrect[row]), rows->allStudents[row]);
            question.SetRowDifficultyLevel(
                r, statistics_.ClassifyDifficultyLevel(difficulty, levels, kMatching));
            const float discrimination = statistics_.GetCumulativeDiscriminationIndex(question, kMatching, r);
            question.SetRowDiscriminationLevel(
                r, statistics_.ClassifyDiscriminationLevel(discrimination, levels, kMatching));
        }
        return 1;
    }
    // The other types are classified once for the whole question against the settings of their own
    // type.
    const float difficulty = statistics_.ComputeDifficultyIndex(
        static_cast<std::uint32_t>(question.GetAllCorrect()), question.GetAllStudents());
    question.SetDifficultyLevel(statistics_.ClassifyDifficultyLevel(difficulty, levels, type));
    const float discrimination = statistics_.GetCumulativeDiscriminationIndex(question, type, 0);
    question.SetDiscriminationLevel(statistics_.ClassifyDiscriminationLevel(discrimination, levels, type));
    return 1;
}
