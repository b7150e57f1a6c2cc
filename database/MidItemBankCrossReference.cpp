// The questions of an item bank joined with their keyword texts, for the cross-reference report.
#include "database/MidItemBankEx.h"

#include <QStringList>

namespace {

// The number of KEYW tables joined and the highest category accepted.
constexpr int kCategoryCount = 8;

} // namespace

// Gives 0 without a query for a category outside 1..8. For category 3 the statement selects
// data1..data8 beside each QUESTIONLINK row and ends "ORDER BY data3, ques_name, obj_index".
int CMidItemBankEx::OpenCrossReferenceQuery(int category, AdoRecordsetPtr& rs) const {
    if (category < 1 || category > kCategoryCount)
        return 0;
    QString select = QStringLiteral("SELECT QUESTIONLINK.*");
    QString from = QStringLiteral(" FROM QUESTIONLINK");
    QStringList joins;
    for (int c = 1; c <= kCategoryCount; ++c) {
        select += QStringLiteral(", KEYW%1.data%1").arg(c);
        from += QStringLiteral(", KEYW%1").arg(c);
        joins << QStringLiteral("(QUESTIONLINK.keyword%1 = KEYW%1.\"index\")").arg(c);
    }
    // The joins sit in WHERE, so a question whose keyword index matches no row of some KEYW table
    // is left out.
    const QString sql = select + from + QStringLiteral(" WHERE (") + joins.join(QStringLiteral(" and ")) +
                        QStringLiteral(") ORDER BY data%1, ques_name, obj_index").arg(category);
    return Ado().ADO_GetTableViaSQL(Connection(), rs, sql);
}
