// The default difficulty and discrimination levels of the main database: DIFFDISCRIM (row t holds
// the bounds of question type t) and DIFFDISCRIMLABEL (the six level names).
#include "database/MidMainBankEx.h"
#include "model/DifficultyDiscriminationLevels.h"

namespace {

using Levels = CDifficultyDiscriminationLevels;

// The label columns in row order, with the working label each carries.
const struct {
    // Column name in the label table; both label methods walk this array in the same order, so a
    // label always goes back to the column it was read from.
    const char* column;
    Levels::Label label;
} kLabelColumns[] = {
    {"difficulty_1", Levels::Easy},
    {"difficulty_2", Levels::MediumDifficulty},
    {"difficulty_3", Levels::Difficult},
    {"discrimination_1", Levels::LowDiscrimination},
    {"discrimination_2", Levels::MediumDiscrimination},
    {"discrimination_3", Levels::HighDiscrimination},
};

// Stored column names. The difficulty pair maps to the bounds opposite to its suffixes, while the
// discrimination pair maps with them; reads and writes use the same mapping, so values round-trip.
const QString kDifficultyL = QStringLiteral("difficulty_L");
const QString kDifficultyH = QStringLiteral("difficulty_H");
const QString kDiscriminationL = QStringLiteral("discrimination_L");
const QString kDiscriminationH = QStringLiteral("discrimination_H");

} // namespace

// Reads the row whose record number equals the edit question type (type 3 reads row 3) into the
// edit bounds. Returns 0 when no type is set, the positioning status when the row cannot be
// reached, 0 after reporting an engine error, and 1 otherwise. Bounds set before a failing read
// keep their new values.
int CMidMainBank::GetDiffDiscrimRecord(Levels& levels) {
    const int type = levels.GetEditQuestionType();
    if (type == 0)
        return 0;
    const int status = ado_.ADO_PutCurrentRecordNumber(diffDiscrim_, type);
    if (status != 1)
        return status;
    try {
        // difficulty_L is the type's upper difficulty bound, difficulty_H its lower one.
        levels.SetEditDifficultyUpper(ado_.GetFieldFloat(diffDiscrim_, kDifficultyL));
        levels.SetEditDifficultyLower(ado_.GetFieldFloat(diffDiscrim_, kDifficultyH));
        // Unlike difficulty, discrimination_L holds the lower bound and discrimination_H the upper
        // one.
        levels.SetEditDiscriminationLower(ado_.GetFieldFloat(diffDiscrim_, kDiscriminationL));
        levels.SetEditDiscriminationUpper(ado_.GetFieldFloat(diffDiscrim_, kDiscriminationH));
        return 1;
    } catch (const CAdoError& error) {
        ado_.ReportComError(error, QStringLiteral("GetDiffDiscrimRecord"));
        return 0;
    }
}

// Writes the four edit bounds back into the row of the edit type, with the same column mapping as
// GetDiffDiscrimRecord. It returns 0 for type 0, the positioning status, or StoreRow's result.
int CMidMainBank::UpdateDiffDiscrimRecord(const Levels& levels) {
    const int type = levels.GetEditQuestionType();
    if (type == 0)
        return 0;
    const int status = ado_.ADO_PutCurrentRecordNumber(diffDiscrim_, type);
    if (status != 1)
        return status;
    return StoreRow(diffDiscrim_, false, QStringLiteral("UpdateDiffDiscrimRecord"), [&] {
        ado_.SetFieldFloat(diffDiscrim_, kDifficultyL, levels.GetEditDifficultyUpper());
        ado_.SetFieldFloat(diffDiscrim_, kDifficultyH, levels.GetEditDifficultyLower());
        ado_.SetFieldFloat(diffDiscrim_, kDiscriminationL, levels.GetEditDiscriminationLower());
        ado_.SetFieldFloat(diffDiscrim_, kDiscriminationH, levels.GetEditDiscriminationUpper());
    });
}

// The label table has its labels in record 1. Each of the six columns is read through one reused
// buffer into its working label. If an engine error occurs, the labels already read stay set.
int CMidMainBank::GetDiffDiscrimLabelRecord(Levels& levels) {
    const int status = ado_.ADO_PutCurrentRecordNumber(diffDiscrimLabel_, 1);
    if (status != 1)
        return status;
    try {
        QString text;
        for (const auto& column : kLabelColumns) {
            ado_.GetFieldString(diffDiscrimLabel_, QString::fromLatin1(column.column), text);
            levels.SetWorkingLabel(column.label, text);
        }
        return 1;
    } catch (const CAdoError& error) {
        ado_.ReportComError(error, QStringLiteral("GetDiffDiscrimLabelRecord"));
        return 0;
    }
}

// Writes all six working labels into record 1, in kLabelColumns order.
int CMidMainBank::UpdateDiffDiscrimLabelRecord(const Levels& levels) {
    const int status = ado_.ADO_PutCurrentRecordNumber(diffDiscrimLabel_, 1);
    if (status != 1)
        return status;
    return StoreRow(diffDiscrimLabel_, false, QStringLiteral("UpdateDiffDiscrimLabelRecord"), [&] {
        for (const auto& column : kLabelColumns)
            ado_.SetFieldString(diffDiscrimLabel_, QString::fromLatin1(column.column),
                                levels.GetWorkingLabel(column.label));
    });
}

// Labels are read first and kept through CopyLabelsToStored. Then each type from 1 to kTypeCount
// is made the edit type, because GetDiffDiscrimRecord reads the row of that type.
// StoreThresholdsOfType must run before the next pass overwrites the edit bounds. The first
// failure shows one message and returns its status, so later types are not read.
int CMidMainBankEx::LoadDifficultyDiscriminationSettings(Levels& levels) {
    const QString failure =
        QStringLiteral("Error getting Difficulty and Discrimination information from MainBank Database.");
    int status = GetDiffDiscrimLabelRecord(levels);
    if (status != 1) {
        ShowMessage(failure);
        return status;
    }
    levels.CopyLabelsToStored();
    for (int type = 1; type <= Levels::kTypeCount; ++type) {
        levels.SetEditQuestionType(type);
        status = GetDiffDiscrimRecord(levels);
        if (status != 1) {
            ShowMessage(failure);
            return status;
        }
        levels.StoreThresholdsOfType();
    }
    return 1;
}

// Mirrors the load: stored labels are copied into the working ones before they are written. For
// each type, LoadThresholdsOfType fills the edit bounds before the row is written. A failed label
// write skips every row, and any failure stops the loop and shows a single message.
int CMidMainBankEx::SaveDifficultyDiscriminationSettings(Levels& levels) {
    levels.CopyLabelsFromStored();
    int status = UpdateDiffDiscrimLabelRecord(levels);
    for (int type = 1; status == 1 && type <= Levels::kTypeCount; ++type) {
        levels.SetEditQuestionType(type);
        levels.LoadThresholdsOfType();
        status = UpdateDiffDiscrimRecord(levels);
    }
    if (status != 1)
        ShowMessage(
            QStringLiteral("Error updating Difficulty and Discrimination information to MainBank Database."));
    return status;
}
