#pragma once

#include "database/MidMainBankEx.h"
#include "model/ShellServices.h"
#include "tests/database/DatabaseTestSupport.h"

#include <sqlite3.h>

namespace main_bank_testing {

inline const QStringList kSecondaryUsers = {"secondary2_userid", "secondary3_userid", "secondary4_userid",
                                            "secondary5_userid"};
inline const QStringList kMain4xColumns = {"csDateLastDuplicated", "csDateLastAdded", "uMaskMode",
                                           "uReserved"};
inline const QStringList kInstruction4xColumns = {"uMaskMode", "csReserved", "uReserved1", "uReserved2"};

// Schema generations of the main database.
enum class Layout { Base, Version4X, Newest };

inline database::SchemaBuildOptions LayoutOptions(Layout layout) {
    database::SchemaBuildOptions options;
    if (layout == Layout::Newest)
        return options;
    QStringList main = kSecondaryUsers;
    QStringList instruction = kSecondaryUsers;
    if (layout == Layout::Base) {
        main += kMain4xColumns;
        instruction += kInstruction4xColumns;
    }
    options.omittedColumns[QStringLiteral("MAIN")] = main;
    options.omittedColumns[QStringLiteral("INSTRUCTION")] = instruction;
    return options;
}

// The object with the handles a test needs to stand for a second workstation or to reach the
// conflict loop directly.
class TestMainBank : public CMidMainBankEx {
public:
    using CMidMainBank::RetryOnConflict;

    // Record locks of other workstations fail at once instead of after the engine's short wait.
    void FailLocksAtOnce() const { sqlite3_busy_timeout(conn_->Handle(), 0); }
};

// A main database built from its schema script in a temporary folder, an object on it, a second
// connection that stands for another workstation, and the newest-schema flag restored afterwards.
class MainBankTest : public database_testing::DatabaseTest {
protected:
    MainBankTest() : savedNewestSchema_(ShellFlags().newestSchemaFlag) {}
    ~MainBankTest() override { ShellFlags().newestSchemaFlag = savedNewestSchema_; }

    // Builds "MAIN.mdb" of the layout (once) and connects the other workstation to it.
    QString BuildMain(Layout layout = Layout::Newest) {
        const QString path = At(QStringLiteral("MAIN.mdb"));
        QString error;
        EXPECT_TRUE(
            database::BuildDatabaseFile(database::DatabaseKind::Main, path, LayoutOptions(layout), &error))
            << error.toStdString();
        other = Connect(path);
        return path;
    }

    // Builds the file and opens the object on it for the user.
    int OpenMain(int userId, Layout layout = Layout::Newest, bool orderByIndex = false) {
        return db.Open(BuildMain(layout), userId, orderByIndex);
    }

    // "MAIN.mdb" without the tables.
    void BuildMainWithout(const QStringList& tables) {
        database::SchemaBuildOptions options;
        options.omittedTables = tables;
        ASSERT_TRUE(database::BuildDatabaseFile(database::DatabaseKind::Main, At(QStringLiteral("MAIN.mdb")),
                                                options));
    }

    // A database file without any of the main database's tables.
    QString FileWithoutMainTables() {
        const QString path = At(QStringLiteral("Other.mdb"));
        EXPECT_TRUE(database::CreateDatabaseFromScript(
            path, QStringLiteral("CREATE TABLE OTHER (x INTEGER);"), QString()));
        return path;
    }

    void Exec(const QString& sql, const QVariantList& params = {}) {
        ASSERT_EQ(ado.ExecuteSQL(other, sql, params), 1) << sql.toStdString();
    }

    int Count(const QString& sql, const QVariantList& params = {}) {
        int count = -1;
        EXPECT_EQ(ado.GetRecordCountViaSQL(other, sql, count, params), 1);
        return count;
    }

    AdoConnectionPtr other;
    TestMainBank db;

private:
    bool savedNewestSchema_;
};

} // namespace main_bank_testing
