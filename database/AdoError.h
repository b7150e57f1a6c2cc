#pragma once

#include <QString>
#include <exception>
#include <string>

// Status values of the database layer that are COM result codes (HRESULT bit patterns held in an
// int), and the ADO type numbers the layer reports for columns.
namespace ado {

constexpr int Hresult(unsigned int bits) {
    return static_cast<int>(bits);
}

// Passed up without a message: a record or file locked by another workstation.
inline constexpr int E_FAIL = Hresult(0x80004005u);
// Passed up without a message by record updates: a unique key is already taken.
inline constexpr int DB_E_INTEGRITYVIOLATION = Hresult(0x80040E2Fu);
// Passed up without a message by record deletes: the row was deleted by another user.
inline constexpr int DB_E_DELETEDROW = Hresult(0x80040E23u);
// The database password does not match the file's.
inline constexpr int DB_SEC_E_AUTH_FAILED = Hresult(0x80040E4Du);
// Compaction: the destination file exists and could not be removed.
inline constexpr int DB_E_DUPLICATEDATASOURCE = Hresult(0x80040E17u);

inline constexpr int E_UNEXPECTED = Hresult(0x8000FFFFu);
inline constexpr int DB_E_CANTCONVERTVALUE =
    Hresult(0x80040E07u); // a value that does not fit the column type
inline constexpr int DB_SEC_E_PERMISSIONDENIED = Hresult(0x80040E09u); // a read-only file
inline constexpr int DB_E_ERRORSINCOMMAND = Hresult(0x80040E14u);      // a statement the engine refuses
inline constexpr int DB_E_NOTABLE = Hresult(0x80040E37u);              // no such table
inline constexpr int DB_E_DUPLICATECOLUMNID = Hresult(0x80040E3Eu);    // the column exists already
inline constexpr int DB_E_DATAOVERFLOW = Hresult(0x80040E57u);         // a text longer than its column
inline constexpr int STG_E_FILENOTFOUND = Hresult(0x80030002u);
inline constexpr int STG_E_ACCESSDENIED = Hresult(0x80030005u);
inline constexpr int STG_E_MEDIUMFULL = Hresult(0x80030070u);
inline constexpr int STG_E_INVALIDHEADER = Hresult(0x800300FBu);  // not a database file, or a damaged one
inline constexpr int adErrNoCurrentRecord = Hresult(0x800A0BCDu); // BOF or EOF, or no current row
inline constexpr int adErrInvalidArgument = Hresult(0x800A0BB9u);
inline constexpr int adErrIllegalOperation = Hresult(0x800A0C93u);
inline constexpr int adErrFeatureNotAvailable = Hresult(0x800A0CB3u); // the recordset cannot be updated
inline constexpr int adErrItemNotFound = Hresult(0x800A0CC1u);        // no field of that name
inline constexpr int adErrObjectClosed = Hresult(0x800A0E78u);

// Column types (ADO DataTypeEnum values) and their defined sizes.
enum DataType : int {
    adEmpty = 0,
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adDate = 7,
    adBoolean = 11,
    adBigInt = 20,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adLongVarBinary = 205,
};

// The defined size of a text column without a declared length (a memo column).
inline constexpr int kMemoDefinedSize = 536870910;

// The system message text of a result code, as the error report shows it.
QString SystemMessage(int hresult);

} // namespace ado

// A failure raised by a database call: the result code with the engine's or the layer's
// explanation. The access layer catches it where its operations say so and reports it; field
// access and the recordset's own calls let it reach the caller.
class CAdoError : public std::exception {
public:
    CAdoError(int hresult, const QString& description, const QString& source = QStringLiteral("SQLite"));

    int Error() const { return hresult_; }
    const QString& Description() const { return description_; }
    const QString& Source() const { return source_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    int hresult_;
    QString description_;
    QString source_;
    std::string what_;
};
