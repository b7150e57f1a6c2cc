// The system attribute categories (ATTRIB1-8, ATTRLABEL) and system keyword categories (SYSKEYW1-8,
// SYSKEYWLABEL) of the main database. Both families work alike: category table n holds the values
// ("index", data<n>, primary_userid), the label table one label per category in row order.
#include "database/MidMainBankEx.h"
#include "model/AttributePack.h"
#include "model/KeywordPack.h"
#include "model/Status.h"
#include "model/UserIds.h"

namespace {

// Every name that differs between the two families; the shared code picks one of the two instances
// by family and reads names only from it.
struct FamilyText {
    const char* tablePrefix;
    const char* labelTable;
    const char* labelColumn;
    const char* viewFailure; // with the category number
    const char* labelFailure;
    const char* readValue; // operation names of the error report
    const char* updateValue;
    const char* deleteValue;
    const char* addValue;
    const char* appendValue;
    const char* readLabel;
    const char* updateLabel;
};

// For example, category 3 of this family is table ATTRIB3 with value column data3.
const FamilyText kAttributeText = {
    "ATTRIB",
    "ATTRLABEL",
    "attrib_label",
    "Error opening Attribute%1 table.",
    "Error opening Attribute Label table.",
    "GetAttributeRecord",
    "UpdateAttributeRecord",
    "DeleteAttributeRecord",
    "AddAttributeRecord",
    "AddAttributeRecordRaw",
    "GetAttributeLabelRecord",
    "UpdateAttributeLabelRecord",
};

const FamilyText kSystemKeywordText = {
    "SYSKEYW",
    "SYSKEYWLABEL",
    "key_label",
    "Error opening SystemKeyword%1 table.",
    "Error opening SystemKeyword Label table.",
    "GetSysKeywordRecord",
    "UpdateSysKeywordRecord",
    "DeleteSysKeywordRecord",
    "AddSysKeywordRecord",
    "AddSysKeywordRecordRaw",
    "GetSysKeywordLabelRecord",
    "UpdateSysKeywordLabelRecord",
};

// true selects the system keyword names, false the attribute names.
const FamilyText& TextOf(bool systemKeywords) {
    return systemKeywords ? kSystemKeywordText : kAttributeText;
}

QString Text(const char* text) {
    return QString::fromLatin1(text);
}

// Table of category n; for example, "SYSKEYW" and 5 give "SYSKEYW5".
QString CategoryTable(const FamilyText& family, int category) {
    return Text(family.tablePrefix) + QString::number(category);
}

QString ValueColumn(int category) {
    return QStringLiteral("data%1").arg(category);
}

// The category's values; the statement text holds only the category number.
QString SelectByIndex(const FamilyText& family, int category) {
    return QStringLiteral("select * from %1 where \"index\"=?1").arg(CategoryTable(family, category));
}

// Fills the list from the rows of a category view: "<None>" goes first, the others keep the view's
// order. The first failed read ends the load.
template <typename List, typename Read>
int LoadCategoryList(List& list, int category, int rows, const Read& read) {
    using Entry = typename List::Element;
    // Clears the list before reading, so a failed load leaves only the entries read before the
    // failure. rows comes from the open view's count, and a count of 0 or -1 loads nothing and
    // returns 1.
    list.RemoveAll();
    for (int position = 1; position <= rows; ++position) {
        auto entry = std::make_unique<Entry>();
        entry->category = category;
        const int status = read(position, *entry);
        if (status != 1)
            return status;
        // Example: the view order A, none entry, B gives the list none entry, A, B. If there are
        // several such entries, each is inserted at the front in turn.
        if (entry->text == kNoneKeywordText)
            list.InsertAt(0, std::move(entry));
        else
            list.Append(std::move(entry));
    }
    return 1;
}

// Writes a category list by its change marks, in list order: added, else deleted (the entry leaves
// the list), else modified. The first failure ends the save; later entries keep their marks.
template <typename List, typename Add, typename Delete, typename Update>
int SaveCategoryList(List& list, const Add& add, const Delete& remove, const Update& update) {
    // position advances by hand: a removed entry is not stepped over, because the next entry has
    // moved into its slot.
    for (int position = 0; position < list.GetSize();) {
        auto* entry = list.GetAt(position);
        int status = 1;
        // Added is checked first, so an entry marked both added and deleted is added and never
        // deleted.
        if (entry->added) {
            status = add(*entry);
        } else if (entry->deleted) {
            status = remove(*entry);
            if (status == 1) {
                list.RemoveAt(position);
                continue;
            }
        } else if (entry->modified) {
            status = update(*entry);
        } else {
            // An entry without marks is left untouched.
            ++position;
            continue;
        }
        if (status != 1)
            return status;
        // Marks are cleared only after the write succeeded, so a failed entry and every later one
        // can be saved again.
        entry->ClearChangeMarks();
        ++position;
    }
    return 1;
}

// The eight labels, read into scratch entries, replace the pack's labels.
template <typename Pack, typename Read>
int LoadCategoryLabels(Pack& pack, const Read& read) {
    using Entry = typename Pack::Element;
    // The labels list is cleared first and appended in category order, so label i ends at index i
    // - 1; a failure leaves only the labels read before it.
    pack.GetLabels().clear();
    for (int category = 1; category <= CMidMainBank::kCategoryCount; ++category) {
        Entry entry;
        const int status = read(category, entry);
        if (status != 1)
            return status;
        pack.GetLabels().append(entry.label);
    }
    return 1;
}

// Writes categories 1 to kCategoryCount in order, each through a scratch entry that carries only
// the label; the first failed write stops the save, leaving later labels unwritten.
template <typename Pack, typename Write>
int SaveCategoryLabels(const Pack& pack, const Write& write) {
    using Entry = typename Pack::Element;
    for (int category = 1; category <= CMidMainBank::kCategoryCount; ++category) {
        Entry entry;
        entry.label = pack.GetLabel(category);
        const int status = write(category, entry);
        if (status != 1)
            return status;
    }
    return 1;
}

// Runs the operation on each of the eight category lists of a set, stopping at the first failure.
template <typename Set, typename Operation>
int ForEachCategory(Set& set, const Operation& operation) {
    // Categories are passed 1-based to both GetCategoryList and the operation; the list pointer is
    // dereferenced without a check.
    for (int category = 1; category <= CMidMainBank::kCategoryCount; ++category) {
        const int status = operation(category, *set.GetCategoryList(category));
        if (status != 1)
            return status;
    }
    return 1;
}

} // namespace

// --- Views ---------------------------------------------------------------------------------------

AdoRecordsetPtr* CMidMainBank::CategoryView(Family family, int category) {
    // An out-of-range category gives nullptr, which callers turn into their own failure code (0, 4
    // or 9).
    if (category < 1 || category > kCategoryCount)
        return nullptr;
    auto& views = family == Family::Attributes ? attributes_ : sysKeywords_;
    // The arrays are 0-based: category 1 is element 0.
    return &views[static_cast<std::size_t>(category - 1)];
}

AdoRecordsetPtr& CMidMainBank::LabelView(Family family) {
    return family == Family::Attributes ? attributeLabel_ : sysKeywordLabel_;
}

// With kAllUsers every row is read; otherwise only rows owned by userId or by 0 are read, so the
// view, and the counts and positions taken from it, depend on the user. Rows are ordered by the
// value text. An out-of-range category returns 9 without a message; a failed open shows the
// family's message with the number and returns 9.
int CMidMainBank::OpenCategoryTable(Family family, int userId, int category) {
    AdoRecordsetPtr* view = CategoryView(family, category);
    if (!view)
        return 9;
    const FamilyText& text = TextOf(family == Family::SystemKeywords);
    const bool everyone = userId == user_id::kAllUsers;
    const QString sql =
        QStringLiteral("select * from %1 ").arg(CategoryTable(text, category)) +
        (everyone ? QString() : QStringLiteral("where (primary_userid = ?1) or (primary_userid = 0) ")) +
        QStringLiteral("ORDER BY ") + ValueColumn(category);
    if (ado_.OpenTable(conn_, *view, sql, everyone ? QVariantList() : QVariantList{userId}) != 1) {
        ShowMessage(Text(text.viewFailure).arg(category));
        return 9;
    }
    return 1;
}

// Opens the categories in order and stops at the first failure, leaving the earlier views open.
int CMidMainBank::OpenCategoryTables(Family family, int userId) {
    for (int category = 1; category <= kCategoryCount; ++category) {
        const int status = OpenCategoryTable(family, userId, category);
        if (status != 1)
            return status;
    }
    const FamilyText& text = TextOf(family == Family::SystemKeywords);
    // Without the labels the values still work; each label access then fails with a report.
    if (ado_.OpenTable(conn_, LabelView(family),
                       QStringLiteral("select * from %1 ").arg(Text(text.labelTable))) != 1)
        ShowMessage(Text(text.labelFailure));
    return 1;
}

int CMidMainBank::OpenAttributeTables(int userId) {
    return OpenCategoryTables(Family::Attributes, userId);
}

int CMidMainBank::OpenAttributeTable(int userId, int category) {
    return OpenCategoryTable(Family::Attributes, userId, category);
}

// Closes only the eight value views; the label view is not touched.
void CMidMainBank::CloseAttributeTables() {
    for (AdoRecordsetPtr& view : attributes_)
        ado_.CloseTable(view);
}

int CMidMainBank::OpenSystemKeywordTables(int userId) {
    return OpenCategoryTables(Family::SystemKeywords, userId);
}

int CMidMainBank::OpenSystemKeywordTable(int userId, int category) {
    return OpenCategoryTable(Family::SystemKeywords, userId, category);
}

// --- Value rows ----------------------------------------------------------------------------------

template <typename Entry>
int CMidMainBank::ReadCategoryRecord(Family family, int category, int position, Entry& entry) {
    AdoRecordsetPtr* view = CategoryView(family, category);
    if (!view)
        return 4;
    if (family == Family::SystemKeywords && !*view)
        return 0;
    const int status = ado_.ADO_PutCurrentRecordNumber(*view, position);
    if (status != 1)
        return status;
    try {
        ado_.GetFieldString(*view, ValueColumn(category), entry.text);
        entry.index = ado_.GetFieldRawLong(*view, QStringLiteral("index"));
        entry.ownerId = ado_.GetFieldRawLong(*view, QStringLiteral("primary_userid"));
    } catch (const CAdoError& error) {
        ado_.ReportComError(error, Text(TextOf(family == Family::SystemKeywords).readValue));
        return 0;
    }
    return ReadCategoryLabel(family, category, entry);
}

template <typename Entry>
int CMidMainBank::UpdateCategoryRecord(Family family, int category, int index, const Entry& entry) {
    AdoRecordsetPtr* view = CategoryView(family, category);
    if (!view)
        return 0;
    const FamilyText& text = TextOf(family == Family::SystemKeywords);
    try {
        AdoRecordsetPtr rs;
        if (ado_.GetNonEmptyTableViaSQL(conn_, rs, SelectByIndex(text, category), {index}) != 1)
            return 0;
        ado_.SetFieldString(rs, ValueColumn(category), entry.text);
        ado_.SetFieldLong(rs, QStringLiteral("primary_userid"), entry.ownerId);
        const int status = ado_.UpdateRecord(rs, true, Text(text.updateValue));
        if (status != 1)
            return status;
        ado_.CloseTable(rs);
    } catch (const CAdoError& error) {
        ado_.ReportComError(error, Text(text.updateValue));
        return 0;
    }
    RequeryIfOpen(*view);
    return 1;
}

// An out-of-range category returns 0 before any statement runs.
int CMidMainBank::DeleteCategoryRecord(Family family, int category, int index) {
    AdoRecordsetPtr* view = CategoryView(family, category);
    if (!view)
        return 0;
    const FamilyText& text = TextOf(family == Family::SystemKeywords);
    const int status =
        DeleteSelectedRow(SelectByIndex(text, category), {index}, Text(text.deleteValue), {view});
    // A value that is not there (or cannot be selected) was not deleted.
    return status == 4 || status == 9 ? 0 : status;
}

template <typename Entry>
int CMidMainBank::AppendCategoryRecord(Family family, int category, const Entry& entry) {
    AdoRecordsetPtr* view = CategoryView(family, category);
    if (!view || !*view)
        return 0;
    return StoreRow(*view, true, Text(TextOf(family == Family::SystemKeywords).appendValue), [&] {
        ado_.SetFieldString(*view, ValueColumn(category), entry.text);
        ado_.SetFieldLong(*view, QStringLiteral("index"), entry.index);
        ado_.SetFieldLong(*view, QStringLiteral("primary_userid"), entry.ownerId);
    });
}

// MAX runs over the whole table, not the user-filtered view. Returns -1 on failure or exception,
// and turns a negative maximum into 0, so the next index is at least 1.
int CMidMainBank::GetMaxCategoryIndex(Family family, int category) {
    const FamilyText& text = TextOf(family == Family::SystemKeywords);
    try {
        int largest = 0;
        if (ado_.GetFirstRowFieldLong(
                conn_,
                QStringLiteral("select MAX(\"index\") as maxnum from %1").arg(CategoryTable(text, category)),
                QStringLiteral("maxnum"), largest) != 1)
            return -1;
        return largest < 0 ? 0 : largest;
    } catch (const CAdoError& error) {
        ado_.ReportComError(error, Text(text.addValue));
        return -1;
    }
}

// --- Labels --------------------------------------------------------------------------------------

template <typename Entry>
int CMidMainBank::ReadCategoryLabel(Family family, int category, Entry& entry) {
    // The label row number is the category number, so the label table's rows must stay in category
    // order. The category is not range-checked here; a positioning failure returns its status.
    const FamilyText& text = TextOf(family == Family::SystemKeywords);
    AdoRecordsetPtr& view = LabelView(family);
    const int status = ado_.ADO_PutCurrentRecordNumber(view, category);
    if (status != 1)
        return status;
    try {
        ado_.GetFieldString(view, Text(text.labelColumn), entry.label);
        return 1;
    } catch (const CAdoError& error) {
        ado_.ReportComError(error, Text(text.readLabel));
        return 0;
    }
}

template <typename Entry>
int CMidMainBank::UpdateCategoryLabel(Family family, int category, const Entry& entry) {
    const FamilyText& text = TextOf(family == Family::SystemKeywords);
    AdoRecordsetPtr& view = LabelView(family);
    const int status = ado_.ADO_PutCurrentRecordNumber(view, category);
    if (status != 1)
        return status;
    return StoreRow(view, false, Text(text.updateLabel),
                    [&] { ado_.SetFieldString(view, Text(text.labelColumn), entry.label); });
}

// --- Attributes ----------------------------------------------------------------------------------

int CMidMainBank::GetAttributeRecord(int category, int position, CAttributeItem& entry) {
    return ReadCategoryRecord(Family::Attributes, category, position, entry);
}

int CMidMainBank::UpdateAttributeRecord(int category, int index, const CAttributeItem& entry) {
    return UpdateCategoryRecord(Family::Attributes, category, index, entry);
}

int CMidMainBank::DeleteAttributeRecord(int category, int index) {
    return DeleteCategoryRecord(Family::Attributes, category, index);
}

// Example: a largest stored index of 7 gives the new value index 8, and an empty table gives 0 and
// so index 1. The index is written into entry, so the caller keeps it for later updates and
// deletes.
int CMidMainBank::AddAttributeRecord(int category, CAttributeItem& entry) {
    if (!CategoryView(Family::Attributes, category))
        return 0;
    const int largest = GetMaxAttributeIndex(category);
    if (largest < 0)
        return 0;
    entry.index = largest + 1;
    return AddAttributeRecordRaw(category, entry);
}

int CMidMainBank::AddAttributeRecordRaw(int category, const CAttributeItem& entry) {
    return AppendCategoryRecord(Family::Attributes, category, entry);
}

// Counts the rows of the open, user-filtered view; an out-of-range category gives 0, where
// GetSysKeywordCount gives -1.
int CMidMainBank::GetAttributeCount(int category) {
    AdoRecordsetPtr* view = CategoryView(Family::Attributes, category);
    return view ? ado_.ADO_GetRecordCount(*view) : 0;
}

int CMidMainBank::GetAttributeLabelRecord(int category, CAttributeItem& entry) {
    return ReadCategoryLabel(Family::Attributes, category, entry);
}

int CMidMainBank::UpdateAttributeLabelRecord(int category, const CAttributeItem& entry) {
    return UpdateCategoryLabel(Family::Attributes, category, entry);
}

// Counts the whole table by statement, independent of the view. An out-of-range category, a failed
// count or an exception all show the message and return -1.
int CMidMainBank::GetAttributeRowCount(int category) {
    if (CategoryView(Family::Attributes, category)) {
        int count = 0;
        try {
            if (ado_.GetRecordCountViaSQL(
                    conn_,
                    QStringLiteral("select \"index\" from %1 ").arg(CategoryTable(kAttributeText, category)),
                    count) == 1)
                return count;
        } catch (const CAdoError& error) {
            ado_.ReportComError(error, QStringLiteral("GetAttributeRowCount"));
        }
    }
    ShowMessage(QStringLiteral("Error retrieving the record count for attribute."));
    return -1;
}

// 0 rows returns 0 without querying MAX, and a failed count returns -1, which AddAttributeRecord
// treats as failure.
int CMidMainBank::GetMaxAttributeIndex(int category) {
    const int rows = GetAttributeRowCount(category);
    if (rows <= 0)
        return rows;
    return GetMaxCategoryIndex(Family::Attributes, category);
}

// --- System keywords -----------------------------------------------------------------------------

int CMidMainBank::GetSysKeywordRecord(int category, int position, CKeyword& entry) {
    return ReadCategoryRecord(Family::SystemKeywords, category, position, entry);
}

int CMidMainBank::UpdateSysKeywordRecord(int category, int index, const CKeyword& entry) {
    return UpdateCategoryRecord(Family::SystemKeywords, category, index, entry);
}

int CMidMainBank::DeleteSysKeywordRecord(int category, int index) {
    return DeleteCategoryRecord(Family::SystemKeywords, category, index);
}

// Refuses a text already stored in any row of the category, whoever owns it, and returns
// status::kNameAlreadyUsed; the comparison is plain SQL equality on the value column.
int CMidMainBank::AddSysKeywordRecord(int category, CKeyword& entry) {
    AdoRecordsetPtr* view = CategoryView(Family::SystemKeywords, category);
    if (!view || !*view)
        return 0;
    try {
        const QString sameName = QStringLiteral("select * from %1 where %2 = ?1")
                                     .arg(CategoryTable(kSystemKeywordText, category), ValueColumn(category));
        if (ado_.HasRowsViaSQL(conn_, sameName, {entry.text}) == 1)
            return status::kNameAlreadyUsed;
    } catch (const CAdoError& error) {
        ado_.ReportComError(error, QStringLiteral("AddSysKeywordRecord"));
        return 0;
    }
    // The largest index of the whole table, not only of the values this user sees, so that a new
    // value never takes an index another user's value holds.
    const int largest = GetMaxCategoryIndex(Family::SystemKeywords, category);
    if (largest < 0)
        return 0;
    entry.index = largest + 1;
    return AddSysKeywordRecordRaw(category, entry);
}

int CMidMainBank::AddSysKeywordRecordRaw(int category, const CKeyword& entry) {
    return AppendCategoryRecord(Family::SystemKeywords, category, entry);
}

// Returns -1 for an out-of-range category or an unopened view; LoadCategoryList then reads nothing
// and reports success.
int CMidMainBank::GetSysKeywordCount(int category) {
    AdoRecordsetPtr* view = CategoryView(Family::SystemKeywords, category);
    return view && *view ? ado_.ADO_GetRecordCount(*view) : -1;
}

int CMidMainBank::GetSysKeywordLabelRecord(int category, CKeyword& entry) {
    return ReadCategoryLabel(Family::SystemKeywords, category, entry);
}

int CMidMainBank::UpdateSysKeywordLabelRecord(int category, const CKeyword& entry) {
    return UpdateCategoryLabel(Family::SystemKeywords, category, entry);
}

// --- Lists and packs -----------------------------------------------------------------------------

int CMidMainBankEx::LoadAttributeList(int category, CAttributeArray& list) {
    // Reads positions 1 to the view's count, so the list mirrors the user-filtered view, with the
    // none entry moved first.
    return LoadCategoryList(
        list, category, GetAttributeCount(category),
        [&](int position, CAttributeItem& entry) { return GetAttributeRecord(category, position, entry); });
}

int CMidMainBankEx::LoadAttributeLabels(CAttributePack& pack) {
    return LoadCategoryLabels(
        pack, [&](int category, CAttributeItem& entry) { return GetAttributeLabelRecord(category, entry); });
}

// Added entries take a fresh index through AddAttributeRecord; deletes and updates find their row
// by entry.index.
int CMidMainBankEx::SaveAttributeList(int category, CAttributeArray& list) {
    return SaveCategoryList(
        list, [&](CAttributeItem& entry) { return AddAttributeRecord(category, entry); },
        [&](const CAttributeItem& entry) { return DeleteAttributeRecord(category, entry.index); },
        [&](const CAttributeItem& entry) { return UpdateAttributeRecord(category, entry.index, entry); });
}

int CMidMainBankEx::SaveAttributeLabels(const CAttributePack& pack) {
    return SaveCategoryLabels(pack, [&](int category, const CAttributeItem& entry) {
        return UpdateAttributeLabelRecord(category, entry);
    });
}

// Labels are read only after every list has loaded; a failed list returns its status and leaves
// the later lists and the labels as they were.
int CMidMainBankEx::LoadAttributeSet(CAttributePack& pack) {
    const int status = ForEachCategory(pack.GetSet(), [&](int category, CAttributeArray& list) {
        return LoadAttributeList(category, list);
    });
    return status == 1 ? LoadAttributeLabels(pack) : status;
}

// Lists are saved before labels; a list failure skips the labels.
int CMidMainBankEx::SaveAttributeSet(CAttributePack& pack) {
    const int status = ForEachCategory(pack.GetSet(), [&](int category, CAttributeArray& list) {
        return SaveAttributeList(category, list);
    });
    return status == 1 ? SaveAttributeLabels(pack) : status;
}

// Opens the file with OpenForMaintenance first and saves only the lists, not the labels. Any
// failure, of the open or of a save, shows one message and returns that status.
int CMidMainBankEx::SaveAttributeListsInFile(const QString& file, CAttributeSet& lists) {
    int status = OpenForMaintenance(file);
    if (status == 1)
        status = ForEachCategory(
            lists, [&](int category, CAttributeArray& list) { return SaveAttributeList(category, list); });
    if (status != 1)
        ShowMessage(QStringLiteral("Error updating ItemBank list to Main Bank database."));
    return status;
}

int CMidMainBankEx::LoadSystemKeywordList(int category, CKeywordArray& list) {
    // Uses the system keyword count, so an unopened view loads nothing and still returns 1.
    return LoadCategoryList(list, category, GetSysKeywordCount(category), [&](int position, CKeyword& entry) {
        return GetSysKeywordRecord(category, position, entry);
    });
}

int CMidMainBankEx::LoadSystemKeywordLabels(CKeywordPack& pack) {
    return LoadCategoryLabels(
        pack, [&](int category, CKeyword& entry) { return GetSysKeywordLabelRecord(category, entry); });
}

// An add refused with kNameAlreadyUsed ends the save like any other failure, and that entry keeps
// its added mark.
int CMidMainBankEx::SaveSystemKeywordList(int category, CKeywordArray& list) {
    return SaveCategoryList(
        list, [&](CKeyword& entry) { return AddSysKeywordRecord(category, entry); },
        [&](const CKeyword& entry) { return DeleteSysKeywordRecord(category, entry.index); },
        [&](const CKeyword& entry) { return UpdateSysKeywordRecord(category, entry.index, entry); });
}

int CMidMainBankEx::SaveSystemKeywordLabels(const CKeywordPack& pack) {
    return SaveCategoryLabels(pack, [&](int category, const CKeyword& entry) {
        return UpdateSysKeywordLabelRecord(category, entry);
    });
}

// Labels are read only after all eight lists have loaded.
int CMidMainBankEx::LoadSystemKeywordSet(CKeywordPack& pack) {
    const int status = ForEachCategory(pack.GetSet(), [&](int category, CKeywordArray& list) {
        return LoadSystemKeywordList(category, list);
    });
    return status == 1 ? LoadSystemKeywordLabels(pack) : status;
}

// Lists are saved before labels; the first list failure skips the rest and the labels.
int CMidMainBankEx::SaveSystemKeywordSet(CKeywordPack& pack) {
    const int status = ForEachCategory(pack.GetSet(), [&](int category, CKeywordArray& list) {
        return SaveSystemKeywordList(category, list);
    });
    return status == 1 ? SaveSystemKeywordLabels(pack) : status;
}

// Same sequence as the attribute version: open the file, save the eight lists, and report any
// failure with one message.
int CMidMainBankEx::SaveSystemKeywordListsInFile(const QString& file, CKeywordSet& lists) {
    int status = OpenForMaintenance(file);
    if (status == 1)
        status = ForEachCategory(
            lists, [&](int category, CKeywordArray& list) { return SaveSystemKeywordList(category, list); });
    if (status != 1)
        ShowMessage(QStringLiteral("Error updating ItemBank list to Main Bank database."));
    return status;
}
