// The shared instructions of the main database (table INSTRUCTION).
#include "database/MidMainBankEx.h"
#include "model/Instruction.h"
#include "model/UserIds.h"

namespace {

// Field counts of the INSTRUCTION layouts: 7 base, 11 with the "4.X" columns, 15 with the five
// secondary users of "6.5".
constexpr int kBaseInstructionFields = 7;
// A field count above this is taken as the layout that also has secondary2_userid to
// secondary5_userid, so an 11- or 12-field table keeps only the first secondary user.
constexpr int kSecondaryUsersFrom = 12;

// The single statement that finds one instruction by its index, with the index bound to ?1;
// reading, updating and deleting by index all use it.
const QString kSelectInstructionByIndex = QStringLiteral("select * from INSTRUCTION where instruct_index=?1");

// Slot 1 has an unnumbered column; any other slot carries its number, so slot 3 gives
// "secondary3_userid".
QString SecondaryUserColumn(int slot) {
    return slot == 1 ? QStringLiteral("secondary_userid") : QStringLiteral("secondary%1_userid").arg(slot);
}

} // namespace

// --- Row reader and writer -----------------------------------------------------------------------

void CMidMainBank::ReadInstruction(const AdoRecordsetPtr& rs, CInstruction& instruction, int parts) const {
    // The field count of the recordset decides which layout is read, so one reader serves tables
    // of every layout.
    const int fields = ado_.GetFieldCount(rs);
    QString text;
    // The caller picks the header, the contents or both with the bits of parts; a group not asked
    // for leaves those members of instruction as they were.
    if ((parts & kInstructionHeader) != 0) {
        ado_.GetFieldString(rs, QStringLiteral("instruct_name"), text);
        instruction.SetName(text);
        instruction.SetId(ado_.GetFieldRawLong(rs, QStringLiteral("instruct_index")));
        instruction.SetPrimaryUserId(ado_.GetFieldRawLong(rs, QStringLiteral("primary_userid")));
        instruction.SetSecondaryUserId(1, ado_.GetFieldRawLong(rs, SecondaryUserColumn(1)));
        // Without the columns of the further secondary users, slots 2 and up keep whatever
        // instruction already held.
        if (fields > kSecondaryUsersFrom) {
            for (int slot = 2; slot <= kSecondaryUserCount; ++slot)
                instruction.SetSecondaryUserId(slot, ado_.GetFieldRawLong(rs, SecondaryUserColumn(slot)));
        }
        // The boolean column is kept as 1 or 0 in the instruction.
        instruction.SetPublicUse(ado_.GetFieldBool(rs, QStringLiteral("public_use")) ? 1 : 0);
        ado_.GetFieldString(rs, QStringLiteral("date_used"), text);
        // A date text that contains "Invalid" becomes an empty date, so the instruction never
        // holds that text as its date.
        instruction.SetDateUsed(text.contains(QStringLiteral("Invalid")) ? QString() : text);
        // Only the layouts of more than 7 fields have the mask mode, the two reserved numbers and
        // csReserved, which holds the name of the first secondary user.
        if (fields > kBaseInstructionFields) {
            instruction.SetMaskMode(
                static_cast<std::uint32_t>(ado_.GetFieldLong(rs, QStringLiteral("uMaskMode"))));
            instruction.SetReserved1(ado_.GetFieldLong(rs, QStringLiteral("uReserved1")));
            instruction.SetReserved2(ado_.GetFieldLong(rs, QStringLiteral("uReserved2")));
            ado_.GetFieldString(rs, QStringLiteral("csReserved"), text);
            instruction.SetSecondaryUserName(1, text);
        }
    }
    if ((parts & kInstructionContents) != 0) {
        ado_.GetFieldString(rs, QStringLiteral("instruct_contents"), text);
        instruction.SetContents(text);
    }
}

// withIndex is true only when adding a row; an update finds its row by the index and leaves that
// column alone.
void CMidMainBank::WriteInstruction(const AdoRecordsetPtr& rs, const CInstruction& instruction,
                                    bool withIndex) const {
    const int fields = ado_.GetFieldCount(rs);
    ado_.SetFieldString(rs, QStringLiteral("instruct_name"), instruction.GetName());
    ado_.SetFieldString(rs, QStringLiteral("instruct_contents"), instruction.GetContents());
    if (withIndex)
        ado_.SetFieldLong(rs, QStringLiteral("instruct_index"), instruction.GetId());
    // The primary user and the first secondary user exist in every layout and are always written.
    ado_.SetFieldLong(rs, QStringLiteral("primary_userid"), instruction.GetPrimaryUserId());
    ado_.SetFieldLong(rs, SecondaryUserColumn(1), instruction.GetSecondaryUserId(1));
    // A table without the further secondary users has nowhere to keep them.
    if (fields > kSecondaryUsersFrom) {
        for (int slot = 2; slot <= kSecondaryUserCount; ++slot)
            ado_.SetFieldLong(rs, SecondaryUserColumn(slot), instruction.GetSecondaryUserId(slot));
    }
    ado_.SetFieldBool(rs, QStringLiteral("public_use"), instruction.IsPublicUse());
    // An instruction without a date leaves date_used untouched, so an update never clears a stored
    // date.
    if (instruction.HasDateUsed())
        ado_.SetFieldString(rs, QStringLiteral("date_used"), instruction.GetDateUsed());
    if (fields > kBaseInstructionFields) {
        ado_.SetFieldLong(rs, QStringLiteral("uMaskMode"),
                          static_cast<std::int32_t>(instruction.GetMaskMode()));
        ado_.SetFieldString(rs, QStringLiteral("csReserved"), instruction.GetSecondaryUserName(1));
        // Both reserved columns are written as zero whatever the instruction holds; the values
        // read into Reserved1 and Reserved2 are not stored back.
        ado_.SetFieldShort(rs, QStringLiteral("uReserved1"), 0);
        ado_.SetFieldShort(rs, QStringLiteral("uReserved2"), 0);
    }
}

// --- Single rows ---------------------------------------------------------------------------------

int CMidMainBank::GetInstructionRecord(int position, CInstruction& instruction, int parts) {
    // Moves the shared userInstructions_ recordset to position; any status other than 1 is passed
    // back unchanged and nothing is read.
    const int status = ado_.ADO_PutCurrentRecordNumber(userInstructions_, position);
    if (status != 1)
        return status;
    try {
        // Reads at the position just set, so the two steps must stay in this order.
        ReadInstruction(userInstructions_, instruction, parts);
        return 1;
    } catch (const CAdoError& error) {
        ado_.ReportComError(error, QStringLiteral("GetInstructionRecord"));
        return 0;
    }
}

int CMidMainBank::GetInstructionRecordByIndex(int instructionIndex, CInstruction& instruction) {
    try {
        AdoRecordsetPtr rs;
        // Any status other than 1, such as when no row has this index, is returned as is.
        const int status =
            ado_.GetNonEmptyTableViaSQL(conn_, rs, kSelectInstructionByIndex, {instructionIndex});
        if (status != 1)
            return status;
        // Both groups are always read here, unlike the positional read, which lets the caller
        // choose.
        ReadInstruction(rs, instruction, kInstructionHeader | kInstructionContents);
        ado_.CloseTable(rs);
        return 1;
    } catch (const CAdoError& error) {
        ado_.ReportComError(error, QStringLiteral("GetInstructionRecordByIndex"));
        return 0;
    }
}

int CMidMainBank::AddInstructionRecord(CInstruction& instruction) {
    // -1 means the count or the MAX query failed; an empty table gives 0, so the first instruction
    // gets index 1, and a largest index of 41 gives 42.
    const int largest = GetMaxInstructionIndex();
    if (largest < 0)
        return 0;
    // The new index stays on the caller's instruction even when storing the row then fails.
    instruction.SetId(largest + 1);
    return AddInstructionRecordRaw(instruction);
}

int CMidMainBank::AddInstructionRecordRaw(const CInstruction& instruction) {
    // The row goes through userInstructions_ with its index written; allInstructions_ is requeried
    // afterwards so it also holds the new row, and the requery's status becomes the result.
    const int status = StoreRow(userInstructions_, true, QStringLiteral("AddInstructionRecordRaw"),
                                [&] { WriteInstruction(userInstructions_, instruction, true); });
    if (status != 1)
        return status;
    return RequeryIfOpen(allInstructions_);
}

int CMidMainBank::UpdateInstructionRecordByIndex(const CInstruction& instruction) {
    const QString operation = QStringLiteral("UpdateInstructionRecordByIndex");
    try {
        AdoRecordsetPtr rs;
        const int status =
            ado_.GetNonEmptyTableViaSQL(conn_, rs, kSelectInstructionByIndex, {instruction.GetId()});
        if (status != 1)
            return status;
        // The index is left out because it is the key that selected this row.
        WriteInstruction(rs, instruction, false);
        return ado_.UpdateRecord(rs, true, operation);
    } catch (const CAdoError& error) {
        ado_.ReportComError(error, operation);
        return 0;
    }
}

int CMidMainBank::DeleteInstructionRecordByIndex(int instructionIndex) {
    // The row is selected by index, and both instruction recordsets are handed along with the
    // statement.
    return DeleteSelectedRow(kSelectInstructionByIndex, {instructionIndex},
                             QStringLiteral("DeleteInstructionRecordByIndex"),
                             {&userInstructions_, &allInstructions_});
}

// --- Counts --------------------------------------------------------------------------------------

int CMidMainBank::GetInstructionCount() {
    // Counts only the rows of the currently open userInstructions_, which can be fewer than the
    // table holds.
    return ado_.ADO_GetRecordCount(userInstructions_);
}

int CMidMainBank::GetInstructionRowCount() {
    int count = 0;
    try {
        // Counts every row of the table whatever its user, independent of any open recordset.
        if (ado_.GetRecordCountViaSQL(conn_, QStringLiteral("select instruct_index from INSTRUCTION "),
                                      count) == 1)
            return count;
    } catch (const CAdoError& error) {
        ado_.ReportComError(error, QStringLiteral("GetInstructionRowCount"));
    }
    // Reached both when the helper gives a status other than 1 and after a caught error; -1 tells
    // callers the count is unknown.
    ShowMessage(QStringLiteral("Error retrieving the record count for instruction."));
    return -1;
}

int CMidMainBank::GetMaxInstructionIndex() {
    // The count comes first so an empty table answers 0 without running MAX, which returns NULL on
    // no rows.
    const int rows = GetInstructionRowCount();
    if (rows < 0)
        return -1;
    if (rows == 0)
        return 0;
    try {
        int largest = 0;
        if (ado_.GetFirstRowFieldLong(conn_,
                                      QStringLiteral("select MAX(instruct_index) as maxnum from INSTRUCTION"),
                                      QStringLiteral("maxnum"), largest) != 1)
            return -1;
        // A negative largest index is clamped to 0, so the next index is at least 1.
        return largest < 0 ? 0 : largest;
    } catch (const CAdoError& error) {
        ado_.ReportComError(error, QStringLiteral("GetMaxInstructionIndex"));
        return -1;
    }
}

int CMidMainBank::GetInstructionFieldCount() const {
    return ado_.GetFieldCount(userInstructions_);
}

int CMidMainBank::CountUserInstructions(int userId) {
    // The all-users id drops the where clause and its parameter; any other id counts only the rows
    // it owns as primary user.
    const bool everyone = userId == user_id::kAllUsers;
    const QString sql = QStringLiteral("select * from INSTRUCTION ") +
                        (everyone ? QString() : QStringLiteral(" where (primary_userid=?1)")) +
                        QStringLiteral("ORDER BY instruct_name");
    try {
        AdoRecordsetPtr rs;
        // The count of a table that opened is returned; on any other status or a caught error the
        // message below is shown and -1 returned.
        if (ado_.OpenTable(conn_, rs, sql, everyone ? QVariantList() : QVariantList{userId}) == 1)
            return ado_.ADO_GetRecordCount(rs);
    } catch (const CAdoError& error) {
        ado_.ReportComError(error, QStringLiteral("CountUserInstructions"));
    }
    ShowMessage(QStringLiteral("Error opening instruction table."));
    return -1;
}

// --- Retries -------------------------------------------------------------------------------------

int CMidMainBankEx::CreateInstructionWithRetry(CInstruction& instruction) {
    const QString question =
        QStringLiteral("A conflict has occurred while creating a new instruction\n\"%1\".\n"
                       "This occurs when two or more users try to create a new\n"
                       "instruction at the same time.\nDo you want to retry?")
            .arg(instruction.GetName());
    // Two users adding at once can compute the same largest index plus one; an integrity violation
    // is treated as that conflict, and each retry runs AddInstructionRecord again, so the index is
    // computed anew.
    return RetryOnConflict(ado::DB_E_INTEGRITYVIOLATION, 0, question,
                           [&] { return AddInstructionRecord(instruction); });
}

int CMidMainBankEx::UpdateInstructionWithRetry(const CInstruction& instruction) {
    const QString question =
        QStringLiteral("A conflict has occurred while updating the instruction\n\"%1\".\n"
                       "This occurs when two or more users try to update the\n"
                       "instruction at the same time.\nDo you want to retry?")
            .arg(instruction.GetName());
    // For an update, E_FAIL is the status treated as a conflict worth asking the user to retry.
    return RetryOnConflict(ado::E_FAIL, 0, question,
                           [&] { return UpdateInstructionRecordByIndex(instruction); });
}

int CMidMainBankEx::StampAndUpdateInstruction(CInstruction& instruction, int dateMask) {
    // The dates are stamped on the caller's instruction before the update, so they stay stamped
    // even when the update fails.
    instruction.StampDates(dateMask);
    return UpdateInstructionWithRetry(instruction);
}
