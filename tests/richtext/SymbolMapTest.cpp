// The symbol picker's characters and choices.
#include "richtext/SymbolMapForm.h"
#include "tests/support/PrintQString.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Every symbol offered must be non-blank, not a control character, assigned in Unicode and listed
// once. A fixed set must be present and another set absent.
TEST(SymbolMapFormTest, OffersEachPrintableSymbolOnce) {
    const QList<char32_t>& symbols = CSymbolMapForm::Symbols();
    QSet<char32_t> seen;
    for (const char32_t c : symbols) {
        EXPECT_FALSE(QChar::isSpace(c)) << std::hex << uint32_t(c);
        EXPECT_NE(QChar::category(c), QChar::Other_Control) << std::hex << uint32_t(c);
        EXPECT_NE(QChar::category(c), QChar::Other_NotAssigned) << std::hex << uint32_t(c);
        // Checked before the insert, so a second copy of any symbol fails here.
        EXPECT_FALSE(seen.contains(c)) << std::hex << uint32_t(c);
        seen.insert(c);
    }
    for (const char32_t wanted :
         {U'!', U'~', U'\u00B0', U'\u00B1', U'\u00BD', U'\u03B1', U'\u03A9', U'\u2082', U'\u20AC', U'\u2192',
          U'\u2211', U'\u221A', U'\u2264', U'\u25B2'})
        EXPECT_TRUE(seen.contains(wanted)) << std::hex << uint32_t(wanted);
    for (const char32_t unwanted : {U' ', U'\u00A0', U'\u00AD', U'\u0007', U'\u03A2'})
        EXPECT_FALSE(seen.contains(unwanted)) << std::hex << uint32_t(unwanted);
}

// The cases fill the grid row by row: '!' at (0,0), '0' fifteen symbols later at (0,15), '1'
// opening row 1, and (0,16) already outside. Cells before, beside or after the grid give 0.
TEST(SymbolMapFormTest, CellsOfTheGrid) {
    const int lastRow = CSymbolMapForm::RowCount() - 1;
    const qsizetype lastIndex = CSymbolMapForm::Symbols().size() - 1;
    const struct {
        int row;
        int column;
        char32_t symbol;
    } cases[] = {
        {0, 0, U'!'},
        {0, 15, U'0'},
        {1, 0, U'1'},
        {0, 16, 0},
        {-1, 0, 0},
        {0, -1, 0},
        {lastRow, int(lastIndex % CSymbolMapForm::kColumns), CSymbolMapForm::Symbols().back()},
        {lastRow + 1, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(uint32_t(CSymbolMapForm::SymbolAt(c.row, c.column)), uint32_t(c.symbol))
            << c.row << "," << c.column;
    // When the last row is not full, its last cell lies past the final symbol and must give 0.
    if (lastIndex % CSymbolMapForm::kColumns != CSymbolMapForm::kColumns - 1) {
        EXPECT_EQ(uint32_t(CSymbolMapForm::SymbolAt(lastRow, CSymbolMapForm::kColumns - 1)), 0u)
            << "past the last symbol";
    }
}

// SetChosen sets the starting text and each Choose appends to it, while choosing 0 adds nothing.
TEST(SymbolMapFormTest, ChosenSymbolsGoToTheEnd) {
    CSymbolMapForm form;
    form.SetChosen(QStringLiteral("a"));
    form.Choose(U'\u03B1');
    form.Choose(0);
    form.Choose(U'\U0001D400'); // outside the basic plane: two UTF-16 units
    EXPECT_EQ(form.GetChosen(), QStringLiteral("a\u03B1") + QString::fromUcs4(U"\U0001D400", 1));
}

} // namespace
