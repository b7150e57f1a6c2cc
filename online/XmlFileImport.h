#pragma once

#include "interchange/XmlDom.h"

#include <QString>

class CBankSystem;
class CRtfToTextConverter;
class IPackageImportViews;

namespace LessonHarbor {
class IItemBankImportView;
}

// The entry of the XML imports: a file is loaded and sent to the importer its content calls for.

// The file's document; null after the message when it cannot be read (the open/read message with
// the path, the parse error's text, or the reader's refusal of a document type or a file beyond
// its size limit).
XmlStuff::XmlDocument LoadXmlFile(const QString& path);

// The file's name without its folder and its last extension: the name of an item bank imported
// from quiz XML.
QString ImportNameFromPath(const QString& path);

// Imports an XML file: a test package, after validation against the data folder's schema, through
// CImportXMLTest; any other document through the quiz and item-bank import. The importer's result
// (0 or more), or -1 after the message when the file cannot be loaded, the package does not
// validate, or an import failed.
int ImportXmlFile(CBankSystem& system, IPackageImportViews& packageViews,
                  LessonHarbor::IItemBankImportView& itemBankView, const CRtfToTextConverter& converter,
                  const QString& path);
