#pragma once
#include "core/windows/RootFamily.h"
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <utility>
#include <vector>

class DBGrid;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;
class TfrmRootReport;

// One control of a query window's filter panel: its name, what it is, its
// field (Hint), caption (HelpKeyword, both builds), operator code (Tag) and
// lookup kind (HelpContext).
struct ReportControlDef {
    enum class Type { Edit, Combo, Date, Check, Button };
    const char* name;
    Type type;
    const char* field = "";
    const char* zh = "";
    const char* en = "";
    int code = 0;
    int kind = 0;
    bool hidden = false;
    std::vector<const char*> items = {}; // combo box items, as stored
    std::vector<const char*> itemsEn = {}; // the English build's, when they differ
};

// A query window as data: the row of its area's window table plus its form
// (the panel's controls in order, drill-down and parameters).
struct QueryWindowDef {
    const char* className;
    const char* formName; // objectName, ModuleNo, rights and template key
    const char* zh;
    const char* en;
    const char* sqlKey;
    int viewType = 0;          // 1 total, 2 detail, 0 none
    const char* dateField = ""; // field of the current-month condition; "" none
    const char* fixedCondition = "";
    std::vector<const char*> footer = {}; // label column, then the summed ones
    std::vector<ReportControlDef> controls = {};
    // Drill-down. A total opens drillTarget with its condition and
    // drillKeyField = the row's drillKeyColumn; a detail opens the document
    // window named by documentForm for the row (OpenOrderNo := drillKeyColumn).
    const char* drillTarget = "";
    const char* drillKeyColumn = "";
    const char* drillKeyField = "";
    std::vector<const char*> copiedControls = {}; // copied into the target
    std::function<QString(const TfrmRootReport&)> documentForm = {};
    std::vector<const char*> costColumns = {};
    const char* menu = "";
    // Named parameters instead of "%s": the window opens empty and its
    // query binds them (queryParameters).
    bool parameters = false;
    // The English build's wording of the current month where a window has
    // its own.
    const char* monthExplainEn = "[ Time:This month ]";
    // A total's drill-down also writes values of the chosen row into the
    // target's edits: {column, edit}.
    std::vector<std::pair<const char*, const char*>> copiedColumns = {};
    // The English build's footer where it has its own.
    std::vector<const char*> footerEn = {};
    // A detail whose rows are of several document kinds opens the window of
    // the row's kind, its code (XTOrderKind) in this column.
    const char* documentKindColumn = "";
    // The English build's name of the window in the operation log, where
    // its caption stays Chinese there.
    const char* logNameEn = "";
};

// The query window: a stored SQL text whose one "%s" receives the whole
// condition, a filter panel, period shortcuts, the advanced condition
// dialog, footer sums, drill-down, printing and export. Built from its row;
// subclasses only for logic of their own.
class TfrmRootReport : public TfrmRootMDI {
    Q_OBJECT
public:
    TfrmRootReport(QWidget* parent, const QueryWindowDef& def);
    ~TfrmRootReport() override;

    const QueryWindowDef& def() const { return m_def; }

    QString strReportSQL;    // ReportSQL
    QString strQuerystr;     // Querystr: kept parenthesised; empty reads " 1=1 "
    QString strFixQueryStr;  // FixQueryStr
    QString strQueryExplain; // QueryExplain
    QStringList slstSumFields; // SumFieldsList; empty: no footer
    int intViewFormType = 0; // ViewFormType
    QString strSupplierTypeNo, strClientTypeNo, strGoodsTypeNo;

    DataSet* dtsReport;
    DBGrid* dbgReport;
    QToolBar* suitbHead;
    QToolButton *suitbAdd, *bbtCC, *bbtBB, *bbtAA, *suitbPrint, *suitbExcel, *tbWord, *tbB, *tbC, *suitbQuit;
    QMenu *suiQaueryType, *suipopDateTime;
    QWidget* pnlSimpleQuery;
    QPushButton* suiBtQuery;
    QWidget* pnlQueryExplain;
    QLabel* lblExplain;

    void IniForm() override;
    void initDbGrid(DBGrid* Grid, const QString& DataNo) override;
    void SetReportVariables(report::Report& report) override;
    bool CanPrint() override;
    void PrintMenuClick(QAction* Sender) override;

    virtual void suiBtQueryClick();
    void FillSimpleQueryFilter(DataSet& DataSet);
    virtual void InitFooterSums();
    virtual void AdvancedQuery();
    virtual void QueryByPeriod(bool SimpleMode, const QString& Explain, const QDate& BeginDate, const QDate& EndDate);
    virtual void ShowDetail(int ViewType);
    // Opens the document window of a document kind (its code, XTOrderKind)
    // on OpenOrderNo; an unknown kind opens nothing. Returns the window opened.
    virtual QWidget* OpenOrderForm(const QString& Kind);
    // The document list "frmQryAllOrderMsg" owned by owner on every
    // unaudited document of one kind (an open list closes first), its type
    // box showing the kind's caption; null when the kind is unknown or the
    // list is missing or refused.
    static TfrmRootReport* OpenPendingOfKind(QWidget* owner, const QString& Kind);

    void N8Click();
    void N9Click();
    void bQueryExecute();
    void bOtherAExecute();
    void bOtherBExecute();
    void bExcelExecute();
    void bQuitExecute();
    virtual void dbgReportDblClick();
    void periodClick(const QString& Item);
    void frDBDataSet1Open(const report::Report& report);

    // The panel control named name, or null.
    QWidget* control(const QString& name) const;
    // The text of the panel's edit named name, as typed; empty when there is none.
    QString editText(const char* name) const;
    void setEditText(const char* name, const QString& text);
    // The date control of Tag (31 begin, 32 end) as "yyyy-MM-dd"; empty when
    // blank or missing. setPeriodDates fills both.
    QString periodDate(int Tag) const;
    void setPeriodDates(const QString& Begin, const QString& End);
    // Both dates on the first and last day of the server's current month;
    // those days as "yyyy-MM-dd".
    std::pair<QString, QString> setMonthDates();
    // The windows this one opened by drill-down that are still open.
    QList<QWidget*> drilledWindows() const;

protected:
    // Opens the report on Sql; on a server error shows its message and
    // keeps the rows shown. True when it opened.
    bool openReport(const QString& Sql, const QVariantMap& Params = {});
    // The query of a parameter window; false after a message.
    virtual bool queryParameters(QVariantMap& Params);
    // Parameters taken from the panel's filter rows, once they are filled.
    virtual void filterParameters(QVariantMap& Params);
    // The query button of a parameter window: its parameters, the panel's
    // explanation, the statement opened with them. True when it opened.
    bool queryWithParameters();
    bool filterString(QString& Where, QString& Explain);
    // Opens form moduleNo owned by owner: an open instance closes first
    // through its own close (refused: null); the window is created with
    // OpenOrderNo = orderNo, gets its rights and opening (a query window
    // without its own query), then, with the hand-over values set, prepare
    // runs. The hand-over is cleared in every case; null when the window is
    // missing, refused or not opened.
    static QWidget* HandOverTo(QWidget* owner, const QString& moduleNo, const QString& passed,
                               const QString& passedExplain, const QString& orderNo,
                               const std::function<void(TfrmRootReport*)>& prepare);
    // HandOverTo owned by this window, which closes it when it closes.
    QWidget* drillTo(const QString& moduleNo, const QString& passed, const QString& passedExplain,
                     const QString& orderNo, const std::function<void(TfrmRootReport*)>& prepare);
    bool FormCloseQuery() override;
    bool eventFilter(QObject* obj, QEvent* e) override;
    bool m_handOver = false; // opened by drill-down: the hand-over query only

private:
    void buildWindow();
    void buildPanel();
    void bindPickers();
    void pick(int Kind);
    void afterOpen();
    QStringList knownFields() const;

    QueryWindowDef m_def;
    OwnedWindows m_drilled;
};

// Registers a window row in the window factory (make null: the class
// itself) and keeps the row for the catalogue's readers. madeClass names the
// C++ class make builds when several rows share one (default: the row's).
bool RegisterQueryWindow(const QueryWindowDef& def,
                         std::function<TfrmRootReport*(QWidget*, const QueryWindowDef&)> make = {},
                         const char* madeClass = nullptr);
const std::vector<QueryWindowDef>& QueryWindowRows();
