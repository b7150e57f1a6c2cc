#pragma once

#include <QList>
#include <QString>

// The rules of the symbol picker ("Character Map"): the characters it offers, in rows of a fixed
// width, and the characters chosen so far, which Copy puts on the clipboard as plain text (no
// paragraph mark ever comes with them).
class CSymbolMapForm {
public:
    static constexpr int kColumns = 16;

    // Printable Latin, the Latin-1 supplement, Greek, super- and subscripts, currency, letterlike
    // symbols, number forms, arrows, mathematical operators and geometric shapes: each character
    // once, in code order, without controls, blanks or unassigned code points.
    static const QList<char32_t>& Symbols();
    // The character of a cell of the grid; 0 outside the symbols.
    static char32_t SymbolAt(int row, int column);
    static int RowCount();

    const QString& GetChosen() const { return chosen_; }
    void SetChosen(const QString& text) { chosen_ = text; }
    // Select: the character goes to the end of the chosen ones (0 adds nothing).
    void Choose(char32_t symbol);

private:
    QString chosen_;
};
