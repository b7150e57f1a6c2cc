#pragma once

#include "database/ObjectiveTable.h"
#include "database/QuestionTables.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/ShellServices.h"
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/PrintQString.h"

#include <memory>

namespace database_testing {

// A new item-bank file built from the item-bank schema, open with its question store and
// objective table, holding one objective ("Unit 1", id 1). The edit-guard flags are cleared and
// restored afterwards.
class ItemBankTest : public DatabaseTest {
protected:
    ItemBankTest() : savedFlags_(ShellFlags()) {
        ShellFlags().editAsPrimaryOwner = false;
        ShellFlags().editAsSecondaryUser = false;
    }
    ~ItemBankTest() override { ShellFlags() = savedFlags_; }

    void SetUp() override { OpenItemBank(); }

    // Builds and opens the file; the options leave out parts of the layout.
    void OpenItemBank(const database::SchemaBuildOptions& options = {}) {
        path = At(QStringLiteral("I0000001.MDB"));
        QString error;
        ASSERT_TRUE(database::BuildDatabaseFile(database::DatabaseKind::ItemBank, path, options, &error))
            << error.toStdString();
        connection = Connect(path);
        ASSERT_TRUE(connection);
        store = std::make_unique<CQuestionTables>(&connection);
        objectives = std::make_unique<CObjectiveTable>(&connection);
        ASSERT_EQ(objectives->Open(), 1);
        if (options.omittedTables.isEmpty()) {
            ASSERT_EQ(store->OpenAll(), 1);
            CObjective unit;
            unit.SetName(QStringLiteral("Unit 1"));
            ASSERT_EQ(objectives->AddObjective(unit), 1);
            ASSERT_EQ(unit.GetObjectiveIndex(), 1);
        }
    }

    // Rows of a table that belong to the question's keys.
    int RowsOf(const QString& table, int objectiveIndex, int questionIndex) {
        return Scalar(connection,
                      QStringLiteral("select count(*) from %1 where obj_index = ?1 and ques_index = ?2")
                          .arg(table),
                      {objectiveIndex, questionIndex})
            .toInt();
    }

    // Rows of every question table for the keys, in the store's table order.
    QList<int> RowsEverywhere(int objectiveIndex, int questionIndex) {
        QList<int> rows;
        for (const char* table : {"QUESTIONLINK", "TRUEFALSE", "MCHOICE", "MATCH", "ESSAY", "FILLIN",
                                  "COMMON", "RESPONSEFREQ", "EXTENDEDDATA"})
            rows << RowsOf(QString::fromLatin1(table), objectiveIndex, questionIndex);
        return rows;
    }

    int LastQuestionIndexOf(int objectiveIndex) {
        return Scalar(connection,
                      QStringLiteral("select nIndexLastForQuestion from OBJECTIVE where obj_index = ?1"),
                      {objectiveIndex})
            .toInt();
    }

    // The text of the last message box; empty when none was shown.
    QString LastBox() const {
        return fakes.prompt.Records().empty() ? QString() : fakes.prompt.Records().back().text;
    }

    void Execute(const QString& sql, const QVariantList& params = {}) {
        ASSERT_EQ(ado.ExecuteSQL(connection, sql, params), 1) << sql.toStdString();
    }

    QString path;
    AdoConnectionPtr connection;
    std::unique_ptr<CQuestionTables> store;
    std::unique_ptr<CObjectiveTable> objectives;

private:
    CShellFlags savedFlags_;
};

// A question of the type with every stored field set to a value of its own, derived from seed,
// in objective 1. Matching: `responses` responses over at most 3 pairs (a response beyond the pairs
// has no stimulus); Multiple-Choice: 7 choices.
std::unique_ptr<CQuestion> MakeQuestion(int type, int seed, int responses = 4);

// The question as read back from the file: a new question of the type with the keys of `stored`.
std::unique_ptr<CQuestion> EmptyWithKeys(const CQuestion& stored);

// Every stored field of two questions is equal (rich texts only when withRichTexts).
void ExpectSameStoredQuestion(const CQuestion& expected, const CQuestion& actual, bool withRichTexts = true);

} // namespace database_testing
