#pragma once
#include "platform/ui/Prompt.h"
#include <QDialog>
#include <functional>
#include <QPointer>
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <utility>

class DBGrid;
class DataSet;
class QAction;
class QMenu;
class QMdiSubWindow;
namespace report {
class Report;
}

// The root of nearly every window: module identity (the component name),
// the standard actions with rights, operation-log lines on entry and exit,
// grid columns from the stored settings, the print menu and the keyboard
// conventions. A window is an MDI child, a modal dialog or a floating window
// depending on its base (see RootFamily.h).
class TfrmRoot : public QDialog {
    Q_OBJECT
public:
    // name is the component name: objectName and module number.
    TfrmRoot(QWidget* parent, const QString& name);
    ~TfrmRoot() override;

    // Fields of the window (set by subclasses in their constructors).
    QString strModuleNo;    // ModuleNo
    QString strModuleCName; // ModuleCName, filled when shown
    QString strMDataSQL;    // MDataSQL: stored-SQL key of the main list
    QString strDDataSQL;    // DDataSQL
    QString strMTableName;  // MTableName
    QString strDTableName;  // DTableName
    const QString& ModuleNo() const { return strModuleNo; }
    const QString& ModuleCName() const { return strModuleCName; }

    // The standard actions. Rights-controlled ones carry their Tag.
    QAction *bAdd, *bEdit, *bDeleteLine, *bDeleteOrder, *bSave, *bCancel, *bPrint, *bExport, *bExcel, *bRed,
        *bCheck, *bQuit, *bQuery, *bCopy, *bOtherA, *bOtherB, *bOtherC, *bOtherD, *bFirOrder, *bLastOrder,
        *bPreOrder, *bNextOrder, *bUnCheck;
    QAction* action(const QString& name) const;
    // The eight actions governed by rights, with the right name of each.
    QList<QPair<QAction*, QString>> rightActions() const;
    static int Tag(const QAction* a);
    static void SetTag(QAction* a, int tag);

    QMenu* suiDetailMenu;
    QMenu* suiPrintMenu;
    DataSet* dtsQuery;
    // The dataset the print templates bind to (frDBDataSet1); subclasses
    // point it at their main dataset.
    QPointer<DataSet> frDBDataSet1;
    QPointer<DataSet> frDBDataSet2;
    // The template being printed (or designed); made anew for each print.
    std::unique_ptr<report::Report> frReport1;

    // Operations
    void WriteLog(const QString& UserName, const QString& Content);
    // The line alone, one statement: inside a transaction it stands or falls
    // with the transaction's work. Throws DbError.
    static void InsertLogLine(const QString& UserName, const QString& Content);
    // Its statement and values, for a caller that sends it with others.
    static QString LogLineSql();
    static QVariantMap LogLineValues(const QString& UserName, const QString& Content);
    void SetImeName(const QString& ImeName);
    void ClearControls();
    // Shows the serial title ("序号") in the grid's corner cell.
    static void DrawSerialTitle(DBGrid* Grid);
    void SaveGridColumns(DBGrid* Grid, const QString& DataNo);
    void GetDataField(const QString& DataNo, DataSet& DataSet);
    // "修改模块列": the column settings of DataNo for a system operator.
    void ShowModuleColumns(const QString& DataNo);
    // Adds the grid menu items that save the layout of Grid ("保存列界面" or
    // the caption given) and open its column settings ("修改模块列", or the
    // caption given) for the stored-SQL key that dataNo returns when clicked;
    // to menu, or to suiDetailMenu when none is given. Returns the two items.
    std::pair<QAction*, QAction*> AddColumnMenuItems(DBGrid* Grid, const std::function<QString()>& dataNo,
                                                     const QString& saveCaption = QString(), QMenu* menu = nullptr,
                                                     const QString& columnsCaption = QString());

    // The condition dialog over the module's filterable fields; the rows
    // stay in dtsQuery for the window's life. Where comes without its
    // leading connector, empty when cancelled; false only on an error (a
    // refused row shows its message).
    bool ShowFilterDialog(QString& Where, QString& Explain);
    // Where (led by its connector) and Explain of the condition rows; false
    // after a message when a row is refused (then nothing is to run).
    bool GetFilterString(DataSet& ConditionSet, QString& Where, QString& Explain);

    // A column that keeps a kind as its code (a document type, a payment
    // type): the window's grids show and export it by name, in the build's
    // words; the value stays the code.
    struct CodeName {
        QString code;
        QString name;
    };
    void ShowCodesAsNames(const QString& FieldName, const QList<CodeName>& Names);
    // A column of document kind codes shows each kind's caption.
    void ShowOrderKinds(const QString& FieldName);
    // Names of the codes 1, 2, 3, ... in order.
    static QList<CodeName> Numbered(const QStringList& Names);

    // Virtual operations, in their declared order.
    virtual void SetGridColor();
    virtual void initDbGrid(DBGrid* Grid, const QString& DataNo);
    virtual void IniPrintMenu();
    virtual void SetReportVariables(report::Report& report);
    virtual bool CanPrint();
    virtual void PrintMenuClick(QAction* Sender);
    virtual void SetRight();
    virtual void IniForm();

    // Closes the window (its MDI frame too); a queued close never touches a
    // window that was deleted meanwhile.
    Q_INVOKABLE bool Close();
    void PostClose();
    // Asks what closing asks (unsaved work), without closing or changing
    // anything; true when the window may close.
    bool mayClose();
    // Takes the dates typed into the window's date boxes before an action
    // acts on them (a save, an OK, a query): false after a sentence naming
    // the box whose text is no date, or the cell or box holding a figure
    // that is no number, which keeps its text and gets the focus; the
    // action then does nothing.
    bool DatesTaken();

    bool viewRightMissing() const { return OpNoViewRight; }

    // The caption the window shows a field of ds under: its grid column's
    // title, else the label of the control bound to it, else its name;
    // shown, when asked, whether the clerk sees that column or control. And
    // that control (null when none).
    QString FieldCaption(const DataSet& ds, const QString& field, bool* shown = nullptr) const;
    QWidget* FieldControl(const DataSet& ds, const QString& field) const;

    // The name the operation log gives the window (ModuleCName): its
    // module's, else its title; in the English build the English name a
    // window whose caption stays Chinese there gives (SetEnglishLogName).
    QString LogName() const;

    // Windows that write no log lines and skip the rights check.
    static bool isSystemWindow(const QString& moduleNo);

Q_SIGNALS:
    // A one-record dialog saved a record (sent synchronously to its owner).
    void recordSaved();

protected:
    bool OpNoViewRight = false;
    bool UpKey = false;

    // Event handlers; subclasses that override call these first.
    virtual void FormShow();
    virtual bool FormCloseQuery();
    virtual void FormClose();
    virtual void FormActivate();
    // Returns true when the key was consumed.
    virtual bool FormKeyDown(QKeyEvent* e);
    // The question a close asks about the window's unsaved work; true on
    // Yes. Asked for a close of several windows (CloseAgreement) it names
    // this window and brings it to the front; once agreed to for a close
    // under way it is not asked again.
    bool AskCloseUnsaved(const QString& title, const QString& text, prompt::Icon icon = prompt::Icon::Question,
                         prompt::Answer defaultAnswer = prompt::Answer::Yes);

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

    QMdiSubWindow* mdiFrame() const;
    bool m_keyPreview = true;
    // For a window whose caption (and module name) the English build keeps
    // in Chinese: the name its log lines give it there.
    void SetEnglishLogName(const QString& name) { m_englishLogName = name; }

private:
    friend class CloseAgreement;
    QHash<QString, QList<CodeName>> m_codeNames; // by lower-case field name
    void createActions();
    bool m_closing = false;
    bool m_askedWithOthers = false; // its close is asked among others'
    bool m_closeAgreed = false;     // its close was agreed to among others'
    bool m_inCloseEvent = false;
    bool m_shownInMdi = false; // FormShow ran for this MDI child
    bool m_logged = false; // entry line written for the current showing
    QString m_englishLogName;
};

// A close of several windows at once (the program's end, a switch of
// account set, a window closing the windows it opened): every window is
// asked first, each once, and none closes unless all agree. Asking changes
// nothing; keep() lets the windows that agreed close without asking again.
// While one is being gathered, a window that would close the windows it
// opened only asks them into it (OwnedWindows::closeAll).
class CloseAgreement {
public:
    CloseAgreement();
    ~CloseAgreement();
    CloseAgreement(const CloseAgreement&) = delete;
    CloseAgreement& operator=(const CloseAgreement&) = delete;
    // What w's close asks; a widget that is no root window agrees. False on
    // a No.
    bool ask(QWidget* w);
    // Ends the asking: the windows that agreed close without asking again.
    void keep();
    // The one being gathered, if any.
    static CloseAgreement* gathering();
    // Asks every window of windows, then closes each; false, with all of
    // them still open, when one refused (or, while another agreement is
    // being gathered, asks them into it and closes none).
    static bool closeAll(const QList<QWidget*>& windows);

private:
    QList<QPointer<TfrmRoot>> m_agreed;
    CloseAgreement* m_outer = nullptr;
    bool m_active = true;
};

// Date and time formats every window uses.
extern const QString ShortDateFormat; // "yyyy-MM-dd"
extern const QString LongTimeFormat;  // "HH:mm:ss"
