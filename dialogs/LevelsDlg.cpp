/*
 * Builds the Difficulty or Discrimination levels dialog over a CLevelsForm. Build puts the form's
 * starting values into three label edits and a row of bound edits per question type. Each
 * keystroke then copies every edit back into the form, refreshes it without messages and rewrites
 * the headers and row texts. OK copies the edits once more before the form judges and stores them,
 * so the form, not the widgets, holds what is submitted.
 */
#include "dialogs/LevelsDlg.h"

#include "dialogs/DialogWidgets.h"
#include "model/ui/HelpWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using dialog_widgets::ControlName;

// One question type's row: its type number (1..5, also its grid row), its title, and the numeric
// ids of its two edits, of its "Below" label in either kind and of its "to less than" label.
struct RowIds {
    int type;
    const char* name;
    int lower;
    int upper;
    int belowDifficulty;
    int belowDiscrimination;
    int lessThan;
};

// The rows in type order; Essay/Problem and Fill-in exist hidden.
constexpr std::array<RowIds, 5> kRows{{{1, "True-False", 1719, 1717, 2057, 2037, 2050},
                                       {2, "Multiple Choice", 983, 990, 2058, 2038, 2051},
                                       {3, "Matching", 984, 989, 2059, 2039, 2052},
                                       {4, "Essay/Problem", 986, 987, 2061, 2041, 2054},
                                       {5, "Fill-in", 985, 988, 2060, 2040, 2053}}};

} // namespace

// Only names and titles the dialog; the controls are created later by Build.
CLevelsDlg::CLevelsDlg(CLevelsForm::Kind kind, QWidget* parent) : QDialog(parent), form_(kind) {
    setObjectName(kind == CLevelsForm::Kind::Difficulty ? QStringLiteral("dlg414")
                                                        : QStringLiteral("dlg415"));
    setWindowTitle(form_.GetCaption());
}

int CLevelsDlg::exec() {
    // The form is initialized and the controls created each time the dialog runs.
    Build();
    return QDialog::exec();
}

void CLevelsDlg::Build() {
    form_.Init();
    const bool difficulty = form_.GetKind() == CLevelsForm::Kind::Difficulty;
    // Help: the item bank's settings under this dialog's id, the defaults under another.
    help::SetHelpDialog(*this, form_.GetItemBankName().isEmpty() ? (difficulty ? 451 : 452)
                                                                 : (difficulty ? 414 : 415));
    // Label edits in the form's order: easy, medium, difficult / low, medium, high.
    const std::array<int, 3> labelIds =
        difficulty ? std::array<int, 3>{980, 981, 982} : std::array<int, 3>{991, 981, 992};
    const std::array<const char*, 3> labelTexts =
        difficulty ? std::array<const char*, 3>{"Label for Easy Level:", "Label for Medium Level:",
                                                "Label for Difficult Level:"}
                   : std::array<const char*, 3>{
                         "Label for Low Level:", "Label for Medium Level:", "Label for High Level:"};
    // Column headers left to right: lowest level first.
    const std::array<int, 3> headerIds =
        difficulty ? std::array<int, 3>{2034, 2033, 1030} : std::array<int, 3>{2036, 2033, 2035};

    auto* layout = new QVBoxLayout(this);
    auto* kind = new QLabel(form_.GetKindText(), this);
    kind->setObjectName(QStringLiteral("static1028"));
    auto* name = new QLabel(form_.GetItemBankName(), this);
    name->setObjectName(QStringLiteral("static1029"));
    auto* top = new QHBoxLayout;
    top->addWidget(kind);
    top->addWidget(name, 1);
    layout->addLayout(top);

    auto* labels = new QGridLayout;
    for (int i = 0; i < CLevelsForm::kLevelCount; ++i) {
        // Edits start from the form's labels, already cut to kMaxLabelLength in Init, and the same
        // limit holds while typing.
        labels_[i] = new QLineEdit(form_.GetLabel(i), this);
        labels_[i]->setObjectName(ControlName("edit", labelIds[i]));
        labels_[i]->setMaxLength(CLevelsForm::kMaxLabelLength);
        labels->addWidget(new QLabel(QString::fromLatin1(labelTexts[i]), this), i, 0);
        labels->addWidget(labels_[i], i, 1);
        connect(labels_[i], &QLineEdit::textEdited, this, [this] { ShowRows(); });
    }
    layout->addLayout(labels);

    auto* grid = new QGridLayout;
    // Headers: the lowest level on the left (difficult or low), which is the form's last (or first).
    const std::array<int, 3> headerFields =
        difficulty ? std::array<int, 3>{2, 1, 0} : std::array<int, 3>{0, 1, 2};
    for (int column = 0; column < 3; ++column) {
        // For difficulty, column 0 gets headers_[2] (the difficult label) with id 2034, so
        // headers_ stays in the form's label order while the screen runs lowest level first.
        headers_[headerFields[column]] = new QLabel(this);
        headers_[headerFields[column]]->setObjectName(ControlName("static", headerIds[column]));
        // Headers sit in grid row 0 at columns 1, 3 and 5, each spanning two columns.
        grid->addWidget(headers_[headerFields[column]], 0, 1 + column * 2, 1, 2);
    }
    for (const RowIds& row : kRows) {
        const int i = row.type - 1;
        lower_[i] = new QLineEdit(form_.GetLowerBoundText(row.type), this);
        lower_[i]->setObjectName(ControlName("edit", row.lower));
        upper_[i] = new QLineEdit(form_.GetUpperBoundText(row.type), this);
        upper_[i]->setObjectName(ControlName("edit", row.upper));
        below_[i] = new QLabel(this);
        below_[i]->setObjectName(
            ControlName("static", difficulty ? row.belowDifficulty : row.belowDiscrimination));
        lessThan_[i] = new QLabel(this);
        lessThan_[i]->setObjectName(ControlName("static", row.lessThan));
        auto* title = new QLabel(QString::fromLatin1(row.name), this);
        auto* above = new QLabel(QStringLiteral("or above "), this);
        for (QLineEdit* edit : {lower_[i], upper_[i]}) {
            edit->setMaximumWidth(edit->fontMetrics().averageCharWidth() * 6);
            connect(edit, &QLineEdit::textEdited, this, [this] { ShowRows(); });
        }
        // Grid columns: 0 title, 1 "Below" text, 3 lower edit, 4 "to less than" text, 5 upper
        // edit, 6 "or above"; column 2 stays empty.
        grid->addWidget(title, row.type, 0);
        grid->addWidget(below_[i], row.type, 1);
        grid->addWidget(lower_[i], row.type, 3);
        grid->addWidget(lessThan_[i], row.type, 4);
        grid->addWidget(upper_[i], row.type, 5);
        grid->addWidget(above, row.type, 6);
        // Essay/Problem and Fill-in rows are built but hidden, yet their edits still go through
        // TakeEdits and so into the exchange and the stored bounds.
        const bool shown = row.type <= 3;
        for (QWidget* widget :
             std::initializer_list<QWidget*>{title, below_[i], lower_[i], lessThan_[i], upper_[i], above})
            widget->setVisible(shown);
    }
    layout->addLayout(grid);
    auto* buttons = dialog_widgets::OkCancel(this, [this] { Ok(); });
    // Disabled when the form reports the item bank locked.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(form_.IsOkEnabled());
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Gives the headers and row texts their first values.
    ShowRows();
}

void CLevelsDlg::TakeEdits() {
    // Every edit, hidden ones included, is copied, so the form always sees the whole screen.
    for (int i = 0; i < CLevelsForm::kLevelCount; ++i)
        form_.SetLabel(i, labels_[i]->text());
    for (int type = 1; type <= CLevelsForm::kTypeCount; ++type) {
        form_.SetLowerBoundText(type, lower_[type - 1]->text());
        form_.SetUpperBoundText(type, upper_[type - 1]->text());
    }
}

void CLevelsDlg::ShowRows() {
    TakeEdits();
    // Silent exchange: a text that does not parse as an integer leaves the earlier value in the
    // row text.
    form_.Refresh();
    for (int i = 0; i < CLevelsForm::kLevelCount; ++i)
        headers_[i]->setText(form_.GetColumnHeader(i));
    for (int type = 1; type <= CLevelsForm::kTypeCount; ++type) {
        below_[type - 1]->setText(form_.GetBelowText(type));
        lessThan_[type - 1]->setText(form_.GetToLessThanText(type));
    }
}

int CLevelsDlg::Ok() {
    TakeEdits();
    const int status = form_.Submit();
    // Any other status, such as a blank label or a refused range, keeps the dialog open after the
    // form's message.
    if (status == 1)
        accept();
    return status;
}
