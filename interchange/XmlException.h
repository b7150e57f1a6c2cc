#pragma once

#include <QString>
#include <exception>
#include <stdexcept>
#include <string>

namespace XmlStuff {

// A package or reply element lacks an attribute, or carries a flag that is neither "true" nor
// "false". Copyable; what() is the message given when it was made.
class XmlException : public std::exception {
public:
    XmlException() = default;
    explicit XmlException(const QString& message) : message_(message.toStdString()) {}
    explicit XmlException(std::string message) : message_(std::move(message)) {}

    const char* what() const noexcept override {
        return message_.empty() ? "Unknown exception" : message_.c_str();
    }

private:
    std::string message_;
};

// Result codes of the document layer, in the values the rest of the program knows them by.
namespace DomCode {
inline constexpr long kFail = static_cast<long>(0x80004005L);        // unspecified failure
inline constexpr long kPointer = static_cast<long>(0x80004003L);     // no node or document
inline constexpr long kNoInterface = static_cast<long>(0x80004002L); // not an element
inline constexpr long kInvalidArgument = static_cast<long>(0x80070057L);
inline constexpr long kOutOfMemory = static_cast<long>(0x8007000EL);
inline constexpr long kTypeMismatch = static_cast<long>(0x80020005L); // value is not a number
inline constexpr long kOverflow = static_cast<long>(0x8002000AL);     // number out of range
} // namespace DomCode

// A failure of the document layer itself: no node where one is needed, a node of the wrong kind,
// a number attribute that does not convert, a document that cannot be built or validated.
// Message() is the standard text of the code, Description() the detail (may be empty); what()
// joins them with a blank.
class XmlDomError : public std::runtime_error {
public:
    explicit XmlDomError(long code, const QString& description = {});

    long Code() const { return code_; }
    QString Message() const;
    const QString& Description() const { return description_; }

    // The standard text of a code, without a trailing line break.
    static QString MessageForCode(long code);

private:
    long code_;
    QString description_;
};

} // namespace XmlStuff
