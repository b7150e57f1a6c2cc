/*
 * Checks the package model in four ways: reading it from XML, writing it back, validating it
 * against the package schema, and refusing hostile package files before validation. The helpers
 * wrap given markup in a namespaced package element, read it with FromXmlNode, and reach the first
 * question of the first objective. Reading fills out RTF values with the header in force, and a
 * package's own RTFHeader replaces that header for the length of the read. The fixture's TearDown
 * checks after every test, failed reads included, that the shared header is back at its starting
 * value. Round trips go through package_testing helpers that write a package, read it again and
 * compare it field by field.
 */
#include "interchange/TestPackage.h"

#include "PackageTestSupport.h"
#include "interchange/XmlException.h"
#include "interchange/XmlHelpers.h"
#include "tests/support/TestFiles.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

using namespace XmlStuff;
using package_testing::kInitialRtfHeader;

namespace {

// The namespace of the package element only. Child elements are read only when they carry no
// namespace, as the test on ignored children shows.
const QString kNs = QStringLiteral("urn:schema-exambry-com:testpackage");

// A package document around the given content of the package element.
XmlDocument PackageDocument(const QString& attributes, const QString& content) {
    // The attributes and content go into the markup as raw text, with the tp prefix bound to kNs.
    return LoadXmlFromString(
        QStringLiteral("<tp:testPackage xmlns:tp='%1' %2>%3</tp:testPackage>").arg(kNs, attributes, content));
}

// Whatever FromXmlNode throws passes through to the caller. Several tests rely on this with
// EXPECT_THROW.
TestPackage ReadPackage(const QString& attributes, const QString& content) {
    TestPackage package;
    package.FromXmlNode(PackageDocument(attributes, content).DocumentElement());
    return package;
}

// The first question of the first objective of a package holding just that question.
Ptr<PackageQuestion> ReadQuestion(const QString& question, const QString& packageAttributes = {}) {
    // Wraps the question in an itembank and an objective. The returned pointer stays valid after
    // the local package goes away, because it was taken from the package's lists.
    const TestPackage package = ReadPackage(
        packageAttributes, QStringLiteral("<itembank><objective>%1</objective></itembank>").arg(question));
    return package.GetItemBank()->GetObjectives().at(0)->GetQuestions().at(0);
}

class TestPackageTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Runs even when the test body threw or failed, so any read that leaves a changed header
        // behind is caught.
        EXPECT_EQ(GetRtfHeader(), kInitialRtfHeader) << "the RTF header was not put back";
    }
};

TEST_F(TestPackageTest, NamesAndNamespace) {
    EXPECT_EQ(GetTestPackageElementName(), QStringLiteral("testPackage"));
    EXPECT_EQ(GetTestPackageNamespace(), kNs);
}

// A new question starts at 1 point with no penalty. The reader's default for a missing points
// attribute differs; see MissingAttributesReadAsDefaults.
TEST_F(TestPackageTest, NewObjectsHaveTheirDefaults) {
    const PackageQuestion question;
    EXPECT_EQ(question.GetPoints(), 1);
    EXPECT_EQ(question.GetPenaltyPoints(), 0);
    EXPECT_FALSE(question.GetPilot());
    EXPECT_TRUE(question.GetRTF().isEmpty());
    const TestPackage package;
    EXPECT_TRUE(package.GetTest().IsEmpty());
    EXPECT_TRUE(package.GetItemBank().IsEmpty());
}

TEST_F(TestPackageTest, PackageWithoutChildrenReadsEmpty) {
    // createdBy and version are read as plain strings. With no children, the test and item bank
    // pointers stay empty and there are no instructions.
    const TestPackage package = ReadPackage(QStringLiteral("createdBy='Talent Bridge' version='2'"), {});
    EXPECT_EQ(package.GetCreatedBy(), QStringLiteral("Talent Bridge"));
    EXPECT_EQ(package.GetVersion(), QStringLiteral("2"));
    EXPECT_TRUE(package.GetTest().IsEmpty());
    EXPECT_TRUE(package.GetItemBank().IsEmpty());
    EXPECT_TRUE(package.GetInstructions().empty());
}

TEST_F(TestPackageTest, ReadsTheFirstTestAndItemBankAndEveryInstructionInOrder) {
    // Only the first test and the first itembank are taken, and later ones are ignored. Every
    // instruction is kept, in document order, wherever it sits among the other children.
    const TestPackage package = ReadPackage(
        {}, QStringLiteral(
                "<instruction name='I1' RTF='{\\rtf1 one}'/>"
                "<test name='First' questionCount='3' numberOfVersions='2' scrambleAnswers='true' id='7'/>"
                "<itembank name='Bank' description='D' questionCount='12'/>"
                "<instruction name='I2'/><test name='Second'/><itembank name='Other'/>"));
    ASSERT_FALSE(package.GetTest().IsEmpty());
    EXPECT_EQ(package.GetTest()->GetName(), QStringLiteral("First"));
    EXPECT_EQ(package.GetTest()->GetQuestionCount(), 3);
    EXPECT_EQ(package.GetTest()->GetNumberOfVersions(), 2);
    EXPECT_TRUE(package.GetTest()->GetScrambleAnswers());
    // An absent scrambleQuestions attribute reads as false.
    EXPECT_FALSE(package.GetTest()->GetScrambleQuestions());
    EXPECT_EQ(package.GetTest()->GetId(), QStringLiteral("7"));
    EXPECT_EQ(package.GetItemBank()->GetName(), QStringLiteral("Bank"));
    EXPECT_EQ(package.GetItemBank()->GetQuestionCount(), 12);
    ASSERT_EQ(package.GetInstructions().size(), 2u);
    EXPECT_EQ(package.GetInstructions()[0]->GetName(), QStringLiteral("I1"));
    EXPECT_EQ(package.GetInstructions()[0]->GetRTF(), QStringLiteral("{\\rtf1 one}"));
    EXPECT_EQ(package.GetInstructions()[1]->GetName(), QStringLiteral("I2"));
    EXPECT_TRUE(package.GetInstructions()[1]->GetRTF().isEmpty());
}

TEST_F(TestPackageTest, ChildrenInANamespaceAndTextAreIgnored) {
    // The reader skips text, the prefixed tp:test, the o:instruction, the comment, the objective
    // in the default kNs namespace, and "Objective", whose case differs. Only the plain objective
    // is read, and its question still gets its choice despite the text before it.
    const TestPackage package = ReadPackage(
        QStringLiteral("xmlns:o='urn:other'"),
        QStringLiteral(
            "text<tp:test name='qualified'/><o:instruction name='x'/><!-- note -->"
            "<itembank><objective xmlns='%1' name='defaulted'/><Objective name='case'/>"
            "<objective name='plain'><question name='q'>words<choice name='A'/></question></objective>"
            "</itembank>")
            .arg(kNs));
    EXPECT_TRUE(package.GetTest().IsEmpty());
    EXPECT_TRUE(package.GetInstructions().empty());
    ASSERT_EQ(package.GetItemBank()->GetObjectives().size(), 1u);
    EXPECT_EQ(package.GetItemBank()->GetObjectives()[0]->GetName(), QStringLiteral("plain"));
    EXPECT_EQ(package.GetItemBank()->GetObjectives()[0]->GetQuestions().at(0)->GetChoices().size(), 1u);
}

TEST_F(TestPackageTest, ChoicesAreKeyedByNameIgnoringCase) {
    // The choice map ignores case in its keys, so 'a' and the later 'A' share one entry. The key
    // keeps the first spelling, 'a', while the stored choice is the later one, named 'A' with RTF
    // "second". The map orders its keys a, B, C.
    const Ptr<PackageQuestion> question = ReadQuestion(QStringLiteral(
        "<question><choice name='a' RTF='{\\rtf1 first}'/><choice name='C' RTF='{\\rtf1 c}'/>"
        "<choice name='A' RTF='{\\rtf1 second}'/><choice name='B' RTF='{\\rtf1 b}'/></question>"));
    ASSERT_EQ(question->GetChoices().size(), 3u);
    QStringList order;
    for (const auto& [name, choice] : question->GetChoices())
        order << name;
    EXPECT_EQ(order, (QStringList{QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("C")}));
    const Ptr<PackageChoice> a = question->FindChoice(QStringLiteral("A"));
    ASSERT_FALSE(a.IsEmpty());
    EXPECT_EQ(a->GetRTF(), QStringLiteral("{\\rtf1 second}"));
    EXPECT_EQ(a->GetName(), QStringLiteral("A"));
    EXPECT_TRUE(question->FindChoice(QStringLiteral("D")).IsEmpty());

    // Written in the map's order.
    const XmlNode written = question->ToXmlNode(XmlDocument());
    QStringList writtenOrder;
    for (const XmlNode& choice : written.ChildElements(QStringLiteral("choice")))
        writtenOrder << choice.GetAttribute(QStringLiteral("name")).value_or(QString());
    EXPECT_EQ(writtenOrder, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
}

// A second FromXmlNode on the same object replaces its choices. It also clears the keywords when
// the new element has none.
TEST_F(TestPackageTest, ReadingAQuestionReplacesItsChoicesAndKeywords) {
    PackageQuestion question;
    const XmlDocument first = LoadXmlFromString(QStringLiteral(
        "<question><choice name='A'/><choice name='B'/><keyword name='k' number='1'/></question>"));
    question.FromXmlNode(first.DocumentElement());
    question.FromXmlNode(
        LoadXmlFromString(QStringLiteral("<question><choice name='Z'/></question>")).DocumentElement());
    ASSERT_EQ(question.GetChoices().size(), 1u);
    EXPECT_EQ(question.GetChoices().begin()->first, QStringLiteral("Z"));
    EXPECT_TRUE(question.GetKeywords().empty());
}

TEST_F(TestPackageTest, MissingAttributesReadAsDefaults) {
    // A missing points attribute reads as 0, not the constructor's 1. A keyword number is text, so
    // a missing one reads as an empty string.
    const Ptr<PackageQuestion> question = ReadQuestion(QStringLiteral("<question><keyword/></question>"));
    EXPECT_EQ(question->GetPoints(), 0) << "the reader's default, not the new object's 1";
    EXPECT_EQ(question->GetType(), 0);
    EXPECT_FALSE(question->GetAutomaticCredit());
    EXPECT_TRUE(question->GetName().isEmpty());
    EXPECT_TRUE(question->GetExplanationRTF().isEmpty());
    EXPECT_EQ(question->GetKeywords().at(0)->GetNumber(), QString());
}

// Only "true" turns a flag on, in any letter case. The values "1" and "yes" read as false.
TEST_F(TestPackageTest, FlagsAreTrueOnlyForTrueInAnyCase) {
    const std::pair<const char*, bool> cases[] = {{"TRUE", true},   {"True", true}, {"true", true},
                                                  {"false", false}, {"1", false},   {"yes", false},
                                                  {"", false}};
    for (const auto& [text, expected] : cases) {
        const TestPackage package =
            ReadPackage({}, QStringLiteral("<test scrambleQuestions='%1'/>").arg(QLatin1String(text)));
        EXPECT_EQ(package.GetTest()->GetScrambleQuestions(), expected) << text;
    }
}

// A number that does not convert throws kTypeMismatch and leaves everything read before it in
// place. Here the test and the item bank are kept, and the instruction after the item bank is
// never read.
TEST_F(TestPackageTest, NumbersThatDoNotConvertStopTheReadKeepingWhatWasRead) {
    TestPackage package;
    const XmlDocument document = PackageDocument(
        {},
        QStringLiteral("<test name='T'/><itembank name='B'><objective name='O'><question name='ok'/>"
                       "<question name='bad' points='abc'/></objective></itembank><instruction name='I'/>"));
    try {
        package.FromXmlNode(document.DocumentElement());
        FAIL() << "no exception";
    } catch (const XmlDomError& e) {
        EXPECT_EQ(e.Code(), DomCode::kTypeMismatch);
    }
    EXPECT_EQ(package.GetTest()->GetName(), QStringLiteral("T"));
    ASSERT_FALSE(package.GetItemBank().IsEmpty());
    EXPECT_EQ(package.GetItemBank()->GetName(), QStringLiteral("B"));
    EXPECT_TRUE(package.GetInstructions().empty()) << "reading stopped before the instructions";

    // A keywordLabel number is read as an integer and throws on "three". A question's keyword
    // number is kept as text, so "three" survives there.
    EXPECT_THROW(ReadPackage({}, QStringLiteral("<itembank><keywordLabel number='three'/></itembank>")),
                 XmlDomError);
    const TestPackage keywords = ReadPackage(
        {}, QStringLiteral("<itembank><keywordLabel name='L' number='3'/><objective><question>"
                           "<keyword name='k' number='3'/><keyword name='j' number='three'/></question>"
                           "</objective></itembank>"));
    EXPECT_EQ(keywords.GetItemBank()->GetKeywordLabels().at(0)->GetNumber(), 3);
    const auto& questionKeywords =
        keywords.GetItemBank()->GetObjectives().at(0)->GetQuestions().at(0)->GetKeywords();
    EXPECT_EQ(questionKeywords.at(0)->GetNumber(), QStringLiteral("3"));
    EXPECT_EQ(questionKeywords.at(1)->GetNumber(), QStringLiteral("three"));
}

TEST_F(TestPackageTest, RtfValuesAreCompletedWithTheHeaderInForce) {
    // Values that do not already start as an RTF document (the check ignores case, so {\RTF1 is
    // kept) are wrapped in the header and closed with "\par\pard}". The question text gets one
    // more "\par". For example, RTF='Paris' becomes "{\rtf1\ansi Paris\par\pard\par}" for the
    // question and "{\rtf1\ansi Paris\par\pard}" for choice A. An empty choice stays empty.
    const Ptr<PackageQuestion> question = ReadQuestion(
        QStringLiteral("<question RTF='Paris' explanationRTF='Because' referenceRTF='{\\RTF1 x}'>"
                       "<choice name='A' RTF='Paris'/><choice name='B' RTF='{\\RTF1 x}'/><choice name='C' "
                       "RTF=''/></question>"));
    EXPECT_EQ(question->GetRTF(), QStringLiteral("{\\rtf1\\ansi Paris\\par\\pard\\par}"));
    EXPECT_EQ(question->GetExplanationRTF(), QStringLiteral("{\\rtf1\\ansi Because\\par\\pard}"));
    EXPECT_EQ(question->GetReferenceRTF(), QStringLiteral("{\\RTF1 x}"));
    EXPECT_EQ(question->FindChoice(QStringLiteral("A"))->GetRTF(),
              QStringLiteral("{\\rtf1\\ansi Paris\\par\\pard}"));
    EXPECT_EQ(question->FindChoice(QStringLiteral("B"))->GetRTF(), QStringLiteral("{\\RTF1 x}"));
    EXPECT_EQ(question->FindChoice(QStringLiteral("C"))->GetRTF(), QString());

    // The question text is completed even when empty or already a document.
    EXPECT_EQ(ReadQuestion(QStringLiteral("<question RTF=''/>"))->GetRTF(),
              QStringLiteral("{\\rtf1\\ansi \\par\\pard\\par}"));
    // The question text is wrapped even when it is missing or is already a document. The
    // already-a-document case nests the {\rtf1 x} group inside the header.
    EXPECT_EQ(ReadQuestion(QStringLiteral("<question/>"))->GetRTF(),
              QStringLiteral("{\\rtf1\\ansi \\par\\pard\\par}"));
    EXPECT_EQ(ReadQuestion(QStringLiteral("<question RTF='{\\rtf1 x}'/>"))->GetRTF(),
              QStringLiteral("{\\rtf1\\ansi {\\rtf1 x}\\par\\pard\\par}"));

    // The package's own header, here ending with a brace, so no blank follows it.
    const TestPackage package = ReadPackage(
        QStringLiteral("RTFHeader='{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}'"),
        QStringLiteral("<instruction RTF='Hello'/><itembank><ibAttribute name='State' RTF='Ohio'/><objective>"
                       "<question RTF='Q'/></objective></itembank>"));
    // The package's RTFHeader is kept as given and wraps its instructions, item bank attributes
    // and questions during this read.
    EXPECT_EQ(package.GetRTFHeader(), QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"));
    EXPECT_EQ(package.GetInstructions().at(0)->GetRTF(),
              QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}Hello\\par\\pard}"));
    EXPECT_EQ(package.GetItemBank()->GetAttributes().at(0)->GetRTF(),
              QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}Ohio\\par\\pard}"));
    EXPECT_EQ(package.GetItemBank()->GetObjectives().at(0)->GetQuestions().at(0)->GetRTF(),
              QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}Q\\par\\pard\\par}"));
    // TearDown checks that the header is back, here and after the failed read below.
    EXPECT_THROW(
        ReadPackage(QStringLiteral("RTFHeader='{\\rtf1}'"),
                    QStringLiteral("<itembank><objective><question points='x'/></objective></itembank>")),
        XmlDomError);
}

// A null node throws. A text node throws kNoInterface, since only elements can be read.
TEST_F(TestPackageTest, NodesThatAreNotElementsFailTheRead) {
    TestPackage package;
    EXPECT_THROW(package.FromXmlNode(XmlNode()), XmlDomError);
    const XmlDocument document = LoadXmlFromString(QStringLiteral("<a>text</a>"));
    try {
        PackageQuestion().FromXmlNode(document.DocumentElement().ChildNodes().at(0));
        FAIL() << "no exception";
    } catch (const XmlDomError& e) {
        EXPECT_EQ(e.Code(), DomCode::kNoInterface);
    }
}

TEST_F(TestPackageTest, WritesEveryElementAndAttributeInOrder) {
    const TestPackage package = package_testing::FullPackage();
    // FullPackage writes the test first, then all three instructions, then the item bank.
    const XmlNode root = package.ToXmlNode(XmlDocument());
    EXPECT_EQ(root.NodeName(), QStringLiteral("tp:testPackage"));
    EXPECT_EQ(root.NamespaceUri(), kNs);

    QStringList children;
    for (const XmlNode& child : root.ChildNodes())
        children << child.NodeName();
    EXPECT_EQ(children, (QStringList{QStringLiteral("test"), QStringLiteral("instruction"),
                                     QStringLiteral("instruction"), QStringLiteral("instruction"),
                                     QStringLiteral("itembank")}));

    // The root element carries its namespace declaration, then createdBy, version and RTFHeader.
    // Special characters in values come out as character references and entity references, for
    // example the dash as &#x2013; and the tab as &#9;.
    const QString xml = root.Xml();
    EXPECT_TRUE(xml.startsWith(
        QStringLiteral("<tp:testPackage xmlns:tp=\"%1\" createdBy=\"ExambryWIN\" version=\"6.5\" "
                       "RTFHeader=\"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\">")
            .arg(kNs)))
        << xml.left(200).toStdString();
    EXPECT_TRUE(xml.contains(
        QStringLiteral("<test name=\"Unit 3 &#x2013; Europe\" description=\"Capitals, rivers&#9;and "
                       "&lt;mountains&gt;\" questionCount=\"6\" numberOfVersions=\"4\" "
                       "scrambleQuestions=\"true\" scrambleAnswers=\"false\" id=\"T-77\"/>")))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(
        QStringLiteral("<instruction RTF=\"{\\rtf1 Read section 1 carefully.\\par}\" name=\"Section 1\"/>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<keywordLabel name=\"Label 2\" number=\"2\"/>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<ibAttribute name=\"State\" RTF=\"{\\rtf1 State value}\"/>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<keyword name=\"Geography\" number=\"1\"/>")));

    const XmlNode bank = root.FirstChildElement(QStringLiteral("itembank"));
    QStringList bankChildren;
    for (const XmlNode& child : bank.ChildNodes())
        bankChildren << child.NodeName();
    // The item bank writes its objectives first, then its keyword labels, then its attributes.
    EXPECT_EQ(bankChildren, (QStringList{QStringLiteral("objective"), QStringLiteral("objective"),
                                         QStringLiteral("keywordLabel"), QStringLiteral("keywordLabel"),
                                         QStringLiteral("keywordLabel"), QStringLiteral("ibAttribute"),
                                         QStringLiteral("ibAttribute")}));

    // The first question of the first objective, used to check attribute order and child order.
    const XmlNode question =
        bank.FirstChildElement(QStringLiteral("objective")).FirstChildElement(QStringLiteral("question"));
    QStringList attributes;
    for (const char* name : {"text", "RTF", "points", "answer", "penaltyPoints", "automaticCredit", "pilot",
                             "andOr", "referenceRTF", "explanationRTF", "name", "type", "sid", "id"})
        attributes << QLatin1String(name) + QStringLiteral("=\"");
    // Each attribute must appear after the one before it. The leading blank keeps "RTF=" from
    // matching inside "referenceRTF=" or "explanationRTF=".
    qsizetype at = 0;
    for (const QString& attribute : attributes) {
        const qsizetype found = question.Xml().indexOf(QLatin1Char(' ') + attribute, at);
        EXPECT_GT(found, 0) << attribute.toStdString();
        at = found;
    }
    // Choices are written first, in map order, and keywords after them. Each child is listed as
    // element name and name attribute.
    QStringList questionChildren;
    for (const XmlNode& child : question.ChildNodes())
        questionChildren << child.NodeName() + QLatin1Char('=') +
                                child.GetAttribute(QStringLiteral("name")).value_or(QString());
    EXPECT_EQ(questionChildren,
              (QStringList{QStringLiteral("choice=a"), QStringLiteral("choice=B"), QStringLiteral("choice=C"),
                           QStringLiteral("choice=D"), QStringLiteral("choice=E"),
                           QStringLiteral("keyword=Geography"), QStringLiteral("keyword=Level \u00e9")}));
}

TEST_F(TestPackageTest, WritersBuildOnTheGivenDocumentOrANewOne) {
    const XmlDocument document = CreateXmlDocument();
    PackageObjective objective;
    objective.GetQuestions().push_back(MakePtr<PackageQuestion>());
    // ToXmlNode on a given document makes nodes owned by that document, children included, but
    // attaches them nowhere. The document stays without a root element.
    const XmlNode onGiven = objective.ToXmlNode(document);
    EXPECT_EQ(onGiven.OwnerDocument(), document);
    EXPECT_EQ(onGiven.FirstChildElement(QStringLiteral("question")).OwnerDocument(), document);
    EXPECT_TRUE(onGiven.Parent().IsNull()) << "not attached anywhere";
    EXPECT_TRUE(document.DocumentElement().IsNull());

    // ToXmlElement writes only the element itself, into a document other than the given one.
    const XmlNode onNew = objective.ToXmlElement(XmlDocument());
    EXPECT_FALSE(onNew.OwnerDocument() == document);
    EXPECT_TRUE(onNew.ChildNodes().empty()) << "ToXmlElement writes no children";
}

TEST_F(TestPackageTest, EveryQuestionTypeSurvivesWritingAndReading) {
    const TestPackage package = package_testing::FullPackage();
    // The expected form of each original RTF text after the round trip is header + text +
    // "\par\pard\par}". The header ends with a brace, so no blank is put between the header and
    // the text.
    const TestPackage reread = package_testing::WrittenAndRead(package);
    const QString header = package.GetRTFHeader();
    ASSERT_TRUE(header.endsWith(QLatin1Char('}')));
    package_testing::ExpectSamePackage(package, reread, [&header](const QString& rtf) {
        return header + rtf + QStringLiteral("\\par\\pard\\par}");
    });
    std::set<int> types;
    for (const auto& objective : reread.GetItemBank()->GetObjectives())
        for (const auto& question : objective->GetQuestions())
            types.insert(question->GetType());
    // The full package holds all six question types, 1 to 6, and each survives the round trip.
    EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(TestPackageTest, PackagesWithoutOptionalPartsSurviveToo) {
    TestPackage package;
    package.GetInstructions().push_back(MakePtr<PackageInstruction>());
    const TestPackage reread = package_testing::WrittenAndRead(package);
    package_testing::ExpectSamePackage(package, reread, [](const QString& rtf) { return rtf; });
}

// ---- Schema -------------------------------------------------------------------------------------

TEST_F(TestPackageTest, WrittenPackagesMatchTheSchema) {
    // A full package written by the model validates against the schema. An empty package does too.
    const XmlParseError result = ValidateAgainstPackageSchema(package_testing::FullPackage().ToXmlDocument());
    EXPECT_FALSE(result.Failed()) << GetParseErrorText(result).toStdString();
    EXPECT_FALSE(ValidateAgainstPackageSchema(TestPackage().ToXmlDocument()).Failed());
}

// The schema admits letter-case variants of booleans, children in any order, text keyword numbers,
// negative points and type 9. It refuses non-numeric and fractional numbers, unknown attributes
// and elements, text keywordLabel numbers (which the reader also throws on), and choices outside a
// question.
TEST_F(TestPackageTest, SchemaAdmitsTheFormatAndRefusesWhatTheReadersCannotTake) {
    const struct {
        const char* content;
        bool valid;
    } cases[] = {
        {"", true},
        {"<instruction/><test/><itembank/><instruction RTF='x' name='y'/><test/>", true},
        {"<test scrambleQuestions='TRUE' scrambleAnswers='False' questionCount='12'/>", true},
        {"<itembank><ibAttribute/><objective><question type='9' points='-1'><keyword number='three'/>"
         "<choice/><keyword/></question></objective><keywordLabel number='8'/></itembank>",
         true},
        {"<test questionCount='abc'/>", false},
        {"<test scrambleQuestions='yes'/>", false},
        {"<test unknown='1'/>", false},
        {"<unknown/>", false},
        {"<itembank><keywordLabel number='three'/></itembank>", false},
        {"<itembank><objective><question points='2.5'/></objective></itembank>", false},
        {"<itembank><objective><choice/></objective></itembank>", false},
    };
    for (const auto& c : cases) {
        const XmlParseError result =
            ValidateAgainstPackageSchema(PackageDocument({}, QString::fromLatin1(c.content)));
        EXPECT_EQ(!result.Failed(), c.valid) << c.content << ": " << GetParseErrorText(result).toStdString();
    }
    // Without the namespace the element is no package.
    EXPECT_TRUE(ValidateAgainstPackageSchema(LoadXmlFromString(QStringLiteral("<testPackage/>"))).Failed());
    // A package held inside another element is validated by itself.
    const XmlDocument wrapped = LoadXmlFromString(
        QStringLiteral("<envelope><tp:testPackage xmlns:tp='%1'><test/></tp:testPackage></envelope>")
            .arg(kNs));
    // FindPackageElement finds the package inside the envelope, and that element validates on its
    // own, apart from the envelope.
    const XmlNode element = package_testing::FindPackageElement(wrapped);
    ASSERT_FALSE(element.IsNull());
    EXPECT_FALSE(ValidateAgainstPackageSchema(element).Failed());
}

// ---- Hostile packages ---------------------------------------------------------------------------

// The document of a package file, read as the import reads it.
XmlDocument ReadPackageFile(const QString& package) {
    // The temporary folder is deleted when the helper returns, after ReadXmlFile has read the
    // file.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("package.xml"));
    // The package text is written as UTF-8 bytes and read back the way the import reads files.
    EXPECT_TRUE(testing_support::WriteFileBytes(path, package.toUtf8()));
    return ReadXmlFile(path);
}

// The message of the XmlException reading the package file raises; empty when it raises none.
QString RefusalOfPackageFile(const QString& package) {
    // Only XmlException is turned into a message. Any other exception passes through and fails the
    // test.
    try {
        ReadPackageFile(package);
    } catch (const XmlException& e) {
        return QString::fromStdString(e.what());
    }
    // An empty result means the file was read without refusal.
    return {};
}

TEST_F(TestPackageTest, HostilePackagesAreRefusedBeforeTheyAreValidated) {
    // An entity of the internal declarations, referenced thousands of times in one attribute,
    // once made the validation of the package element run for the better part of a minute.
    const QString entityPackage =
        QStringLiteral("<?xml version='1.0'?>\n<!DOCTYPE tp:testPackage [<!ENTITY e '%1'>]>\n"
                       "<tp:testPackage xmlns:tp='%2'><instruction name='%3'/></tp:testPackage>")
            .arg(QString(1000, u'x'), kNs, QStringLiteral("&e;").repeated(3000));
    // The refusal comes from the DOCTYPE alone, before any entity is expanded or the package is
    // validated.
    EXPECT_EQ(RefusalOfPackageFile(entityPackage),
              QStringLiteral("The XML document declares a document type (<!DOCTYPE>). Test packages and "
                             "service replies never have one, so the document is refused."));

    // Tens of thousands of attributes on one element once made the parser take seconds. The
    // schema admits attributes of other namespaces.
    QString attributes;
    for (int i = 0; i < 40000; ++i)
        attributes += QStringLiteral(" o:a%1='%1'").arg(i);
    const QString attributePackage =
        QStringLiteral("<tp:testPackage xmlns:tp='%1' xmlns:o='urn:other'>\n<test%2/></tp:testPackage>")
            .arg(kNs, attributes);
    EXPECT_EQ(RefusalOfPackageFile(attributePackage),
              QStringLiteral("An element at line 2 of the XML document has more than 256 attributes. Test "
                             "packages and service replies never have that many, so the document is "
                             "refused."));

    // Below the limit the same package is read and admitted.
    attributes.truncate(attributes.indexOf(QStringLiteral(" o:a250=")));
    // Cutting before " o:a250=" leaves a0 to a249, which is 250 attributes and under the 256
    // limit. Validation admits them because they belong to another namespace.
    const XmlParseError validation = ValidateAgainstPackageSchema(ReadPackageFile(
        QStringLiteral("<tp:testPackage xmlns:tp='%1' xmlns:o='urn:other'>\n<test%2/></tp:testPackage>")
            .arg(kNs, attributes)));
    EXPECT_FALSE(validation.Failed()) << GetParseErrorText(validation).toStdString();
}

} // namespace
