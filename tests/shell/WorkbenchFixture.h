#pragma once

#include "richtext/ViewRichEditEx.h"
#include "shell/QuickPreview.h"
#include "shell/WorkbenchPanes.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QHash>
#include <QList>
#include <array>
#include <memory>

class CQuestion;
class CTest;
class CTestQuestion;
class CViewTreeItemBank;
class QTreeWidgetItem;

namespace shell_testing {

// The main frame's services, recorded; the active pane is the one the test sets (pane_kind).
class RecordingFrame final : public IWorkbenchFrame {
public:
    void SetStatusPaneText(int indicatorId, const QString& text) override { panes[indicatorId] = text; }
    void SetCommandText(int id, const QString& text) override { commands[id] = text; }
    void FillVersionCombo(int versionCount) override { versionCombos.append(versionCount); }
    void SetQuickPreviewCheck(bool on) override { quickPreviewChecked = on; }
    void ShowPreviewPane(bool show) override { previewShown = show; }
    int GetActivePaneKind() const override { return activePane; }

    QHash<int, QString> panes;
    QHash<int, QString> commands;
    QList<int> versionCombos;
    bool quickPreviewChecked = false;
    bool previewShown = false;
    int activePane = 0;
};

// Pat is logged in. His item bank "Biology" has the objective "Cells" with one question of each
// type (1 True-False ... 5 Essay/Problem), each with the text "Text of <name>." and the
// Multiple-Choice question with the choices "alpha" to "delta"; his instruction "Directions" reads
// "Read every question twice.". The test "Midterm" (two versions) holds the instruction, the
// True-False, the matching (two pairs) and the Multiple-Choice question, in that order. A
// preview pane and the preview composing into it are ready.
class WorkbenchTest : public system_testing::BankSystemTest {
protected:
    static constexpr int kTypeCount = 5;
    static inline const std::array<QString, kTypeCount> kNames{
        QStringLiteral("Nucleus"), QStringLiteral("Largest"), QStringLiteral("Pairs"),
        QStringLiteral("Named"), QStringLiteral("Explain")};

    void SetUp() override;

    // A tree question record (header only) of the type 1..5.
    std::unique_ptr<CQuestion> TreeQuestion(int type) const;
    // The test's entry of the question of a type, or the instruction (type 0).
    CTestQuestion* EntryOfType(int type) const;
    static QString TextOf(int type) { return QStringLiteral("Text of %1.").arg(kNames[type - 1]); }

    int pat = 0;
    int biology = 0;
    int cells = 0;
    std::array<int, kTypeCount> questions{};
    int directions = 0;
    int midterm = 0;
    CTest* test = nullptr;
    std::unique_ptr<CViewRichEditEx> pane;
    std::unique_ptr<CQuickPreview> preview;
};

// A teacher and another user; the teacher's item bank "Science" with the objective "Cells". The
// item-bank tree's tests add their own data to it.
class TreeTest : public system_testing::BankSystemTest {
protected:
    void SetUp() override;

    // The counts the main database and the objective rows keep, as the commands that add objectives
    // and questions store them.
    void StoreCounts(int bankIndex);

    // The child with the label, or null.
    static QTreeWidgetItem* Child(QTreeWidgetItem* parent, const QString& label);
    // The labels of the children, in their order.
    static QStringList Labels(const QTreeWidgetItem* parent);
    // The item bank's item expanded, and its objective's item (expanded too), or null.
    static QTreeWidgetItem* ExpandObjective(QTreeWidgetItem* itemBankItem, const QString& objective);
    // The view on the logged-in user's bank system, listing plain names (no access codes), shown
    // and built. The panes it talks to are set by the caller first.
    void ShowTree(CViewTreeItemBank& view);

    int teacher = 0;
    int other = 0;
    int science = 0;
    int cells = 0;
};

} // namespace shell_testing
