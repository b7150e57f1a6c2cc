// Schema upgrades of the main database's MAIN and INSTRUCTION tables. Each works on the file given
// by its path: it appends the columns of its layout and gives every existing row their start value.
#include "database/MidMainBankEx.h"
#include "model/UserIds.h"
#include "platform/Services.h"

namespace {

const CFieldDefinitionArray::Row k4XMainFields[] = {
    {"csDateLastDuplicated", ado::adVarWChar, 20},
    {"csDateLastAdded", ado::adVarWChar, 20},
    {"uMaskMode", ado::adInteger, 0},
    {"uReserved", ado::adInteger, 0},
};

const CFieldDefinitionArray::Row k4XInstructionFields[] = {
    {"uMaskMode", ado::adInteger, 0},
    {"csReserved", ado::adVarWChar, 20},
    {"uReserved1", ado::adInteger, 0},
    {"uReserved2", ado::adInteger, 0},
};

// The four further secondary users of the "6.5" layout, in MAIN and in INSTRUCTION.
const CFieldDefinitionArray::Row k65SecondaryUserFields[] = {
    {"secondary2_userid", ado::adInteger, 0},
    {"secondary3_userid", ado::adInteger, 0},
    {"secondary4_userid", ado::adInteger, 0},
    {"secondary5_userid", ado::adInteger, 0},
};

struct Initialisation {
    QString column;
    int value;
    QString failure;
};

QString FieldFailure(const char* field, const char* where) {
    return QStringLiteral("Error initialize field \"%1\" in %2.")
        .arg(QLatin1String(field), QLatin1String(where));
}

// The four secondary-user columns set to "no user", each with its own failure message.
std::vector<Initialisation> SecondaryUserInitialisations(const char* where) {
    std::vector<Initialisation> steps;
    for (const auto& field : k65SecondaryUserFields)
        steps.push_back({QString::fromLatin1(field.name), user_id::kNoUser, FieldFailure(field.name, where)});
    return steps;
}

// Adds the columns (a failure is shown and the upgrade goes on), then sets each initialised column
// in every row; the first failure is shown and ends the upgrade with its result.
int RunUpgrade(const CAdoHelper& ado, const QString& file, const QString& table, bool createTable,
               const CFieldDefinitionArray& fields, const QString& addFailure,
               const std::vector<Initialisation>& initialisations) {
    if (ado.AddNewFieldToTable(file, table, createTable, fields) != 1)
        platform::Prompt().Ok(addFailure);
    for (const Initialisation& step : initialisations) {
        const int status = ado.UpdateAllFieldDataInFile(file, table, step.column, step.value);
        if (status != 1) {
            platform::Prompt().Ok(step.failure);
            return status;
        }
    }
    return 1;
}

} // namespace

int CMidMainBankEx::Upgrade4XMainFields(const QString& file) {
    return RunUpgrade(ado_, file, QStringLiteral("MAIN"), true, CFieldDefinitionArray(k4XMainFields),
                      QStringLiteral("Error adding new fields to database table."),
                      {{QStringLiteral("uMaskMode"), 0, FieldFailure("nMaskMode", "Main database")},
                       {QStringLiteral("uReserved"), 0, FieldFailure("nReserved", "Main database")}});
}

int CMidMainBankEx::Upgrade65MainFields(const QString& file) {
    return RunUpgrade(ado_, file, QStringLiteral("MAIN"), false,
                      CFieldDefinitionArray(k65SecondaryUserFields),
                      QStringLiteral("Error adding new fields to Main database Main table."),
                      SecondaryUserInitialisations("Main database Main Table"));
}

int CMidMainBankEx::Upgrade4XInstructionFields(const QString& file) {
    const char* where = "Table Instruction of Main database";
    return RunUpgrade(ado_, file, QStringLiteral("INSTRUCTION"), true,
                      CFieldDefinitionArray(k4XInstructionFields),
                      QStringLiteral("Error adding new fields to database table."),
                      {{QStringLiteral("uMaskMode"), 0, FieldFailure("nMaskMode", where)},
                       {QStringLiteral("uReserved1"), 0, FieldFailure("nReserved1", where)},
                       {QStringLiteral("uReserved2"), 0, FieldFailure("nReserved2", where)}});
}

int CMidMainBankEx::Upgrade65InstructionFields(const QString& file) {
    return RunUpgrade(ado_, file, QStringLiteral("INSTRUCTION"), false,
                      CFieldDefinitionArray(k65SecondaryUserFields),
                      QStringLiteral("Error adding new fields to database table."),
                      SecondaryUserInitialisations("Table Instruction of Main database"));
}
