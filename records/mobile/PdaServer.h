#pragma once
// The hand-held terminals' print requests: a listener on a thread of its own
// reads one line per connection and hands each valid request to the
// user-interface thread, one at a time in arrival order.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>

class QThread;

struct PdaRequest {
    QChar type;     // '1' delivery, '2' transfer, '3' stocktake
    QString number; // as sent, untrimmed
};

// The document kinds a terminal may ask for.
struct PdaDocument {
    QChar type;
    const char* zh; // the list entry of the window, in each build
    const char* en;
    const char* masterSql; // stored-SQL keys
    const char* linesSql;
    const char* colourSizeSql; // the lines by colour and size, English build only
    const char* windowName; // the document window whose template it is
    const char* file;       // below the program folder
    const char* table;      // the sample for the template editor
};
const PdaDocument* PdaDocumentOf(QChar type);
const PdaDocument* PdaDocumentAt(int index); // list order of the window
QString PdaCaption(const PdaDocument& doc);   // "销售出库单"

// A log line's words about a request of the type: its document kind in
// front ("销售出库单 打印成功：XS-001"), none for a type no kind has.
QString PdaLogText(QChar type, const QString& text);

// Checks a request line (without its CR LF); the reason it is refused, or empty.
QString CheckPdaRequest(const QByteArray& line, PdaRequest& r);

class PdaWorker;

// One listener. Handle runs on the thread that made the server (the
// user-interface thread) and returns false while the shared connection is
// busy: the request then waits and is offered again, for 30 s at most. Log
// also runs there.
class PdaServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(const PdaRequest&)>;
    using Logger = std::function<void(const QString&)>;
    PdaServer(Handler handle, Logger log, QObject* parent = nullptr);
    ~PdaServer() override;

    // Starts listening; the reason it could not, or empty.
    QString listen(const QString& address, int port);
    void stop();
    bool listening() const;
    QString address() const { return m_address; }
    int port() const { return m_port; }

private:
    friend class PdaWorker;
    Handler m_handle;
    Logger m_log;
    QThread* m_thread = nullptr;
    PdaWorker* m_worker = nullptr;
    QString m_address;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
};
