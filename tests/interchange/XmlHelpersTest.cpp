/*
 * Checks the XML interchange helpers: printf-style formatting with a length cap, case-insensitive
 * search, cutting elements out of unparsed text, and typed attribute readers that throw
 * XmlException or XmlDomError. It also covers completing RTF values with a process-wide header,
 * exception messages, and the message box and main-window raiser routed through fake services. The
 * RTF header and the raiser are global state, so the tests that change them put them back before
 * they end, keeping later tests independent of run order.
 */
#include "interchange/XmlHelpers.h"

#include "interchange/XmlException.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"

#include <gtest/gtest.h>

using namespace XmlStuff;

namespace {

// ---- Formatting and raw text --------------------------------------------------------------------

TEST(FormatStringTest, FormatsAndCutsLongResults) {
    EXPECT_EQ(FormatString("Fault (%s) %s", "Client", "Bad login"), "Fault (Client) Bad login");
    // The spec "%05.1f" means width five, one decimal, zero padded, so 3.14159 becomes "003.1".
    EXPECT_EQ(FormatString("%d-%05.1f", 42, 3.14159), "42-003.1");
    const std::string longText(70000, 'x');
    // The full result would be 70002 characters. It is cut to 63999, so the closing '>' is lost
    // and the text ends in 'x'.
    const std::string result = FormatString("<%s>", longText.c_str());
    ASSERT_EQ(result.size(), 63999u);
    EXPECT_EQ(result.front(), '<');
    EXPECT_EQ(result.back(), 'x');
}

TEST(FindNoCaseTest, FindsWordsIgnoringCase) {
    // "Invalid " is eight characters long, so the match starts at index 8.
    EXPECT_EQ(FindNoCase("Invalid Login", "LOGIN"), 8u);
    EXPECT_EQ(FindNoCase("Invalid Login", "logon"), std::string_view::npos);
    EXPECT_EQ(FindNoCase("", "a"), std::string_view::npos);
    // Unlike std::string::find, an empty word is not found even in empty text.
    EXPECT_EQ(FindNoCase("", ""), std::string_view::npos);
    // Starting at 1 skips the first "abc", so the uppercase copy at 3 is the first match.
    EXPECT_EQ(FindNoCase("abcABC", "abc", 1), 3u);
    EXPECT_EQ(FindNoCase("ab", "abc"), std::string_view::npos) << "a word longer than the rest of the text";
    EXPECT_EQ(FindNoCase(QStringLiteral("https://Host/Login"), QStringLiteral("login")), 13);
    EXPECT_EQ(FindNoCase(QString(), QStringLiteral("x")), -1);
}

// One row per case: the source text, the element name to look for, and the exact text expected
// back.
struct RawCase {
    const char* text;
    const char* name;
    const char* element;
};

// The cases show the name matched without regard to case, a self-closing tag ending the cut, a
// missing end tag running the cut to the end of the text, and an absent element giving an empty
// string.
TEST(RawElementTest, ExtractRawElementCutsTheElement) {
    const RawCase cases[] = {
        {"<a><faultcode>X</faultcode></a>", "FAULTCODE", "<faultcode>X</faultcode>"},
        {"<a><faultcode/><b/></a>", "faultcode", "<faultcode/>"},
        {"<a><faultcode>X", "faultcode", "<faultcode>X"},
        {"<a><b>X</b></a>", "faultcode", ""},
        {"<r><SOAP-ENV:Fault><faultcode>c</faultcode></SOAP-ENV:fault></r>", "SOAP-ENV:Fault",
         "<SOAP-ENV:Fault><faultcode>c</faultcode></SOAP-ENV:fault>"},
        {"<faultcode>X</faultcode", "faultcode", "<faultcode>X</faultcode"}, // end tag without '>'
    };
    for (const RawCase& c : cases)
        EXPECT_EQ(ExtractRawElement(c.text, c.name), c.element) << c.text;
}

// The cases show that the text after the tag name is returned without skipping attributes. Text
// with no end tag, or whose name runs into '/', comes back whole.
TEST(RawElementTest, GetRawElementTextTakesTheInnerText) {
    const std::pair<const char*, const char*> cases[] = {
        {"<faultstring>Bad</faultstring>", "Bad"},
        {"<faultstring />", ""},
        {"<faultstring/>", "<faultstring/>"}, // the tag name runs on to '/'
        {"<faultstring", "<faultstring"},     // no delimiter
        {"<faultstring>Bad", "<faultstring>Bad"},
        {"<FaultString>a<b/>c</faultstring>", "a<b/>c"},
        {"<x a='1'>v</x>", "a='1'>v"}, // attributes come first
        {"", ""},
    };
    for (const auto& [text, inner] : cases)
        EXPECT_EQ(GetRawElementText(text), inner) << text;
}

// ---- Attribute readers --------------------------------------------------------------------------

class AttributeReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One element carries a value for each reader. 3000000000 is above the largest 32-bit int,
        // 'half' has a fraction, and the flags use mixed case.
        document_ = LoadXmlFromString(
            QStringLiteral("<course name='Math' count='12' half='2.5' big='3000000000' word='x' ratio='0.25'"
                           " yes='True' no='FALSE' maybe='yes' empty='' rtf='Hello' doc='{\\rtf1 Hello}' "
                           "upper='{\\RTF1 x}'/>"));
        element_ = document_.DocumentElement();
    }

    XmlDocument document_;
    XmlNode element_;
};

TEST_F(AttributeReaderTest, RequiredReadersNameTheMissingAttribute) {
    EXPECT_EQ(GetRequiredStringAttribute(element_, QStringLiteral("name")), QStringLiteral("Math"));
    try {
        GetRequiredStringAttribute(element_, QStringLiteral("id"));
        FAIL() << "no exception";
    } catch (const XmlException& e) {
        EXPECT_STREQ(e.what(), "Attribute id not found in element course");
    }
    // The number and flag readers name the element by its whole XML text.
    for (auto read : {+[](const XmlNode& e) { GetRequiredIntAttribute(e, QStringLiteral("id")); },
                      +[](const XmlNode& e) { GetRequiredDoubleAttribute(e, QStringLiteral("id")); },
                      +[](const XmlNode& e) { GetRequiredBoolAttribute(e, QStringLiteral("id")); }}) {
        try {
            read(element_);
            // ADD_FAILURE rather than FAIL lets the loop go on to the remaining readers.
            ADD_FAILURE() << "no exception";
        } catch (const XmlException& e) {
            EXPECT_EQ(QString::fromStdString(e.what()),
                      QStringLiteral("Attribute id not found in element ") + element_.Xml());
            EXPECT_TRUE(QString::fromStdString(e.what()).contains(QStringLiteral("<course name=\"Math\"")));
        }
    }
}

TEST_F(AttributeReaderTest, ReadersWithDefaultsReturnTheDefaultOnlyForMissingValues) {
    EXPECT_EQ(GetStringAttribute(element_, QStringLiteral("id"), QStringLiteral("none")),
              QStringLiteral("none"));
    // The attribute exists but is empty, so the empty value wins over the default.
    EXPECT_EQ(GetStringAttribute(element_, QStringLiteral("empty"), QStringLiteral("none")), QString());
    EXPECT_EQ(GetIntAttribute(element_, QStringLiteral("count"), -1), 12);
    EXPECT_EQ(GetIntAttribute(element_, QStringLiteral("id"), -1), -1);
    EXPECT_EQ(GetIntAttribute(element_, QStringLiteral("half"), -1), 2) << "halves round to even";
    EXPECT_DOUBLE_EQ(GetDoubleAttribute(element_, QStringLiteral("ratio"), -1), 0.25);
    EXPECT_DOUBLE_EQ(GetDoubleAttribute(element_, QStringLiteral("id"), -1), -1);
    EXPECT_TRUE(GetBoolAttribute(element_, QStringLiteral("yes"), false));
    EXPECT_FALSE(GetBoolAttribute(element_, QStringLiteral("no"), true));
    EXPECT_TRUE(GetBoolAttribute(element_, QStringLiteral("maybe"), true))
        << "an unknown flag gives the default";
    EXPECT_FALSE(GetBoolAttribute(element_, QStringLiteral("id"), false));
    // A required flag reader throws for an unrecognised word instead of falling back.
    EXPECT_THROW(GetRequiredBoolAttribute(element_, QStringLiteral("maybe")), XmlException);
}

TEST_F(AttributeReaderTest, NumbersThatDoNotConvertRaiseADomErrorFromEitherReader) {
    // An empty string counts as a type mismatch rather than as zero, and 3000000000 overflows the
    // int range.
    const std::pair<const char*, long> cases[] = {
        {"word", DomCode::kTypeMismatch}, {"empty", DomCode::kTypeMismatch}, {"big", DomCode::kOverflow}};
    for (const auto& [name, code] : cases) {
        try {
            GetIntAttribute(element_, QString::fromLatin1(name), 0);
            ADD_FAILURE() << name;
        } catch (const XmlDomError& e) {
            EXPECT_EQ(e.Code(), code) << name;
        }
        EXPECT_THROW(GetRequiredIntAttribute(element_, QString::fromLatin1(name)), XmlDomError) << name;
    }
    EXPECT_THROW(GetDoubleAttribute(element_, QStringLiteral("word"), 0), XmlDomError);
}

TEST_F(AttributeReaderTest, NullOrNonElementNodesRaiseDomErrors) {
    try {
        GetStringAttribute(XmlNode(), QStringLiteral("name"), {});
        FAIL() << "no exception";
    } catch (const XmlDomError& e) {
        EXPECT_EQ(e.Code(), DomCode::kPointer);
    }
    const XmlDocument withText = LoadXmlFromString(QStringLiteral("<a>text</a>"));
    // The only child of <a> is its text node, which is not an element.
    const XmlNode text = withText.DocumentElement().ChildNodes().at(0);
    try {
        GetIntAttribute(text, QStringLiteral("x"), 0);
        FAIL() << "no exception";
    } catch (const XmlDomError& e) {
        EXPECT_EQ(e.Code(), DomCode::kNoInterface);
    }
}

// The cases show that a value not already starting with "{\rtf" in any case gets the header, a
// blank, the value and "\par\pard}". Empty values and defaults are returned as they are.
TEST_F(AttributeReaderTest, RtfValuesAreCompletedWithTheCurrentHeader) {
    ASSERT_EQ(GetRtfHeader(), QStringLiteral("{\\rtf1\\ansi"));
    EXPECT_EQ(GetRequiredRtfAttribute(element_, QStringLiteral("rtf")),
              QStringLiteral("{\\rtf1\\ansi Hello\\par\\pard}"));
    EXPECT_EQ(GetRtfAttribute(element_, QStringLiteral("doc"), {}), QStringLiteral("{\\rtf1 Hello}"));
    EXPECT_EQ(GetRtfAttribute(element_, QStringLiteral("upper"), {}), QStringLiteral("{\\RTF1 x}"));
    EXPECT_EQ(GetRtfAttribute(element_, QStringLiteral("empty"), QStringLiteral("d")), QString());
    EXPECT_EQ(GetRtfAttribute(element_, QStringLiteral("id"), QStringLiteral("plain")),
              QStringLiteral("plain"))
        << "a default is returned unchanged";

    SetRtfHeader(QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}"));
    EXPECT_EQ(GetRtfAttribute(element_, QStringLiteral("rtf"), {}),
              QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}Hello\\par\\pard}"))
        << "no blank after a header that ends with a brace";
    // This restores the header checked at the start, since it is process-wide and later tests
    // expect it.
    SetRtfHeader(QStringLiteral("{\\rtf1\\ansi"));
}

TEST(XmlExceptionTest, CarriesItsMessageAndCopies) {
    const XmlException original(QStringLiteral("Attribute id not found in element quiz"));
    const XmlException copy = original;
    EXPECT_STREQ(copy.what(), "Attribute id not found in element quiz");
    // A default-constructed exception still gives a non-empty message.
    EXPECT_STREQ(XmlException().what(), "Unknown exception");

    const XmlDomError error(DomCode::kTypeMismatch, QStringLiteral("Attribute points."));
    EXPECT_EQ(error.Message(), QStringLiteral("Type mismatch."));
    // what() joins the code's message and the detail with one blank.
    EXPECT_STREQ(error.what(), "Type mismatch. Attribute points.");
    // A code without a known message is shown in hex.
    EXPECT_EQ(XmlDomError(0x80041234L).Message(), QStringLiteral("Unknown error 0x80041234"));
}

TEST(MessageTextTest, ShowsAnOkBoxCaptionedWithItsText) {
    testing_support::FakeServices fakes;
    fakes.prompt.ExpectOk();
    const QString text =
        QStringLiteral("Unable to open/read x.xml. Make sure the file exists and can be read.");
    ShowMessageText(text);
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{text});
    // The text doubles as the caption, and no icon is set.
    EXPECT_EQ(fakes.prompt.Records().at(0).caption, text);
    EXPECT_EQ(fakes.prompt.Records().at(0).icon, platform::PromptIcon::None);

    int raised = 0;
    BringMainWindowToFront(); // nothing set: nothing happens
    SetMainWindowRaiser([&raised] { ++raised; });
    BringMainWindowToFront();
    // This clears the raiser, which holds a reference to the local counter and would otherwise be
    // called after the counter is gone.
    SetMainWindowRaiser({});
    EXPECT_EQ(raised, 1);
}

} // namespace
