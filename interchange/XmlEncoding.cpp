#include "interchange/XmlEncoding.h"

#include "interchange/XmlDom.h"

#include <QRegularExpression>
#include <cerrno>
#include <iconv.h>
#include <libxml/encoding.h>
#include <libxml/xmlerror.h>
#include <stdexcept>

namespace XmlStuff::detail {

namespace {

[[noreturn]] void Fail(int code, const QString& reason) {
    throw std::runtime_error(GetParseErrorText({code, 1, 0, reason}).toStdString());
}

// A conversion descriptor of iconv, closed when it goes.
class Converter {
public:
    explicit Converter(const QByteArray& from) : handle_(iconv_open("UTF-8", from.constData())) {}
    ~Converter() {
        if (IsOpen())
            iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool IsOpen() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // The bytes converted; false when they are not in the encoding.
    bool Convert(const QByteArray& in, QByteArray& out) {
        out.resize(in.size() + in.size() / 2 + 16);
        char* input = const_cast<char*>(in.constData());
        std::size_t inputLeft = static_cast<std::size_t>(in.size());
        qsizetype used = 0;
        // First the input; then, with no input, what a shift state still holds.
        for (bool flushing = false;;) {
            char* output = out.data() + used;
            std::size_t outputLeft = static_cast<std::size_t>(out.size() - used);
            const std::size_t result = flushing ? iconv(handle_, nullptr, nullptr, &output, &outputLeft)
                                                : iconv(handle_, &input, &inputLeft, &output, &outputLeft);
            used = output - out.data();
            if (result == static_cast<std::size_t>(-1)) {
                if (errno != E2BIG)
                    return false; // a byte sequence the encoding lacks, or one cut off at the end
                out.resize(out.size() * 2);
            } else if (!flushing) {
                flushing = true; // all the input is converted
            } else {
                break;
            }
        }
        out.resize(used);
        return true;
    }

private:
    iconv_t handle_;
};

// The encoding the XML declaration at the start of the bytes names; empty when it names none.
QByteArray DeclaredEncoding(const QByteArray& bytes) {
    static const QRegularExpression declaration(
        QStringLiteral(R"(^<\?xml\s[^>]*?\sencoding\s*=\s*(["'])([A-Za-z][A-Za-z0-9._\-]*)\1)"));
    const qsizetype end = bytes.indexOf('>');
    const QRegularExpressionMatch match =
        declaration.match(QString::fromLatin1(bytes.left(end < 0 ? bytes.size() : end + 1)));
    return match.hasMatch() ? match.captured(2).toLatin1() : QByteArray();
}

// The encoding to read the bytes in; empty for UTF-8.
QByteArray EncodingOf(const QByteArray& bytes) {
    const xmlCharEncoding detected =
        bytes.size() >= 4
            ? xmlDetectCharEncoding(reinterpret_cast<const unsigned char*>(bytes.constData()), 4)
            : XML_CHAR_ENCODING_NONE;
    switch (detected) {
    case XML_CHAR_ENCODING_NONE:
    case XML_CHAR_ENCODING_UTF8: {
        const QByteArray declared = DeclaredEncoding(bytes);
        const QByteArray upper = declared.toUpper();
        return upper == "UTF-8" || upper == "UTF8" ? QByteArray() : declared;
    }
    case XML_CHAR_ENCODING_UTF16LE:
        return "UTF-16LE";
    case XML_CHAR_ENCODING_UTF16BE:
        return "UTF-16BE";
    case XML_CHAR_ENCODING_UCS4LE:
        return "UCS-4LE";
    case XML_CHAR_ENCODING_UCS4BE:
        return "UCS-4BE";
    default:
        Fail(XML_ERR_UNSUPPORTED_ENCODING, QStringLiteral("The encoding of the document is not supported."));
    }
}

} // namespace

QByteArray XmlFileAsUtf8(const QByteArray& bytes) {
    const QByteArray encoding = EncodingOf(bytes);
    if (encoding.isEmpty())
        return bytes;
    Converter converter(encoding);
    if (!converter.IsOpen())
        Fail(XML_ERR_UNSUPPORTED_ENCODING,
             QStringLiteral("Unsupported encoding %1").arg(QString::fromLatin1(encoding)));
    QByteArray utf8;
    if (!converter.Convert(bytes, utf8))
        Fail(XML_I18N_CONV_FAILED, QStringLiteral("The document is not written in the encoding %1.")
                                       .arg(QString::fromLatin1(encoding)));
    return utf8;
}

} // namespace XmlStuff::detail
