// An item bank from its first day, as a teacher works on it through the main window's menus and
// the real dialogs: File > New > Item Bank with an attribute, its keyword labels and keyword list,
// its levels of difficulty, a new instruction, a keyword view that hides a question, and File >
// Close > Item Bank. Every step is read back from the files.
#include "richtext/RichTextEx.h"
#include "shell/CommandTable.h"
#include "shell/MainFrame.h"
#include "shell/ViewTreeItemBank.h"
#include "tests/shell/ScriptedApp.h"
#include "tests/support/PrintQString.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace system_testing {
namespace {

using shell_testing::ScriptedApp;
using shell_testing::ScriptedAppTest;

template <typename T>
T* Control(QWidget& dialog, const QString& name) {
    T* control = dialog.findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name.toStdString();
    return control;
}

void Retype(QLineEdit* edit, const QString& text) {
    if (!edit)
        return;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

void Click(QWidget& dialog, const QString& button) {
    if (auto* control = Control<QPushButton>(dialog, button))
        QTest::mouseClick(control, Qt::LeftButton);
}

void Choose(QWidget& dialog, const QString& box, const QString& entry) {
    auto* combo = Control<QComboBox>(dialog, box);
    if (!combo)
        return;
    const int position = combo->findText(entry);
    ASSERT_GE(position, 0) << entry.toStdString();
    combo->setCurrentIndex(position);
}

// Runs the script on the modal dialog that the next command opens, once its loop runs; `ran` tells
// that it did and on which dialog.
void OnNextDialog(QString* ran, std::function<void(QWidget&)> script) {
    QTimer::singleShot(0, [ran, script = std::move(script)] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        *ran = modal->objectName().isEmpty() ? modal->windowTitle() : modal->objectName();
        script(*modal);
    });
}

class ItemBankEndToEndTest : public ScriptedAppTest {
protected:
    // The menu command, as the user finds it: enabled, then chosen.
    void Command(ScriptedApp& app, int id) {
        app.GetMainFrame()->UpdateCommandUI();
        QAction* action = app.GetMainFrame()->FindAction(id);
        ASSERT_NE(action, nullptr) << id;
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
    }
    static QTreeWidgetItem* ChildNamed(QTreeWidgetItem* parent, const QString& label) {
        for (int i = 0; parent && i < parent->childCount(); ++i)
            if (parent->child(i)->text(0).endsWith(label))
                return parent->child(i);
        return nullptr;
    }
    static QStringList Labels(const QTreeWidgetItem* parent) {
        QStringList labels;
        for (int i = 0; parent && i < parent->childCount(); ++i)
            labels << parent->child(i)->text(0);
        return labels;
    }
    QVariant Main(const QString& sql, const QVariantList& params = {}) {
        return Scalar(MainFile(data), sql, params);
    }
};

TEST_F(ItemBankEndToEndTest, ATeacherBuildsAnItemBankThroughTheMenus) {
    const int teacher = AddUser(QStringLiteral("Teacher"), QStringLiteral("chalk1"));
    // The teacher's list of the first attribute holds a term to give the item bank.
    Execute(MainFile(data),
            QStringLiteral("INSERT INTO ATTRIB1 (\"index\", data1, primary_userid) VALUES (5, 'Ohio', ?1)"),
            {teacher});
    auto app = StartAs(QStringLiteral("teacher"), QStringLiteral("chalk1"));
    ASSERT_NE(app->GetTreeView(), nullptr);
    CViewTreeItemBank& tree = *app->GetTreeView();
    QString ran;

    // File > New > Item Bank: the name and the attribute.
    OnNextDialog(&ran, [](QWidget& dialog) {
        Retype(Control<QLineEdit>(dialog, QStringLiteral("edit1709")), QStringLiteral("Botany"));
        Choose(dialog, QStringLiteral("combo309"), QStringLiteral("Ohio"));
        Click(dialog, QStringLiteral("btn1"));
    });
    Command(*app, 32611);
    EXPECT_EQ(ran, QStringLiteral("dlg104"));
    const int botany =
        Main(QStringLiteral("SELECT bank_index FROM MAIN WHERE bank_name = 'Botany' AND primary_userid = ?1"),
             {teacher})
            .toInt();
    ASSERT_GT(botany, 0);
    EXPECT_EQ(Main(QStringLiteral("SELECT attrib_1 FROM MAIN WHERE bank_index = ?1"), {botany}).toInt(), 5);
    const QString bankFile = ItemBankFile(botany);
    ASSERT_TRUE(QFileInfo::exists(bankFile));
    EXPECT_EQ(Scalar(bankFile, QStringLiteral("SELECT bank_name FROM IBINFO")).toString(),
              QStringLiteral("Botany"));
    QTreeWidgetItem* bankItem = ChildNamed(tree.GetItemBankFolder(), QStringLiteral("Botany"));
    ASSERT_NE(bankItem, nullptr);
    EXPECT_EQ(tree.currentItem(), bankItem);

    // Options > Keyword Labels: the first category is named.
    ran.clear();
    OnNextDialog(&ran, [](QWidget& dialog) {
        Retype(Control<QLineEdit>(dialog, QStringLiteral("edit5223")), QStringLiteral("Chapter"));
        Click(dialog, QStringLiteral("btn1008"));
    });
    Command(*app, 32832);
    EXPECT_FALSE(ran.isEmpty());
    EXPECT_EQ(Scalar(bankFile, QStringLiteral("SELECT key_label FROM KEYWLABEL WHERE rowid = 1")).toString(),
              QStringLiteral("Chapter"));

    // Options > Keyword List: a keyword added to the first category through the term dialog.
    ran.clear();
    QString termDialog;
    OnNextDialog(&ran, [&termDialog](QWidget& dialog) {
        EXPECT_EQ(Control<QComboBox>(dialog, QStringLiteral("combo5222"))->currentText(),
                  QStringLiteral("Chapter"));
        OnNextDialog(&termDialog, [](QWidget& term) {
            Retype(Control<QLineEdit>(term, QStringLiteral("edit908")), QStringLiteral("Roots"));
            Click(term, QStringLiteral("btn1"));
        });
        Click(dialog, QStringLiteral("btn1715"));
        Click(dialog, QStringLiteral("btn1"));
    });
    Command(*app, 32870);
    EXPECT_FALSE(ran.isEmpty());
    // The item bank's Add Keyword dialog, named by its resource id.
    EXPECT_EQ(termDialog, QStringLiteral("dlg157"));
    const QVariant roots =
        Scalar(bankFile, QStringLiteral("SELECT \"index\" FROM KEYW1 WHERE data1 = 'Roots'"));
    ASSERT_TRUE(roots.isValid());
    ASSERT_GT(roots.toInt(), 0);

    // Options > Levels of Difficulty Setting: True-False medium from 50, easy from 75.
    ran.clear();
    OnNextDialog(&ran, [](QWidget& dialog) {
        Retype(Control<QLineEdit>(dialog, QStringLiteral("edit1719")), QStringLiteral("50"));
        Retype(Control<QLineEdit>(dialog, QStringLiteral("edit1717")), QStringLiteral("75"));
        Retype(Control<QLineEdit>(dialog, QStringLiteral("edit980")), QStringLiteral("Simple"));
        Click(dialog, QStringLiteral("btn1"));
    });
    Command(*app, 32879);
    EXPECT_EQ(ran, QStringLiteral("dlg414"));
    EXPECT_EQ(
        Scalar(bankFile, QStringLiteral("SELECT difficulty_H FROM DIFFDISCRIM WHERE ques_type = 1")).toInt(),
        50);
    EXPECT_EQ(
        Scalar(bankFile, QStringLiteral("SELECT difficulty_L FROM DIFFDISCRIM WHERE ques_type = 1")).toInt(),
        75);
    EXPECT_EQ(Scalar(bankFile, QStringLiteral("SELECT difficulty_1 FROM DIFFDISCRIMLABEL")).toString(),
              QStringLiteral("Simple"));

    // File > New > Instruction.
    ran.clear();
    OnNextDialog(&ran, [](QWidget& dialog) {
        Retype(Control<QLineEdit>(dialog, QStringLiteral("edit3602")), QStringLiteral("Field notes"));
        auto* editor = Control<CRichTextEx>(dialog, QStringLiteral("rich3620"));
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        QTest::keyClicks(editor, QStringLiteral("Sketch each plant."));
        Click(dialog, QStringLiteral("btn1"));
    });
    Command(*app, 32610);
    EXPECT_FALSE(ran.isEmpty());
    EXPECT_EQ(Main(QStringLiteral("SELECT count(*) FROM INSTRUCTION WHERE instruct_name = 'Field notes' AND "
                                  "primary_userid = ?1"),
                   {teacher})
                  .toInt(),
              1);
    EXPECT_NE(ChildNamed(tree.GetInstructionFolder(), QStringLiteral("Field notes")), nullptr);

    // Questions arrive from another workstation: one under the new keyword, one without. Refresh
    // shows the objective.
    const int roots1 = roots.toInt();
    const int plants = AddObjective(botany, QStringLiteral("Plants"));
    AddQuestion(botany, plants, 1, QStringLiteral("Taproot"), roots1);
    AddQuestion(botany, plants, 1, QStringLiteral("Leaf"));
    Execute(bankFile, QStringLiteral("UPDATE OBJECTIVE SET num_ques = 2"));
    Execute(MainFile(data), QStringLiteral("UPDATE MAIN SET bank_num_objs = 1 WHERE bank_index = ?1"),
            {botany});
    Command(*app, command_id::kRefresh);
    bankItem = ChildNamed(tree.GetItemBankFolder(), QStringLiteral("Botany"));
    ASSERT_NE(bankItem, nullptr);
    tree.expandItem(bankItem);
    QTreeWidgetItem* plantsItem = ChildNamed(bankItem, QStringLiteral("Plants"));
    ASSERT_NE(plantsItem, nullptr);
    tree.expandItem(plantsItem);
    ASSERT_EQ(plantsItem->childCount(), 2);
    tree.setCurrentItem(plantsItem);

    // View > Keyword > Options: only the questions under "Roots".
    ran.clear();
    OnNextDialog(&ran, [](QWidget& dialog) {
        EXPECT_EQ(Control<QLabel>(dialog, QStringLiteral("static3201"))->text(), QStringLiteral("Chapter:"));
        Control<QCheckBox>(dialog, QStringLiteral("check3610"))->setChecked(true);
        Choose(dialog, QStringLiteral("combo301"), QStringLiteral("Roots"));
        Click(dialog, QStringLiteral("btn1"));
    });
    Command(*app, 3309);
    EXPECT_EQ(ran, QStringLiteral("dlg109"));
    bankItem = ChildNamed(tree.GetItemBankFolder(), QStringLiteral("Botany"));
    plantsItem = ChildNamed(bankItem, QStringLiteral("Plants"));
    ASSERT_NE(plantsItem, nullptr);
    ASSERT_EQ(plantsItem->childCount(), 1);
    EXPECT_TRUE(plantsItem->child(0)->text(0).endsWith(QStringLiteral("Taproot")));
    EXPECT_TRUE(app->GetMainFrame()->FindAction(3309)->isChecked());
    EXPECT_FALSE(app->GetMainFrame()->FindAction(3324)->isChecked());

    // File > Close > Item Bank: its branch is dropped and its file closed.
    tree.setCurrentItem(plantsItem->child(0));
    Command(*app, 32846);
    EXPECT_EQ(bankItem->childCount(), 0);
    EXPECT_FALSE(bankItem->isExpanded());
    EXPECT_EQ(tree.currentItem(), bankItem);
    app->GetMainFrame()->UpdateCommandUI();
    EXPECT_FALSE(app->GetMainFrame()->FindAction(32846)->isEnabled());
    // What was written stays: the file read again from the start.
    EXPECT_EQ(
        Scalar(bankFile, QStringLiteral("SELECT count(*) FROM QUESTIONLINK WHERE keyword1 = ?1"), {roots1})
            .toInt(),
        1);
    EXPECT_TRUE(fakes.prompt.Texts().isEmpty()) << fakes.prompt.Texts().join(u'|').toStdString();
}

} // namespace
} // namespace system_testing
