// Finding the package element and validating a package against the schema file of a data folder,
// with the messages each failure shows.
#include "interchange/PackageValidation.h"

#include "interchange/TestPackage.h"
#include "interchange/XmlHelpers.h"
#include "system/DataFolderSetup.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace XmlStuff;

namespace {

// The namespace the package element must carry. Every case expected to find a package builds its
// XML with arg(kNs), so the refused cases differ from the found ones only in namespace or element
// name.
const QString kNs = QStringLiteral("urn:schema-exambry-com:testpackage");

// Each test gets its own fake services, which record the prompt boxes shown, and its own temporary
// directory, which serves as the data folder.
class PackageValidationTest : public ::testing::Test {
protected:
    // A data folder holding the schema the setup installs; `schema` replaces its bytes.
    QString DataFolder(const QByteArray& schema = CDataFolderSetup::PackageSchemaBytes()) {
        // The schema is written as exambry.xsd, the name GetSchemaFilePath adds to a folder. A
        // failed write is flagged, but the path is still returned.
        EXPECT_TRUE(testing_support::WriteFileBytes(dir.filePath(QStringLiteral("exambry.xsd")), schema));
        // A trailing slash is added so the schema's file name can follow the folder directly.
        return dir.path() + u'/';
    }

    // Boxes shown by validation land here and are read back through Records and Texts.
    testing_support::FakeServices fakes;
    // Removed with its files when the fixture goes, so each test starts from an empty folder.
    QTemporaryDir dir;
};

TEST_F(PackageValidationTest, ThePackageElementIsTheRootOrTheFirstOneBelowIt) {
    // An empty foundTest means an element is found that holds no test child. The comparison below
    // then sets an empty QString against fromLatin1("").
    const struct {
        const char* name;
        QString xml;
        const char* foundTest; // the "name" of the "test" inside the element found; null: none found
    } cases[] = {
        {"root",
         QStringLiteral("<tp:testPackage xmlns:tp='%1'><test name='root'/></tp:testPackage>").arg(kNs),
         "root"},
        {"default namespace", QStringLiteral("<testPackage xmlns='%1'/>").arg(kNs), ""},
        {"below another element",
         QStringLiteral("<a><b><tp:testPackage xmlns:tp='%1'><test name='first'/></tp:testPackage></b>"
                        "<tp:testPackage xmlns:tp='%1'><test name='second'/></tp:testPackage></a>")
             .arg(kNs),
         "first"},
        {"without namespace", QStringLiteral("<testPackage><test name='x'/></testPackage>"), nullptr},
        {"another namespace", QStringLiteral("<testPackage xmlns='urn:other'/>"), nullptr},
        {"a quiz", QStringLiteral("<quiz/>"), nullptr},
    };
    for (const auto& c : cases) {
        const XmlNode node = SelectNamespacedNode(LoadXmlFromString(c.xml));
        // The null state of the node must match whether a test is expected. ASSERT returns from
        // the whole test, so later cases are not reached after a mismatch.
        ASSERT_EQ(node.IsNull(), c.foundTest == nullptr) << c.name;
        if (!c.foundTest)
            continue;
        // BaseName drops any prefix, so the tp: form and the default-namespace form both give
        // testPackage.
        EXPECT_EQ(node.BaseName(), QStringLiteral("testPackage")) << c.name;
        const XmlNode test = node.FirstChildElement(QStringLiteral("test"));
        // A missing test child gives an empty QString, which is what the default-namespace case
        // expects.
        EXPECT_EQ(test.IsNull() ? QString() : *test.GetAttribute(QStringLiteral("name")),
                  QString::fromLatin1(c.foundTest))
            << c.name;
    }
    // A default-constructed document holds no element and must give a null node.
    EXPECT_TRUE(SelectNamespacedNode(XmlDocument()).IsNull());
}

TEST_F(PackageValidationTest, TheSchemaFileIsInTheDataFolder) {
    // The schema's name is appended to the folder. The third call shows that a folder without a
    // trailing separator gets '/' added.
    EXPECT_EQ(GetSchemaFilePath(QStringLiteral("/data/")), QStringLiteral("/data/exambry.xsd"));
    // A folder ending in a backslash keeps that separator; nothing is converted to '/'.
    EXPECT_EQ(GetSchemaFilePath(QStringLiteral("C:\\Data\\")), QStringLiteral("C:\\Data\\exambry.xsd"));
    EXPECT_EQ(GetSchemaFilePath(QStringLiteral("/data")), QStringLiteral("/data/exambry.xsd"));
}

TEST_F(PackageValidationTest, EachFailureIsShownOnceAndRefusesThePackage) {
    // Accepted by the installed schema. The invalid-attribute case replaces the integer 2 with
    // 'two'.
    const QString valid = QStringLiteral("<tp:testPackage xmlns:tp='%1'><test name='t' numberOfVersions='2'/>"
                                         "</tp:testPackage>")
                              .arg(kNs);
    // The same path DataFolder writes to. The loop can then delete the file between cases, and the
    // no-schema message can be built exactly.
    const QString schemaPath = dir.filePath(QStringLiteral("exambry.xsd"));
    const struct {
        const char* name;
        std::optional<QByteArray> schema; // nullopt: no schema file
        QString package;
        bool valid;
        QString message; // the start of the one message shown; empty: none
    } cases[] = {
        {"valid", CDataFolderSetup::PackageSchemaBytes(), valid, true, {}},
        {"wrapped valid package",
         CDataFolderSetup::PackageSchemaBytes(),
         QStringLiteral("<envelope>%1</envelope>").arg(valid),
         true,
         {}},
        {"no schema file", std::nullopt, valid, false,
         QStringLiteral("Unable to open/read %1. Make sure the file exists and can be read.")
             .arg(schemaPath)},
        {"schema not well-formed", QByteArray("<xs:schema"), valid, false, QStringLiteral("ErrorCode: ")},
        {"schema of another namespace",
         QByteArray("<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:x'/>"),
         valid, false, QStringLiteral("Error parsing schema definition.")},
        {"schema that does not compile",
         QByteArray("<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' "
                    "targetNamespace='urn:schema-exambry-com:testpackage'><xs:element name='testPackage' "
                    "type='xs:nothing'/></xs:schema>"),
         valid, false, QStringLiteral("Error parsing schema definition.")},
        {"invalid attribute value", CDataFolderSetup::PackageSchemaBytes(),
         QStringLiteral("<tp:testPackage xmlns:tp='%1'><test numberOfVersions='two'/></tp:testPackage>")
             .arg(kNs),
         false, QStringLiteral("Schema validation error: ErrorCode: ")},
        {"unknown element", CDataFolderSetup::PackageSchemaBytes(),
         QStringLiteral("<tp:testPackage xmlns:tp='%1'><exam/></tp:testPackage>").arg(kNs), false,
         QStringLiteral("Schema validation error: ErrorCode: ")},
    };
    // Each case starts with no schema file, so a nullopt case cannot see the schema of the case
    // before it.
    for (const auto& c : cases) {
        QFile::remove(schemaPath);
        // With nullopt the folder is used as it stands, so validation finds no schema file.
        const QString folder = c.schema ? DataFolder(*c.schema) : dir.path() + u'/';
        fakes.prompt.AllowOkBoxes();
        // Only boxes added after this count belong to the current case.
        const std::size_t shownBefore = fakes.prompt.Records().size();
        EXPECT_EQ(ValidateTestPackage(LoadXmlFromString(c.package), folder), c.valid) << c.name;
        // mid skips the earlier records. For example, with 3 earlier boxes and one new box, shown
        // holds only the new text.
        const QStringList shown = fakes.prompt.Texts().mid(static_cast<qsizetype>(shownBefore));
        if (c.message.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty()) << c.name;
            continue;
        }
        // Exactly one box: a failure shown twice fails here.
        ASSERT_EQ(shown.size(), 1) << c.name;
        // Only the start is compared, since texts such as "ErrorCode: " go on with details the
        // case does not fix.
        EXPECT_TRUE(shown.front().startsWith(c.message)) << c.name << ": " << shown.front().toStdString();
    }
}

} // namespace
