/*
 * Converts a test package to and from an XML DOM and validates it against a schema built into the
 * program as a Qt resource. A package holds a test, instructions and an item bank; the item bank
 * holds objectives, keyword labels and attributes; objectives hold questions; and questions hold
 * choices and keywords. ToXmlElement makes one element carrying an object's own attributes,
 * ToXmlNode adds its children's elements on the same document through ElementWithChildren, and
 * FromXmlNode reads the attributes and then the children. While TestPackage::FromXmlNode reads its
 * children, the program's RTF header is the package's own, and the previous header comes back
 * afterwards.
 */
#include "interchange/TestPackage.h"

#include "interchange/XmlException.h"
#include "interchange/XmlHelpers.h"

#include <QFile>

using namespace XmlStuff;

namespace {

// Prefix of the package element in the documents we write (its children have no namespace).
const QString kPackagePrefix = QStringLiteral("tp");
// A Qt resource path, so the schema file is compiled into the program; LoadTestPackageSchema
// throws when it cannot be opened.
const QString kSchemaResource = QStringLiteral(":/xml/exambry.xsd");
// Appended after a question's RTF by WrapInRtfHeader when the question is read.
const QString kQuestionRtfFooter = QStringLiteral("\\par\\pard\\par}");

// Every package attribute is optional: texts default to "", numbers to 0 (a number that does not
// convert still fails the read) and flags to false, also for a value other than "true"/"false".
QString ReadText(const XmlNode& element, const char* name) {
    return GetStringAttribute(element, QLatin1String(name), {});
}
QString ReadRtf(const XmlNode& element, const char* name) {
    return GetRtfAttribute(element, QLatin1String(name), {});
}
int ReadInt(const XmlNode& element, const char* name) {
    return GetIntAttribute(element, QLatin1String(name), 0);
}
bool ReadFlag(const XmlNode& element, const char* name) {
    return GetBoolAttribute(element, QLatin1String(name), false);
}

void WriteText(const XmlNode& element, const char* name, const QString& value) {
    element.SetAttribute(QLatin1String(name), value);
}
void WriteInt(const XmlNode& element, const char* name, int value) {
    element.SetAttribute(QLatin1String(name), QString::number(value));
}
// Flags are written only as "true" or "false", so a package written here reads back the same
// value.
void WriteFlag(const XmlNode& element, const char* name, bool value) {
    element.SetAttribute(QLatin1String(name), value ? QStringLiteral("true") : QStringLiteral("false"));
}

// Elements made here have no namespace; only the package element gets one.
XmlNode NewElement(const XmlDocument& document, const char* name) {
    return document.CreateElement(QLatin1String(name));
}

// Reads each child element of the name into a new object appended to the list.
template <typename T, typename List>
void ReadChildren(const XmlNode& element, const char* name, List& list) {
    // The list is not cleared first, so entries already in it stay ahead of the newly read ones.
    for (const XmlNode& child : element.ChildElements(QLatin1String(name))) {
        Ptr<T> item = MakePtr<T>();
        item->FromXmlNode(child);
        list.push_back(item);
    }
}

// The element with the object's attributes and its children's elements, on one document.
template <typename T, typename AppendChildren>
XmlNode ElementWithChildren(const T& object, const XmlDocument& document, AppendChildren appendChildren) {
    // Children must be made on the same document as the element they are appended to, so one
    // document is resolved here and given both to ToXmlElement and to the child writer.
    const XmlDocument target = DocumentOrNew(document);
    const XmlNode element = object.ToXmlElement(target);
    appendChildren(element, target);
    return element;
}

// The program's RTF header as it was when made; put back when it goes.
class RtfHeaderRestore {
public:
    // Copying is deleted, so only one object puts back a saved header.
    RtfHeaderRestore() : saved_(GetRtfHeader()) {}
    ~RtfHeaderRestore() { SetRtfHeader(saved_); }
    RtfHeaderRestore(const RtfHeaderRestore&) = delete;
    RtfHeaderRestore& operator=(const RtfHeaderRestore&) = delete;

private:
    QString saved_;
};

} // namespace

QString GetTestPackageElementName() {
    return QStringLiteral("testPackage");
}

QString GetTestPackageNamespace() {
    return QStringLiteral("urn:schema-exambry-com:testpackage");
}

XmlDocument LoadTestPackageSchema() {
    // The schema is read from the resource again on every call, including each validation below.
    QFile file(kSchemaResource);
    if (!file.open(QIODevice::ReadOnly))
        throw XmlDomError(DomCode::kFail,
                          QStringLiteral("The test package schema is missing from the program."));
    // The resource is decoded as UTF-8 and parsed into a document of its own.
    return LoadXmlFromString(QString::fromUtf8(file.readAll()));
}

XmlParseError ValidateAgainstPackageSchema(const XmlDocument& document) {
    // The document overload and the element overload differ only in what the schema is attached
    // to; both use the package namespace.
    return AttachSchema(document, LoadTestPackageSchema(), GetTestPackageNamespace());
}

XmlParseError ValidateAgainstPackageSchema(const XmlNode& packageElement) {
    return AttachSchema(packageElement, LoadTestPackageSchema(), GetTestPackageNamespace());
}

// ---- PackageTest --------------------------------------------------------------------------------

XmlNode PackageTest::ToXmlElement(const XmlDocument& document) const {
    const XmlNode element = NewElement(DocumentOrNew(document), "test");
    WriteText(element, "name", name_);
    WriteText(element, "description", description_);
    WriteInt(element, "questionCount", questionCount_);
    WriteInt(element, "numberOfVersions", numberOfVersions_);
    WriteFlag(element, "scrambleQuestions", scrambleQuestions_);
    WriteFlag(element, "scrambleAnswers", scrambleAnswers_);
    WriteText(element, "id", id_);
    return element;
}

// Every attribute is read whether or not it is present, so a missing one resets its field to the
// default instead of keeping the old value.
void PackageTest::FromXmlNode(const XmlNode& node) {
    name_ = ReadText(node, "name");
    description_ = ReadText(node, "description");
    questionCount_ = ReadInt(node, "questionCount");
    numberOfVersions_ = ReadInt(node, "numberOfVersions");
    scrambleQuestions_ = ReadFlag(node, "scrambleQuestions");
    scrambleAnswers_ = ReadFlag(node, "scrambleAnswers");
    id_ = ReadText(node, "id");
}

// ---- Elements without children ----------------------------------------------------------------

XmlNode PackageNamedRtf::ToXmlElement(const XmlDocument& document) const {
    // The element name comes from the object, and FromXmlNode leaves elementName_ as it is.
    const XmlNode element = NewElement(DocumentOrNew(document), elementName_);
    WriteText(element, "name", name_);
    WriteText(element, "RTF", rtf_);
    return element;
}

void PackageNamedRtf::FromXmlNode(const XmlNode& node) {
    name_ = ReadText(node, "name");
    // The RTF is written as plain text but read back through GetRtfAttribute.
    rtf_ = ReadRtf(node, "RTF");
}

XmlNode PackageKeyword::ToXmlElement(const XmlDocument& document) const {
    const XmlNode element = NewElement(DocumentOrNew(document), "keyword");
    WriteText(element, "name", name_);
    // A keyword's number is text, while a keyword label's number is an integer.
    WriteText(element, "number", number_);
    return element;
}

void PackageKeyword::FromXmlNode(const XmlNode& node) {
    name_ = ReadText(node, "name");
    number_ = ReadText(node, "number");
}

XmlNode PackageKeywordLabel::ToXmlElement(const XmlDocument& document) const {
    const XmlNode element = NewElement(DocumentOrNew(document), "keywordLabel");
    WriteText(element, "name", name_);
    WriteInt(element, "number", number_);
    return element;
}

void PackageKeywordLabel::FromXmlNode(const XmlNode& node) {
    name_ = ReadText(node, "name");
    number_ = ReadInt(node, "number");
}

XmlNode PackageInstruction::ToXmlElement(const XmlDocument& document) const {
    const XmlNode element = NewElement(DocumentOrNew(document), "instruction");
    WriteText(element, "RTF", rtf_);
    WriteText(element, "name", name_);
    return element;
}

void PackageInstruction::FromXmlNode(const XmlNode& node) {
    name_ = ReadText(node, "name");
    rtf_ = ReadRtf(node, "RTF");
}

// ---- PackageQuestion ----------------------------------------------------------------------------

Ptr<PackageChoice> PackageQuestion::FindChoice(const QString& name) const {
    // Gives a null pointer when no choice has the name.
    const auto found = choices_.find(name);
    return found == choices_.end() ? Ptr<PackageChoice>() : found->second;
}

void PackageQuestion::AddChoice(const Ptr<PackageChoice>& choice) {
    // A null choice is ignored. A choice whose name is already present replaces the stored one, so
    // of two choices with the same name the later one wins.
    if (!choice)
        return;
    const auto [entry, added] = choices_.try_emplace(choice->GetName(), choice);
    if (!added)
        entry->second = choice;
}

XmlNode PackageQuestion::ToXmlElement(const XmlDocument& document) const {
    const XmlNode element = NewElement(DocumentOrNew(document), "question");
    // rtf_ is written as it is held; after a read it already carries the header and footer added
    // in FromXmlNode.
    WriteText(element, "text", text_);
    WriteText(element, "RTF", rtf_);
    WriteInt(element, "points", points_);
    WriteText(element, "answer", answer_);
    WriteInt(element, "penaltyPoints", penaltyPoints_);
    WriteFlag(element, "automaticCredit", automaticCredit_);
    WriteFlag(element, "pilot", pilot_);
    WriteText(element, "andOr", andOr_);
    WriteText(element, "referenceRTF", referenceRTF_);
    WriteText(element, "explanationRTF", explanationRTF_);
    WriteText(element, "name", name_);
    WriteInt(element, "type", type_);
    WriteText(element, "sid", sid_);
    WriteText(element, "id", id_);
    return element;
}

XmlNode PackageQuestion::ToXmlNode(const XmlDocument& document) const {
    return ElementWithChildren(*this, document, [this](const XmlNode& element, const XmlDocument& target) {
        // Choices come in the map's iteration order, with null ones skipped, and keywords follow
        // them.
        for (const auto& [name, choice] : choices_)
            if (choice)
                element.AppendChild(choice->ToXmlNode(target));
        AppendChildNodes(keywords_, element, target);
    });
}

void PackageQuestion::FromXmlNode(const XmlNode& node) {
    // Unlike the other readers, a question clears its choices and keywords first, so reading into
    // the same object twice gives no duplicates.
    choices_.clear();
    keywords_.clear();
    text_ = ReadText(node, "text");
    // The question text is always completed, even when empty or already a document.
    rtf_ = WrapInRtfHeader(ReadText(node, "RTF"), kQuestionRtfFooter);
    points_ = ReadInt(node, "points");
    answer_ = ReadText(node, "answer");
    penaltyPoints_ = ReadInt(node, "penaltyPoints");
    automaticCredit_ = ReadFlag(node, "automaticCredit");
    pilot_ = ReadFlag(node, "pilot");
    andOr_ = ReadText(node, "andOr");
    referenceRTF_ = ReadRtf(node, "referenceRTF");
    explanationRTF_ = ReadRtf(node, "explanationRTF");
    name_ = ReadText(node, "name");
    type_ = ReadInt(node, "type");
    sid_ = ReadText(node, "sid");
    id_ = ReadText(node, "id");
    // Choices go through AddChoice, so for a repeated name the last one read is kept.
    for (const XmlNode& child : node.ChildElements(QStringLiteral("choice"))) {
        const Ptr<PackageChoice> choice = MakePtr<PackageChoice>();
        choice->FromXmlNode(child);
        AddChoice(choice);
    }
    ReadChildren<PackageKeyword>(node, "keyword", keywords_);
}

// ---- PackageObjective ---------------------------------------------------------------------------

XmlNode PackageObjective::ToXmlElement(const XmlDocument& document) const {
    const XmlNode element = NewElement(DocumentOrNew(document), "objective");
    WriteText(element, "name", name_);
    WriteText(element, "description", description_);
    return element;
}

XmlNode PackageObjective::ToXmlNode(const XmlDocument& document) const {
    return ElementWithChildren(*this, document, [this](const XmlNode& element, const XmlDocument& target) {
        AppendChildNodes(questions_, element, target);
    });
}

// questions_ is not cleared, so reading into an objective that already has questions appends to
// them.
void PackageObjective::FromXmlNode(const XmlNode& node) {
    name_ = ReadText(node, "name");
    description_ = ReadText(node, "description");
    ReadChildren<PackageQuestion>(node, "question", questions_);
}

// ---- PackageItemBank ----------------------------------------------------------------------------

XmlNode PackageItemBank::ToXmlElement(const XmlDocument& document) const {
    const XmlNode element = NewElement(DocumentOrNew(document), "itembank");
    WriteText(element, "name", name_);
    WriteText(element, "description", description_);
    WriteInt(element, "questionCount", questionCount_);
    return element;
}

XmlNode PackageItemBank::ToXmlNode(const XmlDocument& document) const {
    // Children are written as objectives, then keyword labels, then attributes. Reading selects
    // them by element name, so their order among these kinds does not matter there.
    return ElementWithChildren(*this, document, [this](const XmlNode& element, const XmlDocument& target) {
        AppendChildNodes(objectives_, element, target);
        AppendChildNodes(keywordLabels_, element, target);
        AppendChildNodes(attributes_, element, target);
    });
}

void PackageItemBank::FromXmlNode(const XmlNode& node) {
    name_ = ReadText(node, "name");
    description_ = ReadText(node, "description");
    questionCount_ = ReadInt(node, "questionCount");
    ReadChildren<PackageObjective>(node, "objective", objectives_);
    ReadChildren<PackageKeywordLabel>(node, "keywordLabel", keywordLabels_);
    ReadChildren<PackageAttribute>(node, "ibAttribute", attributes_);
}

// ---- TestPackage --------------------------------------------------------------------------------

XmlNode TestPackage::ToXmlElement(const XmlDocument& document) const {
    // Only the package element has the tp prefix and the package namespace; its attributes carry
    // none.
    const XmlNode element = DocumentOrNew(document).CreateElement(
        kPackagePrefix + QLatin1Char(':') + GetTestPackageElementName(), GetTestPackageNamespace());
    WriteText(element, "createdBy", createdBy_);
    WriteText(element, "version", version_);
    WriteText(element, "RTFHeader", rtfHeader_);
    return element;
}

XmlNode TestPackage::ToXmlNode(const XmlDocument& document) const {
    return ElementWithChildren(*this, document, [this](const XmlNode& element, const XmlDocument& target) {
        // A missing test or item bank is left out, and the instructions come between them.
        if (test_)
            element.AppendChild(test_->ToXmlNode(target));
        AppendChildNodes(instructions_, element, target);
        if (itemBank_)
            element.AppendChild(itemBank_->ToXmlNode(target));
    });
}

void TestPackage::FromXmlNode(const XmlNode& node) {
    createdBy_ = ReadText(node, "createdBy");
    version_ = ReadText(node, "version");
    rtfHeader_ = ReadText(node, "RTFHeader");
    // Destroyed when the function ends, also through an exception, which puts back the header
    // saved at this point. An empty RTFHeader leaves the current header in place.
    const RtfHeaderRestore restore;
    if (!rtfHeader_.isEmpty())
        SetRtfHeader(rtfHeader_);
    // Only the first test and the first itembank child are read. When one is absent, test_ or
    // itemBank_ keeps its previous value.
    if (const XmlNode test = node.FirstChildElement(QStringLiteral("test")); !test.IsNull()) {
        test_ = MakePtr<PackageTest>();
        test_->FromXmlNode(test);
    }
    if (const XmlNode itemBank = node.FirstChildElement(QStringLiteral("itembank")); !itemBank.IsNull()) {
        itemBank_ = MakePtr<PackageItemBank>();
        itemBank_->FromXmlNode(itemBank);
    }
    // Instructions are appended to any already held.
    ReadChildren<PackageInstruction>(node, "instruction", instructions_);
}

XmlDocument TestPackage::ToXmlDocument() const {
    const XmlDocument document = CreateXmlDocument();
    // The package element is made on this document and becomes its root.
    document.AppendChild(ToXmlNode(document));
    return document;
}
