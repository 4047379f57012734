#pragma once
#include "core/windows/RootFamily.h"
#include "core/documents/DocumentActions.h"
#include "core/documents/DocumentLog.h"
#include "core/documents/DocumentSave.h"
#include "core/documents/Refusal.h"
#include "platform/db/Connection.h"
#include "platform/ui/DateBox.h"
#include <QDateTime>
#include <QStringList>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class DataSet;
struct DocumentDeclaration;
class DBGrid;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;

// The base window of every business document: a master row and its lines,
// opened by number, stepped through first/previous/next/last, entered in
// the new and edit states and saved, deleted, audited, un-audited and
// reversed, each by the operations without widgets (DocumentActions) on
// the kind the window declares, whose rules they run: the window shows the
// document, asks the kind's questions with its dialogs and takes the clerk
// to what a refusal names.
class TfrmRootOrder : public TfrmRootMDI, public DocumentQuestions {
    Q_OBJECT
public:
    TfrmRootOrder(QWidget* parent, const QString& name);
    ~TfrmRootOrder() override;

    // Thrown by an operation to stop it: rolled back, then shown.
    using Refusal = OrderRefusal;

    QString strJBBillName;    // BillName: numbering key in JBBill
    QString strMsql;          // MainSQL
    QString strDSql;          // DetailSQL
    QString strMTableID;      // MTableID
    QString strDTableID;      // DTableID
    QString strMTableIDValue; // MTableIDValue: number of the shown document
    // SumFieldlist: the "合计" column, then the summed columns; none = no footer.
    std::optional<QStringList> slstFieldNames;

    DataSet* dtsMain;
    DataSet* dtsDetail;
    DBGrid* dbgDetail;

    QWidget* pnlMain;
    QLabel* lblTitle;
    QLineEdit* dbOrderNo;
    DateBox* dbOrderDate;
    QLineEdit* suidbOperator;
    QLabel* imgRed;
    QWidget* pnlBottom;
    QLineEdit* suidbCheckMan;
    DateBox* dbCheckDate;
    QLabel* imgCheck;
    QLabel* imgHasRed;
    QLabel* lblRecordCount;
    QToolBar* suitbHead;
    QToolButton *suitbAdd, *suitbEdit, *suitbDeleteLine, *suitbDeleteOrder, *suitbCancel, *suitbSave, *suitbPrc,
        *suitbUnCheck, *suitbCopyOrder, *suitbRed, *suitbQuery, *suitbPrint, *suitbExcel, *btAA, *btBB, *suitbCheck,
        *suitbQuit;
    QMenu* suiOrderMenu;

    // Virtual operations of the frame.
    virtual void OpenOrderData();
    virtual void NewOrder();
    virtual void EditOrder();
    virtual void SaveOrder(QString& ErrMsg);
    virtual void SetBrowseState();
    virtual void RefreshOrder();
    virtual void SetSumFooter();
    virtual void CheckOrder(DataSet& Main, DataSet& Detail, QString& ErrMsg);
    virtual void RedOrder(DataSet& Main, DataSet& Detail, QString& ErrMsg);
    virtual void UnCheckOrder(DataSet& Main, DataSet& Detail, QString& ErrMsg);
    virtual void SetsuiToolar(int intType);

    bool CanPrint() override;
    void PrintMenuClick(QAction* Sender) override;
    void IniForm() override;

    // Action handlers.
    virtual void bAddExecute();
    virtual void bEditExecute();
    void bDeleteLineExecute();
    void bDeleteOrderExecute();
    void bCancelExecute();
    void bSaveExecute();
    void bCheckExecute();
    void bUnCheckExecute();
    void bRedExecute();
    void bCopyExecute();
    void bFirOrderExecute();
    void bPreOrderExecute();
    void bNextOrderExecute();
    void bLastOrderExecute();
    void bExcelExecute();
    void bQuitExecute();
    virtual void bPrintExecute();
    virtual void bQueryExecute();

    // The failure message of a save, audit, un-audit or reversal.
    void ShowSaveError(const std::exception& E);

    int editMode() const { return intEdit; }
    // The document kind's declaration the window was made from; null for a
    // window that audits nothing.
    const DocumentDeclaration* declaration() const { return m_declaration; }

protected:
    int intEdit = 0; // 1 new, 2 edit; kept until the next new or edit

    // The window of a declared document kind (DocumentKinds.h): its tables,
    // numbering key (the master table), stored SQL and audit postings are
    // the declaration's, which the audit without the window runs too.
    void DeclareDocument(const DocumentDeclaration& declaration);
    // The window's document as the operations hold it, of the declared kind
    // with the window's statements.
    HeldDocument& held();
    // The header control a refusal naming Field takes the clerk to: the one
    // bound to it or to the name its lookup shows (null: none).
    virtual QWidget* ControlOf(const QString& Field);

    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

    void dtsMainAfterOpen();
    void dbgDetailSortMarkingChanged();

private:
    // Runs a save, audit, un-audit or reversal; a lost session is told as
    // its failure before it goes on to the application's reconnect.
    void failsAloud(const std::function<void()>& operation);
    void openOn(const QString& number);
    void navigate(const QString& sql, const QVariantList& params, int step);
    // Runs an audit, un-audit or reversal and writes its log line.
    void runAction(DocumentLog::Step step, void (TfrmRootOrder::*op)(DataSet&, DataSet&, QString&), bool checkShown);
    QString actionLogLine(DocumentLog::Step step, const QString& number, bool ok, const QString& reason) const;
    QString saveLogLine(bool adding, const QString& number, bool ok, const QString& reason) const;
    // What an operation of the running action is told: the module of its
    // success line while the action wants it written with the commit.
    DocumentActions::Options actionOptions() const;
    void showImages(bool check, bool red, bool hasRed);
    void setControlsReadOnly(QWidget* panel, bool ro);
    void buildWindow();
    void refuse(const QString& text, QString& ErrMsg);
    // Takes the clerk to what a refusal is about: a header column's control,
    // or a line (found by its number where the lines were read since) and
    // its cell.
    void goToRefused(const Refusal& r, bool linesRead);
    // Opens the header by sql (with answer, its rows read already); the
    // header's step opens the lines.
    void openMaster(const QString& sql, DbResult* answer = nullptr);
    // Reads the document number (none: an empty window) with its version
    // first, header and lines in the same round trip, and keeps the copy;
    // with known, the version read already (before these rows) is kept.
    void readDocument(const QString& number, const QString& known = QString());
    // The shown document's header, and its lines by the header's key.
    QString headerSql(const QString& number) const;
    QString linesSql(const QString& key) const;
    // The header's step keeps the lines shown (an operation left them as stored).
    bool m_keepLines = false;
    // RefreshOrder, from the header's and the lines' rows when read already
    // (or, reading them, at the version known already).
    void reload(DbResult* header, DbResult* lines, const QString& version = QString());
    // Lines read already (with their statement), which the header's step
    // takes instead of reading them.
    std::optional<std::pair<QString, std::shared_ptr<DbResult>>> m_linesRead;
    // The window's copy as the save stored and read it back (read: header
    // and lines after the commit, or none); lines stored as held stay,
    // taking what the save gave them.
    void showSaved(DocumentActions::Done& saved);
    // After a save: the lines held but not stored (the kind's savedLines) go.
    void dropUnstoredLines();
    void keepCopy(const QString& number, const QString& version);
    // Runs an audit or un-audit of the window's document, then shows it as
    // the commit left it; a refusal or failure shown, the clerk taken to
    // the line it is about.
    void runPosting(const QString& OrderNo, QString& ErrMsg,
                    const std::function<DocumentActions::Done(HeldDocument&)>& operation);
    void showPosted(HeldDocument& d, DocumentActions::Done& done);
    // The action running, and whether its log line is written.
    struct Action {
        DocumentLog::Step step;
        bool logged = false;
    };
    std::optional<Action> m_action;
    // Set while bSaveExecute runs: whether the save's success line went
    // with its commit.
    std::optional<bool> m_saveLogged;
    // The window's document as the operations hold it: its datasets, read
    // the window's way, and the copy it read after its last operation (its
    // number, its version then, the datasets' change counts once read).
    class Held;
    std::unique_ptr<Held> m_held;
    // The detail's fields the grid's columns were last laid out for.
    QStringList m_gridFields;
    const DocumentDeclaration* m_declaration = nullptr;
};
