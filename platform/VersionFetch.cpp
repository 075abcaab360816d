#include "platform/VersionFetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace dudi {
namespace {

constexpr int kFirstErrorStatus = 400;

FetchResult outcome(FetchStatus status, std::string text = {}, std::string failure = {}) {
    return {status, std::move(text), std::move(failure)};
}

/// One fetch: the reply, its deadline and the text read so far. Lives as a child of the
/// caller's context and deletes itself once it has answered.
class FetchJob final : public QObject {
public:
    FetchJob(QNetworkReply* reply, QObject* context, VersionFetch::Done done)
        : QObject(context), m_reply(reply), m_done(std::move(done)) {
        // Qt would otherwise buffer as much as the server sends.
        m_reply->setReadBufferSize(kVersionTextLimit);
        connect(m_reply, &QNetworkReply::readyRead, this, &FetchJob::readSome);
        connect(m_reply, &QNetworkReply::finished, this, &FetchJob::replyFinished);
        auto* deadline = new QTimer(this);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, this,
                [this] { answer(outcome(FetchStatus::Timeout)); });
        deadline->start(kFetchTimeoutMs);
    }

    ~FetchJob() override {
        if (m_reply) {
            m_reply->disconnect(this);
            m_reply->abort();
            m_reply->deleteLater();
        }
    }

private:
    void readSome() {
        m_text += m_reply->read(kVersionTextLimit - m_text.size());
        if (m_text.size() >= kVersionTextLimit)
            answer(outcome(FetchStatus::Text, m_text.toStdString())); // enough: the rest is dropped
    }

    void replyFinished() {
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && status.toInt() >= kFirstErrorStatus) {
            answer(outcome(FetchStatus::NotFound));
            return;
        }
        if (m_reply->error() != QNetworkReply::NoError) {
            const NetworkError error(m_reply->errorString().toStdString());
            answer(outcome(FetchStatus::Failed, {}, errorMessage("ERROR: ", error)));
            return;
        }
        readSome();
        if (m_text.isEmpty())
            answer(outcome(FetchStatus::NotFound));
        else
            answer(outcome(FetchStatus::Text, m_text.toStdString()));
    }

    void answer(const FetchResult& result) {
        if (m_answered)
            return;
        m_answered = true;
        deleteLater();
        m_done(result);
    }

    QPointer<QNetworkReply> m_reply;
    VersionFetch::Done m_done;
    QByteArray m_text;
    bool m_answered = false;
};

} // namespace

VersionFetch::VersionFetch() = default;
VersionFetch::~VersionFetch() = default;

void VersionFetch::fetch(const std::string& address, QObject* context, Done done) {
    if (!m_manager)
        m_manager = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(QUrl(QString::fromStdString(address), QUrl::StrictMode));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    new FetchJob(m_manager->get(request), context, std::move(done));
}

} // namespace dudi
