#pragma once

#include "database/AdoHelper.h"
#include "database/DatabasePassword.h"
#include "database/SchemaBuilder.h"
#include "tests/support/FakeServices.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace database_testing {

// A small table of every column kind the layer handles, with a unique key.
inline const char* const kPeopleScript = R"sql(
CREATE TABLE PEOPLE (
    "index" INTEGER,
    name VARCHAR(20) COLLATE NOCASE,
    notes TEXT COLLATE NOCASE,
    born DATETIME,
    active BOOLEAN NOT NULL DEFAULT 0,
    score REAL,
    total DOUBLE,
    level SMALLINT
);
CREATE UNIQUE INDEX PEOPLE_index ON PEOPLE ("index");
CREATE TABLE TEAMS (team_id INTEGER, person INTEGER, team VARCHAR(20) COLLATE NOCASE);
INSERT INTO PEOPLE ("index", name, active, score) VALUES (1, 'Ann', 1, 0.5), (2, 'Bob', 0, 1.5), (3, 'Cy', 1, 2.5);
INSERT INTO TEAMS VALUES (1, 1, 'Red'), (2, 2, 'Blue'), (3, 3, 'Red');
)sql";

// A temporary folder with scripted message boxes (an unexpected box fails the test) and a
// database password setting that is restored afterwards.
class DatabaseTest : public ::testing::Test {
protected:
    DatabaseTest() : savedPassword_(database::DatabasePassword()) {
        database::SetDatabasePassword(QString());
    }
    ~DatabaseTest() override { database::SetDatabasePassword(savedPassword_); }

    QString At(const QString& name) const { return dir.filePath(name); }

    // A new file made from the script, with the given database password.
    QString MakeFile(const QString& name, const char* script = kPeopleScript,
                     const QString& password = QString()) {
        const QString path = At(name);
        QString error;
        EXPECT_TRUE(database::CreateDatabaseFromScript(path, QString::fromUtf8(script), password, &error))
            << error.toStdString();
        return path;
    }

    AdoConnectionPtr Connect(const QString& path) {
        AdoConnectionPtr conn;
        EXPECT_EQ(
            ado.OpenConnection(conn, path, QString(), database::DatabasePassword(), CAdoHelper::kFileTypeMdb),
            1);
        return conn;
    }

    AdoRecordsetPtr Query(const AdoConnectionPtr& conn, const QString& sql, const QVariantList& params = {}) {
        AdoRecordsetPtr rs;
        EXPECT_EQ(ado.OpenTable(conn, rs, sql, params), 1);
        return rs;
    }

    // The value of the first row's first column, as stored (no conversion by column type).
    QVariant Scalar(const AdoConnectionPtr& conn, const QString& sql, const QVariantList& params = {}) {
        AdoRecordsetPtr rs = Query(conn, sql, params);
        return rs && rs->RecordCount() > 0 ? rs->GetValue(0) : QVariant();
    }

    // Expects one error report with the module text and returns its text.
    QString ExpectReport(const QString& module) {
        const auto& records = fakes.prompt.Records();
        if (records.empty()) {
            ADD_FAILURE() << "no error report for " << module.toStdString();
            return {};
        }
        const QString text = records.back().text;
        EXPECT_TRUE(text.endsWith(QStringLiteral("Module: ") + module)) << text.toStdString();
        return text;
    }

    QByteArray FileBytes(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    testing_support::FakeServices fakes;
    QTemporaryDir dir;
    CAdoHelper ado;

private:
    QString savedPassword_;
};

} // namespace database_testing
