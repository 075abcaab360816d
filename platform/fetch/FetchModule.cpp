// The web fetch module: one GET over QNetworkAccessManager with a deadline and a size bound.

#include "platform/fetch/FetchModule.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int kFirstErrorStatus = 400;

QNetworkAccessManager* manager() {
    // One for the whole run, going with the application.
    static QNetworkAccessManager* shared = new QNetworkAccessManager(QCoreApplication::instance());
    return shared;
}

} // namespace

struct DudiFetch : QObject {
    DudiFetch(QNetworkReply* reply, int timeoutMs, qint64 limit, DudiFetchDoneFn done, void* caller)
        : m_reply(reply), m_limit(limit), m_done(done), m_caller(caller) {
        // Qt would otherwise buffer as much as the server sends.
        m_reply->setReadBufferSize(m_limit);
        connect(m_reply, &QNetworkReply::readyRead, this, &DudiFetch::readSome);
        connect(m_reply, &QNetworkReply::finished, this, &DudiFetch::replyFinished);
        auto* deadline = new QTimer(this);
        deadline->setSingleShot(true);
        // A coarse timer may fire up to 5 % early; the check waits its full two seconds.
        deadline->setTimerType(Qt::PreciseTimer);
        connect(deadline, &QTimer::timeout, this, [this] { answer(DudiFetchTimeout); });
        deadline->start(timeoutMs);
    }

    ~DudiFetch() override {
        if (!m_reply)
            return; // the manager went first, at the end of the program
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }

    void readSome() {
        m_text += m_reply->read(m_limit - m_text.size());
        if (m_text.size() >= m_limit)
            answer(DudiFetchText); // enough: the rest is dropped
    }

    void replyFinished() {
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && status.toInt() >= kFirstErrorStatus) {
            answer(DudiFetchNotFound);
        } else if (m_reply->error() != QNetworkReply::NoError) {
            m_text = m_reply->errorString().toUtf8();
            answer(DudiFetchFailed);
        } else {
            readSome();
            answer(m_text.isEmpty() ? DudiFetchNotFound : DudiFetchText);
        }
    }

    void answer(int status) {
        if (m_answered)
            return;
        m_answered = true;
        deleteLater();
        const bool withText = status == DudiFetchText || status == DudiFetchFailed;
        m_done(m_caller, status, withText ? m_text.constData() : "", withText ? m_text.size() : 0);
    }

    QPointer<QNetworkReply> m_reply;
    qint64 m_limit;
    DudiFetchDoneFn m_done;
    void* m_caller;
    QByteArray m_text;
    bool m_answered = false;
};

extern "C" {

Q_DECL_EXPORT DudiFetch* dudi_fetch_start(const char* address, int timeoutMs, long long limit,
                                          DudiFetchDoneFn done, void* caller) {
    QNetworkRequest request(QUrl(QString::fromUtf8(address), QUrl::StrictMode));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    return new DudiFetch(manager()->get(request), timeoutMs, limit, done, caller);
}

Q_DECL_EXPORT void dudi_fetch_cancel(DudiFetch* fetch) {
    delete fetch;
}

} // extern "C"
