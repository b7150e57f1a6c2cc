// The question views of an item bank: the statements the View menu's criteria stand for.
#include "database/ColumnType.h"
#include "database/MidItemBank.h"
#include "model/IndexPairArray.h"
#include "model/Question.h"
#include "model/SelectionCriteria.h"
#include "platform/Services.h"

#include <bit>

namespace {

// View codes handled by ViewPBCC: 18 ranks questions by their last point biserial, 19 by the
// cumulative one.
constexpr int kCodeByPointBiserialLast = 18;
constexpr int kCodeByPointBiserialCumulative = 19;

// Table list for views that read only QUESTIONLINK. kCommonTables is the list for views that also
// read COMMON, and each fixed view's table list is compared with it to decide whether kCommonJoin
// is needed.
const QString kAllTables = QStringLiteral("QUESTIONLINK");
const QString kCommonTables = QStringLiteral("COMMON, QUESTIONLINK");
const QString kLinkColumns = QStringLiteral("Questionlink.*");
// Ends in "and " so a further condition can follow; ViewPBCC trims the trailing blank before
// appending OBJ.
const QString kCommonJoin = QStringLiteral(
    "common.obj_index = questionlink.obj_index and common.ques_index = questionlink.ques_index and ");
const QString kQuestionLinkFailure = QStringLiteral("Error opening QuestionLink table.");

// The values of a statement, bound to ?1, ?2, ... in the order they are added.
class CStatementValues {
public:
    // Keeps a reference to the caller's list, which must outlive this object; the values appended
    // here become the statement's parameters.
    explicit CStatementValues(QVariantList& params) : params_(params) {}
    // The placeholder of a new value.
    QString Bind(const QVariant& value) {
        params_ << value;
        // The number is the list size after the append, so the first value gets "?1" and the third
        // "?3"; values bound earlier by other helpers shift every later number.
        return QStringLiteral("?%1").arg(params_.size());
    }

private:
    QVariantList& params_;
};

// The criteria's connector: all must hold, or any.
QString Connector(const CSelectionCriteria& criteria) {
    return criteria.IsMatchAll() ? QStringLiteral(" and ") : QStringLiteral(" or ");
}

// The objective condition OBJ (a leading blank, none after it).
QString ObjectiveCondition(const CSelectionCriteria& criteria, CStatementValues& values) {
    // Binds the objective id as the next value, so its placeholder number depends on how many
    // values were bound before it.
    return QStringLiteral(" questionlink.obj_index = ") + values.Bind(criteria.GetObjectiveId());
}

// The keyword terms of the selected categories whose value is not "any", joined by the connector,
// and the order list of every selected category.
struct KeywordTerms {
    // Keyword conditions joined by the connector, without outer parentheses.
    QString terms;
    // Number of conditions in terms; 0 means no keyword restriction.
    int count = 0;
    // ORDER BY list for the statement.
    QString order;
};

// Categories are numbered from 1 in SQL but from 0 in the criteria, hence n - 1. Example:
// categories 1 and 3 are selected, 1 set to "any" and 3 to 7, with nothing bound before. Then
// terms is "( KEYW3."index" =?1 )", count is 1 and order is "data1, data3".
KeywordTerms BuildKeywordTerms(const CSelectionCriteria& criteria, CStatementValues& values) {
    KeywordTerms result;
    QStringList order;
    for (int n = 1; n <= CSelectionCriteria::kCategoryCount; ++n) {
        if (!criteria.IsCategorySet(n - 1))
            continue;
        order << QStringLiteral("data%1").arg(n);
        const int value = criteria.GetKeywordValue(n - 1);
        if (value == CSelectionCriteria::kAny)
            continue;
        // The connector goes only between conditions, never before the first.
        if (result.count > 0)
            result.terms += Connector(criteria);
        result.terms += QStringLiteral("( KEYW%1.\"index\" =%2 )").arg(n).arg(values.Bind(value));
        ++result.count;
    }
    // Without a selected category the questions keep their names' order.
    result.order = order.isEmpty() ? QStringLiteral("ques_name") : order.join(QStringLiteral(", "));
    return result;
}

// One join per category, so every KEYWn table takes part even when its category is not selected;
// KeywordTableList and KeywordColumns list the same n in the same order.
QString KeywordJoins() {
    QStringList joins;
    for (int n = 1; n <= CSelectionCriteria::kCategoryCount; ++n)
        joins << QStringLiteral("(QUESTIONLINK.keyword%1 = KEYW%1.\"index\")").arg(n);
    return joins.join(QStringLiteral(" and "));
}

QString KeywordTableList() {
    QStringList tables;
    for (int n = 1; n <= CSelectionCriteria::kCategoryCount; ++n)
        tables << QStringLiteral("KEYW%1").arg(n);
    return tables.join(QStringLiteral(", "));
}

QString KeywordColumns() {
    QStringList columns;
    for (int n = 1; n <= CSelectionCriteria::kCategoryCount; ++n)
        columns << QStringLiteral("data%1").arg(n);
    return columns.join(QStringLiteral(", "));
}

// The view of code 21, and of any code while the keyword filter is active (but 23).
QString KeywordStatement(const CSelectionCriteria& criteria, QVariantList& params) {
    params.clear();
    CStatementValues values(params);
    const KeywordTerms keywords = BuildKeywordTerms(criteria, values);
    // Wraps the conditions in parentheses, so with the "or" connector they still stay apart from
    // the joins and OBJ.
    const QString condition =
        keywords.count > 0 ? u'(' + keywords.terms + QStringLiteral(") and ") : QString();
    return QStringLiteral("SELECT questionlink.*, ") + KeywordColumns() + u' ' +
           QStringLiteral("FROM QUESTIONLINK, ") + KeywordTableList() + QStringLiteral(" WHERE (") +
           KeywordJoins() + QStringLiteral(" ) and ") + condition + ObjectiveCondition(criteria, values) +
           QStringLiteral(" ORDER by ") + keywords.order;
}

// The upper bound of the last-used dates: the day the user typed, or the text as it is when it is
// not a date.
QVariant DateBound(const QString& text) {
    // A parsed date is bound as a date value; text that does not parse is bound as a string, and
    // the comparison is left to the database.
    if (const auto when = database::ParseDateValue(text))
        return QVariant(*when);
    return QVariant(text);
}

// The criteria of a compound view, in the order type, difficulty, discrimination, date.
struct CompoundCriteria {
    // Criterion conditions, each with its value already bound.
    QStringList terms;
    // True when a difficulty or discrimination condition was added, that is, when the statement
    // must read COMMON.
    bool levels = false;
};

// forms holds the text for type, difficulty, discrimination and date, each with %1 for the
// placeholder, and values are bound in that order. The question type counts only above 0,
// difficulty and discrimination from 0 up (-1 means none), and the date when its text is not
// empty.
CompoundCriteria BuildCompoundCriteria(const CSelectionCriteria& criteria, CStatementValues& values,
                                       const QString (&forms)[4]) {
    CompoundCriteria result;
    if (criteria.GetQuestionType() > 0)
        result.terms << forms[0].arg(values.Bind(criteria.GetQuestionType()));
    if (criteria.GetDifficulty() > -1) {
        result.terms << forms[1].arg(values.Bind(criteria.GetDifficulty()));
        result.levels = true;
    }
    if (criteria.GetDiscrimination() > -1) {
        result.terms << forms[2].arg(values.Bind(criteria.GetDiscrimination()));
        result.levels = true;
    }
    if (!criteria.GetDateLimit().isEmpty())
        result.terms << forms[3].arg(values.Bind(DateBound(criteria.GetDateLimit())));
    return result;
}

// One of the fixed views: the columns (empty: all), tables, condition before OBJ, and order.
struct FixedView {
    int code;
    const char* columns;
    const char* tables;
    // Text ending in "and" when a condition exists, so OBJ, which starts with a blank, follows it
    // directly.
    const char* condition;
    const char* order;
};

// Codes 18, 19 and 21 and the compound code are handled before this table is consulted; the last
// entry, 22, doubles as the default.
const FixedView kFixedViews[] = {
    {3, "Questionlink.*", "OBJECTIVE, QUESTIONLINK", "objective.obj_index = questionlink.obj_index and",
     "obj_name, ques_name"},
    {4, "", "QUESTIONLINK", "", "ques_type, ques_name"},
    {5, "", "QUESTIONLINK", "ques_type = 1 and ", "ques_name"},
    {6, "", "QUESTIONLINK", "ques_type = 2 and", "ques_name"},
    {7, "", "QUESTIONLINK", "ques_type = 3 and", "ques_name"},
    {8, "", "QUESTIONLINK", "ques_type = 5 and", "ques_name"},
    {9, "", "QUESTIONLINK", "ques_type = 4 and", "ques_name"},
    {10, "Questionlink.*", "COMMON, QUESTIONLINK", "common.difficulty >=0 and", "difficulty, ques_name"},
    {11, "Questionlink.*", "COMMON, QUESTIONLINK", "common.difficulty =0 and", "difficulty, ques_name"},
    {12, "Questionlink.*", "COMMON, QUESTIONLINK", "common.difficulty =1 and", "difficulty, ques_name"},
    {13, "Questionlink.*", "COMMON, QUESTIONLINK", "common.difficulty =2 and", "difficulty, ques_name"},
    {14, "Questionlink.*", "COMMON, QUESTIONLINK", "common.discrimination >= 0 and",
     "discrimination, ques_name"},
    {15, "Questionlink.*", "COMMON, QUESTIONLINK", "common.discrimination =0 and",
     "discrimination, ques_name"},
    {16, "Questionlink.*", "COMMON, QUESTIONLINK", "common.discrimination =1 and",
     "discrimination, ques_name"},
    {17, "Questionlink.*", "COMMON, QUESTIONLINK", "common.discrimination =2 and",
     "discrimination, ques_name"},
    {20, "", "QUESTIONLINK", "", "date_modified"},
    {22, "", "QUESTIONLINK", "", "ques_name"},
};

// The fixed view of the code; the default view (by name) for a code without one.
const FixedView& FixedViewOf(int code) {
    // Linear search; a code not in the table, such as 2 or 30, falls through to the last entry.
    for (const FixedView& view : kFixedViews)
        if (view.code == code)
            return view;
    return kFixedViews[std::size(kFixedViews) - 1];
}

} // namespace

// Chooses the statement in a fixed order: an active filter or code 21 first, then codes 18 and 19,
// then the compound code, then the fixed table. Each path installs the opened view into the
// QuestionLink table. Only the point-biserial path returns a status other than 1.
int CMidItemBank::BuildQuestionViewQuery(const CSelectionCriteria& criteria) {
    const int code = criteria.GetCode();
    QVariantList params;
    AdoRecordsetPtr view;
    // With the filter active, the code matters only in choosing between the compound statement and
    // the keyword statement.
    if (criteria.IsFilterActive() || code == CSelectionCriteria::kCodeViewByKeywords) {
        const QString sql = code == CSelectionCriteria::kCodeCompound
                                ? BuildCompoundViewQuery(criteria, params)
                                : KeywordStatement(criteria, params);
        ado_.OpenTable(conn_, view, sql, params);
        InstallQuestionView(view);
        return 1;
    }

    CStatementValues values(params);
    // Bound first on every path below, so OBJ is always ?1 there and the compound values follow
    // from ?2.
    const QString objective = ObjectiveCondition(criteria, values);
    if (code == kCodeByPointBiserialLast || code == kCodeByPointBiserialCumulative) {
        // The objective alone filters the by-name read of QUESTIONLINK, and the COMMON join plus
        // the objective filters the statistics read. Both use the same params, in which OBJ is ?1.
        const int status = ViewPBCC(view, objective, kCommonJoin.trimmed() + objective, params,
                                    code == kCodeByPointBiserialLast);
        // Installed even when ViewPBCC returned a failure.
        InstallQuestionView(view);
        return status;
    }

    if (code == CSelectionCriteria::kCodeCompound) {
        const QString forms[4] = {
            QStringLiteral("ques_type = %1 "), QStringLiteral("(common.difficulty = %1 ) "),
            QStringLiteral("(common.discrimination = %1 )"), QStringLiteral("( date_accessed <= %1 )")};
        // The objective is the first value; its placeholder is numbered, so the order is free.
        const CompoundCriteria compound = BuildCompoundCriteria(criteria, values, forms);
        // Opens a group that each branch below closes with ") and" before OBJ; it is unused when
        // no criterion was chosen.
        const QString condition = u'(' + compound.terms.join(Connector(criteria));
        if (compound.terms.isEmpty()) {
            // Nothing chosen: the objective's questions by name.
            ado_.OpenSelectQuery(conn_, view, kAllTables, true, QStringLiteral("ques_name"), false, false,
                                 kLinkColumns, true, objective, params);
        } else if (!compound.levels) {
            // Without difficulty or discrimination, COMMON is not read. Example: choosing only
            // type 2 gives "(ques_type = ?2 ) and  questionlink.obj_index = ?1".
            ado_.OpenSelectQuery(conn_, view, kAllTables, true, QStringLiteral("ques_name"), false, false,
                                 kLinkColumns, true, condition + QStringLiteral(") and ") + objective,
                                 params);
        } else {
            // A level condition reads COMMON, so its rows are matched to QUESTIONLINK by objective
            // and question index.
            ado_.OpenSelectQuery(conn_, view, kCommonTables, true, QStringLiteral("ques_name"), false, false,
                                 kLinkColumns, true,
                                 condition + QStringLiteral(") and") +
                                     QStringLiteral(" (common.obj_index = questionlink.obj_index and "
                                                    "common.ques_index = questionlink.ques_index) ") +
                                     QStringLiteral(" and ") + objective,
                                 params);
        }
        InstallQuestionView(view);
        return 1;
    }

    const FixedView& fixed = FixedViewOf(code);
    const QString columns = QString::fromLatin1(fixed.columns);
    const QString tables = QString::fromLatin1(fixed.tables);
    QString condition = QString::fromLatin1(fixed.condition);
    // For the COMMON views the join comes first; code 12, for example, gives kCommonJoin +
    // "common.difficulty =1 and" + OBJ.
    if (tables == kCommonTables)
        condition.prepend(kCommonJoin);
    // The column flag is true exactly when the entry lists no columns, which is the table's way of
    // saying all columns.
    ado_.OpenSelectQuery(conn_, view, tables, true, QString::fromLatin1(fixed.order), false,
                         columns.isEmpty(), columns, true, condition + objective, params);
    InstallQuestionView(view);
    return 1;
}

// Skips the close when the new view is the current one, since closing it would close the view
// being installed; otherwise the replaced recordset is closed before the new one is moved in.
void CMidItemBank::InstallQuestionView(AdoRecordsetPtr view) {
    AdoRecordsetPtr& current = questions_->QLinkTable().Recordset();
    if (current != view)
        ado_.CloseTable(current);
    current = std::move(view);
}

// Binds keyword values first, then criterion values, then the objective last. k holds the keyword
// group, and t holds the criterion group and the tail up to OBJ; together they always leave the
// parentheses balanced.
QString CMidItemBank::BuildCompoundViewQuery(const CSelectionCriteria& criteria, QVariantList& params) const {
    params.clear();
    CStatementValues values(params);
    const QString connector = Connector(criteria);
    const bool matchAll = criteria.IsMatchAll();

    // 1, 2: the keyword terms, a group of their own when all must hold.
    const KeywordTerms keywords = BuildKeywordTerms(criteria, values);
    QString k;
    QString t;
    // With no keyword condition, t opens the criterion group itself. With match-all, the keyword
    // group is closed at once and the criteria get a group of their own. With match-any, one group
    // holds both, so either kind may satisfy the view.
    if (keywords.count == 0) {
        t = QStringLiteral("(");
    } else {
        k = u'(' + keywords.terms;
        if (matchAll) {
            k += QStringLiteral(") ");
            t = QStringLiteral("(");
        }
    }

    // 3: the criteria.
    const QString forms[4] = {
        QStringLiteral("(ques_type = %1 ) "), QStringLiteral(" (common.difficulty = %1 ) "),
        QStringLiteral("(common.discrimination = %1 )"), QStringLiteral("( date_accessed <= %1 )")};
    const CompoundCriteria compound = BuildCompoundCriteria(criteria, values, forms);
    t += compound.terms.join(connector);

    // 4: closing, and the objective.
    const QString objective =
        QStringLiteral(" questionlink.obj_index = ") + values.Bind(criteria.GetObjectiveId()) + u' ';
    // Trace for match-all with one keyword value and a type: k is "(( KEYW1."index" =?1 ))  and "
    // and t is "((ques_type = ?2 ) ) and  questionlink.obj_index = ?3 ". Without criteria: no
    // keywords leaves OBJ alone, match-any closes the open keyword group, and match-all only adds
    // " and ".
    if (!compound.terms.isEmpty()) {
        if (!k.isEmpty())
            k += connector;
        t += QStringLiteral(") and ") + objective;
    } else if (k.isEmpty()) {
        t = objective;
    } else if (!matchAll) {
        t = QStringLiteral(") and ") + objective;
    } else {
        t = QStringLiteral(" and ") + objective;
    }

    // 5: the statement.
    return QStringLiteral("SELECT questionlink.*, common.*, ") + KeywordColumns() +
           QStringLiteral(" FROM QUESTIONLINK, COMMON, ") + KeywordTableList() +
           QStringLiteral(" WHERE ( (common.obj_index = questionlink.obj_index and common.ques_index = "
                          "questionlink.ques_index) and ") +
           KeywordJoins() + QStringLiteral(" ) and ") + k + t + QStringLiteral(" ORDER by ") + keywords.order;
}

// Ranks the objective's questions by point biserial, writes each rank into extra_f3 of its
// QUESTIONLINK row, and then reopens result ordered by that column. Open failures return 9; result
// is closed at the start, so after any failure it stays closed.
int CMidItemBank::ViewPBCC(AdoRecordsetPtr& result, const QString& objectiveCondition,
                           const QString& joinCondition, const QVariantList& params, bool last) {
    ado_.CloseTable(result);
    // The questions of the objective by name, and their statistics rows in the same order.
    AdoRecordsetPtr byName;
    if (ado_.OpenTable(conn_, byName,
                       QStringLiteral("select * from QUESTIONLINK Where %1 ORDER by ques_name, ques_index")
                           .arg(objectiveCondition),
                       params) != 1) {
        platform::Prompt().Ok(kQuestionLinkFailure);
        return 9;
    }
    const int m = ado_.ADO_GetRecordCount(byName);
    AdoRecordsetPtr join;
    if (ado_.OpenSelectQuery(
            conn_, join, kCommonTables, true,
            QStringLiteral("Questionlink.ques_name, Questionlink.ques_index, Common.match_index"), false,
            false, QStringLiteral("Questionlink.*, Common.*"), true, joinCondition, params) != 1) {
        ado_.CloseTable(byName);
        return 9;
    }
    // m counts the objective's questions and n the joined rows; both reads are ordered by name and
    // index, which lets a question's running number serve as its row position in byName.
    const int n = ado_.ADO_GetRecordCount(join);

    // Each question's key: the point biserial (of its pairs, for a matching question).
    CIndexPairArray pairs;
    pairs.Allocate(m);
    int q = 1;
    // q numbers questions from 1. The loop returns early, closing both views, when a read fails
    // (with that read's status) or when q exceeds m (with 0).
    for (int p = 1; p <= n; ++q) {
        CQuestion scratch(kMatchingType);
        const int status = questions_->CommonTable().GetCommonRecordFromView(join, p, scratch);
        if (status != 1 || q > m) {
            ado_.CloseTable(join);
            ado_.CloseTable(byName);
            return status != 1 ? status : 0;
        }
        const int type = scratch.GetType();
        float key = 0;
        if (last)
            key = type == kMatchingType ? CItemStatistics::GetLastMatchingDiscrimination(scratch)
                                        : CItemStatistics::GetLastDiscriminationIndex(scratch, type, 0);
        else
            key = type == kMatchingType ? CItemStatistics::GetCumulativeMatchingDiscrimination(scratch)
                                        : CItemStatistics::GetCumulativeDiscriminationIndex(scratch, type, 0);
        // Slot q-1 holds question q, with its float key stored as raw bits in the int32 value,
        // because the pair holds integers.
        pairs.SetPair(q - 1, q, std::bit_cast<std::int32_t>(key));
    }
    ado_.CloseTable(join);
    // Compares the keys as floats, since comparing the int32 bits would misorder negative keys and
    // place -0.5 after -0.25. The sort is ascending, so the lowest point biserial gets place 1.
    pairs.Sort([](const CIndexPairArray::Pair& a, const CIndexPairArray::Pair& b) {
        const float x = std::bit_cast<float>(a.value);
        const float y = std::bit_cast<float>(b.value);
        return x < y ? -1 : (y < x ? 1 : 0);
    });

    // Every question's place goes into extra_f3 in one transaction.
    const int written = RunInTransaction(
        ado_, conn_,
        [&] {
            // place is the 1-based rank, and GetKey gives the question's row position in byName.
            for (int place = 1; place <= m; ++place) {
                const int position = pairs.GetKey(place - 1);
                if (position < 1) // a question without statistics rows has no place
                    continue;
                const int status =
                    questions_->QLinkTable().UpdateExtra_f3ByRecordset(byName, position, place);
                if (status != 1)
                    return status;
            }
            // After all places are set, the updates are written with a single UpdateRecord on
            // byName; a failing place update returns its status instead.
            return ado_.UpdateRecord(byName, true, QStringLiteral("ViewPBCC"));
        },
        [] {});
    ado_.CloseTable(byName);
    if (written != 1)
        return written;

    // Uses the same objective filter and params as the by-name read, now ordered by the stored
    // ranks.
    if (ado_.OpenTable(
            conn_, result,
            QStringLiteral("select * from QUESTIONLINK Where %1 ORDER by extra_f3").arg(objectiveCondition),
            params) != 1) {
        platform::Prompt().Ok(kQuestionLinkFailure);
        return 9;
    }
    return 1;
}
