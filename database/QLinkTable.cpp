/*
 * Maps QUESTIONLINK rows to and from the header of a CQuestion through the Ado helper. Reads copy
 * every stored column into the header, and a single writer, WriteHeaderColumns, serves both the
 * update and the append. Lookups by keys or by name open a one-off recordset with ?1/?2
 * parameters, while reads by position and appends use whatever recordset Recordset() holds. Adding
 * a question runs in a fixed order: make the name unique, read the objective's counter, append
 * under a kept or fresh index, then write the counter back to OBJECTIVE. Most operations run
 * inside Guarded, which reports a database error under the operation's name.
 */
#include "database/QLinkTable.h"

#include "database/ConflictRetry.h"
#include "model/Question.h"
#include "model/Status.h"
#include "platform/DateText.h"
#include "platform/Services.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

// Finds one row by both keys, objective first; the by-key read, the header update and the delete
// all use it, so their parameter lists (QuestionKeys) must keep that order.
const QString kLookup = QStringLiteral("select * from QUESTIONLINK where obj_index=?1 and ques_index=?2");
// Serves as both the counter column of OBJECTIVE and the alias of MAX(ques_index) in
// ReadLargestQuestionIndex, so one column name reads either result.
const QString kLastIndexColumn = QStringLiteral("nIndexLastForQuestion");
const QString kLastIndexOfObjective =
    QStringLiteral("select nIndexLastForQuestion from OBJECTIVE where obj_index=?1");

// Names written by the question editor hold at most this many characters; a taken name of this
// length gets "-a" before its last two characters.
constexpr int kEditorNameLength = 20;

// The column names, made once: a header read or written names every one of them.
const QString kKeywordColumns[] = {QStringLiteral("keyword1"), QStringLiteral("keyword2"),
                                   QStringLiteral("keyword3"), QStringLiteral("keyword4"),
                                   QStringLiteral("keyword5"), QStringLiteral("keyword6"),
                                   QStringLiteral("keyword7"), QStringLiteral("keyword8")};
// Both header loops index kKeywordColumns by category - 1 for every category up to
// kKeywordCategoryCount; a shorter array would be read past its end, so the build stops when the
// counts differ.
static_assert(std::size(kKeywordColumns) == kKeywordCategoryCount);
const QString kExtraColumns[] = {QStringLiteral("extra_f1"), QStringLiteral("extra_f2"),
                                 QStringLiteral("extra_f3"), QStringLiteral("extra_f4")};

// Category 3 returns the stored "keyword3"; a category outside 1..8 still gets a name built from
// its number (9 gives "keyword9"), so no call indexes past the array.
QString KeywordColumn(int category) {
    if (category >= 1 && category <= kKeywordCategoryCount)
        return kKeywordColumns[category - 1];
    return QStringLiteral("keyword%1").arg(category);
}

// Same scheme for the extra words: 2 returns the stored "extra_f2", while 5 builds "extra_f5".
QString ExtraColumn(int word) {
    if (word >= 1 && word <= static_cast<int>(std::size(kExtraColumns)))
        return kExtraColumns[word - 1];
    return QStringLiteral("extra_f%1").arg(word);
}

// The extra words that have a column: 1, 2 and 4 (extra_f3 is the question views' sort key).
constexpr int kStoredExtraWords[] = {1, 2, 4};

// The program's date text of a date column; empty when it holds no date.
QString DateText(const CAdoHelper& ado, const AdoRecordsetPtr& rs, const QString& column) {
    // An empty optional becomes empty text, which WriteHeaderColumns later treats as "leave
    // date_accessed alone" for the last-used date.
    const std::optional<QDateTime> date = ado.GetFieldDate(rs, column);
    return date ? platform::FormatDateText(*date) : QString();
}

} // namespace

// The base gets the table name, the name-ordered select of the table recordset, and the message
// shown for a failed open.
CQLinkTable::CQLinkTable(AdoConnectionPtr* connection)
    : CItemBankTable(connection, {QStringLiteral("QUESTIONLINK"),
                                  QStringLiteral("select * from QUESTIONLINK ORDER by ques_name "),
                                  QStringLiteral("Error opening QuestionLink table.")}) {}

// Reads the current row without moving it or checking for its end, so the caller must have
// positioned the recordset. Keyword columns fill keywords[0..7]; extra words 1, 2 and 4 fill
// extra[0], extra[1] and extra[3], so extra[2] keeps whatever it held.
int CQLinkTable::ReadQLinkRecord(const AdoRecordsetPtr& rs, CQuestion& question) {
    CQuestionHeader& header = question.Header();
    header.objectiveIndex = Ado().GetFieldRawLong(rs, QStringLiteral("obj_index"));
    header.questionIndex = Ado().GetFieldRawLong(rs, QStringLiteral("ques_index"));
    Ado().GetFieldString(rs, QStringLiteral("ques_name"), header.name);
    header.type = Ado().GetFieldRawLong(rs, QStringLiteral("ques_type"));
    header.protectedFlag = Ado().GetFieldBool(rs, QStringLiteral("ques_lock")) ? 1 : 0;
    header.dateCreated = DateText(Ado(), rs, QStringLiteral("date_created"));
    header.dateModified = DateText(Ado(), rs, QStringLiteral("date_modified"));
    header.dateLastUsed = DateText(Ado(), rs, QStringLiteral("date_accessed"));
    for (int category = 1; category <= kKeywordCategoryCount; ++category)
        header.keywords[category - 1] = Ado().GetFieldRawLong(rs, KeywordColumn(category));
    for (int word : kStoredExtraWords)
        header.extra[word - 1] = Ado().GetFieldRawLong(rs, ExtraColumn(word));

    // Only matching questions look up a MATCH row under the same two keys. When none is found, the
    // choice and pair counts keep their earlier values and the result is still 1.
    if (header.type == kMatchingType) {
        AdoRecordsetPtr match;
        if (OpenLookup(match, QStringLiteral("select * from MATCH where obj_index = ?1 and ques_index = ?2"),
                       QuestionKeys(question)) == 1) {
            question.SetChoiceCount(Ado().GetFieldRawLong(match, QStringLiteral("num_choice")));
            question.SetPairCount(Ado().GetFieldRawLong(match, QStringLiteral("num_ques")));
        }
    }
    return 1;
}

int CQLinkTable::GetQuestionNameFromRecordData(const AdoRecordsetPtr& rs, QString& name) {
    return Guarded(QStringLiteral("GetQuestionNameFromRecordData"),
                   [&] { return Ado().GetFieldString(rs, QStringLiteral("ques_name"), name); });
}

int CQLinkTable::GetQLinkRecordByKey(CQuestion& question) {
    return ReadLookup(QStringLiteral("GetQLinkRecordByKey"), kLookup, QuestionKeys(question),
                      [&](const AdoRecordsetPtr& rs) { return ReadQLinkRecord(rs, question); });
}

// Without a table recordset the result is 4 before the helper is called. A positioning status
// other than 1, such as 4 past the last row, is returned as it is and nothing is read.
int CQLinkTable::GetQLinkRecordByPosition(int position, CQuestion& question) {
    return Guarded(QStringLiteral("GetQLinkRecordByPosition"), [&] {
        if (!Recordset())
            return 4;
        const int positioned = Ado().ADO_PutCurrentRecordNumber(Recordset(), position);
        if (positioned != 1)
            return positioned;
        return ReadQLinkRecord(Recordset(), question);
    });
}

// The objective index comes first to match ?1. Only the objective and the name need to be set in
// the question; ReadQLinkRecord then fills in its keys.
int CQLinkTable::GetQLinkRecordByName(CQuestion& question) {
    return ReadLookup(QStringLiteral("GetQLinkRecordByName"),
                      QStringLiteral("select * from QUESTIONLINK where obj_index=?1 and ques_name=?2"),
                      {question.GetObjectiveIndex(), question.GetName()},
                      [&](const AdoRecordsetPtr& rs) { return ReadQLinkRecord(rs, question); });
}

// Rows are sorted ascending by name, so after MoveLast the current row holds the alphabetically
// last name ("Q10" sorts before "Q9", so "Q9" is returned). Any open that does not return 1 gives
// 4.
int CQLinkTable::GetLastQuestionName(int objectiveIndex, QString& name) {
    return Guarded(QStringLiteral("GetLastQuestionName"), [&] {
        AdoRecordsetPtr rs;
        if (OpenLookup(rs,
                       QStringLiteral("select * from QUESTIONLINK where obj_index = ?1 order by ques_name"),
                       {objectiveIndex}) != 1)
            return 4;
        rs->MoveLast();
        return GetQuestionNameFromRecordData(rs, name);
    });
}

// Writes neither key: UpdateRow finds the row by them, and AddQLinkRecordData sets them itself
// before calling this. extra_f3 is skipped as well, since kStoredExtraWords lacks 3.
void CQLinkTable::WriteHeaderColumns(const AdoRecordsetPtr& rs, const CQuestion& question) {
    const CQuestionHeader& header = question.Header();
    Ado().SetFieldString(rs, QStringLiteral("ques_name"), header.name);
    Ado().SetFieldLong(rs, QStringLiteral("ques_type"), header.type);
    Ado().SetFieldBool(rs, QStringLiteral("ques_lock"), header.protectedFlag != 0);
    Ado().SetFieldString(rs, QStringLiteral("date_created"), header.dateCreated);
    Ado().SetFieldString(rs, QStringLiteral("date_modified"), header.dateModified);
    // An empty last-used date writes nothing, so an update keeps the stored date_accessed and a
    // new row gets the column's default.
    if (!header.dateLastUsed.isEmpty())
        Ado().SetFieldString(rs, QStringLiteral("date_accessed"), header.dateLastUsed);
    for (int category = 1; category <= kKeywordCategoryCount; ++category)
        Ado().SetFieldLong(rs, KeywordColumn(category), header.keywords[category - 1]);
    for (int word : kStoredExtraWords)
        Ado().SetFieldLong(rs, ExtraColumn(word), header.extra[word - 1]);
}

int CQLinkTable::UpdateQLinkRecord(const CQuestion& question) {
    return UpdateRow(question, false);
}

int CQLinkTable::UpdateQLinkExtra_f4(const CQuestion& question) {
    return UpdateRow(question, true);
}

// Both public updates report under "UpdateQLinkRecord", so an error from UpdateQLinkExtra_f4
// appears under that name. A missing row for the keys gives 4 before any field is set.
int CQLinkTable::UpdateRow(const CQuestion& question, bool markOnly) {
    const QString operation = QStringLiteral("UpdateQLinkRecord");
    return Guarded(operation, [&] {
        AdoRecordsetPtr rs;
        if (OpenLookup(rs, kLookup, QuestionKeys(question)) != 1)
            return 4;
        if (markOnly)
            Ado().SetFieldLong(rs, ExtraColumn(4), question.GetExtraField(4));
        else
            WriteHeaderColumns(rs, question);
        return StoreLookupRow(rs, operation);
    });
}

// Not wrapped in Guarded: it catches CAdoError itself and returns 10. It also writes through the
// caller's recordset rather than a lookup. The false passed to UpdateRecord, against true in
// AddQLinkRecordData, goes with the write without requery that the header describes.
int CQLinkTable::UpdateExtra_f3ByRecordset(const AdoRecordsetPtr& rs, int position, int value) {
    const QString operation = QStringLiteral("UpdateExtra_f3ByRecordset");
    try {
        const int positioned = Ado().ADO_PutCurrentRecordNumber(rs, position);
        if (positioned != 1)
            return positioned;
        Ado().SetFieldLong(rs, ExtraColumn(3), value);
        return Ado().UpdateRecord(rs, false, operation);
    } catch (const CAdoError& error) {
        Ado().ReportComError(error, operation);
        return 10;
    }
}

int CQLinkTable::DeleteQLinkRecord(const CQuestion& question) {
    return Guarded(QStringLiteral("DeleteQLinkRecord"),
                   [&] { return DeleteLookupRows(kLookup, QuestionKeys(question), false); });
}

// Appends on whatever recordset Recordset() holds, which may be a view's. AddNewRow must come
// first so the field writes go into the new row. The keys are set here because WriteHeaderColumns
// leaves them out.
int CQLinkTable::AddQLinkRecordData(const CQuestion& question) {
    const QString operation = QStringLiteral("AddQLinkRecordData");
    return Guarded(operation, [&] {
        const AdoRecordsetPtr& rs = Recordset();
        AddNewRow();
        Ado().SetFieldLong(rs, QStringLiteral("obj_index"), question.GetObjectiveIndex());
        Ado().SetFieldLong(rs, QStringLiteral("ques_index"), question.GetQuestionIndex());
        WriteHeaderColumns(rs, question);
        return Ado().UpdateRecord(rs, true, operation);
    });
}

// Only a status of 1 counts as taken; any other result, an error included, lets the name through.
bool CQLinkTable::NameTaken(const CQuestion& question) {
    // The index of the names finds the rows; "+" keeps the engine from walking every question of
    // the objective through the index of the keys instead.
    return Ado().HasRowsViaSQL(
               Connection(),
               QStringLiteral("select ques_index from QUESTIONLINK where ques_name=?1 and +obj_index=?2"),
               {question.GetName(), question.GetObjectiveIndex()}) == 1;
}

// Tries a single rename. "Algebra" taken becomes "Algebra-a"; the 20-character
// "ABCDEFGHIJKLMNOPQRST" becomes "ABCDEFGHIJKLMNOPQR-aST". When the new name is taken too, the
// question still holds it while the status says nothing was written. The user is told only when
// the rename succeeded.
int CQLinkTable::MakeNameUnique(CQuestion& question) {
    if (!NameTaken(question))
        return 1;
    QString name = question.GetName();
    if (name.size() == kEditorNameLength)
        name.insert(kEditorNameLength - 2, QStringLiteral("-a"));
    else
        name += QStringLiteral("-a");
    question.SetName(name);
    if (NameTaken(question))
        return status::kNameAlreadyUsed;
    platform::Prompt().Ok(
        QStringLiteral("The question name already exists,\nso Exambry changed it to \"%1\".").arg(name));
    return 1;
}

// Takes the counter from the first row the query returns. A status other than 1 shows its box
// here, so callers only pass it on.
int CQLinkTable::ReadLastQuestionIndex(int objectiveIndex, int& value) {
    const int status = Ado().GetFirstRowFieldLong(Connection(), kLastIndexOfObjective, kLastIndexColumn,
                                                  value, {objectiveIndex});
    if (status != 1)
        platform::Prompt().Ok(
            QStringLiteral("Error retrieving the last used question index from objective record."));
    return status;
}

// Counts first, so an objective without questions answers 0 without running MAX over no rows,
// which SQL returns as NULL. With indexes 3, 7 and 12, the count is 3 and MAX gives 12.
int CQLinkTable::ReadLargestQuestionIndex(int objectiveIndex, int& value) {
    int count = 0;
    int status = Ado().GetRecordCountViaSQL(
        Connection(), QStringLiteral("select ques_index from QUESTIONLINK where obj_index=?1"), count,
        {objectiveIndex});
    if (status != 1) {
        platform::Prompt().Ok(QStringLiteral("Error retrieving the record count from objective."));
        return status;
    }
    value = 0;
    if (count == 0)
        return 1;
    status = Ado().GetFirstRowFieldLong(
        Connection(),
        QStringLiteral(
            "select MAX(ques_index) as nIndexLastForQuestion from QUESTIONLINK where obj_index=?1"),
        kLastIndexColumn, value, {objectiveIndex});
    if (status != 1)
        platform::Prompt().Ok(
            QStringLiteral("Error retrieving the last used question index from among QuestionLink record."));
    return status;
}

// Checks the name first, so a name clash fails before the counter is read; last starts at -1
// before the read. The retry object carries the question shown when another workstation is in the
// way, and only the fresh-index path hands it on.
int CQLinkTable::AddQLinkRecord(CQuestion& question, bool keepIndex) {
    return Guarded(QStringLiteral("AddQLinkRecord"), [&] {
        int status = MakeNameUnique(question);
        if (status != 1)
            return status;
        const int objectiveIndex = question.GetObjectiveIndex();
        int last = -1;
        status = ReadLastQuestionIndex(objectiveIndex, last);
        if (status != 1)
            return status;

        CConflictRetry retry(
            QStringLiteral(
                "A conflict has occurred while adding the question\n\"%1\".\nThis occurs when two or "
                "more users try to add\nquestions at the same time.\nDo you want to retry?")
                .arg(question.GetName()));
        if (keepIndex) {
            // A kept index beyond the counter moves the counter, so that it is not given out again.
            if (last >= 0 && question.GetQuestionIndex() > last)
                last = question.GetQuestionIndex();
            // With a counter of 10, a kept index of 15 writes back 15 and a kept index of 4 leaves
            // 10; a counter read as -1 is never raised.
            status = AddQLinkRecordData(question);
        } else {
            // AddUnderNextId gets the counter, a reader of the largest stored index, and a writer
            // that puts each candidate index into the question before appending. The question
            // therefore holds the index that was stored.
            status = AddUnderNextId(
                last, retry, [&](int& largest) { return ReadLargestQuestionIndex(objectiveIndex, largest); },
                [&](int index) {
                    question.SetQuestionIndex(index);
                    return AddQLinkRecordData(question);
                });
        }
        // The counter goes back to OBJECTIVE only after the row is stored, and that write's status
        // becomes the result of the whole add.
        if (status != 1)
            return status;
        // Written whole: a 16-bit counter would wrap to negative ids after 32767 questions.
        return Ado().SetFirstRowFieldLong(Connection(), kLastIndexOfObjective, kLastIndexColumn, last,
                                          {objectiveIndex});
    });
}

// Imports never keep their index: each question takes the next one from its objective's counter.
int CQLinkTable::AddQLinkRecordForImport(CQuestion& question) {
    return AddQLinkRecord(question, false);
}

// Counts the rows of Recordset(), which is a view's recordset while a question view has put one
// there.
int CQLinkTable::GetMainRecordsetCount() const {
    return Ado().ADO_GetRecordCount(Recordset());
}

// count is reset first, so a failed query leaves 0, and the query's status is dropped. The column
// name is built into the SQL text because only values can be parameters; the keyword index goes in
// as ?1.
int CQLinkTable::GetKeywordUseCount(int category, int keywordIndex, int& count) {
    count = 0;
    Guarded(QStringLiteral("GetKeywordUseCount"), [&] {
        return Ado().GetRecordCountViaSQL(
            Connection(),
            QStringLiteral("select * from\tQUESTIONLINK where %1=?1").arg(KeywordColumn(category)), count,
            {keywordIndex});
    });
    return 1;
}
