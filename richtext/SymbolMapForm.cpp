/*
 * Builds the symbol list once, on first use, and serves it as a grid of rows kColumns wide. A cell
 * maps to index row * kColumns + column, and each accepted symbol is appended to the chosen text.
 */
#include "richtext/SymbolMapForm.h"

#include <QChar>
#include <utility>

namespace {

QList<char32_t> BuildSymbols() {
    static constexpr std::pair<char32_t, char32_t> kRanges[] = {
        {0x0021, 0x007E}, {0x00A1, 0x00FF}, {0x0391, 0x03C9}, {0x2070, 0x209C}, {0x20A0, 0x20C0},
        {0x2100, 0x214F}, {0x2150, 0x218B}, {0x2190, 0x21FF}, {0x2200, 0x22FF}, {0x25A0, 0x25FF},
    };
    QList<char32_t> symbols;
    for (const auto& [first, last] : kRanges) {
        for (char32_t c = first; c <= last; ++c) {
            const QChar::Category category = QChar::category(c);
            if (category == QChar::Other_NotAssigned || category == QChar::Other_Control ||
                category == QChar::Other_Format || QChar::isSpace(c))
                continue;
            symbols.append(c);
        }
    }
    return symbols;
}

} // namespace

const QList<char32_t>& CSymbolMapForm::Symbols() {
    static const QList<char32_t> symbols = BuildSymbols();
    return symbols;
}

int CSymbolMapForm::RowCount() {
    // Rounds up so that a partly filled last row still counts: 100 symbols at 16 columns give (100
    // + 15) / 16 = 7 rows.
    return static_cast<int>((Symbols().size() + kColumns - 1) / kColumns);
}

char32_t CSymbolMapForm::SymbolAt(int row, int column) {
    if (row < 0 || column < 0 || column >= kColumns)
        return 0;
    const qsizetype index = static_cast<qsizetype>(row) * kColumns + column;
    // Cells past the end of the last row yield 0, which Choose then ignores.
    return index < Symbols().size() ? Symbols().at(index) : 0;
}

void CSymbolMapForm::Choose(char32_t symbol) {
    if (symbol != 0)
        chosen_ += QString::fromUcs4(&symbol, 1);
}
