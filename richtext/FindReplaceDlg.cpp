/*
 * Builds the two find dialogs. The base lays out the find and replace fields, the two check boxes
 * and a column of buttons on the right, and wraps the editor in a CRichTextFindTarget that
 * forwards each call to it. The derived dialogs pass the current fields to their forms, which hold
 * the search rules. Widgets get object names built from the dialog and control ids.
 */
#include "richtext/FindReplaceDlg.h"

#include "richtext/RichTextEx.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

int CRichTextFindTarget::FindText(const QString& text, int from, int flags) {
    return control_.FindText(text, from, -1, flags);
}

QString CRichTextFindTarget::GetSelText() const {
    return control_.GetSelText();
}

void CRichTextFindTarget::GetSel(int& start, int& end) const {
    control_.GetSel(start, end);
}

void CRichTextFindTarget::ReplaceSel(const QString& text) {
    control_.ReplaceSel(text);
}

int CRichTextFindTarget::ReplaceAll(const QString& text, const QString& replacement, int flags) {
    return control_.ReplaceAll(text, replacement, flags);
}

CFindDialogBase::CFindDialogBase(int dialogId, const QString& title, bool withReplace, CRichTextEx* target,
                                 const CFindState& state, QWidget* parent)
    : QDialog(parent) {
    // With a null target, target_ stays empty, so Target() hands the forms null and each of their
    // commands does nothing.
    if (target)
        target_ = std::make_unique<CRichTextFindTarget>(*target);
    // For example, 24330 gives "dialog24330".
    setObjectName(QStringLiteral("dialog%1").arg(dialogId));
    setWindowTitle(title);

    auto* fields = new QGridLayout;
    findText_ = new QLineEdit(state.GetText(), this);
    findText_->setObjectName(QStringLiteral("edit1240"));
    fields->addWidget(new QLabel(QStringLiteral("Find Text:"), this), 0, 0);
    fields->addWidget(findText_, 0, 1);
    if (withReplace) {
        replaceText_ = new QLineEdit(state.GetReplaceText(), this);
        replaceText_->setObjectName(QStringLiteral("edit1242"));
        fields->addWidget(new QLabel(QStringLiteral("Replace With:"), this), 1, 0);
        fields->addWidget(replaceText_, 1, 1);
    }
    wholeWord_ = new QCheckBox(QStringLiteral("Match whole word only"), this);
    wholeWord_->setObjectName(QStringLiteral("check1238"));
    matchCase_ = new QCheckBox(QStringLiteral("Match case"), this);
    matchCase_->setObjectName(QStringLiteral("check1239"));
    fields->addWidget(wholeWord_, 2, 0, 1, 2);
    fields->addWidget(matchCase_, 3, 0, 1, 2);
    // The stretch row under the check boxes keeps the fields at the top when the dialog grows.
    fields->setRowStretch(4, 1);

    buttons_ = new QVBoxLayout;
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("btn2"));
    // Cancel is not auto-default either, so Enter in a field other than Find Text presses no
    // button.
    cancel_->setAutoDefault(false);
    buttons_->addWidget(cancel_);
    buttons_->addStretch();
    QPushButton* find = AddButton(1241, QStringLiteral("Find"));

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons_);

    // OnFind is virtual, but the lambdas call it only at click time, after the derived constructor
    // has run, so the override is reached.
    connect(find, &QPushButton::clicked, this, [this] { OnFind(); });
    connect(findText_, &QLineEdit::returnPressed, this, [this] { OnFind(); });
    // Cancel goes through reject(), which CFindReplaceDlg overrides to hand back the replacement
    // text first.
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Without a control to search the dialog gives no field the focus.
    if (target)
        findText_->setFocus();
}

CFindDialogBase::~CFindDialogBase() = default;

QPushButton* CFindDialogBase::AddButton(int id, const QString& text) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QStringLiteral("btn%1").arg(id));
    // No button is the default: Enter presses none of them.
    button->setAutoDefault(false);
    // Each new button goes just above Cancel, so buttons keep the order they were added: Find,
    // Replace, Replace All, then Cancel, with the stretch below them all.
    buttons_->insertWidget(buttons_->indexOf(cancel_), button);
    return button;
}

FindFields CFindDialogBase::Fields() const {
    FindFields fields;
    fields.findText = findText_->text();
    // The Find dialog has no replace field, so replaceText stays empty there.
    if (replaceText_)
        fields.replaceText = replaceText_->text();
    fields.matchCase = matchCase_->isChecked();
    fields.wholeWord = wholeWord_->isChecked();
    return fields;
}

CFindDlg::CFindDlg(QWidget* parent, CRichTextEx* target, CFindState& state)
    : CFindDialogBase(24330, QStringLiteral("Find"), false, target, state, parent), form_(Target(), state) {}

void CFindDlg::OnFind() {
    form_.Find(Fields());
}

CFindReplaceDlg::CFindReplaceDlg(QWidget* parent, CRichTextEx* target, CFindState& state)
    : CFindDialogBase(24335, QStringLiteral("Find and Replace"), true, target, state, parent),
      form_(Target(), state) {
    // Added after Find, so the column reads Find, Replace, Replace All, Cancel.
    connect(AddButton(3, QStringLiteral("Replace")), &QPushButton::clicked, this,
            &CFindReplaceDlg::OnReplace);
    connect(AddButton(4, QStringLiteral("Replace All")), &QPushButton::clicked, this,
            &CFindReplaceDlg::OnReplaceAll);
}

void CFindReplaceDlg::OnFind() {
    form_.Find(Fields());
}

void CFindReplaceDlg::OnReplace() {
    form_.Replace(Fields());
}

void CFindReplaceDlg::OnReplaceAll() {
    form_.ReplaceAll(Fields());
}

// Escape and the close box also arrive here; the fields are read before the base hides the dialog.
void CFindReplaceDlg::reject() {
    form_.Cancel(Fields());
    CFindDialogBase::reject();
}
