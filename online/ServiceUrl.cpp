/*
 * Splits an address with curl's URL parser into the parts ServiceUrl keeps, and derives two forms
 * of it. The display form drops any user name and password. The request form has a normalized
 * scheme and an explicit port, and no query or fragment. An address curl cannot parse keeps only
 * its display form, unchanged.
 */
#include "online/ServiceUrl.h"

#include "online/CurlHandles.h"

namespace InetStuff {

namespace {

// One part of a split address; "" when the address lacks it.
QString UrlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    // A part curl reports as missing, such as an unset port, comes back empty, and port_ turns an
    // empty port into 0.
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK)
        return {};
    const CurlText owned(text);
    return QString::fromUtf8(owned.get());
}

bool HasPart(CURLU* url, CURLUPart part) {
    return !UrlPart(url, part).isEmpty();
}

} // namespace

bool ServiceUrl::IsSecure() const {
    return scheme_.left(5).compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

int ServiceUrl::GetEffectivePort() const {
    if (port_ != 0)
        return port_;
    return IsSecure() ? 443 : 80;
}

ServiceUrl CrackServiceUrl(const QString& url) {
    ServiceUrl parts;
    parts.displayUrl_ = url;
    const CurlUrlHandle handle(curl_url());
    if (!handle)
        return parts;
    const QByteArray text = url.toUtf8();
    // CURLU_NON_SUPPORT_SCHEME lets an address with a scheme curl does not handle still be split,
    // so its scheme can be reported and refused by CheckServiceUrl.
    if (curl_url_set(handle.get(), CURLUPART_URL, text.constData(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return parts;

    parts.scheme_ = UrlPart(handle.get(), CURLUPART_SCHEME);
    parts.host_ = UrlPart(handle.get(), CURLUPART_HOST);
    parts.path_ = UrlPart(handle.get(), CURLUPART_PATH);
    parts.extra_ = UrlPart(handle.get(), CURLUPART_QUERY);
    parts.port_ = UrlPart(handle.get(), CURLUPART_PORT).toInt();

    CURLU* edit = handle.get();
    // The credentials are cleared on the same handle, so the request address built below lacks
    // them too.
    if (HasPart(edit, CURLUPART_USER) || HasPart(edit, CURLUPART_PASSWORD)) {
        curl_url_set(edit, CURLUPART_USER, nullptr, 0);
        curl_url_set(edit, CURLUPART_PASSWORD, nullptr, 0);
        curl_url_set(edit, CURLUPART_OPTIONS, nullptr, 0);
        parts.displayUrl_ = UrlPart(edit, CURLUPART_URL);
    }
    if (parts.host_.isEmpty())
        return parts;

    const QByteArray scheme = parts.IsSecure() ? "https" : "http";
    const QByteArray port = QByteArray::number(parts.GetEffectivePort());
    curl_url_set(edit, CURLUPART_SCHEME, scheme.constData(), CURLU_NON_SUPPORT_SCHEME);
    curl_url_set(edit, CURLUPART_PORT, port.constData(), 0);
    curl_url_set(edit, CURLUPART_QUERY, nullptr, 0);
    curl_url_set(edit, CURLUPART_FRAGMENT, nullptr, 0);
    parts.requestUrl_ = UrlPart(edit, CURLUPART_URL);
    return parts;
}

} // namespace InetStuff
