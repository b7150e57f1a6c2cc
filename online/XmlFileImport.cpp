/*
 * Loads an XML file and sends it to the importer its content calls for. When SelectNamespacedNode
 * finds a node, the document is a test package: it is validated against the data folder, then
 * imported by CImportXMLTest. Any other document goes to CXmlItemBankImport, under the file's name
 * without folder or extension. Every load, validation or import failure ends as -1, most of them
 * after a message box.
 */
#include "online/XmlFileImport.h"

#include "interchange/PackageValidation.h"
#include "interchange/XmlException.h"
#include "interchange/XmlHelpers.h"
#include "online/ImportXMLTest.h"
#include "online/XmlItemBankImport.h"
#include "platform/Prompt.h"
#include "platform/Services.h"
#include "system/BankSystem.h"

#include <QFileInfo>
#include <stdexcept>

using namespace XmlStuff;

namespace {

// Message and description joined by one space; the description is left out when it is empty, so no
// trailing blank appears.
QString DomErrorText(const XmlDomError& error) {
    return error.Description().isEmpty() ? error.Message() : error.Message() + u' ' + error.Description();
}

} // namespace

XmlDocument LoadXmlFile(const QString& path) {
    try {
        return ReadXmlFile(path);
    } catch (const XmlDomError& error) {
        ShowMessageText(DomErrorText(error));
    } catch (const std::exception& error) {
        ShowMessageText(QString::fromUtf8(error.what()));
    }
    // Reached only after one of the messages above: the default document, which ImportXmlFile
    // tests with IsNull.
    return {};
}

QString ImportNameFromPath(const QString& path) {
    QString name = path;
    // Backslashes become slashes so both separators split the path, e.g. "C:\banks\quiz.v2.xml"
    // gives "quiz.v2.xml" and then "quiz.v2"; a name without a dot, such as "README", stays whole.
    name.replace(u'\\', u'/');
    name = name.section(u'/', -1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

int ImportXmlFile(CBankSystem& system, IPackageImportViews& packageViews,
                  LessonHarbor::IItemBankImportView& itemBankView, const CRtfToTextConverter& converter,
                  const QString& path) {
    const XmlDocument document = LoadXmlFile(path);
    if (document.IsNull())
        return -1;
    try {
        // The choice of importer rests only on whether this node is found.
        if (!SelectNamespacedNode(document).IsNull()) {
            if (!ValidateTestPackage(document, system.GetDataFolder()))
                return -1;
            CImportXMLTest importer(&system, packageViews);
            return importer.ImportTestPackage(document);
        }
        LessonHarbor::CXmlItemBankImport importer(itemBankView);
        const int result = importer.ImportDocument(system, converter, ImportNameFromPath(path), document);
        // Every status but a completed import is a failure, reported where it happened.
        return result == LessonHarbor::CXmlItemBankImport::kImported ? result : -1;
    } catch (const XmlDomError& error) {
        ShowMessageText(DomErrorText(error));
    } catch (const std::exception& error) {
        // Other exceptions, from validation or either importer, go to an OK box with no icon.
        platform::Prompt().Ok(QString::fromUtf8(error.what()), platform::PromptIcon::None);
    }
    return -1;
}
