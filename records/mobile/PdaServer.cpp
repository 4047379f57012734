#include "records/mobile/PdaServer.h"

#include "platform/ui/Text.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace {
constexpr int kMaxLine = 64;
constexpr int kMaxConnections = 8;
constexpr int kIdleMs = 10000;
constexpr int kBusyWaitMs = 30000;

const PdaDocument kDocuments[] = {
    {QLatin1Char('1'), "SQLCKXSCheck", "SQLCKXSCheckeDetail", "frmCKXSOrder", "PDAPrint/CKXSCheck.frf", "CKXSCheck"},
    {QLatin1Char('2'), "SQLCKMove", "SQLCKMoveDetail", "frmCKMove", "PDAPrint/CKMove.frf", "CKMove"},
    {QLatin1Char('3'), "SQLCKCheck", "SQLCKCheckeDetail", "frmCKCheck", "PDAPrint/CKCheck.frf", "CKCheck"},
};
} // namespace

const PdaDocument* PdaDocumentOf(QChar type)
{
    for (const PdaDocument& d : kDocuments)
        if (d.type == type)
            return &d;
    return nullptr;
}

const PdaDocument* PdaDocumentAt(int index) { return index >= 0 && index < 3 ? &kDocuments[index] : nullptr; }

QString CheckPdaRequest(const QByteArray& line, PdaRequest& r)
{
    static const QRegularExpression number(QStringLiteral("^[A-Za-z0-9-]{1,30}$"));
    if (line.isEmpty() || !PdaDocumentOf(QLatin1Char(line.at(0))))
        return tx("单据类型无效：", "Unknown document type: ") + QString::fromLatin1(line.left(1).toPercentEncoding());
    const QString rest = QString::fromLatin1(line.mid(1));
    if (!number.match(rest).hasMatch())
        return tx("单据号无效：", "Invalid document number: ") + QString::fromLatin1(line.mid(1).toPercentEncoding());
    r.type = QLatin1Char(line.at(0));
    r.number = rest;
    return {};
}

// Lives on the listener's thread.
class PdaWorker : public QObject {
public:
    PdaWorker(PdaServer* owner) : m_owner(owner) {}

    QString listen(const QString& address, int port)
    {
        m_server = new QTcpServer(this);
        if (!m_server->listen(QHostAddress(address), quint16(port)))
            return m_server->errorString();
        connect(m_server, &QTcpServer::newConnection, this, [this] { accept(); });
        return {};
    }
    void close()
    {
        for (QTcpSocket* s : m_buffers.keys())
            s->abort();
        delete m_server;
        m_server = nullptr;
    }

private:
    void log(const QString& text)
    {
        QMetaObject::invokeMethod(m_owner, [o = m_owner, text] { o->m_log(text); }, Qt::QueuedConnection);
    }
    void accept()
    {
        while (QTcpSocket* s = m_server->nextPendingConnection()) {
            if (m_buffers.size() >= kMaxConnections) {
                log(tx("连接过多，已断开", "Too many connections, closed"));
                s->abort();
                s->deleteLater();
                continue;
            }
            m_buffers.insert(s, {});
            auto* idle = new QTimer(s);
            idle->setSingleShot(true);
            connect(idle, &QTimer::timeout, s, [this, s] { refuse(s, tx("等待请求超时", "No request in time")); });
            idle->start(kIdleMs);
            connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s, false); });
            connect(s, &QTcpSocket::disconnected, this, [this, s] { read(s, true); });
            read(s, false);
        }
    }
    void read(QTcpSocket* s, bool closed)
    {
        if (!m_buffers.contains(s))
            return;
        QByteArray& buf = m_buffers[s];
        buf += s->readAll();
        const int end = int(buf.indexOf("\r\n"));
        if (end > kMaxLine || (end < 0 && buf.size() > kMaxLine))
            return refuse(s, tx("请求过长", "Request too long"));
        if (end < 0 && !closed)
            return;
        const QByteArray line = end < 0 ? buf : buf.left(end);
        if (line.isEmpty())
            return drop(s);
        PdaRequest r;
        const QString reason = CheckPdaRequest(line, r);
        if (!reason.isEmpty())
            return refuse(s, reason);
        serve(r);
        drop(s);
    }
    // Offers the request to the user-interface thread until it is taken.
    void serve(const PdaRequest& r)
    {
        QElapsedTimer waited;
        waited.start();
        while (!m_owner->m_stopping) {
            bool taken = false;
            QMetaObject::invokeMethod(
                m_owner, [o = m_owner, &r, &taken] { taken = o->m_stopping || o->m_handle(r); },
                Qt::BlockingQueuedConnection);
            if (taken)
                return;
            if (waited.elapsed() > kBusyWaitMs) {
                log(tx("数据库正忙，未打印：", "Database busy, not printed: ") + r.number);
                return;
            }
            QThread::msleep(100);
        }
    }
    void refuse(QTcpSocket* s, const QString& reason)
    {
        log(reason);
        drop(s);
    }
    void drop(QTcpSocket* s)
    {
        if (!m_buffers.remove(s))
            return;
        if (auto* idle = s->findChild<QTimer*>())
            idle->stop();
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }

    PdaServer* m_owner;
    QTcpServer* m_server = nullptr;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

PdaServer::PdaServer(Handler handle, Logger log, QObject* parent)
    : QObject(parent), m_handle(std::move(handle)), m_log(std::move(log))
{
}

PdaServer::~PdaServer() { stop(); }

QString PdaServer::listen(const QString& address, int port)
{
    stop();
    if (QHostAddress(address).isNull())
        return tx("IP地址无效：", "Invalid IP address: ") + address;
    if (port < 1 || port > 65535)
        return tx("端口必须为1到65535之间的整数！", "The port must be a whole number from 1 to 65535!");
    m_stopping = false;
    m_thread = new QThread;
    m_worker = new PdaWorker(this);
    m_worker->moveToThread(m_thread);
    m_thread->start();
    QString error;
    QMetaObject::invokeMethod(m_worker, [&] { error = m_worker->listen(address, port); }, Qt::BlockingQueuedConnection);
    if (!error.isEmpty()) {
        stop();
        return error;
    }
    m_address = address;
    m_port = port;
    return {};
}

void PdaServer::stop()
{
    if (!m_thread)
        return;
    // The worker may be waiting for this thread: keep serving its calls
    // (they now return at once) until it has closed.
    m_stopping = true;
    QMetaObject::invokeMethod(m_worker, [w = m_worker] {
        w->close();
        delete w;
        QThread::currentThread()->quit();
    }, Qt::QueuedConnection);
    while (!m_thread->wait(10))
        QCoreApplication::processEvents();
    delete m_thread;
    m_thread = nullptr;
    m_worker = nullptr;
    m_address.clear();
    m_port = 0;
}

bool PdaServer::listening() const { return m_thread != nullptr; }
