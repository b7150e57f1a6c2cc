#pragma once

#include "interchange/Ptr.h"
#include "interchange/XmlDom.h"
#include "interchange/XmlSerializer.h"

#include <vector>

namespace LessonHarbor {

// Reads each element into a new T and appends it to the list, in order. A failing read stops the
// loop and leaves what was appended before it.
template <typename T, typename List>
void AppendReadObjects(const std::vector<XmlStuff::XmlNode>& elements, List& list) {
    for (const XmlStuff::XmlNode& element : elements) {
        auto object = XmlStuff::MakePtr<T>();
        object->FromXmlNode(element);
        list.push_back(object);
    }
}

// The object's element with each child's element appended: the usual ToXmlNode.
template <typename List>
XmlStuff::XmlNode ElementWithChildren(const XmlStuff::XmlSerializer& object, const List& children,
                                      const XmlStuff::XmlDocument& document) {
    const XmlStuff::XmlDocument owner = XmlStuff::DocumentOrNew(document);
    const XmlStuff::XmlNode element = object.ToXmlElement(owner);
    XmlStuff::AppendChildNodes(children, element, owner);
    return element;
}

} // namespace LessonHarbor
