#pragma once
#include "core/windows/RootFamily.h"
#include <QPointer>

class DBGrid;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace report {
class ReportDesigner;
}

// The print-template manager of one window (PrintModule): the templates of
// XTReport listed with their default flag; add (optionally copied from a
// model), modify in the designer, rename, delete, export to and import from
// ".frf" files. Every change is written at once. Writing needs the system
// operator or the window's print right; default templates (IsDefault 1)
// cannot be modified, renamed or deleted.
class TfrmReportDesign : public TfrmRootDialog {
    Q_OBJECT
    // Set by the window that opens the manager through the window factory.
    Q_PROPERTY(QString PrintModule READ PrintModule WRITE SetPrintModule)
public:
    explicit TfrmReportDesign(QWidget* owner);
    ~TfrmReportDesign() override;

    const QString& PrintModule() const { return strPrintModule; }
    void SetPrintModule(const QString& module) { strPrintModule = module; }

    QToolButton *suitbAdd, *suitbEdit, *suitbPrint, *suitbDeleteOrder, *suitbSave, *suitbQuery, *suitbQuit;
    DBGrid* dbgRpt;
    DataSet* dtsRept;
    // The designer while it is open.
    QPointer<report::ReportDesigner> frDesigner1;

    void IniForm() override;
    void suitbAddClick();
    void suitbEditClick();
    void suitbPrintClick();
    void suitbDeleteOrderClick();
    void suitbSaveClick();
    void suitbQueryClick();
    void bQuitExecute();
    // The designer's save: into the row being modified, or a new row for an add.
    void frDesigner1SaveReport(const QByteArray& bytes, const QString& reportName);

private:
    bool mayWrite();
    bool currentIsDefault() const;
    int currentReportNo() const;
    void reopen(int reportNo);
    void openDesigner(const QByteArray& templateBytes, const QString& name);

    QString strPrintModule;
    int m_editNo = 0;      // the row the designer writes to
    bool m_adding = false; // the designer's first save inserts the row
};

// A one-line name asked in a small dialog; blank names are refused.
class TNameDialog : public TfrmRootDialog {
    Q_OBJECT
public:
    QString value; // the trimmed name; empty when cancelled

protected:
    TNameDialog(QWidget* owner, const QString& name, const char* editName, const char* okName, const char* cancelName,
                const QString& label, const QString& ok, const QString& cancel);
    void FormShow() override;
    QLineEdit* m_edit;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

// The name of a new template ("报表名称输入").
class TfrmRepNameInPut : public TNameDialog {
    Q_OBJECT
public:
    explicit TfrmRepNameInPut(QWidget* owner);
    const QString& ReptName() const { return value; }
    QLineEdit* suiEdtName;
    QPushButton* suibtSave;
    QPushButton* suibtCancel;
};

// The new name of a template.
class TfrmUpdateRptName : public TNameDialog {
    Q_OBJECT
public:
    explicit TfrmUpdateRptName(QWidget* owner);
    const QString& strNewName() const { return value; }
    QLineEdit* suiEdit1;
    QPushButton* suiButton2; // OK
    QPushButton* suiButton1; // Cancel
};

// Picks a template of ModuleModel to copy ("选择模板"); RReptNo is its
// ReportNo, or empty.
class TfrmReptModel : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmReptModel(QWidget* owner);
    QString strModuleModel; // ModuleModel
    QString strReptNo;      // RReptNo
    DBGrid* dbgReptModel;
    DataSet* dtsReptModel;
    QPushButton* suibtSave;
    QPushButton* suibtCancel;
    void IniForm() override;
    void suibtSaveClick();
};
