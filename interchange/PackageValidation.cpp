#include "interchange/PackageValidation.h"

#include "interchange/TestPackage.h"
#include "interchange/XmlException.h"
#include "interchange/XmlHelpers.h"

#include <QDir>
#include <stdexcept>

using namespace XmlStuff;

namespace {

// The text shown for an error of the DOM: its message, a blank and its description when it has one.
QString DomErrorText(const XmlDomError& error) {
    return error.Description().isEmpty() ? error.Message() : error.Message() + u' ' + error.Description();
}

} // namespace

XmlNode SelectNamespacedNode(const XmlDocument& document) {
    if (document.IsNull())
        return {};
    document.SetSelectionNamespaces(QStringLiteral("xmlns:ns1='%1'").arg(GetTestPackageNamespace()));
    const QString name = GetTestPackageElementName();
    XmlNode node = document.SelectSingleNode(QStringLiteral("ns1:%1").arg(name));
    if (node.IsNull())
        node = document.SelectSingleNode(QStringLiteral("//*/ns1:%1").arg(name));
    return node;
}

QString GetSchemaFilePath(const QString& dataFolder) {
    const QString name = QString::fromLatin1(kPackageSchemaFileName);
    if (dataFolder.endsWith(u'/') || dataFolder.endsWith(u'\\'))
        return dataFolder + name;
    return dataFolder.isEmpty() ? name : dataFolder + QDir::separator() + name;
}

XmlDocument LoadSchemaDocument(const QString& dataFolder) {
    try {
        // The reader refuses an unreadable file with the open/read message naming the path, a
        // file beyond its size limit and a document type, and gives the parse error's text for a
        // file that is not well-formed.
        return ReadXmlFile(GetSchemaFilePath(dataFolder));
    } catch (const XmlDomError& error) {
        ShowMessageText(DomErrorText(error));
    } catch (const std::exception& error) {
        ShowMessageText(QString::fromUtf8(error.what()));
    }
    return {};
}

bool ValidateTestPackage(const XmlDocument& document, const QString& dataFolder) {
    const XmlDocument schema = LoadSchemaDocument(dataFolder);
    if (schema.IsNull())
        return false;
    XmlParseError result;
    try {
        const XmlNode package = SelectNamespacedNode(document);
        result = package.IsNull() ? AttachSchema(document, schema, GetTestPackageNamespace())
                                  : AttachSchema(package, schema, GetTestPackageNamespace());
    } catch (const XmlDomError&) {
        // The schema does not compile, or the validator cannot run on it.
        ShowMessageText(QStringLiteral("Error parsing schema definition."));
        return false;
    } catch (const std::exception& error) {
        ShowMessageText(QString::fromUtf8(error.what()));
        return false;
    }
    if (result.Failed()) {
        ShowMessageText(QStringLiteral("Schema validation error: %1").arg(GetParseErrorText(result)));
        return false;
    }
    return true;
}
