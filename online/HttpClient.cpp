#include "online/HttpClient.h"

#include "interchange/XmlHelpers.h"
#include "online/CurlHandles.h"
#include "online/ServiceUrl.h"
#include "online/SoapEnvelope.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace InetStuff {

namespace {

// The trust anchors a ScopedTrustAnchors has set for this thread's posts; empty for the system's.
thread_local QByteArray t_trustAnchors;
// The cancel flag a ScopedCancelFlag has set for this thread's posts; null for none.
thread_local std::shared_ptr<const std::atomic<bool>> t_cancelFlag;
// How often a wait looks at the cancel flag.
constexpr std::chrono::milliseconds kCancelCheckInterval{25};

// The reply is taken in pieces of this size; a piece ends at its first zero byte.
constexpr qsizetype kReplyPieceSize = 255;

// Extra time the transfer itself is given beyond the caller's wait, so that a worker left behind
// after a time-out always ends even if it never reaches its abort check.
constexpr long long kTransferGraceMs = 5000;

// Shared by the calling thread and the worker; freed by whichever lets go of it last. The worker
// owns the transfer; the calling thread reads the outcome only after the worker has set `done`.
struct SendBlock {
    CurlEasyHandle easy;
    CurlHeaderList headers;
    QByteArray envelope;
    QByteArray url;
    QByteArray trustAnchors;
    QByteArray reply;
    bool replyTooLarge = false; // the transfer was broken off at kMaxReplyBytes
    std::atomic<bool> abort{false};

    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool success = false;
    CURLcode result = CURLE_OK;
    long status = 0;
    long verifyResult = 0;
};

// The workers still running, including those a timed-out post has left behind.
struct RunningWorkers {
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;
};

RunningWorkers& Workers() {
    static RunningWorkers workers;
    return workers;
}

void CountWorker(int change) {
    RunningWorkers& workers = Workers();
    {
        const std::lock_guard lock(workers.mutex);
        workers.count += change;
    }
    workers.changed.notify_all();
}

void InitializeCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t AppendReply(char* data, size_t size, size_t count, void* userData) {
    SendBlock& block = *static_cast<SendBlock*>(userData);
    const size_t bytes = size * count;
    if (bytes > static_cast<size_t>(kMaxReplyBytes - block.reply.size())) {
        block.replyTooLarge = true;
        return CURL_WRITEFUNC_ERROR; // ends the transfer
    }
    block.reply.append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

int CheckAbort(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<SendBlock*>(userData)->abort.load() ? 1 : 0;
}

// The transport error number of a failed transfer.
long InetErrorFromCurl(CURLcode code, long verifyResult) {
    constexpr long kCertificateExpired = 10;    // X509_V_ERR_CERT_HAS_EXPIRED
    constexpr long kCertificateNotYetValid = 9; // X509_V_ERR_CERT_NOT_YET_VALID
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return inet_error::kTimeout;
    case CURLE_URL_MALFORMAT:
        return inet_error::kInvalidUrl;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return inet_error::kUnrecognizedScheme;
    case CURLE_COULDNT_RESOLVE_HOST:
        return inet_error::kNameNotResolved;
    case CURLE_COULDNT_CONNECT:
        return inet_error::kCannotConnect;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
        return inet_error::kConnectionAborted;
    case CURLE_SEND_ERROR:
        return inet_error::kConnectionReset;
    case CURLE_PEER_FAILED_VERIFICATION:
        if (verifyResult == kCertificateExpired || verifyResult == kCertificateNotYetValid)
            return inet_error::kCertificateDateInvalid;
        return inet_error::kCertificateInvalid;
    case CURLE_SSL_CONNECT_ERROR:
        return inet_error::kSecurityChannelError;
    case CURLE_WEIRD_SERVER_REPLY:
        return inet_error::kInvalidServerResponse;
    case CURLE_ABORTED_BY_CALLBACK:
        return inet_error::kOperationCancelled;
    case CURLE_OUT_OF_MEMORY:
        return inet_error::kOutOfHandles;
    default:
        return inet_error::kInternalError;
    }
}

// The worker: performs the whole exchange, records its outcome and lets go of the block.
// 0 after a successful transfer, 1 after a failed one.
int SendRequestWorker(std::shared_ptr<SendBlock> block) {
    // A write to a connection the server has closed must fail, not end the program.
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);

    const CURLcode result = curl_easy_perform(block->easy.get());
    long status = 0;
    long verifyResult = 0;
    curl_easy_getinfo(block->easy.get(), CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(block->easy.get(), CURLINFO_SSL_VERIFYRESULT, &verifyResult);
    {
        const std::lock_guard lock(block->mutex);
        block->result = result;
        block->success = result == CURLE_OK;
        block->status = status;
        block->verifyResult = verifyResult;
        block->done = true;
    }
    block->finished.notify_all();
    block.reset();
    CountWorker(-1);
    return result == CURLE_OK ? 0 : 1;
}

// Sets up the transfer on the block's handle; the failing option's code, or CURLE_OK.
CURLcode ConfigureTransfer(SendBlock& block) {
    CURL* easy = block.easy.get();
    const auto set = [](CURLcode& status, CURLcode result) {
        if (status == CURLE_OK)
            status = result;
    };
    CURLcode status = CURLE_OK;
    set(status, curl_easy_setopt(easy, CURLOPT_URL, block.url.constData()));
    set(status, curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https"));
    set(status, curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https"));
    set(status, curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L));
    set(status, curl_easy_setopt(easy, CURLOPT_PROXY, ""));
    set(status, curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
    set(status, curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
    if (!block.trustAnchors.isEmpty())
        set(status, curl_easy_setopt(easy, CURLOPT_CAINFO, block.trustAnchors.constData()));
    set(status, curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
    set(status, curl_easy_setopt(easy, CURLOPT_USERAGENT, "LessonHarbor"));
    set(status, curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0)));
    set(status, curl_easy_setopt(easy, CURLOPT_POST, 1L));
    set(status, curl_easy_setopt(easy, CURLOPT_POSTFIELDS, block.envelope.constData()));
    set(status,
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(block.envelope.size())));
    set(status, curl_easy_setopt(easy, CURLOPT_HTTPHEADER, block.headers.Get()));
    // A reply that announces more than the limit is refused before its body is read.
    set(status, curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxReplyBytes)));
    set(status, curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendReply));
    set(status, curl_easy_setopt(easy, CURLOPT_WRITEDATA, &block));
    set(status, curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L));
    set(status, curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &CheckAbort));
    set(status, curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &block));
    return status;
}

// The reply as it is read in pieces: each piece contributes only the bytes before its first zero
// byte.
QByteArray ReplyText(const QByteArray& received) {
    QByteArray text;
    text.reserve(received.size());
    for (qsizetype start = 0; start < received.size(); start += kReplyPieceSize) {
        const QByteArray piece = received.mid(start, kReplyPieceSize);
        const qsizetype zero = piece.indexOf('\0');
        text.append(zero < 0 ? piece : piece.left(zero));
    }
    return text;
}

// A reply that carries a SOAP Fault fails with the Fault's code and text, read from the raw reply.
void ThrowIfFault(const QByteArray& reply) {
    const std::string fault =
        XmlStuff::ExtractRawElement(std::string_view(reply.constData(), reply.size()), "SOAP-ENV:Fault");
    if (fault.empty())
        return;
    const std::string code = XmlStuff::GetRawElementText(XmlStuff::ExtractRawElement(fault, "faultcode"));
    const std::string text = XmlStuff::GetRawElementText(XmlStuff::ExtractRawElement(fault, "faultstring"));
    throw InetException(QString::fromStdString(code), QString::fromStdString(text));
}

} // namespace

QByteArray PostSoapEnvelope(const QString& url, const QString& soapAction, const QByteArray& body,
                            std::uint32_t timeoutMs) {
    InitializeCurlOnce();
    const ServiceUrl parts = CrackServiceUrl(url);
    const QString shownUrl = parts.GetDisplayUrl();

    auto block = std::make_shared<SendBlock>();
    block->easy.reset(curl_easy_init());
    if (!block->easy)
        throw InetException(QStringLiteral("InternetOpen"), inet_error::kInternalError);

    if (parts.GetRequestUrl().isEmpty())
        throw InetException(QStringLiteral("InternetConnect"), inet_error::kInvalidUrl);
    // The request carries the service password: it never goes out over a connection in the clear.
    if (!parts.IsSecure())
        throw InetException(QStringLiteral("InternetConnect"), inet_error::kPostIsNonSecure);
    block->url = parts.GetRequestUrl().toUtf8();
    block->trustAnchors = t_trustAnchors;

    const QByteArray action = soapAction.toUtf8();
    if (action.contains('\r') || action.contains('\n'))
        throw InetException(QStringLiteral("HttpAddRequestHeaders"), inet_error::kInvalidHeader);
    const QByteArray soapActionHeader = "SOAPAction: \"" + action + '"';
    if (!block->headers.Append("Content-Type: text/xml; charset=utf-8") ||
        !block->headers.Append(soapActionHeader.constData()) || !block->headers.Append("Accept:"))
        throw InetException(QStringLiteral("HttpAddRequestHeaders"), inet_error::kOutOfHandles);

    block->envelope = LessonHarbor::BuildSoapEnvelope(body);
    if (const CURLcode setup = ConfigureTransfer(*block); setup != CURLE_OK)
        throw InetException(QStringLiteral("HttpOpenRequest"), InetErrorFromCurl(setup, 0));
    const long long transferLimit = static_cast<long long>(timeoutMs) + kTransferGraceMs;
    curl_easy_setopt(block->easy.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(transferLimit));

    bool started = true;
    CountWorker(+1);
    try {
        std::thread(SendRequestWorker, block).detach();
    } catch (const std::system_error&) {
        CountWorker(-1);
        started = false;
    }

    std::unique_lock lock(block->mutex);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    const std::shared_ptr<const std::atomic<bool>> cancel = t_cancelFlag;
    while (started && !block->done) {
        const bool cancelled = cancel && cancel->load();
        const auto now = std::chrono::steady_clock::now();
        if (cancelled || now >= deadline) {
            // The worker goes on alone until it sees the flag; it frees the block when it ends.
            block->abort = true;
            if (cancelled)
                throw InetException(QStringLiteral("HttpSendRequest"), inet_error::kOperationCancelled);
            throw InetException(QStringLiteral("Timeout"),
                                QStringLiteral("Connection timeout accessing %1").arg(shownUrl));
        }
        const auto slice =
            cancel ? std::min<std::chrono::steady_clock::duration>(kCancelCheckInterval, deadline - now)
                   : deadline - now;
        block->finished.wait_for(lock, slice);
    }
    if (block->replyTooLarge || block->result == CURLE_FILESIZE_EXCEEDED)
        throw InetException(QStringLiteral("InternetReadFile"),
                            QStringLiteral("The reply from %1 is larger than %2 MB, more than any service "
                                           "sends, so it is refused.")
                                .arg(shownUrl)
                                .arg(kMaxReplyBytes / (1024 * 1024)));
    if (!block->success) {
        const long error = started ? InetErrorFromCurl(block->result, block->verifyResult) : 0;
        throw InetException(block->status == 0 ? QStringLiteral("HttpSendRequest")
                                               : QStringLiteral("InternetReadFile"),
                            error);
    }
    if (block->status <= 0)
        throw InetException(QStringLiteral("HttpSendRequest"),
                            QStringLiteral("Unknown response code returned for url: %1").arg(shownUrl));
    if (block->status != 200) {
        const char* statusText = LookupHttpStatusText(static_cast<std::int32_t>(block->status));
        const QString described = statusText != nullptr ? QString::fromLatin1(statusText)
                                                        : QStringLiteral("HTTP status %1").arg(block->status);
        throw InetException(QString::number(block->status),
                            QStringLiteral("Error %1 accessing %2").arg(described, shownUrl));
    }
    QByteArray reply = ReplyText(block->reply);
    lock.unlock();
    ThrowIfFault(reply);
    return reply;
}

bool WaitForPendingTransfers(std::chrono::milliseconds limit) {
    RunningWorkers& workers = Workers();
    std::unique_lock lock(workers.mutex);
    return workers.changed.wait_for(lock, limit, [&workers] { return workers.count == 0; });
}

ScopedTrustAnchors::ScopedTrustAnchors(const QString& pemFile) : previous_(t_trustAnchors) {
    t_trustAnchors = pemFile.toUtf8();
}

QString ScopedTrustAnchors::Current() {
    return QString::fromUtf8(t_trustAnchors);
}

ScopedTrustAnchors::~ScopedTrustAnchors() {
    t_trustAnchors = previous_;
}

ScopedCancelFlag::ScopedCancelFlag(std::shared_ptr<const std::atomic<bool>> flag)
    : previous_(std::move(t_cancelFlag)) {
    t_cancelFlag = std::move(flag);
}

ScopedCancelFlag::~ScopedCancelFlag() {
    t_cancelFlag = std::move(previous_);
}

} // namespace InetStuff
