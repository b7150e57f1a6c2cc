#pragma once

#include <QString>
#include <cstdint>
#include <exception>
#include <string>

// A failure of a translation between tests and quizzes: a message and the number of the failure.
// Thrown by value and caught by reference; copies carry the text and the code.
class RSException : public std::exception {
public:
    RSException(const QString& text, std::int32_t code) : text_(text.toStdString()), code_(code) {}

    const char* what() const noexcept override { return text_.c_str(); }
    QString Text() const { return QString::fromStdString(text_); }
    std::int32_t GetCode() const { return code_; }

private:
    std::string text_;
    std::int32_t code_;
};

// A test, question or quiz that cannot be translated (7015: question missing from its item bank;
// 11007: too many choices).
class LhTranslatorException : public RSException {
public:
    using RSException::RSException;
};
