#pragma once

#include "database/AdoHelper.h"
#include "model/BankSystemServices.h"
#include "model/ShellServices.h"
#include "system/BankSystem.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"
#include "tests/support/datafolder/DataFolderFixture.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariantList>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class CItemBank;
class CQuestion;
class CTest;

namespace system_testing {

using SecondaryUsers = std::array<int, 5>;
inline constexpr SecondaryUsers kNoSecondaryUsers{-1, -1, -1, -1, -1};

// One entry of a test made by the fixture: a question (type 1-5) or an instruction (type 0).
struct EntryPlan {
    int type = 1;
    int bankIndex = 0;
    int objectiveIndex = 0;
    int questionIndex = 0; // the instruction's id for an instruction
    QString name;
};

// A data folder with scripted message boxes and a system object installed as the data system.
// The helpers below write users, item banks, objectives, questions, keywords, instructions and
// tests straight into the files, as another workstation would.
class BankSystemTest : public ::testing::Test {
protected:
    BankSystemTest();
    ~BankSystemTest() override;

    void SetUp() override { ASSERT_TRUE(data.IsValid()); }

    // A new account with a folder and a default settings file: its user id.
    int AddUser(const QString& name, const QString& password = QStringLiteral("pw"));
    // The account's folder as stored ("U1234567\"), read from the administration database.
    QString UserFolderOf(int userId);
    // The native path of the user's settings file.
    QString UserSettingsFile(int userId);

    // A new item bank of the owner (row in MAIN, file in the owner's folder): its bank index.
    int AddItemBank(const QString& name, int ownerId, const SecondaryUsers& secondary = kNoSecondaryUsers,
                    bool publicUse = false);
    QString ItemBankPath(int bankIndex);
    // The native file of an item bank.
    QString ItemBankFile(int bankIndex);
    int AddObjective(int bankIndex, const QString& name);
    // A question of the type in the objective, its keyword of category 1 set to keyword1: its
    // question index.
    int AddQuestion(int bankIndex, int objectiveIndex, int type, const QString& name, int keyword1 = 0);
    // The same question, changed by the shape before it is stored (keyword 1 left at "<None>").
    int AddQuestion(int bankIndex, int objectiveIndex, int type, const QString& name,
                    const std::function<void(CQuestion&)>& shape);
    // Keyword values and labels of an item bank.
    void AddKeyword(int bankIndex, int category, int index, const QString& text);
    void SetKeywordLabel(int bankIndex, int category, const QString& label);
    void DeleteQuestionRows(int bankIndex, int objectiveIndex, int questionIndex);

    int AddInstruction(const QString& name, int ownerId, const SecondaryUsers& secondary = kNoSecondaryUsers,
                       bool publicUse = false);
    void DeleteInstructionRow(int instructionIndex);

    // A new test of the owner (row in TLIST, file in the owner's folder): its test index.
    int AddTest(const QString& name, int ownerId, const QList<EntryPlan>& entries = {},
                const SecondaryUsers& secondary = kNoSecondaryUsers, int versionCount = 0);
    QString TestPath(int testIndex);
    QString TestFile(int testIndex);
    // The entry of a question or instruction as the fixture stored it.
    EntryPlan QuestionEntry(int bankIndex, int objectiveIndex, int questionIndex, const QString& name,
                            int type = 1) const;
    EntryPlan InstructionEntry(int instructionIndex, const QString& name) const;

    // Runs a statement on a system database or any file of the data folder.
    void Execute(const QString& file, const QString& sql, const QVariantList& params = {});
    QVariant Scalar(const QString& file, const QString& sql, const QVariantList& params = {});

    // Records of the system object's lists.
    CUserInfo* UserRecord(int userId);
    CItemBank* Bank(int bankIndex) const;
    CTest* Test(int testIndex) const;
    // The text of the last message box; empty when none was shown.
    QString LastBox() const;
    // OpenAdminDatabase, then OpenUserData for the user: the status of the last step.
    int LogIn(int userId);

    testing_support::FakeServices fakes;
    // This workstation's folder (login signatures), apart from the data folder.
    QTemporaryDir workstation;
    testing_support::DataFolderFixture data;
    std::unique_ptr<CBankSystem> system;

private:
    AdoConnectionPtr Connect(const QString& file);
    int NextBankIndex();

    CAdoHelper ado_;
    QByteArray savedWorkstation_;
    bool hadWorkstation_ = false;
    CShellFlags savedFlags_;
    std::unique_ptr<ScopedBankSystem> installed_;
    int nextFileNumber_ = 1;
};

// The file of a system database of the data folder.
QString AdminFile(const testing_support::DataFolderFixture& data);
QString MainFile(const testing_support::DataFolderFixture& data);
QString TestListFile(const testing_support::DataFolderFixture& data);

} // namespace system_testing
