#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

// libxml2's node and document structures; only XmlDom.cpp and its helpers look inside.
struct _xmlNode;
struct _xmlDoc;

namespace XmlStuff {

namespace detail {
struct DocumentHolder;
struct Access; // reaches the libxml2 structures behind the handles (LibXml.h)
} // namespace detail

class XmlNode;

// A shared handle to one XML document. Copies refer to the same document, which lives while any
// handle to it or to one of its nodes lives. Every node made on a document, attached to its tree
// or not, is freed with the document. A default-constructed handle is null; using it raises
// XmlDomError (kPointer).
class XmlDocument {
public:
    XmlDocument() = default;

    bool IsNull() const { return holder_ == nullptr; }
    explicit operator bool() const { return !IsNull(); }

    // The root element; null when the document has none.
    XmlNode DocumentElement() const;

    // A new element, not attached anywhere. A qualified name "p:name" without a namespace is kept
    // as written (for texts whose prefix is declared by an "xmlns:p" attribute set later).
    XmlNode CreateElement(const QString& name) const;
    // A new element in a namespace, declared on the element itself ("p:name" declares xmlns:p,
    // a plain name the default namespace).
    XmlNode CreateElement(const QString& qualifiedName, const QString& namespaceUri) const;

    // Makes an element the document element; a document has only one.
    XmlNode AppendChild(const XmlNode& element) const;

    // Prefixes for SelectNodes, in the form xmlns:a='urn:a' xmlns:b="urn:b".
    void SetSelectionNamespaces(const QString& declarations) const;
    // XPath 1.0 from the document node. Elements and text nodes are returned.
    std::vector<XmlNode> SelectNodes(const QString& xpath) const;
    XmlNode SelectSingleNode(const QString& xpath) const;

    // The whole document as text, with an XML declaration naming UTF-8.
    QString Xml() const;

    friend bool operator==(const XmlDocument& a, const XmlDocument& b) { return a.holder_ == b.holder_; }

private:
    friend class XmlNode;
    friend struct detail::Access;
    explicit XmlDocument(std::shared_ptr<detail::DocumentHolder> holder) : holder_(std::move(holder)) {}
    _xmlDoc* Raw() const;

    std::shared_ptr<detail::DocumentHolder> holder_;
};

// A handle to one node of a document (an element, or a text node a selection or child walk
// returned). It keeps its document alive. A default-constructed handle is null; every operation
// but IsNull on a null node raises XmlDomError (kPointer), and element operations on another kind
// of node raise kNoInterface.
class XmlNode {
public:
    XmlNode() = default;

    bool IsNull() const { return node_ == nullptr; }
    explicit operator bool() const { return !IsNull(); }
    bool IsElement() const;

    // The qualified name ("p:name"), or "#text" / "#cdata-section" / "#comment" for those nodes.
    QString NodeName() const;
    // The name without its prefix.
    QString BaseName() const;
    // The element's namespace; empty when it has none.
    QString NamespaceUri() const;
    XmlDocument OwnerDocument() const;

    // The attribute's value as written, nullopt when the element has no such attribute. A plain
    // name matches only an attribute without a namespace; "p:name" resolves the prefix; "xmlns"
    // and "xmlns:p" read the namespace declarations of the element.
    std::optional<QString> GetAttribute(const QString& name) const;
    // Sets or replaces an attribute ("xmlns:p" declares a namespace). Names must be XML names and
    // values must consist of characters XML can carry, else kInvalidArgument.
    void SetAttribute(const QString& name, const QString& value) const;

    // Appends an element of the same document (moving it when it is already in a tree) and
    // returns it. An element cannot become its own descendant.
    XmlNode AppendChild(const XmlNode& child) const;
    // Appends text content to the element.
    void AppendText(const QString& text) const;

    XmlNode Parent() const;
    // Every child node that is an element or text.
    std::vector<XmlNode> ChildNodes() const;
    // The direct child elements of that name (case-sensitive) that have no namespace, in document
    // order.
    std::vector<XmlNode> ChildElements(const QString& name) const;
    // The first of them; null when there is none.
    XmlNode FirstChildElement(const QString& name) const;

    // XPath 1.0 from this node, with the document's selection namespaces.
    std::vector<XmlNode> SelectNodes(const QString& xpath) const;
    XmlNode SelectSingleNode(const QString& xpath) const;

    // The text of the node and its descendants. Entity references are not expanded: they read
    // as "&name;".
    QString Text() const;
    // The node as XML text (no declaration).
    QString Xml() const;

    friend bool operator==(const XmlNode& a, const XmlNode& b) { return a.node_ == b.node_; }

private:
    friend class XmlDocument;
    friend struct detail::Access;
    XmlNode(std::shared_ptr<detail::DocumentHolder> holder, _xmlNode* node)
        : holder_(std::move(holder)), node_(node) {}
    _xmlNode* Checked() const;
    _xmlNode* CheckedElement() const;

    std::shared_ptr<detail::DocumentHolder> holder_;
    _xmlNode* node_ = nullptr;
};

// What a failed load or validation reports. errorCode 0 means no error.
struct XmlParseError {
    long errorCode = 0;
    long line = 0;
    long linePosition = 0;
    QString reason;

    bool Failed() const { return errorCode != 0; }
};

// "ErrorCode: %lx. At line:char (%ld:%ld) Reason: %s".
QString GetParseErrorText(const XmlParseError& error);

// A new empty document.
XmlDocument CreateXmlDocument();

// What a document may be at most. Test packages and service replies stay far below these limits;
// a document beyond them is refused before it is parsed, so that a hostile one cannot make
// reading it take minutes or all the memory.
inline constexpr qint64 kMaxXmlFileBytes = 64LL * 1024 * 1024; // a file ReadXmlFile reads
inline constexpr int kMaxAttributesPerElement = 256;           // namespace declarations included

// Both readers refuse, with XmlException, a document that declares a document type (<!DOCTYPE>,
// with or without internal declarations or an external DTD): no package or reply has one, and
// its entities could make the schema validation run for minutes. They also refuse, before
// parsing, a document with an element of more than kMaxAttributesPerElement attributes.

// The file's document. Raises std::runtime_error "Unable to open/read %s. Make sure the file
// exists and can be read." when the file cannot be read, and one holding GetParseErrorText when it
// is not well-formed. The file's encoding declaration is honoured. A file of more than
// kMaxXmlFileBytes is refused with XmlException before it is read.
XmlDocument ReadXmlFile(const QString& path);

// The document in a text; an encoding declaration inside the text has no effect. Raises
// std::runtime_error holding GetParseErrorText when the text is not well-formed.
XmlDocument LoadXmlFromString(const QString& text);

// Validates the document against an XSD schema document whose target namespace is namespaceUri.
// Returns the first validation error (errorCode 0 when the document is valid). Raises XmlDomError
// when the schema cannot be used.
XmlParseError AttachSchema(const XmlDocument& document, const XmlDocument& schemaDocument,
                           const QString& namespaceUri);
// The same for one element and its content (a package held below another element).
XmlParseError AttachSchema(const XmlNode& element, const XmlDocument& schemaDocument,
                           const QString& namespaceUri);

} // namespace XmlStuff
