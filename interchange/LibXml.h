#pragma once

// The libxml2 side of the document handles: owners for its structures, the shared document
// holder, and the capture of its error reports. Only the interchange library includes this.

#include "interchange/XmlDom.h"

#include <QByteArray>
#include <QString>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <memory>
#include <utility>
#include <vector>

namespace XmlStuff::detail {

// unique_ptr deleter calling a libxml2 free function.
template <auto Free>
struct LibXmlDeleter {
    template <typename T>
    void operator()(T* p) const {
        Free(p);
    }
};

// A buffer libxml2 allocated (xmlFree is a variable, not a function).
struct XmlCharDeleter {
    void operator()(xmlChar* p) const { xmlFree(p); }
};
using XmlCharPtr = std::unique_ptr<xmlChar, XmlCharDeleter>;

using UniqueDoc = std::unique_ptr<xmlDoc, LibXmlDeleter<xmlFreeDoc>>;
using UniqueParserContext = std::unique_ptr<xmlParserCtxt, LibXmlDeleter<xmlFreeParserCtxt>>;

inline QString FromXml(const xmlChar* text) {
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}
inline QString FromXml(const XmlCharPtr& text) {
    return FromXml(text.get());
}
inline const xmlChar* ToXml(const QByteArray& utf8) {
    return reinterpret_cast<const xmlChar*>(utf8.constData());
}

// Owns a document and every node made on it. Nodes that were made but never attached (or whose
// subtree was never attached) are freed before the document itself.
struct DocumentHolder {
    explicit DocumentHolder(UniqueDoc owned) : document(std::move(owned)) {}
    ~DocumentHolder();
    DocumentHolder(const DocumentHolder&) = delete;
    DocumentHolder& operator=(const DocumentHolder&) = delete;

    UniqueDoc document;
    std::vector<xmlNode*> made;                                         // nodes that may lack a parent
    std::vector<std::pair<QByteArray, QByteArray>> selectionNamespaces; // prefix, URI
};

struct Access {
    static xmlDoc* Document(const XmlDocument& document);
    static xmlNode* Node(const XmlNode& node); // raises for a null node
    static XmlNode Wrap(const std::shared_ptr<DocumentHolder>& holder, xmlNode* node);
    static XmlDocument Adopt(UniqueDoc document);
};

// Makes sure libxml2 is set up for safe reading: its parser initialised and an external-entity
// loader installed that refuses every external resource (files, network). Runs once per process.
void EnsureSafeParser();

// Collects libxml2's error reports while it lives (instead of printing them) and keeps the first
// error or fatal error.
class ErrorCapture {
public:
    ErrorCapture();
    ~ErrorCapture();
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    static void Record(void* capture, xmlError* error);
    bool HasError() const { return first_.Failed(); }
    const XmlParseError& First() const { return first_; }

private:
    XmlParseError first_;
    void* savedContext_;
    xmlStructuredErrorFunc savedHandler_;
    void* savedGenericContext_;
    xmlGenericErrorFunc savedGenericHandler_;
};

} // namespace XmlStuff::detail
