// The "/i" switch of the command line: spellings, values, quoting and the refusal of a second one.
#include "shell/CommandLine.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

// One parameter row: the command line handed to ImportFile, whether it should find an import
// switch there, and the file it should give back; file is read only when hasSwitch is true.
struct ImportCase {
    const char* line;
    bool hasSwitch;
    const char* file;
};

// The line and the file, quoted and escaped.
void PrintTo(const ImportCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(c.line));
    // Rows without a switch print no file, since their file field carries no meaning.
    if (c.hasSwitch)
        *os << " gives " << ::testing::PrintToString(std::string(c.file));
    else
        *os << " has no switch";
}

class ImportSwitchTest : public ::testing::TestWithParam<ImportCase> {};

// For every row the parse must leave the error empty and return a value exactly when a switch is
// present. A bare "/i", or one that ends the line as in "other.xml /i", still counts as present
// and gives an empty file.
TEST_P(ImportSwitchTest, FindsTheFileOfTheImportSwitch) {
    const ImportCase& c = GetParam();
    QString error;
    const std::optional<QString> file = CommandLineSwitches::ImportFile(QString::fromUtf8(c.line), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(file.has_value(), c.hasSwitch) << c.line;
    if (c.hasSwitch) {
        EXPECT_EQ(*file, QString::fromUtf8(c.file)) << c.line;
    }
}

// The rows cover both prefixes and upper case, the long form "/import", stray whitespace and line
// breaks, a quoted name with spaces, and a file path that itself starts with a slash. The token
// "/ia.xml" is still taken as the switch, and the next token, b.xml, becomes its file.
INSTANTIATE_TEST_SUITE_P(
    Lines, ImportSwitchTest,
    ::testing::Values(ImportCase{"-I a.xml", true, "a.xml"}, ImportCase{"/i a.xml", true, "a.xml"},
                      ImportCase{"/import a.xml", true, "a.xml"}, ImportCase{"/ia.xml b.xml", true, "b.xml"},
                      ImportCase{"  \t/i\r\n  a.xml ", true, "a.xml"}, ImportCase{"/i", true, ""},
                      ImportCase{"other.xml /i", true, ""}, ImportCase{"", false, ""},
                      ImportCase{"a.xml b.xml", false, ""}, ImportCase{"/x a.xml", false, ""},
                      ImportCase{"/i \"my tests/a b.xml\"", true, "my tests/a b.xml"},
                      ImportCase{"/i /imports/a.xml", true, "/imports/a.xml"}));

// A second import switch, in any spelling, makes ImportFile return no value and fill the error;
// the last check pins the whole message, which names the first file and the second switch token as
// it was written.
TEST(CommandLineTest, ASecondImportSwitchFailsTheParse) {
    for (const char* line : {"/i a.xml /i b.xml", "/i /i b.xml", "-i a.xml /IMPORT"}) {
        QString error;
        EXPECT_FALSE(CommandLineSwitches::ImportFile(QString::fromUtf8(line), &error).has_value()) << line;
        EXPECT_TRUE(error.startsWith(QStringLiteral("Only one /i arg is allowed. First is: "))) << line;
    }
    QString error;
    CommandLineSwitches::ImportFile(QStringLiteral("/i a.xml -i b.xml"), &error);
    EXPECT_EQ(error, QStringLiteral("Only one /i arg is allowed. First is: a.xml. Also found: -i"));
}

// Parse counts switch tokens, so "x /i a.xml y" gives one. JoinCommandLine quotes an argument that
// holds a space, and ImportFile on the joined line gives back the unquoted name, so the two
// round-trip.
TEST(CommandLineTest, CountsSwitchTokensAndJoinsArgumentsBack) {
    const auto result =
        CommandLineSwitches::Parse(QStringLiteral("x /i a.xml y"), CommandLineSwitches::ProgramSwitches());
    EXPECT_EQ(result.count, 1);
    EXPECT_EQ(JoinCommandLine({QStringLiteral("/i"), QStringLiteral("a b.xml")}),
              QStringLiteral("/i \"a b.xml\""));
    EXPECT_EQ(
        CommandLineSwitches::ImportFile(JoinCommandLine({QStringLiteral("/i"), QStringLiteral("a b.xml")})),
        QStringLiteral("a b.xml"));
}

} // namespace
