#pragma once

#include <curl/curl.h>
#include <memory>

// Owners of the libcurl handles the HTTP client uses; each frees its handle when it goes.
namespace InetStuff {

struct CurlEasyDeleter {
    void operator()(CURL* handle) const noexcept { curl_easy_cleanup(handle); }
};
using CurlEasyHandle = std::unique_ptr<CURL, CurlEasyDeleter>;

struct CurlUrlDeleter {
    void operator()(CURLU* handle) const noexcept { curl_url_cleanup(handle); }
};
using CurlUrlHandle = std::unique_ptr<CURLU, CurlUrlDeleter>;

struct CurlTextDeleter {
    void operator()(char* text) const noexcept { curl_free(text); }
};
// A text that libcurl allocated.
using CurlText = std::unique_ptr<char, CurlTextDeleter>;

// A list of request headers.
class CurlHeaderList {
public:
    CurlHeaderList() = default;
    ~CurlHeaderList() { curl_slist_free_all(list_); }
    CurlHeaderList(const CurlHeaderList&) = delete;
    CurlHeaderList& operator=(const CurlHeaderList&) = delete;

    // Appends one header line ("Name: value", without CR LF); false when it could not be stored.
    bool Append(const char* line) {
        curl_slist* grown = curl_slist_append(list_, line);
        if (grown == nullptr)
            return false;
        list_ = grown;
        return true;
    }
    curl_slist* Get() const { return list_; }

private:
    curl_slist* list_ = nullptr;
};

} // namespace InetStuff
