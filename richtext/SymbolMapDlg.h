#pragma once

#include "richtext/SymbolMapForm.h"

#include <QDialog>

class QLineEdit;
class QTableWidget;

// "Character Map": a modeless picker of symbols. The user picks characters in the grid (table1)
// with Select (btn1; a double click does the same) into Characters to copy (edit2), copies them
// (btn3) and pastes them into the editor with Ctrl+V.
class CSymbolMapDlg : public QDialog {
    Q_OBJECT

public:
    inline static const QString kTitle = QStringLiteral("Character Map");
    inline static const QString kHint = QStringLiteral("Select Symbols, Copy Then Paste (Ctrl + V)");

    explicit CSymbolMapDlg(QWidget* parent = nullptr);
    const CSymbolMapForm& Form() const { return form_; }

    // Select: the character of the current cell joins the chosen ones.
    void OnSelect();
    // Copy: the chosen characters go to the clipboard as plain text.
    void OnCopy();

private:
    CSymbolMapForm form_;
    QTableWidget* grid_ = nullptr;
    QLineEdit* chosen_ = nullptr;
};
