#pragma once

#include "online/SoapResponse.h"

#include <exception>
#include <string>

namespace LessonHarbor {

// An unsuccessful call of the online service, raised by the commands that need it to succeed and
// by the one operation the client does not support. what() is the response's text.
class LhServiceException : public std::exception {
public:
    explicit LhServiceException(const SoapResponse& response)
        : response_(response), what_(response.text.toStdString()) {}

    const SoapResponse& GetResponse() const { return response_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    SoapResponse response_;
    std::string what_;
};

} // namespace LessonHarbor
