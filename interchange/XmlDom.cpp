/*
 * Wraps libxml2 documents and nodes in handles: each XmlDocument and XmlNode shares one
 * DocumentHolder through a shared_ptr, so a node handle keeps its document alive. Elements that
 * are created, or moved out of a tree, are recorded in the holder's made list, and the holder
 * frees those still without a parent before it frees the document. Names and text are checked
 * before they reach libxml2, and every failure is thrown as an XmlDomError carrying a DomCode.
 * XPath selection uses the prefixes stored by SetSelectionNamespaces and returns only element and
 * text nodes.
 */
#include "interchange/LibXml.h"
#include "interchange/XmlException.h"

#include <QRegularExpression>
#include <algorithm>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

namespace XmlStuff {

using detail::Access;
using detail::FromXml;
using detail::ToXml;

namespace {

using UniqueBuffer = std::unique_ptr<xmlBuffer, detail::LibXmlDeleter<xmlBufferFree>>;
using UniqueXPathContext = std::unique_ptr<xmlXPathContext, detail::LibXmlDeleter<xmlXPathFreeContext>>;
using UniqueXPathObject = std::unique_ptr<xmlXPathObject, detail::LibXmlDeleter<xmlXPathFreeObject>>;

// Marked noreturn so a caller's failed check needs no return value after it.
[[noreturn]] void Fail(long code, const QString& description) {
    throw XmlDomError(code, description);
}

// CDATA sections count as text everywhere here, so Text() and attribute values include their
// content.
bool IsTextNode(const xmlNode* node) {
    return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE;
}

// Element and text nodes are what the handles show; the rest (comments, entity references,
// namespace nodes of a selection) stay inside.
bool IsVisible(const xmlNode* node) {
    return node->type == XML_ELEMENT_NODE || IsTextNode(node);
}

// The empty name is refused before libxml2 sees it; "p:item" passes, while "1item" is rejected.
void CheckName(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    if (name.isEmpty() || xmlValidateQName(ToXml(utf8), 0) != 0)
        Fail(DomCode::kInvalidArgument, QStringLiteral("\"%1\" is not a valid XML name.").arg(name));
}

// XML 1.0 carries tab, LF, CR and the characters from U+0020 on, except the surrogates (unless
// paired), U+FFFE and U+FFFF.
void CheckCharacters(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        bool allowed =
            c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0xD800) || (c >= 0xE000 && c < 0xFFFE);
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            allowed = true;
            ++i;
        }
        // The first bad unit ends the check; U+0001, for example, is reported as 0001.
        if (!allowed)
            Fail(DomCode::kInvalidArgument,
                 QStringLiteral("The text holds the character U+%1, which XML cannot carry.")
                     .arg(static_cast<unsigned>(c), 4, 16, QLatin1Char('0'))
                     .toUpper());
    }
}

// The value of an attribute node; entity references stay unexpanded.
QString AttributeValue(const xmlAttr* attribute) {
    // Bytes are gathered from all the attribute's children and decoded once at the end. An entity
    // reference is written back as "&name;", so a value typed as "a&ent;b" reads back the same.
    QByteArray value;
    for (const xmlNode* part = attribute->children; part != nullptr; part = part->next) {
        if (IsTextNode(part) && part->content != nullptr)
            value += reinterpret_cast<const char*>(part->content);
        else if (part->type == XML_ENTITY_REF_NODE)
            value += '&' + QByteArray(reinterpret_cast<const char*>(part->name)) + ';';
    }
    return QString::fromUtf8(value);
}

// Depth-first in child order; comments and processing instructions add nothing.
void CollectText(const xmlNode* node, QByteArray& text) {
    if (IsTextNode(node)) {
        if (node->content != nullptr)
            text += reinterpret_cast<const char*>(node->content);
    } else if (node->type == XML_ENTITY_REF_NODE) {
        text += '&' + QByteArray(reinterpret_cast<const char*>(node->name)) + ';';
    } else if (node->type == XML_ELEMENT_NODE) {
        for (const xmlNode* child = node->children; child != nullptr; child = child->next)
            CollectText(child, text);
    }
}

// Looks only at declarations made on this element, not inherited ones; a null prefix matches the
// default namespace declaration, since xmlStrEqual treats two nulls as equal.
xmlNs* DeclaredNamespace(xmlNode* element, const xmlChar* prefix) {
    for (xmlNs* ns = element->nsDef; ns != nullptr; ns = ns->next)
        if (xmlStrEqual(ns->prefix, prefix))
            return ns;
    return nullptr;
}

// A null namespaceUri asks for the attribute without a namespace; otherwise the local name and the
// namespace's href must both match.
xmlAttr* FindAttribute(xmlNode* element, const xmlChar* name, const xmlChar* namespaceUri) {
    for (xmlAttr* attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
        if (!xmlStrEqual(attribute->name, name))
            continue;
        if (namespaceUri == nullptr
                ? attribute->ns == nullptr
                : attribute->ns != nullptr && xmlStrEqual(attribute->ns->href, namespaceUri))
            return attribute;
    }
    return nullptr;
}

// Declared here so the member functions above its definition can call it.
std::vector<XmlNode> Select(const std::shared_ptr<detail::DocumentHolder>& holder, xmlNode* context,
                            const QString& xpath);

} // namespace

// ---- DocumentHolder and Access ------------------------------------------------------------------

detail::DocumentHolder::~DocumentHolder() {
    // A node may be recorded more than once (created, then moved again), so the parentless ones
    // are sorted and deduplicated before freeing. xmlFreeNode frees a whole subtree, and attached
    // nodes, including the document element, are freed with the document.
    std::vector<xmlNode*> roots;
    for (xmlNode* node : made)
        if (node->parent == nullptr)
            roots.push_back(node);
    std::sort(roots.begin(), roots.end());
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    for (xmlNode* root : roots)
        xmlFreeNode(root);
    // The loose nodes point at this document, so they are freed before it.
    document.reset();
}

xmlDoc* Access::Document(const XmlDocument& document) {
    return document.Raw();
}

xmlNode* Access::Node(const XmlNode& node) {
    return node.Checked();
}

XmlNode Access::Wrap(const std::shared_ptr<DocumentHolder>& holder, xmlNode* node) {
    return XmlNode(holder, node);
}

XmlDocument Access::Adopt(UniqueDoc document) {
    // A null document is reported as allocation failure.
    if (!document)
        Fail(DomCode::kOutOfMemory, {});
    return XmlDocument(std::make_shared<detail::DocumentHolder>(std::move(document)));
}

// ---- XmlDocument --------------------------------------------------------------------------------

xmlDoc* XmlDocument::Raw() const {
    // Every document member goes through here first, so a handle without a holder throws kPointer.
    if (!holder_)
        Fail(DomCode::kPointer, QStringLiteral("No document."));
    return holder_->document.get();
}

XmlNode XmlDocument::DocumentElement() const {
    xmlNode* root = xmlDocGetRootElement(Raw());
    // A document without a root gives an empty handle.
    return root ? XmlNode(holder_, root) : XmlNode();
}

XmlNode XmlDocument::CreateElement(const QString& name) const {
    xmlDoc* document = Raw();
    CheckName(name);
    const QByteArray utf8 = name.toUtf8();
    xmlNode* node = xmlNewDocNode(document, nullptr, ToXml(utf8), nullptr);
    if (node == nullptr)
        Fail(DomCode::kOutOfMemory, {});
    // Recorded so the element is freed even if it is never attached.
    holder_->made.push_back(node);
    return XmlNode(holder_, node);
}

XmlNode XmlDocument::CreateElement(const QString& qualifiedName, const QString& namespaceUri) const {
    // An empty URI means no namespace, so the plain overload is used.
    if (namespaceUri.isEmpty())
        return CreateElement(qualifiedName);
    CheckName(qualifiedName);
    CheckCharacters(namespaceUri);
    // "tp:package" splits into prefix "tp" and element "package"; with no colon, colon is -1,
    // mid(0) keeps the whole name and the empty prefix declares a default namespace.
    const qsizetype colon = qualifiedName.indexOf(QLatin1Char(':'));
    const QByteArray prefix = colon < 0 ? QByteArray() : qualifiedName.left(colon).toUtf8();
    XmlNode element = CreateElement(qualifiedName.mid(colon + 1));
    const QByteArray uri = namespaceUri.toUtf8();
    // The declaration is placed on the new element itself and made its namespace.
    xmlNs* ns = xmlNewNs(element.node_, ToXml(uri), prefix.isEmpty() ? nullptr : ToXml(prefix));
    if (ns == nullptr)
        Fail(DomCode::kOutOfMemory, {});
    xmlSetNs(element.node_, ns);
    return element;
}

XmlNode XmlDocument::AppendChild(const XmlNode& element) const {
    xmlDoc* document = Raw();
    xmlNode* node = element.CheckedElement();
    // The element must belong to this document, which must still lack a root.
    if (element.holder_ != holder_)
        Fail(DomCode::kInvalidArgument, QStringLiteral("The element belongs to another document."));
    if (xmlDocGetRootElement(document) != nullptr)
        Fail(DomCode::kFail, QStringLiteral("A document has only one document element."));
    // A node taken out of a tree is recorded first, so it is freed if the move fails to attach it;
    // a duplicate record is removed by the destructor.
    if (node->parent != nullptr)
        holder_->made.push_back(node);
    xmlUnlinkNode(node);
    xmlDocSetRootElement(document, node);
    // Namespaces the subtree used from its old ancestors get declarations in the new position.
    xmlReconciliateNs(document, node);
    return element;
}

void XmlDocument::SetSelectionNamespaces(const QString& declarations) const {
    // Called only for its check that a document exists.
    Raw();
    static const QRegularExpression declaration(
        QStringLiteral(R"re(\s*xmlns:([^\s=:]+)\s*=\s*(?:'([^']*)'|"([^"]*)")\s*)re"));
    std::vector<std::pair<QByteArray, QByteArray>> parsed;
    qsizetype at = 0;
    // Each declaration must start exactly at 'at' (the match is anchored), so text between
    // declarations fails, while trailing whitespace ends the loop. "xmlns:tp='urn:a'
    // xmlns:q=\"urn:b\"" gives two pairs. A default "xmlns='...'" has no prefix and fails.
    while (at < declarations.size()) {
        const QRegularExpressionMatch match = declaration.match(
            declarations, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (!match.hasMatch()) {
            if (declarations.mid(at).trimmed().isEmpty())
                break;
            Fail(DomCode::kFail, QStringLiteral("Bad selection namespaces: %1").arg(declarations));
        }
        // Group 2 is null when the double-quoted form matched; an empty single-quoted value is
        // empty but not null, so it is kept.
        const QString uri = match.captured(2).isNull() ? match.captured(3) : match.captured(2);
        parsed.emplace_back(match.captured(1).toUtf8(), uri.toUtf8());
        at = match.capturedEnd();
    }
    // The new list replaces the old one whole; an empty string clears it.
    holder_->selectionNamespaces = std::move(parsed);
}

std::vector<XmlNode> XmlDocument::SelectNodes(const QString& xpath) const {
    // The document node is the context, so absolute and relative paths both start above the root
    // element.
    return Select(holder_, reinterpret_cast<xmlNode*>(Raw()), xpath);
}

XmlNode XmlDocument::SelectSingleNode(const QString& xpath) const {
    const std::vector<XmlNode> nodes = SelectNodes(xpath);
    return nodes.empty() ? XmlNode() : nodes.front();
}

QString XmlDocument::Xml() const {
    xmlChar* text = nullptr;
    int size = 0;
    // size is the byte count of the UTF-8 output, which is why it is passed to fromUtf8.
    xmlDocDumpMemoryEnc(Raw(), &text, &size, "UTF-8");
    const detail::XmlCharPtr owned(text);
    if (!owned)
        Fail(DomCode::kOutOfMemory, {});
    return QString::fromUtf8(reinterpret_cast<const char*>(owned.get()), size);
}

// ---- XmlNode ------------------------------------------------------------------------------------

xmlNode* XmlNode::Checked() const {
    // A default-constructed handle throws kPointer on any use that needs the node.
    if (node_ == nullptr)
        Fail(DomCode::kPointer, QStringLiteral("No node."));
    return node_;
}

xmlNode* XmlNode::CheckedElement() const {
    xmlNode* node = Checked();
    if (node->type != XML_ELEMENT_NODE)
        Fail(DomCode::kNoInterface, QStringLiteral("The node %1 is not an element.").arg(NodeName()));
    return node;
}

bool XmlNode::IsElement() const {
    return node_ != nullptr && node_->type == XML_ELEMENT_NODE;
}

QString XmlNode::NodeName() const {
    const xmlNode* node = Checked();
    switch (node->type) {
    case XML_ELEMENT_NODE:
        // Only a prefixed namespace shows in the name; an element in a default namespace gives its
        // bare name.
        if (node->ns != nullptr && node->ns->prefix != nullptr)
            return FromXml(node->ns->prefix) + QLatin1Char(':') + FromXml(node->name);
        return FromXml(node->name);
    case XML_TEXT_NODE:
        return QStringLiteral("#text");
    case XML_CDATA_SECTION_NODE:
        return QStringLiteral("#cdata-section");
    case XML_COMMENT_NODE:
        return QStringLiteral("#comment");
    default:
        return FromXml(node->name);
    }
}

QString XmlNode::BaseName() const {
    const QString name = NodeName();
    // "#text" is kept whole; "tp:package" gives "package"; a name without a colon gives indexOf
    // -1, so mid(0) keeps all of it.
    return name.startsWith(QLatin1Char('#')) ? name : name.mid(name.indexOf(QLatin1Char(':')) + 1);
}

QString XmlNode::NamespaceUri() const {
    const xmlNode* node = Checked();
    // Only elements report a namespace; text nodes give an empty string.
    return node->type == XML_ELEMENT_NODE && node->ns != nullptr ? FromXml(node->ns->href) : QString();
}

XmlDocument XmlNode::OwnerDocument() const {
    Checked();
    // Shares this node's holder, so the result is the same document, not a copy.
    return XmlDocument(holder_);
}

std::optional<QString> XmlNode::GetAttribute(const QString& name) const {
    xmlNode* element = CheckedElement();
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    const QByteArray prefix = colon < 0 ? QByteArray() : name.left(colon).toUtf8();
    const QByteArray local = name.mid(colon + 1).toUtf8();
    // "xmlns" and "xmlns:p" read declarations made on this element only, not inherited ones.
    if (name == QLatin1String("xmlns") || prefix == "xmlns") {
        const xmlNs* ns = DeclaredNamespace(element, prefix.isEmpty() ? nullptr : ToXml(local));
        return ns ? std::optional<QString>(FromXml(ns->href)) : std::nullopt;
    }
    const xmlAttr* attribute = nullptr;
    // For "p:name" the prefix is resolved through the ancestors; if it is unknown, or no
    // namespaced attribute matches, an attribute literally named "p:name" without a namespace is
    // tried.
    if (colon >= 0) {
        if (const xmlNs* ns = xmlSearchNs(element->doc, element, ToXml(prefix)))
            attribute = FindAttribute(element, ToXml(local), ns->href);
    }
    if (attribute == nullptr) {
        const QByteArray whole = name.toUtf8();
        attribute = FindAttribute(element, ToXml(whole), nullptr);
    }
    // A missing attribute gives nullopt, which differs from an empty value.
    return attribute ? std::optional<QString>(AttributeValue(attribute)) : std::nullopt;
}

void XmlNode::SetAttribute(const QString& name, const QString& value) const {
    xmlNode* element = CheckedElement();
    // Name and value are checked before anything changes, so bad input leaves the element
    // untouched.
    CheckName(name);
    CheckCharacters(value);
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    const QByteArray prefix = colon < 0 ? QByteArray() : name.left(colon).toUtf8();
    const QByteArray local = name.mid(colon + 1).toUtf8();
    const QByteArray utf8Value = value.toUtf8();
    if (name == QLatin1String("xmlns") || prefix == "xmlns") {
        const xmlChar* declared = prefix.isEmpty() ? nullptr : ToXml(local);
        // "xmlns:p" must name a namespace, while the default "xmlns" may be set empty.
        if (declared != nullptr && value.isEmpty())
            Fail(DomCode::kInvalidArgument, QStringLiteral("The prefix %1 needs a namespace.").arg(name));
        // An existing declaration is changed in place, so every node using it moves to the new
        // URI.
        if (xmlNs* ns = DeclaredNamespace(element, declared)) {
            xmlFree(const_cast<xmlChar*>(ns->href));
            ns->href = xmlStrdup(ToXml(utf8Value));
        } else if (xmlNewNs(element, ToXml(utf8Value), declared) == nullptr) {
            Fail(DomCode::kOutOfMemory, {});
        }
        return;
    }
    xmlAttr* attribute = nullptr;
    // An unresolvable prefix stores the name whole without a namespace, matching GetAttribute's
    // fallback.
    const xmlNs* ns = colon < 0 ? nullptr : xmlSearchNs(element->doc, element, ToXml(prefix));
    if (ns != nullptr) {
        attribute = xmlSetNsProp(element, const_cast<xmlNs*>(ns), ToXml(local), ToXml(utf8Value));
    } else {
        const QByteArray whole = name.toUtf8();
        attribute = xmlSetNsProp(element, nullptr, ToXml(whole), ToXml(utf8Value));
    }
    if (attribute == nullptr)
        Fail(DomCode::kOutOfMemory, {});
}

XmlNode XmlNode::AppendChild(const XmlNode& child) const {
    xmlNode* parent = CheckedElement();
    xmlNode* node = child.Checked();
    if (child.holder_ != holder_)
        Fail(DomCode::kInvalidArgument, QStringLiteral("The node belongs to another document."));
    if (node->type != XML_ELEMENT_NODE)
        Fail(DomCode::kInvalidArgument, QStringLiteral("Only elements can be appended."));
    // Refuses to append an element to itself or to any of its descendants, because that would make
    // a cycle.
    for (const xmlNode* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent)
        if (ancestor == node)
            Fail(DomCode::kFail,
                 QStringLiteral("An element cannot be appended to itself or to its descendants."));
    if (node->parent != nullptr)
        holder_->made.push_back(node); // parentless between the unlink and the add
    xmlUnlinkNode(node);
    if (xmlAddChild(parent, node) == nullptr)
        Fail(DomCode::kOutOfMemory, {});
    // Namespaces the moved subtree relied on are declared again where it now sits.
    xmlReconciliateNs(parent->doc, node);
    return child;
}

// The text goes after the last child; CheckCharacters runs first, so a bad character adds nothing.
void XmlNode::AppendText(const QString& text) const {
    xmlNode* parent = CheckedElement();
    CheckCharacters(text);
    const QByteArray utf8 = text.toUtf8();
    xmlNode* node = xmlNewDocTextLen(parent->doc, ToXml(utf8), static_cast<int>(utf8.size()));
    if (node == nullptr)
        Fail(DomCode::kOutOfMemory, {});
    // A text node added next to another text node is merged into it and freed.
    if (xmlAddChild(parent, node) == nullptr) {
        xmlFreeNode(node);
        Fail(DomCode::kOutOfMemory, {});
    }
}

XmlNode XmlNode::Parent() const {
    xmlNode* parent = Checked()->parent;
    // The document element's parent is the document node, which is not an element, so an empty
    // handle comes back.
    return parent != nullptr && parent->type == XML_ELEMENT_NODE ? XmlNode(holder_, parent) : XmlNode();
}

// Child order is kept; comments and other hidden kinds are skipped.
std::vector<XmlNode> XmlNode::ChildNodes() const {
    std::vector<XmlNode> nodes;
    for (xmlNode* child = Checked()->children; child != nullptr; child = child->next)
        if (IsVisible(child))
            nodes.push_back(XmlNode(holder_, child));
    return nodes;
}

// Only elements in no namespace match, by exact name; a namespaced element of the same name is
// skipped.
std::vector<XmlNode> XmlNode::ChildElements(const QString& name) const {
    const QByteArray utf8 = name.toUtf8();
    std::vector<XmlNode> nodes;
    for (xmlNode* child = CheckedElement()->children; child != nullptr; child = child->next)
        if (child->type == XML_ELEMENT_NODE && child->ns == nullptr && xmlStrEqual(child->name, ToXml(utf8)))
            nodes.push_back(XmlNode(holder_, child));
    return nodes;
}

XmlNode XmlNode::FirstChildElement(const QString& name) const {
    const std::vector<XmlNode> nodes = ChildElements(name);
    return nodes.empty() ? XmlNode() : nodes.front();
}

std::vector<XmlNode> XmlNode::SelectNodes(const QString& xpath) const {
    return Select(holder_, Checked(), xpath);
}

XmlNode XmlNode::SelectSingleNode(const QString& xpath) const {
    const std::vector<XmlNode> nodes = SelectNodes(xpath);
    return nodes.empty() ? XmlNode() : nodes.front();
}

QString XmlNode::Text() const {
    QByteArray text;
    // Joins the text of all descendants in document order, with entity references kept as
    // "&name;".
    CollectText(Checked(), text);
    return QString::fromUtf8(text);
}

QString XmlNode::Xml() const {
    xmlNode* node = Checked();
    const UniqueBuffer buffer(xmlBufferCreate());
    // Level 0 and format 0 write the subtree without added indentation; the buffer is released by
    // UniqueBuffer.
    if (!buffer || xmlNodeDump(buffer.get(), node->doc, node, 0, 0) < 0)
        Fail(DomCode::kOutOfMemory, {});
    return FromXml(xmlBufferContent(buffer.get()));
}

// ---- Selection ----------------------------------------------------------------------------------

namespace {

std::vector<XmlNode> Select(const std::shared_ptr<detail::DocumentHolder>& holder, xmlNode* context,
                            const QString& xpath) {
    // Collects the libxml2 errors raised during evaluation so the first reason can go into the
    // exception.
    detail::ErrorCapture errors;
    // A fresh context for each call, set to the given node, with the stored prefixes registered.
    const UniqueXPathContext selection(xmlXPathNewContext(holder->document.get()));
    if (!selection)
        Fail(DomCode::kOutOfMemory, {});
    selection->node = context;
    for (const auto& [prefix, uri] : holder->selectionNamespaces)
        xmlXPathRegisterNs(selection.get(), ToXml(prefix), ToXml(uri));
    const QByteArray expression = xpath.toUtf8();
    const UniqueXPathObject result(xmlXPathEvalExpression(ToXml(expression), selection.get()));
    if (!result)
        Fail(DomCode::kFail,
             QStringLiteral("The expression %1 cannot be evaluated: %2").arg(xpath, errors.First().reason));
    // An expression yielding a number or string, such as "count(//q)", is refused.
    if (result->type != XPATH_NODESET)
        Fail(DomCode::kFail, QStringLiteral("The expression %1 does not select nodes.").arg(xpath));
    std::vector<XmlNode> nodes;
    // nodesetval can be null for an empty result. Attributes and other hidden kinds are dropped,
    // so "//@name" returns an empty vector.
    if (const xmlNodeSet* set = result->nodesetval) {
        for (int i = 0; i < set->nodeNr; ++i)
            if (IsVisible(set->nodeTab[i]))
                nodes.push_back(Access::Wrap(holder, set->nodeTab[i]));
    }
    return nodes;
}

} // namespace

} // namespace XmlStuff
