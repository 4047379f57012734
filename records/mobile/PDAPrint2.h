#pragma once
#include "core/windows/RootFamily.h"
#include "records/mobile/PdaServer.h"
#include <memory>

class DataSet;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The print server of the hand-held terminals: listens while the window is
// open, prints each requested document with its template and logs the outcome.
class TfrmPDAPrint2 : public TfrmRootMDI {
    Q_OBJECT
public:
    explicit TfrmPDAPrint2(QWidget* parent = nullptr);
    ~TfrmPDAPrint2() override;

    QLineEdit *suiEdit1, *suiEdit2; // address, port
    QPushButton *bSaveSet, *bEditStyle;
    QComboBox* cmbStyle;
    QPlainTextEdit* Memo1;
    DataSet *dtsMain, *dtsDetail;
    DataSet* dtsDetailCS; // the lines by colour and size (English build), "frDBDataSet3" of the templates
    std::unique_ptr<PdaServer> TcpServer1;

    // One request; false while the shared connection is in a transaction.
    bool HandleRequest(const PdaRequest& r, bool Design);
    void PrintOrder(const PdaDocument& doc, bool Design);
    void bSaveSetClick();
    void bEditStyleClick();
    // A line of the log, after the time.
    void Log(const QString& text);
    bool CanPrint() override;
    void SetReportVariables(report::Report& report) override;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    std::unique_ptr<PdaServer> makeServer();
    // The stored statement of key; a missing one throws its refusal.
    QString statement(const char* key);
    PdaRequest m_serving; // the request being handled, for what its report says
};
