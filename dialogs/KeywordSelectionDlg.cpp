/*
 * Shows a CKeywordSelectionForm as a version combo and eight category check boxes. Every user
 * change goes to the form first, and ShowForm then copies the form's checked and enabled states
 * back onto all boxes, so the form alone keeps at most two boxes checked. DoModal must run before
 * the dialog shows, because it initializes the form and fills the versions.
 */
#include "dialogs/KeywordSelectionDlg.h"

#include "dialogs/DialogWidgets.h"
#include "platform/Prompt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QSignalBlocker>

CKeywordSelectionDlg::CKeywordSelectionDlg(CUserPreference& preferences, int mode, const QStringList& labels,
                                           QWidget* parent)
    : QDialog(parent), form_(preferences, mode) {
    using dialog_widgets::ControlName;
    setObjectName(QStringLiteral("dlg1558"));

    versions_ = new QComboBox(this);
    versions_->setObjectName(ControlName("combo", 1085));
    auto* versionLabel = new QLabel(QStringLiteral("Test Version:"), this);
    versionLabel->setBuddy(versions_);

    auto* keywords = new QGroupBox(QStringLiteral("Keywords"), this);
    auto* grid = new QGridLayout(keywords);
    for (int category = 1; category <= CKeywordSelectionForm::kCategoryCount; ++category) {
        QString text = QStringLiteral(" Keyword %1").arg(category);
        const QString label = labels.value(category - 1).trimmed();
        if (!label.isEmpty())
            text += QStringLiteral(" (") + label + u')';
        auto* box = new QCheckBox(text, keywords);
        box->setObjectName(ControlName("check", CKeywordSelectionForm::kFirstCheckId + category - 1));
        // Categories fill the first column top to bottom, then the second: category 6 gives row 1,
        // column 1.
        grid->addWidget(box, (category - 1) % 4, (category - 1) / 4);
        boxes_[category - 1] = box;
        // After a second box is checked, ShowForm disables the other six; unchecking one enables
        // them again.
        connect(box, &QCheckBox::clicked, this, [this, category](bool on) {
            form_.SetChecked(category, on);
            ShowForm();
        });
    }
    connect(versions_, &QComboBox::activated, this, [this](int index) { form_.SelectVersion(index); });

    auto* versionRow = new QHBoxLayout;
    versionRow->addWidget(versionLabel);
    versionRow->addWidget(versions_);
    versionRow->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addLayout(versionRow);
    left->addWidget(keywords);
    // OK closes the dialog only on IDOK; the form's kStayOpen leaves it open after its prompt.
    dialog_widgets::FieldsBesideOkCancel(this, left, 1, [this] {
        if (form_.Ok() == platform::IDOK)
            done(platform::IDOK);
    })->setDefault(true);
}

int CKeywordSelectionDlg::DoModal() {
    form_.Initialize();
    setWindowTitle(form_.Caption());
    {
        // Keeps the combo's signals quiet while its items are replaced.
        const QSignalBlocker quiet(versions_);
        versions_->clear();
        versions_->addItems(form_.Versions());
    }
    ShowForm();
    const int result = exec();
    // Every result other than IDOK, including a close through reject, is reported as IDCANCEL.
    return result == platform::IDOK ? platform::IDOK : platform::IDCANCEL;
}

void CKeywordSelectionDlg::ShowForm() {
    {
        const QSignalBlocker quiet(versions_);
        versions_->setCurrentIndex(form_.SelectedVersion());
    }
    for (int category = 1; category <= CKeywordSelectionForm::kCategoryCount; ++category) {
        QCheckBox* box = boxes_[category - 1];
        box->setChecked(form_.IsChecked(category));
        box->setEnabled(form_.IsEnabled(category));
    }
}
