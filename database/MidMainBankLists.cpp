// Whole lists of item banks and instructions read from the user's views of the main database.
#include "database/MidMainBankEx.h"
#include "model/RecordLists.h"
#include "model/SelectionCriteria.h"

namespace {

// Appends one record per row of a view, numbered by row. A failed read drops its record and ends
// the load; the records read before stay.
template <typename List, typename Read>
int LoadRecordList(List& list, int rows, const Read& read) {
    using Record = typename List::Element;
    for (int position = 1; position <= rows; ++position) {
        auto record = std::make_unique<Record>();
        const int status = read(position, *record);
        if (status != 1)
            return status;
        record->SetListNumber(position);
        list.Add(std::move(record));
    }
    return 1;
}

// Brings a list up to date with the rows of a view: a row whose record is listed updates it, any
// other row is appended (without a side-index entry of its own); each gets its row number and one
// side-index entry naming its place in the list, in row order, and the user's access state.
// Records without a row keep list number -1.
template <typename List, typename Read, typename Copy>
int RefreshRecordList(List& list, int rows, int userId, const Read& read, const Copy& copy) {
    using Record = typename List::Element;
    list.ClearSideIndex();
    list.ResetListNumbers();
    for (int position = 1; position <= rows; ++position) {
        auto scratch = std::make_unique<Record>();
        const int status = read(position, *scratch);
        if (status != 1)
            return status;
        int at = -1;
        Record* element = list.FindByKey(record_list::KeyOf(*scratch), &at);
        if (element) {
            copy(*element, *scratch);
        } else {
            element = scratch.get();
            at = list.Append(std::move(scratch));
        }
        element->SetListNumber(position);
        list.AppendToSideIndex(at);
        element->UpdateAccessState(userId);
    }
    return 1;
}

} // namespace

// --- Item banks ----------------------------------------------------------------------------------

int CMidMainBankEx::LoadItemBankList(CItemBankArray& list) {
    const int refreshed = ado_.RefreshRecordset(UserMainView());
    if (refreshed != 1)
        return refreshed;
    return LoadRecordList(
        list, ado_.ADO_GetRecordCount(UserMainView()),
        [&](int position, CItemBank& itemBank) { return GetMainBankRecord(position, itemBank); });
}

int CMidMainBankEx::RefreshItemBankList(CItemBankArray& list, const CSelectionCriteria& criteria) {
    SearchItemBanks(criteria);
    return RefreshRecordList(
        list, ado_.ADO_GetRecordCount(UserMainView()), criteria.GetUserId(),
        [&](int position, CItemBank& itemBank) { return GetMainBankRecord(position, itemBank); },
        [](CItemBank& element, const CItemBank& row) { element.CopyFrom(row, true); });
}

int CMidMainBankEx::AddPendingItemBanks(CItemBankArray& list) {
    for (CItemBank& itemBank : list) {
        if (!itemBank.IsPendingMainUpdate())
            continue;
        const int status = CreateItemBankWithRetry(itemBank);
        if (status != 1)
            return status;
        itemBank.SetPendingMainUpdate(false);
    }
    return 1;
}

int CMidMainBankEx::AddPendingItemBanksInFile(const QString& file, CItemBankArray& list) {
    int status = OpenForMaintenance(file);
    if (status == 1)
        status = AddPendingItemBanks(list);
    if (status != 1)
        ShowMessage(QStringLiteral("Error updating ItemBank list to Main Bank database."));
    return status;
}

// --- Instructions --------------------------------------------------------------------------------

int CMidMainBankEx::LoadInstructionList(CInstructionArray& list) {
    const int refreshed = ado_.RefreshRecordset(UserInstructionView());
    if (refreshed != 1)
        return refreshed;
    return LoadRecordList(list, GetInstructionCount(), [&](int position, CInstruction& instruction) {
        return GetInstructionRecord(position, instruction, kInstructionHeader);
    });
}

int CMidMainBankEx::RefreshInstructionList(CInstructionArray& list, int userId) {
    const int refreshed = ado_.RefreshRecordset(UserInstructionView());
    if (refreshed != 1)
        return refreshed;
    return RefreshRecordList(
        list, GetInstructionCount(), userId,
        [&](int position, CInstruction& instruction) {
            return GetInstructionRecord(position, instruction, kInstructionHeader);
        },
        [](CInstruction& element, const CInstruction& row) { element.CopyFrom(row); });
}
