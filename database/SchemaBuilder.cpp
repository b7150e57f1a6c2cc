#include "database/SchemaBuilder.h"

#include "database/AdoError.h"
#include "database/DatabasePassword.h"
#include "database/Sqlite.h"

#include <QFile>
#include <QFileInfo>

namespace database {

bool CreateDatabaseFromScript(const QString& path, const QString& script, const QString& password,
                              QString* error) {
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("The file %1 exists already.").arg(path);
        return false;
    }
    try {
        sqlite::DatabaseHandle db = sqlite::OpenFile(path, true);
        sqlite::ExecuteAll(db.get(), QStringLiteral("BEGIN"));
        sqlite::ExecuteAll(db.get(), script);
        WriteFilePassword(db.get(), password);
        sqlite::ExecuteAll(db.get(), QStringLiteral("COMMIT"));
        return true;
    } catch (const CAdoError& failure) {
        QFile::remove(path);
        if (error)
            *error = failure.Description();
        return false;
    }
}

} // namespace database
