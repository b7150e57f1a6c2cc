#pragma once

#include "database/AdoRecordset.h"

namespace database {

// Drops the edit or new row left pending on a recordset after a write broke off half-way, so that
// the next move does not store it. A recordset whose connection is gone has nothing pending any
// more.
inline void CancelPendingEdit(const AdoRecordsetPtr& rs) {
    try {
        if (rs && rs->IsOpen() && rs->GetEditMode() != CAdoRecordset::adEditNone)
            rs->CancelUpdate();
    } catch (const CAdoError&) {
    }
}

} // namespace database
