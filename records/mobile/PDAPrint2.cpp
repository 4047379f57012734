/*
 * A window that runs the print server for hand-held terminals. FormShow reads the address and port
 * from the configuration file and starts a PdaServer, with HandleRequest as its handler and Log as
 * its logger. Each request loads the document's stored master, lines and, in the English build,
 * colour-size statements into three data sets, filtered by its order number. PrintOrder then
 * prints it with the document's template file. bEditStyleClick runs the same path in design mode
 * on the table's lowest order number, and bSaveSetClick restarts the listener on new settings
 * before writing them back.
 */
#include "records/mobile/PDAPrint2.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "core/printing/ReportPrinting.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/report/DataSetSource.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDesigner.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

HV_WINDOW(TfrmPDAPrint2, "frmPDAPrint2", WindowOpenMode::MdiChild, "frmPDAPrint2", "PDA1");

namespace {
// tx chooses between the two names, so the configuration keys are read and written under the
// section name of the running build.
QString Section() { return tx("服务器配置", "SysSet"); }
// The log keeps one line per outcome; the server's message may span several.
QString OneLine(const std::exception& e) { return QString::fromUtf8(e.what()).section(QLatin1Char('\n'), 0, 0); }
} // namespace

TfrmPDAPrint2::TfrmPDAPrint2(QWidget* parent) : TfrmRootMDI(parent, QStringLiteral("frmPDAPrint2"))
{
    setWindowTitle(tx("PDA打印", "PDA Print"));
    dtsMain = new DataSet(this);
    dtsMain->setObjectName(QStringLiteral("dtsMain"));
    dtsDetail = new DataSet(this);
    dtsDetail->setObjectName(QStringLiteral("dtsDetail"));
    dtsDetailCS = new DataSet(this);
    dtsDetailCS->setObjectName(QStringLiteral("dtsDetailCS"));
    // These aliases tie the lines to frDBDataSet1 and the master to frDBDataSet2.
    frDBDataSet1 = dtsDetail;
    frDBDataSet2 = dtsMain;

    auto* main = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* form = new QFormLayout;
    suiEdit1 = FormRow(form, tx("主机IP", "Host IP"), Named<QLineEdit>(suiForm1, "suiEdit1"));
    suiEdit2 = FormRow(form, tx("主机端口", "Host port"), Named<QLineEdit>(suiForm1, "suiEdit2"));
    left->addLayout(form);
    bSaveSet = AddButton(suiForm1, "bSaveSet", tx("保存设置", "Save settings"), left);
    auto* note = new QLabel(tx("手持PDA可通过WIFI、3G点货并自动打印。", "Hand-held terminals count goods over WIFI or 3G and print automatically."),
                            suiForm1);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: red"));
    left->addWidget(note);
    left->addStretch(1);
    main->addLayout(left);
    Memo1 = Named<QPlainTextEdit>(suiForm1, "Memo1");
    Memo1->setReadOnly(true);
    main->addWidget(Memo1, 1);
    body()->addLayout(main);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(tx("选择打印样式", "Print style"), suiForm1));
    cmbStyle = Named<QComboBox>(suiForm1, "cmbStyle");
    // The loop ends at the first null, so the combo's index always matches PdaDocumentAt's index,
    // which bEditStyleClick relies on.
    for (int i = 0; const PdaDocument* doc = PdaDocumentAt(i); ++i)
        cmbStyle->addItem(PdaCaption(*doc));
    bottom->addWidget(cmbStyle);
    bEditStyle = AddButton(suiForm1, "bEditStyle", tx("修改打印样式", "Edit print style"), bottom);
    bottom->addStretch(1);
    body()->addLayout(bottom);
    connect(bSaveSet, &QPushButton::clicked, this, [this] { Guarded([this] { bSaveSetClick(); }); });
    connect(bEditStyle, &QPushButton::clicked, this, [this] { Guarded([this] { bEditStyleClick(); }); });
}

// Stopping first lets the worker's pending calls be served while the log widget they write to
// still exists.
TfrmPDAPrint2::~TfrmPDAPrint2() { TcpServer1.reset(); }

std::unique_ptr<PdaServer> TfrmPDAPrint2::makeServer()
{
    // Terminal requests always run in print mode (Design false); both callbacks run on this
    // window's thread.
    return std::make_unique<PdaServer>([this](const PdaRequest& r) { return HandleRequest(r, false); },
                                       [this](const QString& text) { Log(text); });
}

void TfrmPDAPrint2::FormShow()
{
    TfrmRootMDI::FormShow();
    // Refused by the rights check: the window closes without listening.
    if (viewRightMissing())
        return;
    QString ip, port;
    // Both values are read as text; if either is empty, the server stays off and the edits stay
    // blank.
    ReadIniValue(Ctx.ConfigIniFile, Section(), QStringLiteral("IP"), ip);
    ReadIniValue(Ctx.ConfigIniFile, Section(), QStringLiteral("Port"), port);
    if (ip.isEmpty() || port.isEmpty()) {
        ShowInfoMsg(tx("请设置IP和端口！", "Please set the server IP and Port！"));
        return;
    }
    suiEdit1->setText(ip);
    suiEdit2->setText(port);
    auto server = makeServer();
    // A port that is not a number becomes 0 through toInt, and PdaServer::listen refuses it with
    // its range message.
    const QString error = server->listen(ip, port.toInt());
    if (!error.isEmpty()) {
        Log(tx("出错原因：", "Error：") + error);
        return;
    }
    // TcpServer1 is set only after a successful listen, so a null TcpServer1 means nothing is
    // listening.
    TcpServer1 = std::move(server);
}

void TfrmPDAPrint2::FormClose()
{
    // The listener stops before the base close, so no request is handled during teardown.
    TcpServer1.reset();
    TfrmRootMDI::FormClose();
}

void TfrmPDAPrint2::Log(const QString& text)
{
    // Each line starts with the local date and time to the second, followed by a space.
    Memo1->appendPlainText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + text);
}

void TfrmPDAPrint2::SetReportVariables(report::Report& report)
{
    TfrmRootMDI::SetReportVariables(report);
    // Nobody is at the window to answer a message: the log names them.
    report.onUndrawnBarcodes([this](const QList<report::UndrawnBarcode>& codes) {
        // m_serving is the request HandleRequest stored before printing, so each line names its
        // order number.
        for (const report::UndrawnBarcode& code : codes)
            Log(PdaLogText(m_serving.type, tx("条码留空：", "Barcode left blank: ") + m_serving.number
                                              + tx("，", ", ") + code.describe()));
    });
}

bool TfrmPDAPrint2::CanPrint()
{
    // Only whether dtsMain is open is checked here; HandleRequest itself turns away an empty
    // master outside design mode.
    if (dtsMain->active())
        return true;
    ShowInfoMsg(tx("没有可打印的数据！", "No data to print!"));
    return false;
}

QString TfrmPDAPrint2::statement(const char* key)
{
    // The key is bound as a parameter. A null result converts to an empty string and throws, just
    // like a blank statement.
    const QString sql = Db().scalar(QStringLiteral("SELECT DataSQL FROM %1 WHERE DataNo = ?").arg(byBuild("XTSqlData")),
                                    {QString::fromLatin1(key)})
                            .toString();
    if (sql.trimmed().isEmpty())
        throw report::ReportError(tx("没有SQL语句：", "No SQL statement: ") + QString::fromLatin1(key));
    return sql;
}

bool TfrmPDAPrint2::HandleRequest(const PdaRequest& r, bool Design)
{
    // Never inside the operator's own work on the shared connection.
    if (Db().inTransaction())
        return false;
    // An unknown type counts as taken (true), so the worker stops offering it.
    const PdaDocument* doc = PdaDocumentOf(r.type);
    if (!doc)
        return true;
    // It is set before any report work, so SetReportVariables' barcode callback can name this
    // request.
    m_serving = r;
    // Each line names the request it is about.
    auto log = [&](const QString& outcome) { Log(PdaLogText(r.type, outcome)); };
    auto failed = [&](const QString& reason) {
        // In design mode the reason stands alone. From a terminal it gets the prefix "Not printed:
        // XS-001, " and then PdaLogText's document caption in front.
        log(Design ? reason : tx("未打印：", "Not printed: ") + r.number + tx("，", ", ") + reason);
    };
    try {
        const QString master = statement(doc->masterSql), lines = statement(doc->linesSql);
        // Each stored statement is completed with this filter, so it must end where a where clause
        // may follow and must call the order's table a.
        dtsMain->open(master + QStringLiteral(" where a.OrderNo = ?"), {r.number});
        dtsDetail->open(lines + QStringLiteral(" where a.OrderNo = ?"), {r.number});
        // Closing first keeps an earlier request's colour-size rows from being bound; outside the
        // English build it stays closed, so PrintOrder skips frDBDataSet3.
        dtsDetailCS->close();
        if (Build::english()) {
            const QString byColourSize = statement(doc->colourSizeSql);
            dtsDetailCS->open(byColourSize + QStringLiteral(" where a.OrderNo = ?"), {r.number});
            // The sort is applied only when both columns exist, because the statement is stored
            // data.
            if (dtsDetailCS->findField(QStringLiteral("ColorName")) && dtsDetailCS->findField(QStringLiteral("SizeName")))
                dtsDetailCS->setSort(QStringLiteral("ORderNo,SerialNo,ColorName,SizeName"));
        }
        // In design mode an empty master is allowed, so a template can be edited without a
        // document.
        if (dtsMain->isEmpty() && !Design) {
            log(tx("单据不存在：", "No such document: ") + r.number);
            return true;
        }
        PrintOrder(*doc, Design);
        if (!Design)
            log(tx("打印成功：", "Printed:") + r.number);
    } catch (const DbError& e) {
        failed(OneLine(e));
        // The failure is logged before a lost session is rethrown. Other database errors end here
        // and return true, so the request is not offered again.
        RethrowIfSessionLost(e);
    } catch (const report::ReportError& e) {
        failed(e.message());
    }
    return true;
}

void TfrmPDAPrint2::PrintOrder(const PdaDocument& doc, bool Design)
{
    // Read from the user's edited copy or the shipped one; saved where he may write.
    const QString name = QString::fromLatin1(doc.file);
    // A non-empty RunTimeFile result wins; otherwise the name, such as PDAPrint/CKMove.frf, is
    // taken below the program folder.
    const QString found = RunTimeFile(name);
    const QString path = found.isEmpty() ? QDir(ProgramFolder()).filePath(name) : found;
    QFile file(path);
    const bool exists = file.exists();
    // Printing needs the file; design mode starts from an empty template instead.
    if (!exists && !Design)
        throw report::ReportError(tx("打印样式不存在：", "No print style: ") + path);
    QByteArray bytes;
    if (exists) {
        if (!file.open(QIODevice::ReadOnly))
            throw report::ReportError(file.errorString());
        bytes = file.readAll();
    }
    report::Report rep(exists ? report::ReportTemplate::fromXml(bytes) : report::ReportTemplate());
    BindWindowData(rep, dtsDetail, dtsMain);
    if (dtsDetailCS->active())
        rep.bind(QStringLiteral("frDBDataSet3"), std::make_shared<report::DataSetSource>(*dtsDetailCS));
    SetReportVariables(rep);
    if (!Design) {
        PrintDirect(rep, this);
        return;
    }
    // A missing file is designed anew under its name. Every workstation
    // printing from this folder prints with it: rewriting it takes the
    // module's 修改 right.
    report::ReportDesigner designer(rep, this);
    connect(&designer, &report::ReportDesigner::saved, this, [this, name](const QByteArray& saved, const QString&) {
        // The right is checked at each save, not when the designer opens, so a user without it may
        // still view and try a template.
        if (!WriteRightOrSay(strModuleNo, QStringLiteral("bEdit")))
            return;
        // The file is written to WritableFile's path for the name, which may differ from the path
        // it was read from; a failed open or a short write shows the file's error.
        QFile out(WritableFile(name));
        if (!out.open(QIODevice::WriteOnly) || out.write(saved) != saved.size())
            ShowErrorMsg(out.errorString());
    });
    // exec blocks until the designer closes, and the data sets stay on the sample order meanwhile.
    designer.exec();
}

void TfrmPDAPrint2::bEditStyleClick()
{
    // With an empty list, currentIndex is -1 and PdaDocumentAt returns null.
    const PdaDocument* doc = PdaDocumentAt(cmbStyle->currentIndex());
    if (!doc)
        return;
    QString sample;
    try {
        // The table name comes from the fixed document list. If the table is empty, min gives
        // null, sample is empty and the designer opens with an empty master.
        sample = Db().scalar(QStringLiteral("SELECT min(OrderNo) AS OrderNo FROM %1").arg(QString::fromLatin1(doc->table)))
                     .toString();
    } catch (const DbError& e) {
        // The document's tables may not exist in this account set yet.
        RethrowIfSessionLost(e);
        Log(PdaLogText(doc->type, OneLine(e)));
        return;
    }
    // The return value is not used; while the connection is in a transaction, nothing opens and
    // nothing is logged.
    HandleRequest({doc->type, sample}, true);
}

void TfrmPDAPrint2::bSaveSetClick()
{
    // The settings are the build folder's, and the server restarts on them.
    if (!WriteRightOrSay(strModuleNo, QStringLiteral("bEdit")))
        return;
    const QString ip = suiEdit1->text().trimmed(), portText = suiEdit2->text().trimmed();
    if (ip.isEmpty()) {
        ShowInfoMsg(tx("请输入IP", "Please input IP"));
        suiEdit1->setFocus();
        return;
    }
    if (portText.isEmpty()) {
        ShowInfoMsg(tx("请输入Port", "Please input Port"));
        suiEdit2->setFocus();
        return;
    }
    // Trace for "80a": number is false and port 0, so same is false, listen refuses 0, the old
    // listener is restored and the file is left unchanged.
    bool number = false;
    const int port = portText.toInt(&number);
    // Unchanged settings keep the running listener and only rewrite the file.
    const bool same = TcpServer1 && TcpServer1->address() == ip && TcpServer1->port() == port;
    if (!same) {
        // The old listener stops first, so the new one may take the same
        // port on an address that covers it (one interface and 0.0.0.0 either
        // way); when the new one fails the old one listens again.
        const QString oldIp = TcpServer1 ? TcpServer1->address() : QString();
        const int oldPort = TcpServer1 ? TcpServer1->port() : 0;
        TcpServer1.reset();
        auto server = makeServer();
        const QString error = server->listen(ip, number ? port : 0);
        if (!error.isEmpty()) {
            if (!oldIp.isEmpty()) {
                auto old = makeServer();
                if (old->listen(oldIp, oldPort).isEmpty())
                    TcpServer1 = std::move(old);
            }
            ShowErrorMsg(tx("出错原因：", "Error：") + error);
            return;
        }
        TcpServer1 = std::move(server);
    }
    // These are written only after a listener accepted the values or they matched the running one.
    WriteIniValue(Ctx.ConfigIniFile, Section(), QStringLiteral("IP"), ip);
    WriteIniValue(Ctx.ConfigIniFile, Section(), QStringLiteral("Port"), QString::number(port));
}
