// Schema changes, compaction and database passwords of the access layer.
#include "database/AdoHelper.h"
#include "database/DatabasePassword.h"
#include "database/Sqlite.h"
#include "platform/Files.h"

#include <QFile>
#include <QFileInfo>

namespace {

using database::sqlite::QuoteIdentifier;

// The one index this file manages. SetIndexUniqueType also uses it as the indexed column's name,
// because "%2" appears twice in its CREATE INDEX text.
const QString kIndexName = QStringLiteral("test_index");

// The column definition that an added field gets.
QString ColumnDefinition(const CFieldDefinition& field) {
    // Maps the field's ado type to an SQLite column declaration. Both text types get COLLATE
    // NOCASE, so comparisons and unique keys on them ignore case. Any type not listed throws
    // DB_E_CANTCONVERTVALUE. Inside AddNewFieldToTable that lands in its catch and is reported as
    // 25.
    QString type;
    switch (field.GetType()) {
    case ado::adInteger:
        type = QStringLiteral("INTEGER");
        break;
    case ado::adSmallInt:
        type = QStringLiteral("SMALLINT");
        break;
    case ado::adSingle:
        type = QStringLiteral("REAL");
        break;
    case ado::adDouble:
        type = QStringLiteral("DOUBLE");
        break;
    case ado::adDate:
        type = QStringLiteral("DATETIME");
        break;
    case ado::adBoolean: // a Yes/No column is never Null
        type = QStringLiteral("BOOLEAN NOT NULL DEFAULT 0");
        break;
    case ado::adVarWChar:
        // A size of 0 or less falls back to 255. For example, a size-50 field reads VARCHAR(50)
        // COLLATE NOCASE and a size-0 field reads VARCHAR(255) COLLATE NOCASE.
        type = QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(field.GetSize() > 0 ? field.GetSize() : 255);
        break;
    case ado::adLongVarWChar:
        type = QStringLiteral("TEXT COLLATE NOCASE");
        break;
    default:
        throw CAdoError(ado::DB_E_CANTCONVERTVALUE,
                        QStringLiteral("The type %1 of field \"%2\" is not supported.")
                            .arg(field.GetType())
                            .arg(field.GetName()),
                        QStringLiteral("ADOX.Column"));
    }
    // The name goes through QuoteIdentifier before the type is appended, so field names are not
    // pasted into the SQL bare.
    return QuoteIdentifier(field.GetName()) + u' ' + type;
}

bool IsSameFile(const QString& a, const QString& b) {
    const QFileInfo first(a);
    const QFileInfo second(b);
    // canonicalFilePath is empty for a file that does not exist. Without both exists() checks, two
    // missing paths would compare equal.
    return first.exists() && second.exists() && first.canonicalFilePath() == second.canonicalFilePath();
}

} // namespace

// Copies the source database into a fresh destination file with VACUUM INTO, then writes the new
// password into the copy. Returns 1 on success. DB_SEC_E_AUTH_FAILED, DB_E_DUPLICATEDATASOURCE and
// E_FAIL are returned unreported; any other CAdoError is reported and gives 22.
int CAdoHelper::ChangeDataBasePassword(const QString& sourcePath, const QString& destinationPath,
                                       const QString& sourcePassword,
                                       const QString& destinationPassword) const {
    const QString source = DatabaseFilePath(sourcePath);
    const QString destination = DatabaseFilePath(destinationPath);
    // Removing the destination when it is the source would destroy the source.
    if (IsSameFile(source, destination))
        return ado::DB_E_DUPLICATEDATASOURCE;
    // An old destination file is removed first. If anything still exists at the path afterwards,
    // such as a directory or a file that could not be removed, the copy is refused.
    if (QFileInfo(destination).isFile())
        QFile::remove(destination);
    if (QFileInfo::exists(destination))
        return ado::DB_E_DUPLICATEDATASOURCE;
    try {
        {
            // The inner scope closes the source handle before the copy is opened at 236.
            database::sqlite::DatabaseHandle db = database::sqlite::OpenFile(source);
            // A failure here throws into the catch at 239, so a wrong password ends up as one of
            // the quietly returned codes rather than a report.
            database::CheckFilePassword(db.get(), sourcePassword);
            // A source that another user is writing is refused, as an exclusive open would be.
            try {
                // Taking the write lock and releasing it at once changes nothing. It only tests
                // whether another connection holds the lock, and any error other than permission
                // denied propagates.
                database::sqlite::ExecuteAll(db.get(), QStringLiteral("BEGIN IMMEDIATE; ROLLBACK"));
            } catch (const CAdoError& error) {
                if (error.Error() != ado::DB_SEC_E_PERMISSIONDENIED) // a read-only source can still be copied
                    throw;
            }
            // Into an empty file made first: one the engine made would be its owner's alone.
            const platform::FileError created = platform::CreateNewFile(destination);
            // The early return leaves the existing file alone, since it was not made here.
            if (created == platform::FileError::TargetExists)
                return ado::DB_E_DUPLICATEDATASOURCE;
            if (created != platform::FileError::None)
                throw CAdoError(ado::STG_E_ACCESSDENIED,
                                QStringLiteral("The file '%1' cannot be created.").arg(destination));
            // The destination path is bound as ?1 rather than pasted into the statement text.
            database::sqlite::ExecuteAll(db.get(), QStringLiteral("VACUUM INTO ?1"), {destination});
        }
        database::sqlite::DatabaseHandle copy = database::sqlite::OpenFile(destination);
        database::WriteFilePassword(copy.get(), destinationPassword);
        return 1;
    } catch (const CAdoError& error) {
        if (QFileInfo(destination).isFile())
            QFile::remove(destination); // never leave half a copy behind
        if (error.Error() == ado::DB_SEC_E_AUTH_FAILED || error.Error() == ado::DB_E_DUPLICATEDATASOURCE ||
            error.Error() == ado::E_FAIL)
            return error.Error();
        ReportComError(error, QStringLiteral("ChangeDataBasePassword"));
        return 22;
    }
}

// Passing the same password as source and destination makes the copy a plain compaction. The
// return codes are those of ChangeDataBasePassword.
int CAdoHelper::CompactDataBase(const QString& sourcePath, const QString& destinationPath) const {
    const QString password = database::DatabasePassword();
    return ChangeDataBasePassword(sourcePath, destinationPath, password, password);
}

// Returns 1 on success and 25 when the file cannot be opened. A missing table is created when
// createIfMissing is set; otherwise only the fields that are not yet columns are added to it.
int CAdoHelper::AddNewFieldToTable(const QString& path, const QString& table, bool createIfMissing,
                                   const CFieldDefinitionArray& fields) const {
    const QString module = QStringLiteral("AddNewFieldToTable");
    AdoConnectionPtr conn;
    try {
        conn = CAdoConnection::Open(path, database::DatabasePassword());
    } catch (const CAdoError& error) {
        ReportComError(error, module);
        return 25;
    }
    QString name;
    try {
        // An empty name means the table is absent. If the lookup itself fails, the result is 24
        // when creation was asked for and 25 otherwise.
        name = database::sqlite::FindTable(conn->Handle(), table);
    } catch (const CAdoError& error) {
        ReportComError(error, module);
        return createIfMissing ? 24 : 25;
    }
    try {
        if (name.isEmpty()) {
            if (!createIfMissing)
                throw CAdoError(ado::DB_E_NOTABLE,
                                QStringLiteral("The table \"%1\" does not exist.").arg(table),
                                QStringLiteral("ADOX.Catalog"));
            QStringList columns;
            QStringList names;
            for (const auto& field : fields) {
                // Names are compared without regard to case and the first definition wins. For
                // example, fields "Score" and "score" give one column, Score.
                if (names.contains(field->GetName(), Qt::CaseInsensitive))
                    continue;
                names << field->GetName();
                columns << ColumnDefinition(*field);
            }
            if (columns.isEmpty())
                throw CAdoError(ado::DB_E_ERRORSINCOMMAND,
                                QStringLiteral("The table \"%1\" cannot be made without columns.").arg(table),
                                QStringLiteral("ADOX.Catalog"));
            // The new table takes the caller's spelling, because name is empty in this branch.
            conn->Execute(QStringLiteral("CREATE TABLE %1 (%2)")
                              .arg(QuoteIdentifier(table), columns.join(QStringLiteral(", "))));
            return 1;
        }
        QStringList existing = database::sqlite::TableColumns(conn->Handle(), name);
        for (const auto& field : fields) {
            if (existing.contains(field->GetName(), Qt::CaseInsensitive))
                continue; // the column is there already
            // Each ALTER runs on its own with no transaction. Columns added before a later failure
            // stay in the table.
            conn->Execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                              .arg(QuoteIdentifier(name), ColumnDefinition(*field)));
            // Recording the added name makes a later duplicate in fields get skipped.
            existing << field->GetName();
        }
        return 1;
    } catch (const CAdoError& error) {
        ReportComError(error, module);
        return 25;
    }
}

// Replaces test_index on the table, as a unique index when unique is 1 and a plain one otherwise.
// Returns 1, or the CAdoError code after reporting it.
int CAdoHelper::SetIndexUniqueType(const QString& path, const QString& table, int unique) const {
    try {
        AdoConnectionPtr conn = CAdoConnection::Open(path, database::DatabasePassword());
        sqlite3* db = conn->Handle();
        const QString name = database::sqlite::FindTable(db, table);
        if (name.isEmpty())
            throw CAdoError(ado::DB_E_NOTABLE, QStringLiteral("The table \"%1\" does not exist.").arg(table),
                            QStringLiteral("ADOX.Catalog"));
        conn->BeginTrans();
        QString existing;
        {
            database::sqlite::Statement indexes(db, QStringLiteral("SELECT name FROM pragma_index_list(?1)"));
            indexes.BindValue(1, name);
            while (indexes.Step()) {
                const QString index = indexes.Column(0).toString();
                // Index names are matched without regard to case, so an index stored in a
                // different case is still the one replaced.
                if (index.compare(kIndexName, Qt::CaseInsensitive) == 0) {
                    existing = index;
                    break;
                }
            }
        }
        if (!existing.isEmpty())
            conn->Execute(QStringLiteral("DROP INDEX %1").arg(QuoteIdentifier(existing)));
        conn->Execute(QStringLiteral("CREATE %1INDEX %2 ON %3 (%2)")
                          .arg(unique == 1 ? QStringLiteral("UNIQUE ") : QString(),
                               QuoteIdentifier(kIndexName), QuoteIdentifier(name)));
        conn->CommitTrans(); // on any failure the connection goes and the change is rolled back
        return 1;
    } catch (const CAdoError& error) {
        ReportComError(error, QStringLiteral("SetIndexUniqueType"));
        return error.Error();
    }
}

// Returns 1 when the table exists and 0 when it does not. A null connection or a failed lookup is
// reported and also gives 0.
int CAdoHelper::IsTableAvailable(const AdoConnectionPtr& conn, const QString& table) const {
    try {
        if (!conn)
            throw CAdoError(ado::adErrObjectClosed, QStringLiteral("The connection is closed."),
                            QStringLiteral("ADOX.Catalog"));
        return database::sqlite::FindTable(conn->Handle(), table).isEmpty() ? 0 : 1;
    } catch (const CAdoError& error) {
        ReportComError(error, QStringLiteral("IsTableAvailable"));
        return 0;
    }
}
