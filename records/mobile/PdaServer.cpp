/*
 * The terminals' listener, which runs on a thread of its own. PdaServer::listen starts a QThread,
 * moves a PdaWorker onto it and blocks until the worker's QTcpServer listens or fails. The worker
 * keeps a buffer per socket, reads one CR LF line, checks it with CheckPdaRequest and hands it to
 * the owner's thread with a blocking call. While the handler returns false, it retries every 100
 * ms for up to 30 s. stop sets m_stopping so that pending offers return, has the worker close and
 * delete itself, then quits the thread while pumping events.
 */
#include "records/mobile/PdaServer.h"

#include "platform/ui/Guard.h"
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
#include <cerrno>
#include <sys/socket.h>

namespace {
// This is the longest request line accepted without its CR LF, and also the most bytes buffered
// while no CR LF has arrived.
constexpr int kMaxLine = 64;
// This many connections may be open at once; a new one beyond them is refused unless a sweep frees
// a slot.
constexpr int kMaxConnections = 8;
// A connection must send its line within 10 s of being accepted.
constexpr int kIdleMs = 10000;
constexpr int kBusyWaitMs = 30000;

// The order here is the window's list order and the index of PdaDocumentAt.
const PdaDocument kDocuments[] = {
    {QLatin1Char('1'), "销售出库单", "Sales Bill", "SQLCKXSCheck", "SQLCKXSCheckeDetail", "SQLCKXSCheckeDetailCS",
     "frmCKXSOrder", "PDAPrint/CKXSCheck.frf", "CKXSCheck"},
    {QLatin1Char('2'), "调拨单", "Warehouse allocation bill", "SQLCKMove", "SQLCKMoveDetail", "SQLCKMoveDetailCS",
     "frmCKMove", "PDAPrint/CKMove.frf", "CKMove"},
    {QLatin1Char('3'), "盘点单", "Stock-taking", "SQLCKCheck", "SQLCKCheckeDetail", "SQLCKCheckeDetailCS", "frmCKCheck",
     "PDAPrint/CKCheck.frf", "CKCheck"},
};
} // namespace

const PdaDocument* PdaDocumentOf(QChar type)
{
    for (const PdaDocument& d : kDocuments)
        if (d.type == type)
            return &d;
    return nullptr;
}

// The bound 3 is kDocuments' length; -1 from an empty combo gives null.
const PdaDocument* PdaDocumentAt(int index) { return index >= 0 && index < 3 ? &kDocuments[index] : nullptr; }

QString PdaCaption(const PdaDocument& doc) { return tx(doc.zh, doc.en); }

QString PdaLogText(QChar type, const QString& text)
{
    const PdaDocument* doc = PdaDocumentOf(type);
    return doc ? PdaCaption(*doc) + QLatin1Char(' ') + text : text;
}

QString CheckPdaRequest(const QByteArray& line, PdaRequest& r)
{
    // The whole rest of the line, to its last byte: a CR or LF inside is no
    // part of a number.
    static const QRegularExpression number(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9-]{1,30}")));
    if (line.isEmpty() || !PdaDocumentOf(QLatin1Char(line.at(0))))
        return tx("单据类型无效：", "Unknown document type: ") + QString::fromLatin1(line.left(1).toPercentEncoding());
    // Latin-1 maps each byte to one character. For example, "1XS-001" gives type '1' and number
    // "XS-001", while "1XS 001" fails on the space and a 31-character number fails on length.
    const QString rest = QString::fromLatin1(line.mid(1));
    if (!number.match(rest).hasMatch())
        return PdaLogText(QLatin1Char(line.at(0)), tx("单据号无效：", "Invalid document number: ")
                                                       + QString::fromLatin1(line.mid(1).toPercentEncoding()));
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
        // Created by a call running on the worker's thread, and freed when close deletes it;
        // sockets it hands out are its children, so deleting it frees them too.
        m_server = new QTcpServer(this);
        if (!m_server->listen(QHostAddress(address), quint16(port)))
            return m_server->errorString();
        // Nothing a peer sends may end the listener: what a callback lets
        // through goes to the application's handler.
        connect(m_server, &QTcpServer::newConnection, this, [this] { Guarded([this] { accept(); }); });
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
        // Queued, so the worker never waits for the owner's thread just to log.
        QMetaObject::invokeMethod(m_owner, [o = m_owner, text] { Guarded([&] { o->m_log(text); }); },
                                  Qt::QueuedConnection);
    }
    void accept()
    {
        while (QTcpSocket* s = m_server->nextPendingConnection()) {
            // Dead peers are looked for only when every slot is taken.
            if (m_buffers.size() >= kMaxConnections)
                sweep();
            if (m_buffers.size() >= kMaxConnections) {
                log(tx("连接过多，已断开", "Too many connections, closed"));
                s->abort();
                s->deleteLater();
                continue;
            }
            m_buffers.insert(s, {});
            // The timer is the socket's child, so it goes with the socket; drop finds it with
            // findChild.
            auto* idle = new QTimer(s);
            idle->setSingleShot(true);
            connect(idle, &QTimer::timeout, s,
                    [this, s] { Guarded([&] { refuse(s, tx("等待请求超时", "No request in time")); }); });
            idle->start(kIdleMs);
            connect(s, &QTcpSocket::readyRead, this, [this, s] { Guarded([&] { read(s, false); }); });
            // Closed or reset by the peer: the slot is free at once.
            connect(s, &QTcpSocket::disconnected, this, [this, s] { Guarded([&] { read(s, true); }); });
            connect(s, &QTcpSocket::errorOccurred, this, [this, s] { Guarded([&] { read(s, true); }); });
            // Bytes that arrived before these connections were made are read now.
            read(s, false);
        }
    }
    // Connections whose peer has gone while this thread was busy, before
    // their close was seen: their slots are freed now.
    void sweep()
    {
        for (QTcpSocket* s : m_buffers.keys()) {
            char c;
            // A one-byte peek that does not wait: 0 means the peer closed, and an error other than
            // would-block means a reset; pending data, or no data yet, leaves the connection open.
            const auto n = ::recv(int(s->socketDescriptor()), &c, 1, MSG_PEEK | MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
                read(s, true);
        }
    }
    void read(QTcpSocket* s, bool closed)
    {
        if (!m_buffers.contains(s))
            return;
        QByteArray& buf = m_buffers[s];
        buf += s->readAll();
        // For example, "1XS-001\r\n" gives end 7 and the line "1XS-001"; a 65-byte line, or 65
        // bytes with no CR LF, is refused.
        const int end = int(buf.indexOf("\r\n"));
        if (end > kMaxLine || (end < 0 && buf.size() > kMaxLine))
            return refuse(s, tx("请求过长", "Request too long"));
        // Without CR LF, the buffer is served only once the peer has closed, so closing also ends
        // a request.
        if (end < 0 && !closed)
            return;
        // One line and nothing after its CR LF.
        if (end >= 0 && buf.size() > end + 2)
            return refuse(s, tx("请求行之后还有数据：", "Data after the request line: ")
                                 + QString::fromLatin1(buf.mid(end + 2, kMaxLine).toPercentEncoding()));
        const QByteArray line = end < 0 ? buf : buf.left(end);
        // An empty line, or a close with nothing sent, is dropped without a log line.
        if (line.isEmpty())
            return drop(s);
        PdaRequest r;
        const QString reason = CheckPdaRequest(line, r);
        if (!reason.isEmpty())
            return refuse(s, reason);
        // serve blocks this thread, so other connections wait until this request is handled.
        serve(r);
        drop(s);
    }
    // Offers the request to the user-interface thread until it is taken.
    void serve(const PdaRequest& r)
    {
        QElapsedTimer waited;
        waited.start();
        // m_stopping is atomic because stop sets it from the owner's thread.
        while (!m_owner->m_stopping) {
            bool taken = false;
            QMetaObject::invokeMethod(
                m_owner,
                [o = m_owner, &r, &taken] {
                    // A request whose handling fails is done with; the error
                    // goes to the application's handler (a lost session to
                    // its reconnect) and never back through this call.
                    bool failed = true;
                    Guarded([&] {
                        // During stop every offer counts as taken, so the loop ends.
                        taken = o->m_stopping || o->m_handle(r);
                        failed = false;
                    });
                    if (failed) {
                        taken = true;
                        Guarded([&] { o->m_log(PdaLogText(r.type, tx("未打印：", "Not printed: ") + r.number)); });
                    }
                },
                Qt::BlockingQueuedConnection);
            if (taken)
                return;
            if (waited.elapsed() > kBusyWaitMs) {
                log(PdaLogText(r.type, tx("数据库正忙，未打印：", "Database busy, not printed: ") + r.number));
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
        // A second drop of the same socket, for example from both disconnected and errorOccurred,
        // returns here.
        if (!m_buffers.remove(s))
            return;
        if (auto* idle = s->findChild<QTimer*>())
            idle->stop();
        // Disconnecting the signals first keeps abort's disconnected signal from calling read
        // again.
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
    // A running listener is stopped even when the new settings then fail, so restoring the old one
    // is the caller's task.
    stop();
    // QHostAddress parses only numeric addresses, so a host name is refused here.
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
    // The call blocks until the worker's thread has run the lambda, so error is set when it
    // returns.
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
    // Pumping events serves the worker's blocking offers and queued log lines, which the wait
    // alone would leave stuck.
    while (!m_thread->wait(10))
        QCoreApplication::processEvents();
    delete m_thread;
    m_thread = nullptr;
    m_worker = nullptr;
    m_address.clear();
    m_port = 0;
}

// True from a successful listen until stop, because a failed listen stops again.
bool PdaServer::listening() const { return m_thread != nullptr; }
