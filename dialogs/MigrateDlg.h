#pragma once

#include "dialogs/MigrateForm.h"

#include <QDialog>
#include <functional>

class QLineEdit;

// The "Migrate" box: the folder to migrate from (read-only edit1217, beside "From:") with
// "Browse..." (btn1042), the current folder (static1227, beside "To:"), OK (btn1) and Cancel (btn2).
// OK checks the form's folder, not the controls.
class CMigrateDlg : public QDialog {
    Q_OBJECT

public:
    // Picks a folder, starting at the given one: the chosen folder, or empty when cancelled.
    using FolderPicker = std::function<QString(const QString& initialFolder)>;

    explicit CMigrateDlg(QWidget* parent = nullptr);

    // The rules; the opener sets the folders before the box is shown.
    CMigrateForm& Form() { return form_; }
    // Replaces the folder picker of Browse (tests).
    void SetFolderPicker(FolderPicker picker) { picker_ = std::move(picker); }

    // Browse: a chosen folder becomes the folder to migrate from.
    void Browse();
    // OK: the form's result (1 ends the box with Accepted).
    int TryAccept();

protected:
    void showEvent(QShowEvent* event) override;

private:
    CMigrateForm form_;
    FolderPicker picker_;
    QLineEdit* from_ = nullptr;
    QLineEdit* to_ = nullptr;
};
