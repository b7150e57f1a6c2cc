/*
 * Turns result codes into the system message text used by the error report, and builds the what()
 * string of CAdoError.
 */
#include "database/AdoError.h"

namespace ado {

QString SystemMessage(int hresult) {
    switch (hresult) {
    case E_FAIL:
        return QStringLiteral("Unspecified error");
    case E_UNEXPECTED:
        return QStringLiteral("Catastrophic failure");
    case STG_E_FILENOTFOUND:
        return QStringLiteral("The file could not be found.");
    case STG_E_ACCESSDENIED:
        return QStringLiteral("Access Denied.");
    case STG_E_MEDIUMFULL:
        return QStringLiteral("There is insufficient disk space to complete operation.");
    case STG_E_INVALIDHEADER:
        return QStringLiteral("The file is not a valid database or is damaged.");
    default:
        break;
    }
    const unsigned int bits = static_cast<unsigned int>(hresult);
    // Codes in this band that the switch did not name are numbered from 0x80040200. For example,
    // 0x80040E14 gives 0xC14, shown as "IDispatch error #3092".
    if (bits > 0x80040200u && bits <= 0x8004FFFFu)
        return QStringLiteral("IDispatch error #%1").arg(bits - 0x80040200u);
    return QString::asprintf("Unknown error 0x%0X", bits);
}

} // namespace ado

// what() holds the code as eight lowercase hex digits, then ": " and the description, e.g.
// "80004005: ..." for E_FAIL.
CAdoError::CAdoError(int hresult, const QString& description, const QString& source)
    : hresult_(hresult), description_(description), source_(source),
      what_(QString::asprintf("%08x: ", static_cast<unsigned int>(hresult)).toStdString() +
            description.toStdString()) {}
