/*
 * Puts Qt widgets over the attribute and keyword forms: a term dialog, a list dialog that runs
 * that term dialog for Edit and Add, and a labels dialog. Each template owns its form and builds
 * its controls in Build, after form_.Init has run on inputs the caller set beforehand. Every user
 * action is handed to the form, and the dialog then refreshes from it; the form's status decides
 * whether the dialog accepts. Control object names come from a TermDialogIds table, so one
 * template serves both kinds through the two id sets and the named classes at the end.
 */
#pragma once

#include "dialogs/AttributeForms.h"
#include "dialogs/DialogWidgets.h"
#include "dialogs/KeywordForms.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <array>
#include <functional>

// The control ids of a term, list or labels dialog of one kind (attributes or keywords).
struct TermDialogIds {
    // Number in the object name of the term dialog.
    int dialog;
    int listDialog; // the list dialog; listDefaultsDialog for the default set (no item bank)
    int listDefaultsDialog;
    int labelsDialog; // the labels dialog; labelsDefaultsDialog for the default set
    int labelsDefaultsDialog;
    int termEdit;
    int labelStatic;
    int list;
    int categoryBox;
    // One number per label edit, in label order 1 to 8.
    std::array<int, 8> labelEdits;
    // Number of the labels dialog's OK button, passed to OkCancel.
    int labelsOk;
};

// Fields follow the order of TermDialogIds. For attributes the list and labels numbers equal their
// defaults numbers, so those dialogs get one name either way.
inline constexpr TermDialogIds kAttributeDialogIds{
    156, 147, 147, 149, 149, 903, 902, 3619, 896, {1716, 1718, 1720, 1723, 1724, 1726, 1727, 1728}, 1};
inline constexpr TermDialogIds kKeywordDialogIds{
    157, 155, 454, 154, 453, 908, 904, 5221, 5222, {5223, 5224, 5225, 5226, 5227, 5228, 5229, 5230}, 1008};

// "Edit Attribute" / "Edit Keyword": one term typed for an entry. The form holds the rules.
template <typename Form>
class CTermDlg : public QDialog {
public:
    using FormType = Form;
    using Entry = typename Form::Entry;

    // The id table is copied, so a temporary may be passed.
    CTermDlg(const TermDialogIds& ids, QWidget* parent = nullptr) : QDialog(parent), ids_(ids) {}

    Form& GetForm() { return form_; }

    // Builds the controls from the form (after its inputs are set) and runs the dialog.
    int exec() override {
        Build();
        return QDialog::exec();
    }
    // What exec does before the loop runs; tests show the dialog after it.
    void Build() {
        // Caption, label and term are read from the form, so SetEntry and SetPack must come before
        // this.
        form_.Init();
        setObjectName(dialog_widgets::ControlName("dlg", ids_.dialog));
        setWindowTitle(form_.GetCaption());
        auto* label = new QLabel(form_.GetLabelText(), this);
        label->setObjectName(dialog_widgets::ControlName("static", ids_.labelStatic));
        term_ = new QLineEdit(form_.GetTerm(), this);
        term_->setObjectName(dialog_widgets::ControlName("edit", ids_.termEdit));
        term_->setMaxLength(form_.GetEditLimit());
        // The edit is sized for two characters more than it accepts.
        dialog_widgets::ShowCharacters(term_, form_.GetEditLimit() + 2);
        auto* layout = new QVBoxLayout(this);
        auto* row = new QHBoxLayout;
        row->addWidget(label);
        row->addWidget(term_, 1);
        layout->addLayout(row);
        // OK runs Ok rather than accept, so a refused term keeps the dialog open.
        layout->addWidget(dialog_widgets::OkCancel(this, [this] { Ok(); }));
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }
    int Ok() {
        form_.SetTerm(term_->text());
        // Submit checks the term and writes it to the entry only when it passes; the dialog closes
        // only on 1.
        const int status = form_.Submit();
        if (status == 1)
            accept();
        return status;
    }

private:
    TermDialogIds ids_;
    Form form_;
    QLineEdit* term_ = nullptr;
};

using CEditAttributeDlg = CTermDlg<CEditAttributeForm>;
using CEditKeywordDlg = CTermDlg<CEditKeywordForm>;

// "Attribute List" / "Keyword List": the terms of one category at a time, with Edit (btn1341, or a
// double click), Add (btn1715) and Delete (btn1321). The term dialog is run for Edit and Add.
template <typename Form, typename TermDialog>
class CTermListDlg : public QDialog {
public:
    CTermListDlg(const TermDialogIds& ids, QString caption, QWidget* parent = nullptr)
        : QDialog(parent), ids_(ids) {
        setWindowTitle(caption);
        // Each Edit or Add builds a fresh term dialog on the stack, parented to this one. It gets
        // the entry and pack, then the configuration when one is set. Accepted maps to IDOK and
        // anything else to IDCANCEL; the list form decides what to keep.
        form_.SetTermRunner([this](auto& entry, auto& pack) {
            TermDialog term(ids_, this);
            term.GetForm().SetEntry(&entry);
            term.GetForm().SetPack(&pack);
            if (configureTerm_)
                configureTerm_(term.GetForm());
            return term.exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
        });
    }

    Form& GetForm() { return form_; }
    // Called with every term dialog's form before it runs (the keyword dialog's current item bank).
    void SetTermConfiguration(std::function<void(typename TermDialog::FormType&)> configure) {
        configureTerm_ = std::move(configure);
    }

    int exec() override {
        Build();
        return QDialog::exec();
    }
    void Build() {
        form_.Init();
        // Named by listDialog when the form shows an item bank, otherwise by listDefaultsDialog.
        setObjectName(dialog_widgets::ControlName("dlg", form_.ShowsItemBank() ? ids_.listDialog
                                                                               : ids_.listDefaultsDialog));
        box_ = new QComboBox(this);
        box_->setObjectName(dialog_widgets::ControlName("combo", ids_.categoryBox));
        box_->addItems(form_.GetCategoryNames());
        list_ = new QListWidget(this);
        list_->setObjectName(dialog_widgets::ControlName("list", ids_.list));
        auto* buttons = new QVBoxLayout;
        // All three buttons go through Run; the id picks the action.
        for (const auto& [id, text] : {std::pair{1341, "Edit"}, {1715, "Add"}, {1321, "Delete"}}) {
            QPushButton* button = dialog_widgets::CommandButton(this, QString::fromLatin1(text), id);
            buttons->addWidget(button);
            connect(button, &QPushButton::clicked, this, [this, id] { Run(id); });
        }
        buttons->addStretch();
        // OK only accepts: Edit, Add and Delete have already changed the pack. Its enabled state
        // comes from the form.
        QDialogButtonBox* okCancel = dialog_widgets::OkCancel(this, [this] { accept(); });
        okCancel->button(QDialogButtonBox::Ok)->setEnabled(form_.IsOkEnabled());
        auto* layout = new QVBoxLayout(this);
        if (form_.ShowsItemBank()) {
            auto* row = new QHBoxLayout;
            auto* label = new QLabel(QStringLiteral("Item Bank:"), this);
            label->setObjectName(QStringLiteral("static975"));
            auto* name = new QLabel(form_.GetItemBankName(), this);
            name->setObjectName(QStringLiteral("static974"));
            row->addWidget(label);
            row->addWidget(name, 1);
            layout->addLayout(row);
        }
        layout->addWidget(box_);
        auto* middle = new QHBoxLayout;
        middle->addWidget(list_, 1);
        middle->addLayout(buttons);
        layout->addLayout(middle);
        layout->addWidget(okCancel);
        // Connected after addItems, so filling the box does not re-select a category; Init has
        // already selected category 1.
        connect(box_, &QComboBox::currentIndexChanged, this, [this](int line) {
            form_.SelectCategory(line);
            ShowLines();
        });
        connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Run(1341); });
        ShowLines();
    }
    // Edit (1341), Add (1715) or Delete (1321) on the selected line.
    int Run(int command) {
        // The list's current row (-1 for none) becomes the form's selection before the action. The
        // list is then rebuilt, since Edit, Add and Delete can resort, add or drop lines.
        form_.SetSelection(list_->currentRow());
        const int status = command == 1341 ? form_.Edit() : command == 1715 ? form_.Add() : form_.Delete();
        ShowLines();
        return status;
    }

private:
    // The selection is taken from the form, so after Add or Edit the affected entry stays
    // selected, and -1 selects nothing.
    void ShowLines() {
        list_->clear();
        list_->addItems(form_.GetLines());
        list_->setCurrentRow(form_.GetSelection());
    }

    TermDialogIds ids_;
    Form form_;
    // Empty until SetTermConfiguration; the runner then skips it.
    std::function<void(typename TermDialog::FormType&)> configureTerm_;
    QComboBox* box_ = nullptr;
    QListWidget* list_ = nullptr;
};

// "Attribute Labels" / "Keyword Labels": the eight category labels. In the keyword dialog Enter in
// label N moves to label N + 1, and from label 8 to OK.
template <typename Form>
class CLabelsDlg : public QDialog {
public:
    CLabelsDlg(const TermDialogIds& ids, QString caption, QWidget* parent = nullptr)
        : QDialog(parent), ids_(ids) {
        setWindowTitle(caption);
    }

    Form& GetForm() { return form_; }

    int exec() override {
        Build();
        return QDialog::exec();
    }
    void Build() {
        form_.Init();
        // Named the same way as the list dialog: labelsDialog with an item bank,
        // labelsDefaultsDialog without.
        setObjectName(dialog_widgets::ControlName("dlg", form_.ShowsItemBank() ? ids_.labelsDialog
                                                                               : ids_.labelsDefaultsDialog));
        auto* layout = new QVBoxLayout(this);
        if (form_.ShowsItemBank()) {
            auto* name = new QLabel(QStringLiteral("Item Bank: ") + form_.GetItemBankName(), this);
            name->setObjectName(QStringLiteral("static974"));
            layout->addWidget(name);
        }
        auto* fields = new QFormLayout;
        // edits_ and labelEdits each hold eight slots, matching kLabelCount; edit i shows label i
        // + 1.
        for (int i = 0; i < Form::kLabelCount; ++i) {
            edits_[i] = new QLineEdit(form_.GetLabel(i + 1), this);
            edits_[i]->setObjectName(dialog_widgets::ControlName("edit", ids_.labelEdits[i]));
            edits_[i]->setMaxLength(Form::kMaxLabelLength);
            fields->addRow(QStringLiteral("Label %1:").arg(i + 1), edits_[i]);
        }
        layout->addLayout(fields);
        QDialogButtonBox* buttons = dialog_widgets::OkCancel(
            this, [this] { Ok(); }, ids_.labelsOk);
        ok_ = buttons->button(QDialogButtonBox::Ok);
        // Not auto-default, so Enter on a focused OK is not handled by the button itself; it
        // reaches keyPressEvent, which submits only when OK is enabled.
        ok_->setAutoDefault(false);
        ok_->setEnabled(form_.IsOkEnabled());
        layout->addWidget(buttons);
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }
    int Ok() {
        // All eight edits are copied into the form before Submit, which checks every label before
        // writing any to the pack.
        for (int i = 0; i < Form::kLabelCount; ++i)
            form_.SetLabel(i + 1, edits_[i]->text());
        const int status = form_.Submit();
        if (status == 1)
            accept();
        return status;
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
            return QDialog::keyPressEvent(event);
        // Enter in edit i moves focus to edit i + 1, and from the last edit to OK. For example,
        // Enter in label 3 focuses label 4. This applies to both kinds of labels dialog.
        for (int i = 0; i < Form::kLabelCount; ++i) {
            if (!edits_[i]->hasFocus())
                continue;
            if (i + 1 < Form::kLabelCount)
                edits_[i + 1]->setFocus();
            else
                ok_->setFocus();
            return;
        }
        // Enter while another control such as Cancel has focus is consumed here and does nothing.
        if (ok_->hasFocus() && ok_->isEnabled())
            Ok();
    }

private:
    TermDialogIds ids_;
    Form form_;
    // Null until Build fills them.
    std::array<QLineEdit*, 8> edits_{};
    QPushButton* ok_ = nullptr;
};

// The six dialogs by their names.
class CEditAttributeListDlg : public CTermListDlg<CEditAttributeListForm, CEditAttributeDlg> {
public:
    // The named classes only fix the id table and the caption for each kind.
    explicit CEditAttributeListDlg(QWidget* parent = nullptr)
        : CTermListDlg(kAttributeDialogIds, QStringLiteral("Attribute List"), parent) {}
};
class CEditKeywordListDlg : public CTermListDlg<CEditKeywordListForm, CEditKeywordDlg> {
public:
    explicit CEditKeywordListDlg(QWidget* parent = nullptr)
        : CTermListDlg(kKeywordDialogIds, QStringLiteral("Keyword List"), parent) {}
};
class CEditAttributeLabelsDlg : public CLabelsDlg<CEditAttributeLabelsForm> {
public:
    explicit CEditAttributeLabelsDlg(QWidget* parent = nullptr)
        : CLabelsDlg(kAttributeDialogIds, QStringLiteral("Attribute Labels"), parent) {}
};
class CEditKeywordLabelsDlg : public CLabelsDlg<CEditKeywordLabelsForm> {
public:
    explicit CEditKeywordLabelsDlg(QWidget* parent = nullptr)
        : CLabelsDlg(kKeywordDialogIds, QStringLiteral("Keyword Labels"), parent) {}
};
