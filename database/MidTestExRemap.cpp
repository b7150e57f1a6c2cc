#include "database/MidTestEx.h"
#include "model/Instruction.h"
#include "model/ItemBank.h"
#include "model/QuestionParts.h"
#include "model/RecordLists.h"

// The remapping of a migrated test to the users, item banks and instructions of the installation
// it was carried into.

namespace {

// The index of the record a migrated record was carried into; -1 when it is not in the list or
// was not carried.
template <typename List>
int CarriedIndex(const List& list, int oldIndex) {
    const auto* record = list.FindByKey(oldIndex);
    return record && record->GetCounterpart() ? record->GetCounterpart()->GetId() : -1;
}

} // namespace

int CMidTestEx::RemapTestUsers(int primaryUserId, const std::array<int, 5>& secondaryUserIds) {
    QVariantList ids{primaryUserId};
    for (const int id : secondaryUserIds)
        ids << id;
    return Guarded("RemapTestUsers", [&] {
        return Ado().ExecuteSQL(Connection(),
                                QStringLiteral("UPDATE Info SET primary_userid = ?1, secondary_userid = ?2, "
                                               "secondary2_userid = ?3, secondary3_userid = ?4, "
                                               "secondary4_userid = ?5, secondary5_userid = ?6;"),
                                ids);
    });
}

int CMidTestEx::RemapItemBankAndInstructionIndexes(const CItemBankArray& itemBanks,
                                                   const CInstructionArray& instructions) {
    const QString operation = QStringLiteral("RemapItemBankAndInstructionIndexes");
    return Guarded("RemapItemBankAndInstructionIndexes", [&] {
        const CAdoHelper& ado = Ado();
        const AdoRecordsetPtr& questions = QuestionsTable();
        const int rows = ado.ADO_GetRecordCount(questions);
        if (rows == 0)
            return 1;
        // Indexes of old and new installations overlap: a half-remapped test could not be told
        // apart, so the rows change together.
        return RunInTransaction([&] {
            for (int row = 1; row <= rows; ++row) {
                int status = ado.ADO_PutCurrentRecordNumber(questions, row);
                if (status != 1)
                    return status;
                const int type = ado.GetFieldRawLong(questions, QStringLiteral("ques_type"));
                if (type == kInstructionType) {
                    const int index = ado.GetFieldRawLong(questions, QStringLiteral("ques_index"));
                    ado.SetFieldLong(questions, QStringLiteral("ques_index"),
                                     CarriedIndex(instructions, index));
                    status = ado.UpdateRecord(questions, false, operation);
                } else {
                    const int bankIndex =
                        CarriedIndex(itemBanks, ado.GetFieldRawLong(questions, QStringLiteral("bank_index")));
                    const int number = ado.GetFieldRawLong(questions, QStringLiteral("test_ques_no"));
                    const int matchIndex = ado.GetFieldLong(questions, QStringLiteral("match_index"));
                    ado.SetFieldLong(questions, QStringLiteral("bank_index"), bankIndex);
                    status = ado.UpdateRecord(questions, false, operation);
                    // The entry's POSTBACK row is the one with its number and pair, wherever it lies.
                    if (status == 1 && type >= kTrueFalseType && type <= kMatchingType)
                        status = ado.ExecuteSQL(Connection(),
                                                QStringLiteral("UPDATE POSTBACK SET bank_index = ?1 WHERE "
                                                               "test_ques_no = ?2 AND match_index = ?3"),
                                                {bankIndex, number, matchIndex});
                }
                if (status != 1)
                    return status;
            }
            return 1;
        });
    });
}
