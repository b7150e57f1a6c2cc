/*
 * Builds a compact row picker: a caption, a read-only edit showing the current row number and two
 * stacked arrow buttons. The widget keeps no row of its own. The arrows only emit Stepped with a
 * delta, and the owning page works out the new row and writes it back through ShowRow.
 */
#include "dialogs/RowSelector.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

CRowSelector::CRowSelector(const QString& label, QWidget* parent) : QWidget(parent) {
    auto* caption = new QLabel(label, this);
    caption->setObjectName(QStringLiteral("static2076"));
    row_ = new QLineEdit(this);
    row_->setObjectName(QStringLiteral("edit808"));
    row_->setReadOnly(true);
    // About five average characters wide, which is room for a short row number.
    row_->setMaximumWidth(row_->fontMetrics().averageCharWidth() * 5);
    auto* arrows = new QWidget(this);
    arrows->setObjectName(QStringLiteral("spin954"));
    auto* up = new QToolButton(arrows);
    up->setObjectName(QStringLiteral("spin954Up"));
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(arrows);
    down->setObjectName(QStringLiteral("spin954Down"));
    down->setArrowType(Qt::DownArrow);
    auto* arrowLayout = new QVBoxLayout(arrows);
    arrowLayout->setContentsMargins(0, 0, 0, 0);
    arrowLayout->setSpacing(0);
    arrowLayout->addWidget(up);
    arrowLayout->addWidget(down);
    connect(up, &QToolButton::clicked, this, [this] { emit Stepped(-1); });
    connect(down, &QToolButton::clicked, this, [this] { emit Stepped(1); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    layout->addWidget(row_);
    layout->addWidget(arrows);
    layout->addStretch();
}

void CRowSelector::ShowRow(int row) {
    row_->setText(QString::number(row));
}
