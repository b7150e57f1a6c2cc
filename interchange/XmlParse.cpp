/*
 * Reads XML bytes into documents and checks documents against XML schemas through libxml2, with
 * every external resource refused. All reading goes through Parse. It makes the text UTF-8, scans
 * it for a document type or an over-wide tag, then parses it while an ErrorCapture is active. The
 * ErrorCapture swaps libxml2's global error handlers for its lifetime and keeps only the first
 * error. Schema validation checks the schema's target namespace, compiles a copy of the schema
 * document, and runs a validator whose errors go to a second capture. Every entry that builds or
 * reads a document calls EnsureSafeParser first.
 */
#include "interchange/LibXml.h"
#include "interchange/XmlEncoding.h"
#include "interchange/XmlException.h"
#include "interchange/XmlMarkupScan.h"
#include "platform/Files.h"

#include <QFile>
#include <QFileInfo>
#include <climits>
#include <libxml/globals.h>
#include <libxml/xmlschemas.h>
#include <mutex>
#include <stdexcept>

namespace XmlStuff {

using detail::Access;
using detail::ErrorCapture;
using detail::ToXml;

namespace detail {
namespace {

// Documents never reach outside themselves: no DTD, external entity, schema import or include
// is read, from a file or from the network.
xmlParserInputPtr RefuseExternalResource(const char*, const char*, xmlParserCtxtPtr) {
    // Returning null makes libxml2 fail the load, so external references in a document stay
    // unresolved.
    return nullptr;
}

// Swallows libxml2's unstructured messages, so nothing is printed while a capture is active.
void IgnoreGenericError(void*, const char*, ...) {}

} // namespace

// The entity loader is a process-wide libxml2 setting; call_once installs it exactly once, even
// when several threads arrive together, before the first parse.
void EnsureSafeParser() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(RefuseExternalResource);
    });
}

// Saves the current structured and generic handlers with their contexts, so the destructor can put
// them back; an inner capture therefore restores the outer one's handlers.
ErrorCapture::ErrorCapture()
    : savedContext_(xmlStructuredErrorContext), savedHandler_(xmlStructuredError),
      savedGenericContext_(xmlGenericErrorContext), savedGenericHandler_(xmlGenericError) {
    xmlSetStructuredErrorFunc(this, &ErrorCapture::Record);
    xmlSetGenericErrorFunc(nullptr, &IgnoreGenericError);
}

// Restores the handlers in the reverse order of setting them.
ErrorCapture::~ErrorCapture() {
    xmlSetGenericErrorFunc(savedGenericContext_, savedGenericHandler_);
    xmlSetStructuredErrorFunc(savedContext_, savedHandler_);
}

// Keeps only the first message of level error or fatal; warnings and later errors are dropped. A
// zero code becomes XML_ERR_INTERNAL_ERROR, so a recorded error never has code 0. int2 holds the
// column.
void ErrorCapture::Record(void* capture, xmlError* error) {
    auto* self = static_cast<ErrorCapture*>(capture);
    if (self == nullptr || error == nullptr || error->level < XML_ERR_ERROR || self->first_.Failed())
        return;
    self->first_.errorCode = error->code != 0 ? error->code : XML_ERR_INTERNAL_ERROR;
    self->first_.line = error->line;
    self->first_.linePosition = error->int2;
    self->first_.reason = error->message ? QString::fromUtf8(error->message).trimmed() : QString();
}

} // namespace detail

namespace {

using UniqueSchemaParser =
    std::unique_ptr<xmlSchemaParserCtxt, detail::LibXmlDeleter<xmlSchemaFreeParserCtxt>>;
using UniqueSchema = std::unique_ptr<xmlSchema, detail::LibXmlDeleter<xmlSchemaFree>>;
using UniqueSchemaValidator =
    std::unique_ptr<xmlSchemaValidCtxt, detail::LibXmlDeleter<xmlSchemaFreeValidCtxt>>;

// Safe reading: no network, no entity substitution, no DTD loading or DTD attribute defaults; the
// errors are captured, not printed. The text handed to the parser is always UTF-8.
constexpr int kParseOptions =
    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC;

// Being [[noreturn]] lets CheckMarkup's switch leave the kDocumentType case with no break or
// return.
[[noreturn]] void RefuseDocumentType() {
    throw XmlException(QStringLiteral("The XML document declares a document type (<!DOCTYPE>). Test packages "
                                      "and service replies never have one, so the document is refused."));
}

// Refuses what must not reach the parser: a document type, and elements with so many attributes
// that parsing them would take minutes.
void CheckMarkup(const QByteArray& utf8) {
    // Runs on the UTF-8 bytes before libxml2 sees them, with the same attribute limit that the
    // message reports.
    const detail::MarkupScan scan =
        detail::ScanMarkup(std::string_view(utf8.constData(), utf8.size()), kMaxAttributesPerElement);
    switch (scan.finding) {
    case detail::MarkupScan::Finding::kNothing:
        return;
    case detail::MarkupScan::Finding::kDocumentType:
        RefuseDocumentType();
    case detail::MarkupScan::Finding::kTooManyAttributes:
        throw XmlException(QStringLiteral("An element at line %1 of the XML document has more than %2 "
                                          "attributes. Test packages and service replies never have that "
                                          "many, so the document is refused.")
                               .arg(scan.line)
                               .arg(kMaxAttributesPerElement));
    }
}

// Every document is read here.
XmlDocument Parse(const QByteArray& utf8) {
    // The INT_MAX check is needed because xmlCtxtReadMemory takes an int size, and the cast below
    // would cut a larger buffer. The refusal is worded like a parse error with line and column 0.
    detail::EnsureSafeParser();
    if (utf8.size() > INT_MAX)
        throw std::runtime_error(
            GetParseErrorText({XML_ERR_INTERNAL_ERROR, 0, 0, QStringLiteral("The document is too large.")})
                .toStdString());
    // This scan must come before parsing, since it alone keeps document types and many-attribute
    // tags from reaching libxml2.
    CheckMarkup(utf8);
    // The capture is installed before the parser context exists, so every error of this parse is
    // recorded.
    ErrorCapture errors;
    const detail::UniqueParserContext parser(xmlNewParserCtxt());
    if (!parser)
        throw XmlDomError(DomCode::kOutOfMemory);
    // Naming "UTF-8" together with XML_PARSE_IGNORE_ENC makes libxml2 disregard any encoding
    // declaration, because the bytes are already UTF-8.
    detail::UniqueDoc document(xmlCtxtReadMemory(
        parser.get(), utf8.constData(), static_cast<int>(utf8.size()), nullptr, "UTF-8", kParseOptions));
    // libxml2 may still return a document after recoverable errors, so the well-formedness flags
    // are checked too; a namespace error alone also refuses the document.
    if (!document || !parser->wellFormed || !parser->nsWellFormed) {
        XmlParseError error = errors.First();
        // When nothing was captured, a generic reason and code are used, so the message never
        // shows code 0.
        if (!error.Failed()) {
            error.errorCode = XML_ERR_INTERNAL_ERROR;
            error.reason = QStringLiteral("The document cannot be read.");
        }
        throw std::runtime_error(GetParseErrorText(error).toStdString());
    }
    // The look before parsing finds every declaration; this holds should the two ever disagree.
    if (document->intSubset != nullptr || document->extSubset != nullptr)
        RefuseDocumentType();
    // Ownership of the libxml2 document passes to the returned XmlDocument.
    return Access::Adopt(std::move(document));
}

// The schema, parsed from a copy of its document (parsing trims the document it reads).
UniqueSchema CompileSchema(const XmlDocument& schemaDocument, const QString& namespaceUri) {
    const XmlNode root = schemaDocument.DocumentElement();
    if (root.IsNull())
        throw XmlDomError(DomCode::kFail, QStringLiteral("The schema document is empty."));
    // A missing targetNamespace counts as "", which matches only an empty namespaceUri.
    const QString target = root.GetAttribute(QStringLiteral("targetNamespace")).value_or(QString());
    if (target != namespaceUri)
        throw XmlDomError(
            DomCode::kFail,
            QStringLiteral("The schema's target namespace \"%1\" is not \"%2\".").arg(target, namespaceUri));
    ErrorCapture errors;
    // The second argument 1 makes a deep copy, so the caller's schema document is not trimmed by
    // xmlSchemaParse.
    const detail::UniqueDoc copy(xmlCopyDoc(Access::Document(schemaDocument), 1));
    if (!copy)
        throw XmlDomError(DomCode::kOutOfMemory);
    const UniqueSchemaParser parser(xmlSchemaNewDocParserCtxt(copy.get()));
    if (!parser)
        throw XmlDomError(DomCode::kOutOfMemory);
    // Schema-parsing errors are routed to this capture through the parser context itself.
    xmlSchemaSetParserStructuredErrors(parser.get(), &ErrorCapture::Record, &errors);
    UniqueSchema schema(xmlSchemaParse(parser.get()));
    // The message carries the first captured reason, which is empty when none was recorded.
    if (!schema)
        throw XmlDomError(DomCode::kFail,
                          QStringLiteral("The schema cannot be used: %1").arg(errors.First().reason));
    return schema;
}

// Shared by both AttachSchema overloads; validate runs one libxml2 validation call on the prepared
// validator. Its result is 0 for valid, positive for an invalid document and negative for an
// internal failure.
template <typename Validate>
XmlParseError ValidateWith(const XmlDocument& schemaDocument, const QString& namespaceUri,
                           Validate validate) {
    detail::EnsureSafeParser();
    const UniqueSchema schema = CompileSchema(schemaDocument, namespaceUri);
    ErrorCapture errors;
    const UniqueSchemaValidator validator(xmlSchemaNewValidCtxt(schema.get()));
    if (!validator)
        throw XmlDomError(DomCode::kOutOfMemory);
    xmlSchemaSetValidStructuredErrors(validator.get(), &ErrorCapture::Record, &errors);
    const int result = validate(validator.get());
    if (result == 0)
        return {};
    if (result < 0)
        throw XmlDomError(DomCode::kFail, QStringLiteral("The document cannot be validated."));
    // The first captured error supplies the line and reason; without one, the validator's result
    // becomes the code.
    XmlParseError error = errors.First();
    if (!error.Failed()) {
        error.errorCode = result;
        error.reason = QStringLiteral("The document does not match the schema.");
    }
    return error;
}

} // namespace

QString GetParseErrorText(const XmlParseError& error) {
    return QStringLiteral("ErrorCode: %1. At line:char (%2:%3) Reason: %4")
        .arg(QString::number(static_cast<unsigned long>(error.errorCode) & 0xffffffffUL, 16))
        .arg(error.line)
        .arg(error.linePosition)
        .arg(error.reason);
}

XmlDocument CreateXmlDocument() {
    detail::EnsureSafeParser();
    // The result is an empty version-1.0 document with no root element.
    return Access::Adopt(detail::UniqueDoc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"))));
}

XmlDocument ReadXmlFile(const QString& path) {
    QFile file(path);
    QByteArray bytes;
    const platform::ReadOpen opened = platform::OpenForReading(file);
    // A path that is no regular file gets its own message before any read.
    if (opened == platform::ReadOpen::NotRegular)
        throw std::runtime_error(platform::NotRegularFileMessage(path).toStdString());
    bool read = opened == platform::ReadOpen::Ok;
    // The size is checked before reading and again on what was read, for a file that is no
    // regular file or that grows meanwhile.
    bool tooLarge = read && file.size() > kMaxXmlFileBytes;
    if (read && !tooLarge) {
        bytes = platform::ReadAtMost(file, kMaxXmlFileBytes);
        // A read error makes the file count as unreadable, even if some bytes arrived.
        read = file.error() == QFileDevice::NoError;
        tooLarge = bytes.size() > kMaxXmlFileBytes;
    }
    // Size is reported before unreadability; the limit is shown in whole MB, by integer division.
    if (tooLarge)
        throw XmlException(QStringLiteral("The file %1 is larger than %2 MB. A test package is never that "
                                          "large, so the file is refused.")
                               .arg(path)
                               .arg(kMaxXmlFileBytes / (1024 * 1024)));
    if (!read)
        throw std::runtime_error(
            QStringLiteral("Unable to open/read %1. Make sure the file exists and can be read.")
                .arg(path)
                .toStdString());
    // The file's bytes are converted to UTF-8 first, as Parse expects.
    return Parse(detail::XmlFileAsUtf8(bytes));
}

XmlDocument LoadXmlFromString(const QString& text) {
    // The text goes to the parser as UTF-8; the parse options make any encoding declaration in it
    // irrelevant.
    return Parse(text.toUtf8());
}

// Returns an empty error when the whole document matches; problems with the schema itself are
// raised, not returned.
XmlParseError AttachSchema(const XmlDocument& document, const XmlDocument& schemaDocument,
                           const QString& namespaceUri) {
    xmlDoc* raw = Access::Document(document);
    return ValidateWith(schemaDocument, namespaceUri, [raw](xmlSchemaValidCtxt* validator) {
        return xmlSchemaValidateDoc(validator, raw);
    });
}

// Validates only this element's subtree; a null node raises kPointer and a non-element
// kNoInterface.
XmlParseError AttachSchema(const XmlNode& element, const XmlDocument& schemaDocument,
                           const QString& namespaceUri) {
    if (!element.IsElement())
        throw XmlDomError(element.IsNull() ? DomCode::kPointer : DomCode::kNoInterface);
    xmlNode* raw = Access::Node(element);
    return ValidateWith(schemaDocument, namespaceUri, [raw](xmlSchemaValidCtxt* validator) {
        return xmlSchemaValidateOneElement(validator, raw);
    });
}

} // namespace XmlStuff
