/*
 * Rewrites a freshly built data folder into the oldest layout with direct SQL on each database
 * file. Each file is handled by a local OldFile, which opens one connection and reports every
 * failed statement to the running test, so the rewriting carries on after a failure.
 */
#include "tests/support/datafolder/OldestLayout.h"

#include "database/AdoHelper.h"
#include "database/AdoRecordset.h"
#include "database/DatabasePassword.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace testing_support {
namespace {

// The second to fifth secondary-user columns, dropped from every table below that has them.
const QStringList kSecondaryUsers{QStringLiteral("secondary2_userid"), QStringLiteral("secondary3_userid"),
                                  QStringLiteral("secondary4_userid"), QStringLiteral("secondary5_userid")};

// One table of a file and the columns the oldest release did not have.
struct NewerColumns {
    const char* table;
    QStringList columns;
};

class OldFile {
public:
    explicit OldFile(const QString& file) : file_(file) {
        EXPECT_EQ(ado_.OpenConnection(connection_, file, QString(), database::DatabasePassword(),
                                      CAdoHelper::kFileTypeMdb),
                  1)
            << file.toStdString();
    }
    // A statement that does not succeed is reported with the file and the SQL, and the work goes
    // on.
    void Run(const QString& sql, const QVariantList& params = {}) {
        EXPECT_EQ(ado_.ExecuteSQL(connection_, sql, params), 1)
            << file_.toStdString() << ": " << sql.toStdString();
    }
    // One ALTER TABLE statement per column, in the listed order.
    void DropColumns(const QList<NewerColumns>& tables) {
        for (const NewerColumns& table : tables)
            for (const QString& column : table.columns)
                Run(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                        .arg(QString::fromLatin1(table.table), column));
    }
    // The stored paths of a column, with the extension the listed files have.
    QStringList Paths(const QString& sql) {
        QStringList paths;
        AdoRecordsetPtr rows;
        EXPECT_EQ(ado_.OpenTable(connection_, rows, sql), 1) << sql.toStdString();
        // An open that failed and an empty table both give an empty list.
        if (!rows || rows->RecordCount() == 0)
            return paths;
        for (rows->MoveFirst(); !rows->IsEOF(); rows->MoveNext())
            paths << rows->GetValue(0).toString();
        return paths;
    }

private:
    QString file_;
    CAdoHelper ado_;
    AdoConnectionPtr connection_;
};

} // namespace

void MakeOldestLayout(const DataFolderFixture& data, const QString& root) {
    QStringList itemBanks;
    QStringList tests;
    {
        OldFile admin(data.FilePath(QStringLiteral("Admin.mdb")));
        admin.DropColumns({{"ADMIN",
                            {QStringLiteral("csDateTimeLogin"), QStringLiteral("csDateTimeLogout"),
                             QStringLiteral("csSignatureLogin")}}});
        // SQL concatenation: a stored folder "U1234567\" under root "/old/" becomes
        // "/old/U1234567\".
        admin.Run(QStringLiteral("UPDATE ADMIN SET userpath = ?1 || userpath"), {root});
    }
    {
        OldFile main(data.FilePath(QStringLiteral("Main.mdb")));
        // Read before the paths are prefixed below, so that the item-bank files can still be found
        // in the data folder by their stored names.
        itemBanks = main.Paths(QStringLiteral("SELECT bank_path FROM MAIN"));
        main.DropColumns(
            {{"MAIN", QStringList{QStringLiteral("csDateLastDuplicated"), QStringLiteral("csDateLastAdded"),
                                  QStringLiteral("uMaskMode"), QStringLiteral("uReserved")} +
                          kSecondaryUsers},
             {"INSTRUCTION", QStringList{QStringLiteral("uMaskMode"), QStringLiteral("csReserved"),
                                         QStringLiteral("uReserved1"), QStringLiteral("uReserved2")} +
                                 kSecondaryUsers}});
        main.Run(QStringLiteral("UPDATE MAIN SET bank_path = ?1 || bank_path"), {root});
    }
    {
        OldFile testList(data.FilePath(QStringLiteral("TList.mdb")));
        tests = testList.Paths(QStringLiteral("SELECT test_path FROM TESTLIST"));
        // Dropped and made again on the same column, with no UNIQUE keyword.
        testList.Run(QStringLiteral("DROP INDEX test_index"));
        testList.Run(QStringLiteral("CREATE INDEX test_index ON TESTLIST (test_index)"));
        testList.DropColumns(
            {{"TESTLIST", QStringList{QStringLiteral("DateTimePostback")} + kSecondaryUsers}});
        testList.Run(QStringLiteral("UPDATE TESTLIST SET test_path = ?1 || test_path"), {root});
    }
    for (const QString& path : itemBanks) {
        // These paths come from the main database's list read before its update, so each one is
        // still relative.
        OldFile itemBank(data.FilePath(path + QStringLiteral(".MDB")));
        itemBank.Run(QStringLiteral("DROP TABLE MISC"));
        itemBank.DropColumns(
            {{"OBJECTIVE", {QStringLiteral("nIndexLastForQuestion")}},
             {"IBINFO", QStringList{QStringLiteral("csDateLastDuplicated"), QStringLiteral("csDateLastAdded"),
                                    QStringLiteral("uMaskMode"), QStringLiteral("uReserved")} +
                            kSecondaryUsers}});
        // The bank's own record takes root followed by the path from the main list, not the value
        // it stored itself.
        itemBank.Run(QStringLiteral("UPDATE IBINFO SET bank_path = ?1 || ?2"), {root, path});
    }
    for (const QString& path : tests) {
        OldFile test(data.FilePath(path + QStringLiteral(".MDB")));
        // No path is rewritten in a test file; only the MISC table and the listed INFO columns are
        // removed.
        test.Run(QStringLiteral("DROP TABLE MISC"));
        test.DropColumns(
            {{"INFO", QStringList{QStringLiteral("DateTimePostback"), QStringLiteral("same_font"),
                                  QStringLiteral("font_type"), QStringLiteral("font_size")} +
                          kSecondaryUsers}});
    }
}

} // namespace testing_support
