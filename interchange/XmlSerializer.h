#pragma once

#include "interchange/XmlDom.h"

namespace XmlStuff {

// Base of every object that is read from and written to XML. The writers take the document to
// build on; given a null document they create one.
class XmlSerializer {
public:
    virtual ~XmlSerializer() = default;

    // A new element with the object's own attributes, not attached anywhere.
    virtual XmlNode ToXmlElement(const XmlDocument& document) const = 0;
    // The same element with the children's elements appended.
    virtual XmlNode ToXmlNode(const XmlDocument& document) const = 0;
    // Reads the object from an element; failures are raised.
    virtual void FromXmlNode(const XmlNode& node) = 0;

protected:
    XmlSerializer() = default;
    XmlSerializer(const XmlSerializer&) = default;
    XmlSerializer& operator=(const XmlSerializer&) = default;
};

// The document to build on: the one given, or a new one when it is null.
inline XmlDocument DocumentOrNew(const XmlDocument& document) {
    return document.IsNull() ? CreateXmlDocument() : document;
}

// Appends each listed object's ToXmlNode element to the parent, in list order. Empty pointers add
// nothing.
template <typename List>
void AppendChildNodes(const List& list, const XmlNode& parentElement, const XmlDocument& document) {
    for (const auto& item : list)
        if (item)
            parentElement.AppendChild(item->ToXmlNode(document));
}

} // namespace XmlStuff
