/*
 * Tests for the small value helpers. It checks the integer and real text checks, which trim their
 * argument in place, and a tokenizer that takes fields one at a time from the front of a line. It
 * also covers a list of distinct unsigned values kept in descending order, and a fixed-size array
 * of key/value pairs with bounds-checked access and sorting by a comparison the caller supplies.
 * Each test builds its own objects, so no state passes between tests.
 */
#include "model/FieldTokenizer.h"
#include "model/IndexPairArray.h"
#include "model/NumericText.h"
#include "model/SortedUIntArray.h"

#include <gtest/gtest.h>

namespace {

TEST(NumericText, AcceptsWholeNumbersOnlyAndTrimsInPlace) {
    for (const char* good : {"12", " 12 ", "-3", "0"}) {
        QString text = good;
        EXPECT_TRUE(IsIntegerText(text)) << good;
        // An accepted value is left trimmed: " 12 " becomes "12".
        EXPECT_EQ(text, QString(good).trimmed());
    }
    // Whitespace is trimmed only at the ends, so "1 2" fails along with blank text, fractions,
    // trailing letters and a hex prefix.
    for (const char* bad : {"", "   ", "1.5", "12a", "0x10", "1 2"}) {
        QString text = bad;
        EXPECT_FALSE(IsIntegerText(text)) << bad;
    }
}

TEST(NumericText, AcceptsDecimalsAndTrimsInPlace) {
    QString padded = "\t2.5  ";
    EXPECT_TRUE(IsRealText(padded));
    EXPECT_EQ(padded, "2.5");
    for (const char* good : {"12", "-0.5", ".5", "1e3"}) {
        QString text = good;
        EXPECT_TRUE(IsRealText(text)) << good;
    }
    // "nan", "inf" and hex floats are refused even though some number parsers take them.
    for (const char* bad : {"", "1.5x", "1,5", "nan", "inf", "0x1p3"}) {
        QString text = bad;
        EXPECT_FALSE(IsRealText(text)) << bad;
    }
}

TEST(FieldTokenizer, SplitsAtTheDelimiterAndTrims) {
    const CFieldTokenizer blanks(u' ');
    // After "12" is taken, the blanks before "AB" are trimmed away, leaving "AB C".
    QString line = "12   AB C";
    EXPECT_EQ(blanks.NextField(line), "12");
    EXPECT_EQ(line, "AB C");
    EXPECT_EQ(blanks.NextField(line), "AB");
    EXPECT_EQ(blanks.NextField(line), "C");
    EXPECT_EQ(line, "");
    // An exhausted line yields an empty field rather than an error.
    EXPECT_EQ(blanks.NextField(line), "");

    const CFieldTokenizer commas(u',');
    QString leading = ",a";
    // A delimiter at the start gives an empty first field.
    EXPECT_EQ(commas.NextField(leading), "");
    EXPECT_EQ(commas.NextField(leading), "a");

    QString numbers = " 42 ,7x, abc,";
    // Leading digits are read and the rest is ignored: " 42 " gives 42, "7x" gives 7 and "abc"
    // gives 0.
    EXPECT_EQ(commas.NextFieldAsInt(numbers), 42);
    EXPECT_EQ(commas.NextFieldAsInt(numbers), 7);
    EXPECT_EQ(commas.NextFieldAsInt(numbers), 0);
    QString huge = "99999999999";
    // A value past the int range clamps to 2147483647.
    EXPECT_EQ(commas.NextFieldAsInt(huge), 2147483647);
}

TEST(FieldTokenizer, CountsFieldsUpToTheFirstEmptyOne) {
    const CFieldTokenizer commas(u',');
    const QString line = "a,b,,c";
    // Counting stops at the first empty field, so "a,b,,c" counts 2, and the line is not changed.
    EXPECT_EQ(commas.CountFields(line), 2);
    EXPECT_EQ(line, "a,b,,c");
    EXPECT_EQ(commas.CountFields(" x , y ,z"), 3);
    EXPECT_EQ(commas.CountFields(""), 0);
}

TEST(SortedUIntArray, KeepsDistinctValuesInDescendingOrder) {
    CSortedUIntArray sizes;
    // AddSorted returns the index of the value. A duplicate returns the existing index without
    // adding. Trace: 12 goes to 0, 8 to 1, 12 again gives 0, 72 goes in front at 0, and 10 lands
    // at 2 between 12 and 8.
    EXPECT_EQ(sizes.AddSorted(12), 0);
    EXPECT_EQ(sizes.AddSorted(8), 1);
    EXPECT_EQ(sizes.AddSorted(12), 0);
    EXPECT_EQ(sizes.AddSorted(72), 0);
    EXPECT_EQ(sizes.AddSorted(10), 2);
    EXPECT_EQ(sizes.Values(), (std::vector<std::uint32_t>{72, 12, 10, 8}));
    // An index past the end returns 0.
    EXPECT_EQ(sizes.GetAt(4), 0u);
    // Compared as signed numbers: a value with the top bit set sorts below every small one.
    sizes.AddSorted(0x80000000u);
    EXPECT_EQ(sizes.GetAt(sizes.GetSize() - 1), 0x80000000u);
}

TEST(IndexPairArray, AcceptsOnlyIndexesWithinTheCount) {
    CIndexPairArray pairs;
    // Allocate(3) gives slots 0 to 2. SetPair returns 1 inside that range and 0 outside it.
    pairs.Allocate(3);
    for (int i : {0, 1, 2})
        EXPECT_EQ(pairs.SetPair(i, i + 1, 10 * i), 1);
    EXPECT_EQ(pairs.SetPair(-1, 9, 9), 0);
    EXPECT_EQ(pairs.SetPair(3, 9, 9), 0);
    EXPECT_EQ(pairs.GetKey(2), 3);
    EXPECT_EQ(pairs.GetValue(2), 20);
    // Getters return 0 for any index outside the count.
    EXPECT_EQ(pairs.GetKey(3), 0);
    EXPECT_EQ(pairs.GetValue(-1), 0);
    pairs.Free();
    EXPECT_EQ(pairs.GetCount(), 0);
    // After Free, every SetPair fails until the next Allocate.
    EXPECT_EQ(pairs.SetPair(0, 1, 1), 0);
    pairs.Allocate(0);
    EXPECT_EQ(pairs.GetCount(), 0);
}

TEST(IndexPairArray, SortsWithTheCallersComparison) {
    CIndexPairArray pairs;
    pairs.Allocate(4);
    const int values[] = {30, 10, 40, 10};
    for (int i = 0; i < 4; ++i)
        pairs.SetPair(i, i + 1, values[i]);
    // The comparison returns a signed int, as qsort does, so b minus a puts larger values first.
    EXPECT_EQ(pairs.Sort([](const CIndexPairArray::Pair& a, const CIndexPairArray::Pair& b) {
        return b.value - a.value; // descending by value
    }),
              1);
    // Values 40, 30, 10, 10 give keys 3 and 1, then the two 10s with key 2 ahead of key 4.
    const int keys[] = {3, 1, 2, 4};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pairs.GetKey(i), keys[i]) << i;
}

} // namespace
