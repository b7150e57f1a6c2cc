/*
 * Carries a tree item's kind and record ids through drag-and-drop as a versioned byte stream, and
 * lets the test question list's viewport take such drops. ToMimeData writes a layout number and
 * then four 32-bit values; FromMimeData reads them back in the same order and refuses anything
 * else. CTreeDropFilter watches the viewport's drag events, takes only data that decodes, and on a
 * drop passes the record and the row under the cursor to its handler.
 */
#include "shell/TreeDragDrop.h"

#include <QDataStream>
#include <QDropEvent>
#include <QIODevice>
#include <QMimeData>
#include <QTreeWidget>

namespace {

// Raised when the layout of the data changes.
constexpr qint32 kLayout = 1;

} // namespace

std::unique_ptr<QMimeData> TreeDragRecord::ToMimeData() const {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The field order must match the reads in FromMimeData; a change of the order needs a new
    // kLayout so that data in the old layout is refused.
    out << kLayout << qint32(kind) << qint32(itemBankId) << qint32(objectiveId) << qint32(recordId);
    auto data = std::make_unique<QMimeData>();
    data->setData(kMimeType, bytes);
    return data;
}

std::optional<TreeDragRecord> TreeDragRecord::FromMimeData(const QMimeData* data) {
    if (!data || !data->hasFormat(kMimeType))
        return std::nullopt;
    QDataStream in(data->data(kMimeType));
    qint32 layout = 0;
    qint32 kind = 0;
    qint32 itemBankId = 0;
    qint32 objectiveId = 0;
    qint32 recordId = 0;
    in >> layout >> kind >> itemBankId >> objectiveId >> recordId;
    // Data that is too short leaves the stream in a non-Ok status, so a cut-off record is refused
    // just like one with another layout.
    if (in.status() != QDataStream::Ok || layout != kLayout)
        return std::nullopt;
    return TreeDragRecord{kind, itemBankId, objectiveId, recordId};
}

CTreeDropFilter::CTreeDropFilter(QTreeWidget& list, DropHandler handler)
    : QObject(list.viewport()), list_(list), viewport_(list.viewport()), handler_(std::move(handler)) {
    list_.setAcceptDrops(true);
    viewport_->setAcceptDrops(true);
    viewport_->installEventFilter(this);
}

bool CTreeDropFilter::eventFilter(QObject* watched, QEvent* event) {
    // The type first: the viewport also sees events while the list is taken down.
    const QEvent::Type type = event->type();
    if ((type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) ||
        watched != viewport_)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const std::optional<TreeDragRecord> record = TreeDragRecord::FromMimeData(drop->mimeData());
    // Other data (the list's own row drag) goes to the list.
    if (!record)
        return false;
    // A copy action tells the drag's source to keep its tree item.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop && handler_) {
        QTreeWidgetItem* item = list_.itemAt(drop->position().toPoint());
        // indexOfTopLevelItem also gives -1 for an item that is not top-level, so that drop is
        // handled like a drop below the last row.
        handler_(*record, item ? list_.indexOfTopLevelItem(item) : -1);
    }
    // Returning true keeps the list's own drag handling away from tree data; enter and move events
    // are only accepted, and the handler runs on the drop alone.
    return true;
}
