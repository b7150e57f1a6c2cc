/*
 * Builds the texts of XmlDomError. MessageForCode maps each DomCode constant to a fixed standard
 * message, and the constructor hands std::runtime_error that message joined with the description,
 * so what() carries both. Message() recomputes the text from the stored code, so it always agrees
 * with Code().
 */
#include "interchange/XmlException.h"

namespace XmlStuff {
namespace {

// With an empty description what() is the bare standard message, without a trailing blank.
QString Joined(long code, const QString& description) {
    const QString message = XmlDomError::MessageForCode(code);
    return description.isEmpty() ? message : message + QLatin1Char(' ') + description;
}

} // namespace

XmlDomError::XmlDomError(long code, const QString& description)
    : std::runtime_error(Joined(code, description).toStdString()), code_(code), description_(description) {}

QString XmlDomError::Message() const {
    return MessageForCode(code_);
}

QString XmlDomError::MessageForCode(long code) {
    switch (code) {
    case DomCode::kFail:
        return QStringLiteral("Unspecified error");
    case DomCode::kPointer:
        return QStringLiteral("Invalid pointer");
    case DomCode::kNoInterface:
        return QStringLiteral("No such interface supported");
    case DomCode::kInvalidArgument:
        return QStringLiteral("The parameter is incorrect.");
    case DomCode::kOutOfMemory:
        return QStringLiteral("Not enough storage is available to complete this operation.");
    case DomCode::kTypeMismatch:
        return QStringLiteral("Type mismatch.");
    case DomCode::kOverflow:
        return QStringLiteral("Out of present range.");
    default:
        // The mask keeps a negative 64-bit long to its low 32 bits, so code -1 reads "Unknown
        // error 0xFFFFFFFF".
        return QStringLiteral("Unknown error 0x") +
               QString::number(static_cast<unsigned long>(code) & 0xffffffffUL, 16).toUpper();
    }
}

} // namespace XmlStuff
