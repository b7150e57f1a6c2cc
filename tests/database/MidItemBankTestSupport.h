#pragma once

#include "database/MidItemBankEx.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/SelectionCriteria.h"
#include "tests/database/DatabaseTestSupport.h"

#include <memory>
#include <sqlite3.h>
#include <vector>

namespace database_testing {

// Item-bank files built from the item-bank schema (an older layout leaves tables or columns out).
class ItemBankFileTest : public DatabaseTest {
protected:
    QString MakeItemBank(const QString& name = QStringLiteral("I0000001.MDB"),
                         const database::SchemaBuildOptions& options = {}) {
        const QString path = At(name);
        QString error;
        EXPECT_TRUE(database::BuildDatabaseFile(database::DatabaseKind::ItemBank, path, options, &error))
            << error.toStdString();
        return path;
    }

    // The item-bank file without the columns of the 4.X and 6.5 upgrades (IBINFO has 23 columns).
    QString MakeBaseLayoutItemBank(const QString& name) {
        database::SchemaBuildOptions options;
        options.omittedTables << QStringLiteral("MISC");
        options.omittedColumns[QStringLiteral("IBINFO")] = Columns4X() + Columns65();
        options.omittedColumns[QStringLiteral("OBJECTIVE")] =
            QStringList{QStringLiteral("nIndexLastForQuestion")};
        return MakeItemBank(name, options);
    }

    // The item-bank file with the 4.X columns but without those of 6.5 (IBINFO has 27 columns).
    QString Make4XLayoutItemBank(const QString& name) {
        database::SchemaBuildOptions options;
        options.omittedColumns[QStringLiteral("IBINFO")] = Columns65();
        return MakeItemBank(name, options);
    }

    static QStringList Columns4X() {
        return {QStringLiteral("uReserved"), QStringLiteral("csDateLastDuplicated"),
                QStringLiteral("csDateLastAdded"), QStringLiteral("uMaskMode")};
    }
    static QStringList Columns65() {
        return {QStringLiteral("secondary2_userid"), QStringLiteral("secondary3_userid"),
                QStringLiteral("secondary4_userid"), QStringLiteral("secondary5_userid")};
    }

    // Runs statements on the file through a connection of its own.
    void Execute(const QString& path, const QString& sql, const QVariantList& params = {}) {
        AdoConnectionPtr conn = Connect(path);
        ASSERT_TRUE(conn);
        EXPECT_EQ(ado.ExecuteSQL(conn, sql, params), 1) << sql.toStdString();
    }
    QVariant ScalarIn(const QString& path, const QString& sql, const QVariantList& params = {}) {
        AdoConnectionPtr conn = Connect(path);
        return conn ? Scalar(conn, sql, params) : QVariant();
    }
};

// The item-bank database object with its connection in view.
class TestItemBank : public CMidItemBankEx {
public:
    using CMidItemBankEx::Connection;

    // Another workstation's lock then refuses a write at once, not after the engine's wait.
    void RefuseLockedWritesAtOnce() { sqlite3_busy_timeout(Connection()->Handle(), 0); }
};

// An item-bank file open in the database object.
class OpenItemBankTest : public ItemBankFileTest {
protected:
    static constexpr int kUser = 5;

    void OpenBank() {
        path = MakeItemBank();
        ASSERT_EQ(bank.Open(path, kUser), 1);
    }

    // Statements and values on the object's own connection.
    void Run(const QString& sql, const QVariantList& params = {}) {
        ASSERT_EQ(ado.ExecuteSQL(bank.Connection(), sql, params), 1) << sql.toStdString();
    }
    QVariant Value(const QString& sql, const QVariantList& params = {}) {
        return Scalar(bank.Connection(), sql, params);
    }

    // The names of the installed question view, in its order.
    QStringList ViewNames() {
        QStringList names;
        for (int i = 1; i <= bank.GetViewQuestionCount(); ++i) {
            CQuestion question(1);
            EXPECT_EQ(bank.GetQuestionByPosition(i, question, CQuestionTables::kReadHeader), 1);
            names << question.GetName();
        }
        return names;
    }

    QString path;
    TestItemBank bank;
};

// An open item bank with the objectives Geometry (id 1) and Algebra (id 2); the tree shows
// Geometry's questions by type.
class TwoObjectivesTest : public OpenItemBankTest {
protected:
    void SetUp() override {
        OpenBank();
        for (const char* name : {"Geometry", "Algebra"}) {
            CObjective objective;
            objective.SetName(QString::fromLatin1(name));
            ASSERT_EQ(bank.AddObjective(objective), 1);
        }
        treeView.SetCode(4);
        treeView.SetObjectiveId(1);
        bank.SetQuestionViewCriteria(treeView);
    }

    // Adds a question of the type and name to the objective, kept in `added`.
    CQuestion& Add(int objective, int type, const QString& name) {
        auto question = std::make_unique<CQuestion>(type);
        question->SetName(name);
        question->SetObjectiveIndex(objective);
        EXPECT_EQ(bank.AddQuestion(*question, false), 1) << name.toStdString();
        added.push_back(std::move(question));
        return *added.back();
    }

    CSelectionCriteria treeView;
    std::vector<std::unique_ptr<CQuestion>> added;
};

} // namespace database_testing
