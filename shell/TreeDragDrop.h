#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QMimeData;
class QTreeWidget;
class QWidget;

// What a drag out of the item-bank tree carries: the kind of the dragged item and the ids of its
// record (never a pointer), so that the drop finds the item again, or finds that it is gone.
struct TreeDragRecord {
    inline static const QString kMimeType = QStringLiteral("application/x-exambry-tree-item");

    int kind = 0;        // the tree item kind: a question (either kind) or an instruction
    int itemBankId = 0;  // 0 for an instruction
    int objectiveId = 0; // 0 for an instruction
    int recordId = 0;    // the question id, or the instruction id

    std::unique_ptr<QMimeData> ToMimeData() const;
    // Empty when the data is not ours or not whole.
    static std::optional<TreeDragRecord> FromMimeData(const QMimeData* data);

    friend bool operator==(const TreeDragRecord&, const TreeDragRecord&) = default;
};

// Lets a tree drag drop on another list (the test question list): the list's viewport accepts the
// tree's data, and a drop hands the record and the row under the cursor (-1 below the last row)
// to the handler. The filter belongs to the list's viewport and lives as long as it.
class CTreeDropFilter : public QObject {
public:
    using DropHandler = std::function<void(const TreeDragRecord& record, int row)>;

    CTreeDropFilter(QTreeWidget& list, DropHandler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidget& list_;
    QWidget* viewport_;
    DropHandler handler_;
};
