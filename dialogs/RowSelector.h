#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// The row selector of the question editor's pages for a Matching question: the label
// "Question/Stimulus:" (static2076), the row shown in a read-only edit (edit808) and an up-down
// control (spin954, with the arrows spin954Up and spin954Down). The arrows report the change as an
// up-down control does: -1 for the up arrow, +1 for the down arrow; the page decides the row.
class CRowSelector : public QWidget {
    Q_OBJECT

public:
    CRowSelector(const QString& label, QWidget* parent);
    void ShowRow(int row);

signals:
    void Stepped(int delta);

private:
    QLineEdit* row_ = nullptr;
};
