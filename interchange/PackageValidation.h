#pragma once

#include "interchange/XmlDom.h"

#include <QString>

// The steps before a test package is imported: finding the package element in a document and
// validating the document against the package schema "exambry.xsd" of the data folder. Each
// failure is shown (XmlStuff::ShowMessageText) where it is found; the callers show nothing more.

// The schema file's name in the data folder.
inline constexpr char kPackageSchemaFileName[] = "exambry.xsd";

// The "testPackage" element of the package namespace: the document element, or else the first one
// anywhere below it; null when the document has none.
XmlStuff::XmlNode SelectNamespacedNode(const XmlStuff::XmlDocument& document);

// The data folder's path followed by "exambry.xsd" (with a separator between them when the folder
// does not end with one).
QString GetSchemaFilePath(const QString& dataFolder);

// The schema document of the data folder; null after "Unable to open/read %s. Make sure the file
// exists and can be read." when the file cannot be read, or after the parse error's text when it
// is not well-formed XML.
XmlStuff::XmlDocument LoadSchemaDocument(const QString& dataFolder);

// Validates the document's package element (the whole document when it has none) against the
// data folder's schema. False after "Error parsing schema definition." when the schema cannot be
// used, after "Schema validation error: %s" with the parse error's text when the package does not
// match it, or after the message of a failure of the loading above.
bool ValidateTestPackage(const XmlStuff::XmlDocument& document, const QString& dataFolder);
