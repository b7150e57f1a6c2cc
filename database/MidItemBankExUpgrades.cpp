// The upgrades of item-bank files and the remaps of their identities.
#include "database/FieldDefinition.h"
#include "database/MidItemBankEx.h"
#include "database/StoredPathRemap.h"
#include "platform/Services.h"

namespace {

// Message shown whenever an AddNewFieldToTable call in the 4.x upgrades does not return 1; such a
// failure is only reported and never stops the upgrade.
const QString kFieldsNotAdded = QStringLiteral("Error adding new fields to database table.");

// Each row gives a column name, its ADO type and a third value, which is 0 for the integer columns
// and a width for the wide-text columns (40 here).
const CFieldDefinitionArray::Row kMiscFields[] = {
    {"nIndexLastForObjective", ado::adInteger, 0},
    {"csHeader", ado::adVarWChar, 40},
    {"csFooter", ado::adVarWChar, 40},
};

// The one OBJECTIVE column; Upgrade4XAddFields sets it to -1 in every row right after adding it.
const CFieldDefinitionArray::Row kObjectiveFields[] = {
    {"nIndexLastForQuestion", ado::adInteger, 0},
};

// IBINFO columns of the 4.x upgrade; of these only uMaskMode and uReserved are then initialized,
// both to 0.
const CFieldDefinitionArray::Row kInfo4XFields[] = {
    {"csDateLastDuplicated", ado::adVarWChar, 20},
    {"csDateLastAdded", ado::adVarWChar, 20},
    {"uMaskMode", ado::adInteger, 0},
    {"uReserved", ado::adInteger, 0},
};

// Upgrade65AddSecondaryUsers adds these columns and then loops over this same array to set each to
// -1, so a row added here is also initialized.
const CFieldDefinitionArray::Row kInfo65Fields[] = {
    {"secondary2_userid", ado::adInteger, 0},
    {"secondary3_userid", ado::adInteger, 0},
    {"secondary4_userid", ado::adInteger, 0},
    {"secondary5_userid", ado::adInteger, 0},
};

void Tell(const QString& text) {
    platform::Prompt().Ok(text);
}

} // namespace

// Adds the MISC columns, then one blank record. A failed column add is only reported. The result
// is the blank-record status, which stays 0 when that call throws.
int CMidItemBankEx::Upgrade4XAddMiscTable(const QString& path) {
    if (Ado().AddNewFieldToTable(path, QStringLiteral("MISC"), true, CFieldDefinitionArray(kMiscFields)) != 1)
        Tell(kFieldsNotAdded);
    // Starting at 0 makes a thrown CAdoError end in the failure prompt and a 0 return.
    int status = 0;
    try {
        status = Ado().AddNewBlankRecordToTable(path, QStringLiteral("MISC"), -1);
    } catch (const CAdoError& error) {
        Ado().ReportComError(error, QStringLiteral("AddNewBlankRecordToTable"));
    }
    if (status != 1)
        Tell(QStringLiteral("Error adding a new blank record to database table."));
    return status;
}

// Runs in a fixed order: the OBJECTIVE column, its -1 fill, the IBINFO columns, then the two 0
// fills. The first failed fill returns its status and skips the rest; 1 means every fill
// succeeded.
int CMidItemBankEx::Upgrade4XAddFields(const QString& path) {
    if (Ado().AddNewFieldToTable(path, QStringLiteral("OBJECTIVE"), false,
                                 CFieldDefinitionArray(kObjectiveFields)) != 1)
        Tell(kFieldsNotAdded);
    int status = Ado().UpdateAllFieldDataInFile(path, QStringLiteral("OBJECTIVE"),
                                                QStringLiteral("nIndexLastForQuestion"), -1);
    // This failure returns without a prompt of its own; the caller only gets the status.
    if (status != 1)
        return status;
    if (Ado().AddNewFieldToTable(path, QStringLiteral("IBINFO"), false,
                                 CFieldDefinitionArray(kInfo4XFields)) != 1)
        Tell(kFieldsNotAdded);
    status = Ado().UpdateAllFieldDataInFile(path, QStringLiteral("IBINFO"), QStringLiteral("uMaskMode"), 0);
    if (status != 1) {
        Tell(QStringLiteral("Error initialize field \"nMaskMode\" in database."));
        return status;
    }
    status = Ado().UpdateAllFieldDataInFile(path, QStringLiteral("IBINFO"), QStringLiteral("uReserved"), 0);
    if (status != 1) {
        Tell(QStringLiteral("Error initialize field \"nReserved\" in database."));
        return status;
    }
    return 1;
}

int CMidItemBankEx::Upgrade65AddSecondaryUsers(const QString& path, bool addExtension) {
    // With addExtension, "Bank1" becomes "Bank1.MDB"; otherwise the path is used as given.
    const QString file = addExtension ? path + QStringLiteral(".MDB") : path;
    if (Ado().AddNewFieldToTable(file, QStringLiteral("IBINFO"), false,
                                 CFieldDefinitionArray(kInfo65Fields)) != 1)
        Tell(QStringLiteral("Error adding new fields to IB database IBInfo table during 6.5 Upgrade."));
    // The columns are filled in array order; after the first failed fill, the later columns are
    // left as the add created them.
    for (const CFieldDefinitionArray::Row& field : kInfo65Fields) {
        const QString column = QString::fromLatin1(field.name);
        const int status = Ado().UpdateAllFieldDataInFile(file, QStringLiteral("IBINFO"), column, -1);
        if (status != 1) {
            Tell(QStringLiteral("Error initialize field \"%1\" in IB database IBInfo Table.").arg(column));
            return status;
        }
    }
    return 1;
}

// Returns the status of ExecuteSQLOnFile; folderPrefix is the single bound value of the statement
// that stored_path::RemapStatement builds for IBINFO.bank_path.
int CMidItemBankEx::RemapItemBankInfoPath(const QString& path, const QString& folderPrefix) {
    // Only a path that starts with the folder is made relative to it; the prefix is a value.
    return Ado().ExecuteSQLOnFile(
        path, stored_path::RemapStatement(QStringLiteral("IBINFO"), QStringLiteral("bank_path")),
        {folderPrefix});
}

// The UPDATE has no WHERE clause, so each row of IBInfo gets the same seven values, bound ?1 to ?7
// in parameter order on the already open Connection().
int CMidItemBankEx::RemapItemBankInfoUsers(int ownerId, int secondary1, int secondary2, int secondary3,
                                           int secondary4, int secondary5, int bankIndex) {
    return Ado().ExecuteSQL(
        Connection(),
        QStringLiteral("UPDATE IBInfo SET primary_userid = ?1, secondary_userid = ?2, "
                       "secondary2_userid = ?3, secondary3_userid = ?4, secondary4_userid = ?5, "
                       "secondary5_userid = ?6, bank_index = ?7;"),
        {ownerId, secondary1, secondary2, secondary3, secondary4, secondary5, bankIndex});
}
