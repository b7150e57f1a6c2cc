// The keyset of an updatable recordset lists the query's rows in the query's own order, rows that
// tie in its ORDER BY included, at open and at every requery.
#include "database/LruCache.h"
#include "tests/database/DatabaseTestSupport.h"

using database_testing::DatabaseTest;

namespace {

// Rows that tie on every indexed column, whose rowids do not follow their ids, with texts long
// enough that sorting them spills out of a small cache.
const char* const kItemsScript = R"sql(
CREATE TABLE ITEMS (id INTEGER, grp INTEGER, name VARCHAR(20) COLLATE NOCASE, notes TEXT);
CREATE INDEX ITEMS_grp ON ITEMS (grp);
CREATE INDEX ITEMS_name ON ITEMS (name);
CREATE TABLE TAGS (item INTEGER, tag VARCHAR(20) COLLATE NOCASE);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)
INSERT INTO ITEMS SELECT i, (i * 7) % 5, substr('aAbB', (i * 3) % 4 + 1, 1),
                         replace(hex(zeroblob(1000)), '0', 'x') FROM n;
DELETE FROM ITEMS WHERE id % 3 = 0;
WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 3 FROM n WHERE i < 399)
INSERT INTO ITEMS SELECT i, (i * 7) % 5, substr('aAbB', (i * 3) % 4 + 1, 1),
                         replace(hex(zeroblob(1000)), '0', 'x') FROM n ORDER BY i DESC;
INSERT INTO TAGS SELECT id, substr('xyz', id % 3 + 1, 1) FROM ITEMS WHERE id % 2 = 0;
)sql";

class KeysetOrderTest : public DatabaseTest {
protected:
    KeysetOrderTest() : path(MakeFile(QStringLiteral("Items.mdb"), kItemsScript)), conn(Connect(path)) {
        EXPECT_EQ(ado.ExecuteSQL(conn, QStringLiteral("PRAGMA cache_size = 10")), 1);
    }

    // The ids of the query's rows as the statement itself returns them.
    QList<int> DirectIds(const QString& sql, const QVariantList& params = {}) {
        database::sqlite::Statement statement(conn->Handle(), sql);
        statement.Bind(params);
        int column = 0;
        while (column < statement.ColumnCount() && statement.ColumnName(column) != u"id")
            ++column;
        QList<int> ids;
        while (statement.Step())
            ids << statement.Column(column).toInt();
        return ids;
    }

    // The ids of a recordset's rows by position.
    QList<int> RecordsetIds(const AdoRecordsetPtr& rs) {
        QList<int> ids;
        for (int position = 1; position <= ado.ADO_GetRecordCount(rs); ++position) {
            EXPECT_EQ(ado.ADO_PutCurrentRecordNumber(rs, position), 1);
            ids << ado.GetFieldLong(rs, QStringLiteral("id"));
        }
        return ids;
    }

    QString path;
    AdoConnectionPtr conn;
};

TEST_F(KeysetOrderTest, TheKeysetFollowsTheQuerysOwnOrderTiesIncluded) {
    const struct {
        const char* sql;
        QVariantList params;
    } cases[] = {
        {"select * from ITEMS", {}}, // the rowids alone could be read from an index
        {"select * from ITEMS ORDER BY grp", {}},
        {"select * from ITEMS ORDER BY name", {}},
        {"select * from ITEMS ORDER BY name DESC, grp", {}},
        {"select * from ITEMS where grp = ?1", {2}},
        {"select * from ITEMS where grp >= ?1 ORDER BY name", {3}},
        {"select id, name from ITEMS ORDER BY notes, grp", {}},
        {"select name AS n, * from ITEMS ORDER BY n -- by the column's alias", {}},
        {"select ITEMS.* from TAGS, ITEMS where TAGS.item = ITEMS.id ORDER BY TAGS.tag", {}},
        {"select * from ITEMS ORDER BY grp LIMIT 50 OFFSET 20", {}},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromLatin1(c.sql);
        AdoRecordsetPtr rs = Query(conn, sql, c.params);
        ASSERT_TRUE(rs) << c.sql;
        EXPECT_TRUE(rs->IsUpdatable()) << c.sql;
        const QList<int> expected = DirectIds(sql, c.params);
        EXPECT_GT(expected.size(), 1) << c.sql;
        EXPECT_EQ(RecordsetIds(rs), expected) << c.sql;
        // Taken again at requery, in the same order.
        EXPECT_EQ(ado.RefreshRecordset(rs), 1);
        EXPECT_EQ(RecordsetIds(rs), expected) << c.sql;
    }
}

TEST_F(KeysetOrderTest, ARequeryTakesInTheRowsAndIndexesOfAnotherWorkstation) {
    const QString byName = QStringLiteral("select * from ITEMS ORDER BY name");
    const QString stored = QStringLiteral("select * from ITEMS");
    AdoRecordsetPtr ordered = Query(conn, byName);
    AdoRecordsetPtr plain = Query(conn, stored);
    const int before = ordered->RecordCount();

    AdoConnectionPtr other = Connect(path);
    ASSERT_EQ(ado.ExecuteSQL(other, QStringLiteral("INSERT INTO ITEMS (id, grp, name) VALUES "
                                                   "(1002, 1, 'a'), (1003, 2, 'A'), (1004, 0, 'b')")),
              1);
    ASSERT_EQ(ado.ExecuteSQL(other, QStringLiteral("DELETE FROM ITEMS WHERE id % 10 = 1")), 1);
    // An index that the rowids of the stored order could be read from.
    ASSERT_EQ(ado.ExecuteSQL(other, QStringLiteral("CREATE INDEX ITEMS_id ON ITEMS (id)")), 1);
    EXPECT_EQ(ordered->RecordCount(), before); // the keyset was taken at open

    EXPECT_EQ(ado.RefreshRecordset(ordered), 1);
    EXPECT_EQ(ado.RefreshRecordset(plain), 1);
    EXPECT_EQ(ordered->RecordCount(), before + 3 - 40);
    EXPECT_EQ(RecordsetIds(ordered), DirectIds(byName));
    EXPECT_EQ(RecordsetIds(plain), DirectIds(stored));
    EXPECT_EQ(RecordsetIds(plain).last(), 1004); // the stored order puts new rows last
}

TEST_F(KeysetOrderTest, FieldNamesFindTheFirstFieldOfThatNameWithoutRegardToCase) {
    AdoRecordsetPtr rs = Query(conn, QStringLiteral("select name AS x, grp AS X, id from ITEMS ORDER BY id"));
    EXPECT_EQ(rs->FieldIndex(QStringLiteral("x")), 0);
    EXPECT_EQ(rs->FieldIndex(QStringLiteral("X")), 0);
    EXPECT_EQ(rs->FieldIndex(QStringLiteral("ID")), 2);
    EXPECT_EQ(rs->FieldIndex(QStringLiteral("grp")), -1);
    QString name;
    ado.GetFieldString(rs, QStringLiteral("X"), name);
    EXPECT_EQ(name, "B");
}

TEST(LruCache, KeepingOneMoreDropsTheOneUsedLongestAgo) {
    database::LruCache<int> cache(2);
    cache.Keep(QStringLiteral("a"), std::make_shared<int>(1));
    cache.Keep(QStringLiteral("b"), std::make_shared<int>(2));
    ASSERT_TRUE(cache.Find(QStringLiteral("a"))); // "b" is now the older one
    cache.Keep(QStringLiteral("c"), std::make_shared<int>(3));
    EXPECT_EQ(cache.Size(), 2);
    EXPECT_FALSE(cache.Find(QStringLiteral("b")));
    EXPECT_EQ(*cache.Find(QStringLiteral("a")), 1);
    EXPECT_EQ(*cache.Find(QStringLiteral("c")), 3);
    cache.Keep(QStringLiteral("c"), std::make_shared<int>(4)); // replacing drops nothing
    EXPECT_EQ(*cache.Find(QStringLiteral("a")), 1);
    EXPECT_EQ(*cache.Find(QStringLiteral("c")), 4);
}

} // namespace
