#include "app/packages/agent_harness/web/fetch_types.h"

#include "app/packages/agent_harness/web/page_loader.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <qcoro/qcorosignal.h>

namespace tessarin::agent_harness {

namespace {

    QByteArray const browserAgent = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                                    "Chrome/131.0.0.0 Safari/537.36";

    constexpr int maxRedirects = 5;

    bool isRedirect(int status)
    {
        return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    }

    QCoro::Task<std::optional<FetchFailure>> checkDestination(QUrl url, std::optional<AddressPolicy> policy)
    {
        QString const scheme = url.scheme().toLower();
        if (scheme != u"http" && scheme != u"https")
            co_return FetchFailure { FetchFailureKind::refused, refusedAddressText };
        if (!policy)
            co_return std::nullopt;
        std::optional<QString> const refusal = co_await checkFetchAddress(url, *policy);
        if (!refusal)
            co_return std::nullopt;
        co_return FetchFailure {
            *refusal == refusedAddressText ? FetchFailureKind::refused : FetchFailureKind::transport, *refusal
        };
    }

} // namespace

QString decodeWebBody(QByteArray const& bytes, QByteArray const& contentTypeHeader)
{
    static QRegularExpression const charset(
        QStringLiteral("charset\\s*=\\s*\"?([\\w-]+)\"?"), QRegularExpression::CaseInsensitiveOption);
    auto const match = charset.match(QString::fromLatin1(contentTypeHeader));
    if (match.hasMatch()) {
        QString const name = match.captured(1).toLower();
        if (name == u"iso-8859-1" || name == u"latin1")
            return QString::fromLatin1(bytes);
    }
    return QString::fromUtf8(bytes);
}

QString mediaTypeOf(QByteArray const& contentTypeHeader)
{
    QByteArray type = contentTypeHeader;
    qsizetype const semicolon = type.indexOf(';');
    if (semicolon >= 0)
        type.truncate(semicolon);
    return QString::fromLatin1(type).trimmed().toLower();
}

PageLoader::PageLoader(QNetworkAccessManager& network, HttpFetchRequest const& request, FetchLimits const& limits)
    : m_network(network)
    , m_request(request)
    , m_limits(limits)
{
    m_idle.setSingleShot(true);
    m_whole.setSingleShot(true);
    connect(&m_idle, &QTimer::timeout, this, [this] { fail(FetchFailureKind::timeout, QString()); });
    connect(&m_whole, &QTimer::timeout, this, [this] { fail(FetchFailureKind::timeout, QString()); });
}

PageLoader::~PageLoader()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void PageLoader::start()
{
    QNetworkRequest request(m_request.url);
    for (auto const& [name, value] : m_request.headers)
        request.setRawHeader(name, value);
    // Redirects are followed by the caller, hop by hop, so that every hop's destination is
    // checked before anything is sent to it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_reply = m_network.sendCustomRequest(request, m_request.method, m_request.body);
    connect(m_reply, &QNetworkReply::readyRead, this, &PageLoader::onReadyRead);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] { m_idle.start(m_limits.timeout); });
    connect(m_reply, &QNetworkReply::finished, this, &PageLoader::onFinished);
    m_idle.start(m_limits.timeout);
    m_whole.start(m_limits.whole);
    if (m_limits.token) {
        QPointer<PageLoader> self(this);
        m_limits.token->addCallback([self] {
            if (self)
                self->fail(FetchFailureKind::cancelled, QString());
        });
    }
}

void PageLoader::onReadyRead()
{
    if (isDone() || !m_reply)
        return;
    m_idle.start(m_limits.timeout);
    QByteArray const chunk = m_reply->readAll();
    qint64 const room = m_limits.maxBytes - m_body.size();
    if (chunk.size() <= room) {
        m_body += chunk;
        return;
    }
    // The rest of the answer is abandoned at the cap.
    m_body += chunk.left(room);
    m_truncated = true;
    finish(page());
}

void PageLoader::onFinished()
{
    if (isDone() || !m_reply)
        return;
    onReadyRead();
    if (isDone())
        return;
    QNetworkReply::NetworkError const error = m_reply->error();
    bool const answered = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (answered)
        m_location = m_reply->rawHeader("location");
    // Errors below 100 are the network's (refused, reset, too many redirects); above it the
    // server answered, and its status is for the caller to judge.
    if (error == QNetworkReply::NoError || (answered && int(error) >= 100)) {
        finish(page());
        return;
    }
    fail(error == QNetworkReply::TimeoutError ? FetchFailureKind::timeout : FetchFailureKind::transport,
        m_reply->errorString());
}

WebPage PageLoader::page() const
{
    WebPage page;
    page.url = m_request.url;
    page.requestUrl = m_reply ? m_reply->url() : m_request.url;
    page.statusCode = m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
    QByteArray const contentType = m_reply ? m_reply->rawHeader("content-type") : QByteArray();
    page.contentType = mediaTypeOf(contentType);
    page.body = decodeWebBody(m_body, contentType);
    page.truncated = m_truncated;
    return page;
}

void PageLoader::fail(FetchFailureKind kind, QString message)
{
    if (kind == FetchFailureKind::cancelled && m_limits.token)
        message = m_limits.token->reason().value_or(QString());
    finish(std::unexpected(FetchFailure { kind, std::move(message) }));
}

void PageLoader::finish(FetchOutcome outcome)
{
    if (isDone())
        return;
    m_outcome = std::move(outcome);
    m_idle.stop();
    m_whole.stop();
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    Q_EMIT done();
}

QCoro::Task<FetchOutcome> fetchHttp(
    QNetworkAccessManager& network, HttpFetchRequest const& request, FetchLimits const& limits)
{
    if (limits.token && limits.token->isCancelled())
        co_return std::unexpected(
            FetchFailure { FetchFailureKind::cancelled, limits.token->reason().value_or(QString()) });
    auto const deadline = std::chrono::steady_clock::now() + limits.whole;
    HttpFetchRequest hop = request;
    for (int redirects = 0;; ++redirects) {
        std::optional<FetchFailure> const refused = co_await checkDestination(hop.url, limits.policy);
        if (refused)
            co_return std::unexpected(*refused);
        FetchLimits hopLimits = limits;
        hopLimits.whole = std::max(std::chrono::milliseconds(1),
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
        auto loader = std::make_unique<PageLoader>(network, hop, hopLimits);
        loader->start();
        if (!loader->isDone())
            co_await qCoro(loader.get(), &PageLoader::done);
        FetchOutcome outcome = loader->outcome();
        if (!outcome || !limits.followRedirects || !isRedirect(outcome->statusCode) || loader->location().isEmpty()) {
            if (outcome)
                outcome->url = request.url;
            co_return outcome;
        }
        if (redirects == maxRedirects)
            co_return std::unexpected(
                FetchFailure { FetchFailureKind::transport, QStringLiteral("too many redirects") });
        QUrl const next = hop.url.resolved(QUrl::fromEncoded(loader->location()));
        // Like browsers: a 303, and a 301 or 302 after anything but GET, continue as a GET.
        if (outcome->statusCode == 303
            || ((outcome->statusCode == 301 || outcome->statusCode == 302) && hop.method != "GET")) {
            hop.method = "GET";
            hop.body.clear();
        }
        hop.url = next;
    }
}

QCoro::Task<FetchOutcome> loadWebPage(QNetworkAccessManager& network, QUrl url, FetchLimits const& limits)
{
    auto request = std::make_shared<HttpFetchRequest>();
    request->url = url;
    request->headers = {
        { "User-Agent", browserAgent },
        { "Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,text/plain;q=0.8,*/*;q=0.5" },
        { "Accept-Language", "en-US,en;q=0.5" },
    };
    FetchOutcome outcome = co_await fetchHttp(network, *request, limits);
    co_return outcome;
}

} // namespace tessarin::agent_harness
