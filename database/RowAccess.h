#pragma once

#include "database/AdoHelper.h"
#include "database/AdoRecordset.h"
#include "database/PendingEdit.h"

#include <QString>

// Small helpers of the table classes that read and edit rows of their own recordsets (with
// CancelPendingEdit of PendingEdit.h).
namespace database {

// The recordset behind the handle; raises adErrObjectClosed when it is empty or closed, so that
// the caller's handler reports it as any other failure of the operation.
inline CAdoRecordset& OpenRecordset(const AdoRecordsetPtr& rs) {
    if (!rs || !rs->IsOpen())
        throw CAdoError(ado::adErrObjectClosed, QStringLiteral("The recordset is not open."),
                        QStringLiteral("ADODB.Recordset"));
    return *rs;
}

// The text of a field of the current row (Null reads empty); raises.
inline QString FieldText(const CAdoHelper& ado, const AdoRecordsetPtr& rs, const QString& name) {
    QString text;
    ado.GetFieldString(rs, name, text);
    return text;
}

} // namespace database
