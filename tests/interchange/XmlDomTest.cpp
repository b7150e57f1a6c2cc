/*
 * Exercises the XmlStuff DOM wrapper from end to end. It covers building documents and reading
 * them back, refusing names and texts XML cannot hold, the rules for appending children, node
 * lifetime, and namespace-aware lookup and XPath selection. It also covers parse-error text, file
 * encodings, the file size limit, hostile documents and schema validation. Three helpers turn a
 * thrown exception into a plain value: a DOM error code, a runtime_error message or an
 * XmlException message. Each expectation can then be a single comparison. The HostileDocumentTest
 * fixture plants a marker file and passes every document through both LoadXmlFromString and
 * ReadXmlFile, so both loading paths are held to the same rules.
 */
#include "interchange/XmlDom.h"

#include "interchange/XmlException.h"
#include "platform/Files.h"
#include "tests/support/PrintQString.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libxml/parserInternals.h>
#include <memory>
#include <stdexcept>
#include <utility>

using namespace XmlStuff;

namespace {

// Runs the action and returns the Code() of the XmlDomError it threw, or 0 when it returned
// normally. Other exception types are not caught, so they leave the helper and fail the test as
// uncaught exceptions.
template <typename F>
long DomErrorCode(F action) {
    try {
        action();
    } catch (const XmlDomError& e) {
        return e.Code();
    }
    return 0;
}

// Same pattern for std::runtime_error: the message comes back as a QString, and a normal return
// gives an empty string. Parse and file errors are compared as text through this helper.
template <typename F>
QString RuntimeErrorText(F action) {
    try {
        action();
    } catch (const std::runtime_error& e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

// The message of the XmlException the action raised; empty when it raised none.
template <typename F>
QString RefusalText(F action) {
    try {
        action();
    } catch (const XmlException& e) {
        // The refusal tests compare this text with exact messages, so an empty result stands for a
        // document that was accepted.
        return QString::fromStdString(e.what());
    }
    return {};
}

TEST(XmlDomTest, BuiltDocumentSerializesAndReadsBack) {
    const XmlDocument document = CreateXmlDocument();
    const XmlNode root = document.CreateElement(QStringLiteral("quiz"));
    document.AppendChild(root);
    // Holds both quote kinds, markup characters, CR, LF and tab, Latin and euro characters, and a
    // character outside the BMP (a surrogate pair in QString). Reparsing normalises attribute
    // values, so CR, LF and tab only survive the exact comparison below if serialisation writes
    // them escaped.
    const QString tricky = QStringLiteral("a<b>&\"c' \r\n\tend \u00e9\u20ac\U0001F600");
    root.SetAttribute(QStringLiteral("name"), tricky);
    root.SetAttribute(QStringLiteral("id"), QStringLiteral("1"));
    root.SetAttribute(QStringLiteral("id"), QStringLiteral("2")); // replaces
    const XmlNode question = document.CreateElement(QStringLiteral("question"));
    question.AppendText(QStringLiteral("x < y & z"));
    root.AppendChild(question);
    // Handles are expected to compare equal when they refer to the same node, even though they
    // were obtained separately.
    EXPECT_EQ(question.Parent(), root);

    // Serialises the whole document and parses the result, so every check below goes through the
    // escaping and unescaping path rather than the in-memory tree.
    const XmlDocument reread = LoadXmlFromString(document.Xml());
    const XmlNode rereadRoot = reread.DocumentElement();
    EXPECT_EQ(rereadRoot.NodeName(), QStringLiteral("quiz"));
    EXPECT_EQ(rereadRoot.GetAttribute(QStringLiteral("name")), tricky);
    EXPECT_EQ(rereadRoot.GetAttribute(QStringLiteral("id")), QStringLiteral("2"));
    EXPECT_EQ(rereadRoot.FirstChildElement(QStringLiteral("question")).Text(), QStringLiteral("x < y & z"));
    // The element's own text reads back the same way.
    EXPECT_EQ(LoadXmlFromString(root.Xml()).DocumentElement().GetAttribute(QStringLiteral("name")), tricky);
}

TEST(XmlDomTest, RefusesNamesAndTextsThatXmlCannotCarry) {
    const XmlDocument document = CreateXmlDocument();
    const XmlNode element = document.CreateElement(QStringLiteral("a"));
    // A space makes the name invalid, and so does the empty name on the next line. A leading digit
    // ("1x") is invalid too. All three are caught before any node is built.
    EXPECT_EQ(DomErrorCode([&] { document.CreateElement(QStringLiteral("a b")); }),
              DomCode::kInvalidArgument);
    EXPECT_EQ(DomErrorCode([&] { document.CreateElement(QString()); }), DomCode::kInvalidArgument);
    EXPECT_EQ(DomErrorCode([&] { element.SetAttribute(QStringLiteral("1x"), QStringLiteral("v")); }),
              DomCode::kInvalidArgument);
    // U+0001, a lone high surrogate U+D800 and U+FFFF all fall outside the XML 1.0 Char
    // production. Both attribute values and text must reject them with kInvalidArgument.
    EXPECT_EQ(DomErrorCode([&] { element.SetAttribute(QStringLiteral("x"), QStringLiteral("a\x01")); }),
              DomCode::kInvalidArgument);
    EXPECT_EQ(DomErrorCode([&] { element.SetAttribute(QStringLiteral("x"), QString(QChar(0xD800))); }),
              DomCode::kInvalidArgument);
    EXPECT_EQ(DomErrorCode([&] { element.AppendText(QString(QChar(0xFFFF))); }), DomCode::kInvalidArgument);
}

TEST(XmlDomTest, AppendChildRefusesCyclesOtherDocumentsAndNonElements) {
    const XmlDocument document = CreateXmlDocument();
    const XmlNode a = document.CreateElement(QStringLiteral("a"));
    const XmlNode b = document.CreateElement(QStringLiteral("b"));
    a.AppendChild(b);
    // b is already a child of a, so appending a under b would form a cycle. Self-append is the
    // smallest cycle; both give kFail.
    EXPECT_EQ(DomErrorCode([&] { b.AppendChild(a); }), DomCode::kFail);
    EXPECT_EQ(DomErrorCode([&] { a.AppendChild(a); }), DomCode::kFail);
    const XmlDocument other = CreateXmlDocument();
    // Nodes may not cross documents; that is an argument error, not a failure of the tree
    // operation.
    EXPECT_EQ(DomErrorCode([&] { a.AppendChild(other.CreateElement(QStringLiteral("c"))); }),
              DomCode::kInvalidArgument);
    const XmlDocument parsed = LoadXmlFromString(QStringLiteral("<r>t</r>"));
    const XmlNode text = parsed.DocumentElement().ChildNodes().at(0);
    // Appending a text node is refused with kInvalidArgument, because only elements may be
    // appended. The reverse, giving a text node a child, reports kNoInterface.
    EXPECT_EQ(DomErrorCode([&] { parsed.DocumentElement().AppendChild(text); }), DomCode::kInvalidArgument);
    EXPECT_EQ(DomErrorCode([&] { text.AppendChild(parsed.DocumentElement()); }), DomCode::kNoInterface);
    // Default-constructed handles hold nothing, and any use of them reports kPointer.
    EXPECT_EQ(DomErrorCode([&] { XmlNode().Xml(); }), DomCode::kPointer);
    EXPECT_EQ(DomErrorCode([&] { XmlDocument().CreateElement(QStringLiteral("a")); }), DomCode::kPointer);

    document.AppendChild(a);
    // Once a is the document element, a second root is refused with kFail, because a document
    // holds a single root element.
    EXPECT_EQ(DomErrorCode([&] { document.AppendChild(document.CreateElement(QStringLiteral("z"))); }),
              DomCode::kFail);
}

// Nodes made and moved around, attached or not, are freed with their document (the leak checker
// of the sanitizer build watches this) and stay usable while any handle holds the document.
TEST(XmlDomTest, NodesLiveWithTheirDocument) {
    // Declared outside the block so that it outlives every other handle. Its use at the end shows
    // that one node handle alone keeps the whole document alive.
    XmlNode survivor;
    {
        const XmlDocument document = LoadXmlFromString(QStringLiteral("<r><x/><y/></r>"));
        const XmlNode root = document.DocumentElement();
        const XmlNode loose = document.CreateElement(QStringLiteral("loose"));
        const XmlNode nested = document.CreateElement(QStringLiteral("nested"));
        loose.AppendChild(nested);
        // x is moved out of the live tree into the detached loose/nested subtree. It must survive
        // and also be freed correctly later.
        nested.AppendChild(root.FirstChildElement(QStringLiteral("x"))); // out of the tree
        root.AppendChild(document.CreateElement(QStringLiteral("kept")));
        // Moves nested, and x with it, from the detached subtree back under kept. Trace: r starts
        // as x,y; x leaves; kept is appended after y; nested arrives under kept. That gives the
        // serialisation checked below.
        root.FirstChildElement(QStringLiteral("kept"))
            .AppendChild(loose.FirstChildElement(QStringLiteral("nested")));
        // Created and dropped at once; the leak check counts on it being freed with the document.
        document.CreateElement(QStringLiteral("never-attached"));
        survivor = root.FirstChildElement(QStringLiteral("y"));
    }
    EXPECT_EQ(survivor.NodeName(), QStringLiteral("y"));
    EXPECT_EQ(survivor.OwnerDocument().DocumentElement().Xml(),
              QStringLiteral("<r><y/><kept><nested><x/></nested></kept></r>"));
}

// Of the seven direct children named c or C, only n='1' and n='3' qualify. C differs in case and
// p:c carries a prefix. The one with xmlns='urn:d' is in a namespace, and the c inside d is a
// grandchild.
TEST(XmlDomTest, ChildElementsTakeOnlyUnqualifiedChildrenOfTheName) {
    const XmlDocument document =
        LoadXmlFromString(QStringLiteral("<r xmlns:p='urn:p'>text<c n='1'/><!-- c --><C n='x'/><p:c "
                                         "n='y'/><c n='2' xmlns='urn:d'/><d><c/></d><c n='3'/></r>"));
    const std::vector<XmlNode> children = document.DocumentElement().ChildElements(QStringLiteral("c"));
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].GetAttribute(QStringLiteral("n")), QStringLiteral("1"));
    EXPECT_EQ(children[1].GetAttribute(QStringLiteral("n")), QStringLiteral("3"));
    // A missing name yields a null handle instead of throwing.
    EXPECT_TRUE(document.DocumentElement().FirstChildElement(QStringLiteral("e")).IsNull());
}

TEST(XmlDomTest, AttributesAndNamesFollowNamespaces) {
    const XmlDocument document =
        LoadXmlFromString(QStringLiteral("<s:Envelope xmlns:s='urn:env' xmlns='urn:default' "
                                         "s:mustUnderstand='1' plain='p'><![CDATA[a<b]]>c</s:Envelope>"));
    const XmlNode root = document.DocumentElement();
    // NodeName keeps the prefix, BaseName drops it, and NamespaceUri resolves the prefix through
    // the xmlns:s declaration.
    EXPECT_EQ(root.NodeName(), QStringLiteral("s:Envelope"));
    EXPECT_EQ(root.BaseName(), QStringLiteral("Envelope"));
    EXPECT_EQ(root.NamespaceUri(), QStringLiteral("urn:env"));
    EXPECT_EQ(root.GetAttribute(QStringLiteral("plain")), QStringLiteral("p"));
    // Attribute lookup goes by the qualified name as written, so the bare local name finds
    // nothing. Namespace declarations are readable as ordinary attributes under their xmlns names.
    EXPECT_EQ(root.GetAttribute(QStringLiteral("mustUnderstand")), std::nullopt);
    EXPECT_EQ(root.GetAttribute(QStringLiteral("s:mustUnderstand")), QStringLiteral("1"));
    EXPECT_EQ(root.GetAttribute(QStringLiteral("xmlns:s")), QStringLiteral("urn:env"));
    EXPECT_EQ(root.GetAttribute(QStringLiteral("xmlns")), QStringLiteral("urn:default"));
    // Text concatenates CDATA and plain text in document order: "a<b" followed by "c" gives
    // "a<bc".
    EXPECT_EQ(root.Text(), QStringLiteral("a<bc"));

    // A body element as the online requests write it: a prefixed name and its declaration.
    const XmlDocument request = CreateXmlDocument();
    // The element is created with a prefixed name and no namespace URI, and the declaration is
    // added as a plain attribute. The expected serialisation pins the double quotes and the
    // self-closed empty child.
    const XmlNode body = request.CreateElement(QStringLiteral("ns1:validateUser"));
    body.SetAttribute(QStringLiteral("xmlns:ns1"), QStringLiteral("urn:harborUser"));
    body.AppendChild(request.CreateElement(QStringLiteral("request")));
    EXPECT_EQ(body.Xml(),
              QStringLiteral("<ns1:validateUser xmlns:ns1=\"urn:harborUser\"><request/></ns1:validateUser>"));
    EXPECT_EQ(body.GetAttribute(QStringLiteral("xmlns:ns1")), QStringLiteral("urn:harborUser"));

    // Here the namespace is passed with the name. After a round trip the root is in urn:tp, and
    // the unprefixed child must not pick up that namespace.
    const XmlNode qualified = request.CreateElement(QStringLiteral("tp:package"), QStringLiteral("urn:tp"));
    qualified.AppendChild(request.CreateElement(QStringLiteral("child")));
    const XmlNode reread = LoadXmlFromString(qualified.Xml()).DocumentElement();
    EXPECT_EQ(reread.NamespaceUri(), QStringLiteral("urn:tp"));
    EXPECT_EQ(reread.ChildElements(QStringLiteral("child")).size(), 1u) << "children stay without namespace";
}

TEST(XmlDomTest, SelectionUsesTheDocumentsNamespaceBindings) {
    const XmlDocument document = LoadXmlFromString(
        QStringLiteral("<E:Envelope xmlns:E='http://schemas.xmlsoap.org/soap/envelope/'><E:Body>"
                       "<E:Fault><faultcode>Client</faultcode><faultstring>Bad</faultstring></E:Fault>"
                       "<response error_code='0'/><x><response error_code='1'/></x></E:Body></E:Envelope>"));
    // The document binds the envelope URI to prefix E, while selection binds it to SOAP-ENV. The
    // match must go by URI, not by the prefix text. Single and double quotes are both accepted in
    // this declaration string.
    document.SetSelectionNamespaces(
        QStringLiteral("xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:q='urn:q'"));
    const XmlNode fault = document.SelectSingleNode(QStringLiteral("//SOAP-ENV:Fault"));
    ASSERT_FALSE(fault.IsNull());
    EXPECT_EQ(fault.FirstChildElement(QStringLiteral("faultstring")).Text(), QStringLiteral("Bad"));
    // //response finds matches at any depth: one directly in Body and one inside x, giving 2.
    EXPECT_EQ(document.SelectNodes(QStringLiteral("//response")).size(), 2u);
    // A relative path is evaluated with the fault element as its context node.
    EXPECT_EQ(fault.SelectSingleNode(QStringLiteral("faultcode")).Text(), QStringLiteral("Client"));
    EXPECT_TRUE(document.SelectSingleNode(QStringLiteral("//q:none")).IsNull());

    // Four kinds of failure all report kFail: a syntax error, an expression whose result is a
    // number rather than a node set (count), a prefix with no selection binding, and a declaration
    // string with an unquoted value.
    EXPECT_EQ(DomErrorCode([&] { document.SelectNodes(QStringLiteral("//[")); }), DomCode::kFail);
    EXPECT_EQ(DomErrorCode([&] { document.SelectNodes(QStringLiteral("count(//response)")); }),
              DomCode::kFail);
    EXPECT_EQ(DomErrorCode([&] { document.SelectNodes(QStringLiteral("//undeclared:x")); }), DomCode::kFail);
    EXPECT_EQ(DomErrorCode([&] { document.SetSelectionNamespaces(QStringLiteral("xmlns:a=urn")); }),
              DomCode::kFail);
}

TEST(XmlDomTest, LoadingReportsParseErrorsWithTheirPosition) {
    const struct {
        const char* text;
        const char* position;
    } cases[] = {
        {"<a><b></a>", "At line:char (1:"}, {"<a>\n<b x=1/></a>", "At line:char (2:"}, {"", "At line:char ("},
        {"<p:a/>", "At line:char (1:"}, // undeclared prefix
        {"<a/><b/>", "At line:char (1:"},
    };
    for (const auto& c : cases) {
        const QString text = RuntimeErrorText([&] { LoadXmlFromString(QString::fromLatin1(c.text)); });
        EXPECT_TRUE(text.startsWith(QStringLiteral("ErrorCode: "))) << c.text << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.position))) << c.text << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Reason: "))) << text.toStdString();
    }
    XmlParseError error{static_cast<long>(0x80004005L), 3, 7, QStringLiteral("bad")};
    EXPECT_EQ(GetParseErrorText(error),
              QStringLiteral("ErrorCode: 80004005. At line:char (3:7) Reason: bad"));
}

TEST(XmlDomTest, TextIgnoresItsEncodingDeclarationAndFilesHonourTheirs) {
    // A QString is already decoded, so the ISO-8859-1 declaration must be ignored. The CJK
    // character, which Latin-1 cannot represent, still comes back intact.
    const XmlDocument fromText =
        LoadXmlFromString(QStringLiteral("<?xml version='1.0' encoding='ISO-8859-1'?><a v='\u00e9\u4e2d'/>"));
    EXPECT_EQ(fromText.DocumentElement().GetAttribute(QStringLiteral("v")), QStringLiteral("\u00e9\u4e2d"));

    QTemporaryDir folder;
    const QString latin = folder.filePath(QStringLiteral("latin.xml"));
    // A file, by contrast, must honour its declaration: the single byte 0xE9 has to read as é.
    ASSERT_TRUE(
        testing_support::WriteFileBytes(latin, "<?xml version='1.0' encoding='ISO-8859-1'?><a v='\xe9'/>"));
    EXPECT_EQ(ReadXmlFile(latin).DocumentElement().GetAttribute(QStringLiteral("v")),
              QStringLiteral("\u00e9"));
}

TEST(XmlDomTest, ReadXmlFileReportsUnreadableAndMalformedFiles) {
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("a.xml"));
    EXPECT_EQ(
        RuntimeErrorText([&] { ReadXmlFile(missing); }),
        QStringLiteral("Unable to open/read %1. Make sure the file exists and can be read.").arg(missing));
    // Passing a directory gives the platform's not-a-regular-file message instead of the open/read
    // message.
    EXPECT_EQ(RuntimeErrorText([&] { ReadXmlFile(folder.path()); }),
              platform::NotRegularFileMessage(folder.path()));
    const QString malformed = folder.filePath(QStringLiteral("bad.xml"));
    ASSERT_TRUE(testing_support::WriteFileBytes(malformed, "<a><b></a>"));
    EXPECT_TRUE(RuntimeErrorText([&] { ReadXmlFile(malformed); }).startsWith(QStringLiteral("ErrorCode: ")));
}

TEST(XmlDomTest, FilesAreReadInTheEncodingTheyAreWrittenIn) {
    // Copies QString's UTF-16 code units byte for byte.
    const auto utf16le = [](const QString& text) {
        return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    };
    // Swaps each byte pair of the utf16le result to obtain the opposite byte order.
    const auto utf16be = [&](const QString& text) {
        QByteArray bytes = utf16le(text);
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
            std::swap(bytes[i], bytes[i + 1]);
        return bytes;
    };
    const struct {
        const char* name;
        QByteArray bytes;
        QString value; // of the root's attribute v; empty when the file is not read
        QString error; // what the parse-error text holds otherwise
    } cases[] = {
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF<a v='\xC3\xA9'/>", QStringLiteral("\u00e9"), {}},
        {"UTF-16 little-endian with a byte-order mark",
         utf16le(QStringLiteral("\uFEFF<a v='\u00e9\u4e2d'/>")),
         QStringLiteral("\u00e9\u4e2d"),
         {}},
        {"UTF-16 big-endian declared and without a mark",
         utf16be(QStringLiteral("<?xml version='1.0' encoding='UTF-16'?><a v='\u20ac'/>")),
         QStringLiteral("\u20ac"),
         {}},
        {"windows-1252 declared",
         "<?xml version=\"1.0\" encoding=\"windows-1252\" ?>\n<a v='\x80'/>",
         QStringLiteral("\u20ac"),
         {}},
        {"an encoding nobody knows",
         "<?xml version='1.0' encoding='x-no-such'?><a v='x'/>",
         {},
         QStringLiteral("Unsupported encoding x-no-such")},
        {"bytes the declared encoding lacks",
         "<?xml version='1.0' encoding='US-ASCII'?><a v='\xE9'/>",
         {},
         QStringLiteral("The document is not written in the encoding US-ASCII.")},
    };
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("encoded.xml"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same path is overwritten for every case.
        ASSERT_TRUE(testing_support::WriteFileBytes(path, c.bytes));
        // An empty error field selects the read-and-compare branch; otherwise the case expects
        // parse-error text.
        if (c.error.isEmpty()) {
            EXPECT_EQ(ReadXmlFile(path).DocumentElement().GetAttribute(QStringLiteral("v")), c.value);
        } else {
            const QString text = RuntimeErrorText([&] { ReadXmlFile(path); });
            EXPECT_TRUE(text.startsWith(QStringLiteral("ErrorCode: "))) << text.toStdString();
            EXPECT_TRUE(text.contains(c.error)) << text.toStdString();
        }
    }
}

TEST(XmlDomTest, AFileLargerThanTheLimitIsRefusedUnread) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("huge.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(kMaxXmlFileBytes + 1)); // sparse: no disk space taken
    file.close();
    // The refusal comes as an XmlException rather than a runtime_error, and it names the path.
    EXPECT_EQ(RefusalText([&] { ReadXmlFile(path); }),
              QStringLiteral("The file %1 is larger than 64 MB. A test package is never that large, so the "
                             "file is refused.")
                  .arg(path));

    // At the limit the file is read (and found to be no XML).
    ASSERT_TRUE(QFile::resize(path, kMaxXmlFileBytes));
    // The zero-filled file gets past the size check and fails only as XML. That shows the limit is
    // inclusive, with exactly kMaxXmlFileBytes allowed.
    EXPECT_TRUE(RuntimeErrorText([&] { ReadXmlFile(path); }).startsWith(QStringLiteral("ErrorCode: ")));
}

// ---- Hostile documents --------------------------------------------------------------------------

class HostileDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        secretPath_ = folder_.filePath(QStringLiteral("secret.txt"));
        ASSERT_TRUE(testing_support::WriteFileBytes(secretPath_, "TOPSECRET-42"));
        secretUrl_ = QStringLiteral("file://") + secretPath_;
    }

    // The document's text and its root's text and attributes; empty when it does not load.
    QString Visible(const QString& xml) {
        // Collects output from both readers into one string. Exceptions of both kinds are
        // swallowed, so only leaked content can make a check fail.
        QString seen;
        try {
            const XmlDocument document = LoadXmlFromString(xml);
            const XmlNode root = document.DocumentElement();
            // The attribute a is included because some documents expand an entity into it.
            seen = document.Xml() + root.Text() + root.GetAttribute(QStringLiteral("a")).value_or(QString());
        } catch (const std::runtime_error&) {
        } catch (const XmlException&) {
        }
        const QString path = folder_.filePath(QStringLiteral("doc.xml"));
        EXPECT_TRUE(testing_support::WriteFileBytes(path, xml.toUtf8()));
        try {
            const XmlDocument document = ReadXmlFile(path);
            seen += document.Xml() + document.DocumentElement().Text();
        } catch (const std::runtime_error&) {
        } catch (const XmlException&) {
        }
        return seen;
    }

    // The refusal both readers give the document: as text, and as a file of its UTF-8 bytes.
    QString Refusal(const QString& xml) {
        const QString fromText = RefusalText([&] { LoadXmlFromString(xml); });
        const QString path = folder_.filePath(QStringLiteral("refused.xml"));
        EXPECT_TRUE(testing_support::WriteFileBytes(path, xml.toUtf8()));
        // The file reader must refuse with exactly the same text as the string reader, or accept
        // the document just as the string reader does.
        EXPECT_EQ(RefusalText([&] { ReadXmlFile(path); }), fromText);
        return fromText;
    }

    QTemporaryDir folder_;
    QString secretPath_;
    QString secretUrl_;
};

TEST_F(HostileDocumentTest, ExternalEntitiesNeverReadLocalFiles) {
    // Six routes to the file: a general entity by URL and by bare path, a parameter entity, an
    // external DTD subset, an entity reached indirectly through another entity in both attribute
    // and content, and XInclude.
    const QString documents[] = {
        QStringLiteral("<!DOCTYPE r [<!ENTITY x SYSTEM '%1'>]><r>&x;</r>").arg(secretUrl_),
        QStringLiteral("<!DOCTYPE r [<!ENTITY x SYSTEM '%1'>]><r>&x;</r>").arg(secretPath_),
        QStringLiteral("<!DOCTYPE r [<!ENTITY % p SYSTEM '%1'> %p;]><r/>").arg(secretUrl_),
        QStringLiteral("<!DOCTYPE r SYSTEM '%1'><r/>").arg(secretUrl_),
        QStringLiteral("<!DOCTYPE r [<!ENTITY x SYSTEM '%1'><!ENTITY y '&x;'>]><r a='&y;'>&y;</r>")
            .arg(secretUrl_),
        QStringLiteral(
            "<r xmlns:xi='http://www.w3.org/2001/XInclude'><xi:include href='%1' parse='text'/></r>")
            .arg(secretUrl_),
    };
    for (const QString& document : documents)
        EXPECT_FALSE(Visible(document).contains(QStringLiteral("TOPSECRET"))) << document.toStdString();

    // The loader itself refuses every resource once the library is in use.
    CreateXmlDocument();
    // The parser context is owned by a unique_ptr with xmlFreeParserCtxt as its deleter, so it is
    // released even when an expectation fails.
    const std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> parser(xmlNewParserCtxt(),
                                                                            xmlFreeParserCtxt);
    const QByteArray url = secretUrl_.toUtf8();
    // Calls libxml2's global external-entity loader directly, without going through any document.
    // It must return null for the marker file's URL.
    xmlParserInputPtr input = xmlLoadExternalEntity(url.constData(), nullptr, parser.get());
    EXPECT_EQ(input, nullptr);
    // Frees the input only if the loader did open one, so a failing expectation does not also
    // leak.
    if (input != nullptr)
        xmlFreeInputStream(input);
}

// Exact text every DOCTYPE refusal must match, from both readers.
const QString kDocumentTypeRefusal =
    QStringLiteral("The XML document declares a document type (<!DOCTYPE>). Test packages and service "
                   "replies never have one, so the document is refused.");

// Builds the attribute-limit refusal message for the given line number.
QString AttributeRefusal(int line) {
    return QStringLiteral("An element at line %1 of the XML document has more than 256 attributes. Test "
                          "packages and service replies never have that many, so the document is refused.")
        .arg(line);
}

// Attributes " a0='' a1='' ..." (names from the prefix), written with the quote given.
QString Attributes(int count, const QString& prefix = QStringLiteral("a"), QChar quote = u'\'',
                   const QString& value = {}) {
    // Example: Attributes(2) gives " a0='' a1=''". With the prefix "xmlns:p", a double quote and
    // the value "urn:x", the first entry is ' xmlns:p0="urn:x"'. The arg calls fill %1, %2, %3
    // (both places) and %4 in that order.
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral(" %1%2=%3%4%3").arg(prefix).arg(i).arg(quote).arg(value);
    return text;
}

TEST_F(HostileDocumentTest, EveryDocumentTypeIsRefused) {
    // Every form must be refused. These include an internal subset, a bare DOCTYPE, SYSTEM and
    // PUBLIC identifiers, one after an XML declaration, comment and PI, and one after a byte-order
    // mark. The last also has a duplicate attribute and still gets the DOCTYPE refusal, not a
    // parse error.
    const QString documents[] = {
        QStringLiteral("<!DOCTYPE r [<!ENTITY e 'expanded'>]><r a='x&e;y'>p&e;q</r>"),
        QStringLiteral("<!DOCTYPE r><r/>"),
        QStringLiteral("<!DOCTYPE r SYSTEM 'r.dtd'><r/>"),
        QStringLiteral("<!DOCTYPE r PUBLIC '-//Example//DTD R//EN' 'http://example.com/r.dtd'><r/>"),
        QStringLiteral("<?xml version='1.0'?>\n<!-- before -->\n<?pi x?>\n<!DOCTYPE r []>\n<r/>"),
        QStringLiteral("\uFEFF<!DOCTYPE r><r/>"),
        QStringLiteral("<!DOCTYPE r><r a1='' a2='' a1=''/>"), // refused before it is found malformed
    };
    for (const QString& document : documents)
        EXPECT_EQ(Refusal(document), kDocumentTypeRefusal) << document.toStdString();
}

TEST_F(HostileDocumentTest, MarkupThatOnlyMentionsADocumentTypeIsRead) {
    // The DOCTYPE text appears only inside a comment, CDATA, a processing instruction, or as
    // escaped text and attribute content. The check must not refuse any of these, and each must
    // load with root r.
    const QString documents[] = {
        QStringLiteral("<!-- <!DOCTYPE r> --><r/>"),
        QStringLiteral("<r><![CDATA[<!DOCTYPE html>]]></r>"),
        QStringLiteral("<?pi <!DOCTYPE r>?><r/>"),
        QStringLiteral("<r a='&lt;!DOCTYPE r&gt;'>&lt;!DOCTYPE r&gt;</r>"),
    };
    for (const QString& document : documents) {
        EXPECT_EQ(Refusal(document), QString()) << document.toStdString();
        EXPECT_EQ(LoadXmlFromString(document).DocumentElement().NodeName(), QStringLiteral("r"));
    }
}

TEST_F(HostileDocumentTest, ElementsWithMoreAttributesThanTheLimitAreRefused) {
    // The case table is written for a limit of exactly 256.
    ASSERT_EQ(kMaxAttributesPerElement, 256);
    const QString equalsSigns(1000, u'=');
    const struct {
        const char* name;
        QString document;
        int refusedAtLine; // 0: the document is read
    } cases[] = {
        {"as many as the limit", QStringLiteral("<r%1/>").arg(Attributes(256)), 0},
        {"one more", QStringLiteral("<r%1/>").arg(Attributes(257)), 1},
        {"namespace declarations count",
         QStringLiteral("<r%1%2/>")
             .arg(Attributes(200, QStringLiteral("xmlns:p"), u'"', QStringLiteral("urn:x")), Attributes(57)),
         1},
        {"the element that has them is named",
         QStringLiteral("<r>\n<a%1/>\n<b%2/>\n</r>").arg(Attributes(10), Attributes(40000)), 3},
        {"signs inside values do not count",
         QStringLiteral("<r%1/>").arg(Attributes(256, QStringLiteral("a"), u'"', equalsSigns)), 0},
        {"nor signs in text, comments, CDATA and instructions",
         QStringLiteral("<r%1>%2<!--%2--><![CDATA[%2]]><?pi %2?></r>").arg(Attributes(256), equalsSigns), 0},
        // The parser reads on after an error; so must the count.
        {"a start tag in a comment the parser gives up at a bad character",
         QStringLiteral("<r><!-- \x01 <e%1/> --></r>").arg(Attributes(300)), 1},
        {"a start tag in a value the parser ends at its '<'",
         QStringLiteral("<r a='<e%1/>'/>").arg(Attributes(300, QStringLiteral("a"), u'"')), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A zero line means the document must be accepted, so Refusal must return an empty string.
        EXPECT_EQ(Refusal(c.document), c.refusedAtLine > 0 ? AttributeRefusal(c.refusedAtLine) : QString());
        if (c.refusedAtLine == 0) {
            // Accepted documents must also load with a real root element.
            EXPECT_FALSE(LoadXmlFromString(c.document).DocumentElement().IsNull());
        }
    }

    // The file's encoding is read before the count: in UTF-16 every other byte is zero.
    const QString wide = QStringLiteral("\uFEFF<r%1/>").arg(Attributes(257));
    const QString path = folder_.filePath(QStringLiteral("wide.xml"));
    ASSERT_TRUE(testing_support::WriteFileBytes(
        path, QByteArray(reinterpret_cast<const char*>(wide.utf16()), wide.size() * 2)));
    EXPECT_EQ(RefusalText([&] { ReadXmlFile(path); }), AttributeRefusal(1));
}

TEST_F(HostileDocumentTest, EntityExpansionBombsStaySmall) {
    // Each of l1..l9 holds ten references to the entity below it. Full expansion of l9 would be
    // 10^9 copies of "lol", about 3×10^9 characters, used in both the attribute and the content.
    QString bomb = QStringLiteral("<!DOCTYPE r [<!ENTITY l0 'lol'>");
    for (int i = 1; i < 10; ++i)
        bomb +=
            QStringLiteral("<!ENTITY l%1 '%2'>").arg(i).arg(QStringLiteral("&l%1;").arg(i - 1).repeated(10));
    bomb += QStringLiteral("]><r a='&l9;'>&l9;</r>");
    // Whether the document is refused or its expansion is bounded, both readers together must
    // produce fewer than 100000 characters.
    EXPECT_LT(Visible(bomb).size(), 100000);
}

// ---- Schema validation --------------------------------------------------------------------------

const char kSchema[] = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:t">
  <xs:element name="root">
    <xs:complexType>
      <xs:sequence><xs:element name="item" minOccurs="0" maxOccurs="unbounded"/></xs:sequence>
      <xs:attribute name="count" type="xs:int"/>
    </xs:complexType>
  </xs:element>
</xs:schema>)";

TEST(SchemaTest, ValidatesDocumentsAndElements) {
    // The schema declares root in urn:t, with any number of item children and an xs:int count
    // attribute.
    const XmlDocument schema = LoadXmlFromString(QString::fromLatin1(kSchema));
    const XmlDocument valid =
        LoadXmlFromString(QStringLiteral("<t:root xmlns:t='urn:t' count='2'><item/></t:root>"));
    EXPECT_FALSE(AttachSchema(valid, schema, QStringLiteral("urn:t")).Failed());

    // "two" is not an xs:int, so validation fails, and the reason must name the offending
    // attribute.
    const XmlParseError badNumber =
        AttachSchema(LoadXmlFromString(QStringLiteral("<t:root xmlns:t='urn:t' count='two'/>")), schema,
                     QStringLiteral("urn:t"));
    EXPECT_TRUE(badNumber.Failed());
    EXPECT_TRUE(badNumber.reason.contains(QStringLiteral("count"))) << badNumber.reason.toStdString();

    // An unqualified root is not the declared urn:t root, so validation fails.
    EXPECT_TRUE(
        AttachSchema(LoadXmlFromString(QStringLiteral("<root/>")), schema, QStringLiteral("urn:t")).Failed())
        << "the root must be in the namespace";

    const XmlDocument wrapped =
        LoadXmlFromString(QStringLiteral("<outer><t:root xmlns:t='urn:t'><item/></t:root></outer>"));
    // The inner element can be validated on its own. The whole document fails because its root,
    // outer, is not declared.
    const XmlNode inner = wrapped.DocumentElement().ChildNodes().at(0);
    EXPECT_FALSE(AttachSchema(inner, schema, QStringLiteral("urn:t")).Failed());
    EXPECT_TRUE(AttachSchema(wrapped, schema, QStringLiteral("urn:t")).Failed());

    // The schema document is left as it was.
    EXPECT_EQ(LoadXmlFromString(schema.Xml()).Xml(), schema.Xml());
}

TEST(SchemaTest, RefusesSchemasThatCannotBeUsed) {
    const XmlDocument schema = LoadXmlFromString(QString::fromLatin1(kSchema));
    const XmlDocument document = LoadXmlFromString(QStringLiteral("<t:root xmlns:t='urn:t'/>"));
    // Three schemas cannot be used and each throws kFail: one whose namespace differs from the one
    // requested, an empty document, and a schema whose element declaration has no name.
    EXPECT_EQ(DomErrorCode([&] { AttachSchema(document, schema, QStringLiteral("urn:other")); }),
              DomCode::kFail);
    EXPECT_EQ(DomErrorCode([&] { AttachSchema(document, CreateXmlDocument(), QStringLiteral("urn:t")); }),
              DomCode::kFail);
    const XmlDocument broken =
        LoadXmlFromString(QStringLiteral("<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' "
                                         "targetNamespace='urn:t'><xs:element/></xs:schema>"));
    EXPECT_EQ(DomErrorCode([&] { AttachSchema(document, broken, QStringLiteral("urn:t")); }), DomCode::kFail);

    // A schema that pulls in a local file is refused: the file is never read.
    QTemporaryDir folder;
    const QString included = folder.filePath(QStringLiteral("inc.xsd"));
    ASSERT_TRUE(testing_support::WriteFileBytes(
        included, "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:t'>"
                  "<xs:element name='root'/></xs:schema>"));
    const XmlDocument including = LoadXmlFromString(
        QStringLiteral("<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:t'>"
                       "<xs:include schemaLocation='file://%1'/></xs:schema>")
            .arg(included));
    // Either failure mode counts: a thrown DOM error code, or a failed validation recorded as 1.
    // Only a successful validation leaves 0, which would mean the included file supplied the root
    // declaration.
    long code = 0;
    try {
        code = AttachSchema(document, including, QStringLiteral("urn:t")).Failed() ? 1 : 0;
    } catch (const XmlDomError& e) {
        code = e.Code();
    }
    EXPECT_NE(code, 0) << "the included declaration must not have been loaded";
}

} // namespace
