/*
 * Shows the item bank, objective and test names and the available question count as labels, plus
 * an edit with up and down arrows for how many questions to pick. Every edit, arrow click and
 * Up/Down key on the field goes to CQuickPickForm, which decides the value. The dialog only writes
 * back the text the form returns, with the field's signals blocked so the write does not re-enter
 * the form. The setters should run before exec so that the labels and the form's available count
 * agree.
 */
#include "dialogs/QuickPickDlg.h"

#include "dialogs/DialogWidgets.h"
#include "platform/Services.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel* ValueLabel(QWidget* parent, int id) {
    auto* label = new QLabel(parent);
    label->setObjectName(dialog_widgets::ControlName("static", id));
    return label;
}

QToolButton* ArrowButton(QWidget* parent, Qt::ArrowType arrow, const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setArrowType(arrow);
    // Auto-repeat makes a held arrow button keep stepping the count.
    button->setAutoRepeat(true);
    return button;
}

} // namespace

CQuickPickDlg::CQuickPickDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlg1565"));
    setWindowTitle(QStringLiteral("Quick Pick Question for Test"));
    itemBank_ = ValueLabel(this, 1029);
    objective_ = ValueLabel(this, 1092);
    test_ = ValueLabel(this, 1089);
    available_ = ValueLabel(this, 1228);
    // Starts from the form's count, which is 1 for a new form.
    count_ = new QLineEdit(form_.CountText(), this);
    count_->setObjectName(QStringLiteral("edit1229"));
    dialog_widgets::ShowCharacters(count_, 6);
    // The filter sends the Up and Down keys on this field to StepCount; see eventFilter.
    count_->installEventFilter(this);
    connect(count_, &QLineEdit::textChanged, this, &CQuickPickDlg::OnCountEdited);
    QToolButton* up = ArrowButton(this, Qt::UpArrow, "btn1230up");
    QToolButton* down = ArrowButton(this, Qt::DownArrow, "btn1230down");
    connect(up, &QToolButton::clicked, this, [this] { StepCount(true); });
    connect(down, &QToolButton::clicked, this, [this] { StepCount(false); });

    auto* countRow = new QHBoxLayout;
    countRow->addWidget(count_);
    countRow->addWidget(up);
    countRow->addWidget(down);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Item Bank:"), itemBank_);
    fields->addRow(QStringLiteral("Objective:"), objective_);
    fields->addRow(QStringLiteral("Test:"), test_);
    fields->addRow(QStringLiteral("Question(s) Available:"), available_);
    fields->addRow(QStringLiteral("Question(s) Pick for Test:"), countRow);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(dialog_widgets::OkCancel(this, [this] { Ok(); }));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CQuickPickDlg::SetItemBankName(const QString& name) {
    form_.SetItemBankName(name);
    itemBank_->setText(name);
}

void CQuickPickDlg::SetObjectiveName(const QString& name) {
    form_.SetObjectiveName(name);
    objective_->setText(name);
}

void CQuickPickDlg::SetTestName(const QString& name) {
    form_.SetTestName(name);
    test_->setText(name);
}

void CQuickPickDlg::SetAvailableCount(int count) {
    form_.SetAvailableCount(count);
    available_->setText(form_.GetAvailableText());
}

// A replacement from the form reverts a rejected text. Blocking signals stops setText from calling
// this slot again, and the cursor goes to the end. Example: with 5 available and 3 last accepted,
// typing 37 is replaced by 3.
void CQuickPickDlg::OnCountEdited(const QString& text) {
    const std::optional<QString> replacement = form_.OnCountTextChanged(text);
    if (!replacement)
        return;
    const QSignalBlocker quiet(count_);
    count_->setText(*replacement);
    count_->setCursorPosition(static_cast<int>(replacement->size()));
}

// Steps from the field's current text and wraps through 1..available; e.g. with 5 available, up
// from 5 gives 1.
void CQuickPickDlg::StepCount(bool up) {
    const QString text = form_.Step(count_->text(), up);
    const QSignalBlocker quiet(count_);
    count_->setText(text);
    count_->setCursorPosition(static_cast<int>(text.size()));
}

void CQuickPickDlg::Ok() {
    // A blank field gets its own prompt and keeps the dialog open. Any other text is judged by the
    // form, which allows closing only for a whole number from 0 to the available count.
    if (count_->text().trimmed().isEmpty()) {
        platform::Prompt().Ok(QStringLiteral("Please enter an integer."));
        return;
    }
    if (form_.Ok(count_->text()))
        accept();
}

bool CQuickPickDlg::eventFilter(QObject* watched, QEvent* event) {
    // Acts only on key presses in the count field. Up and Down are consumed so the line edit does
    // not also handle them; every other event passes on.
    if (watched == count_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            StepCount(key == Qt::Key_Up);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
