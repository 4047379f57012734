#pragma once
#include "core/windows/RootFamily.h"

class DBGrid;
class DateBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// The document picker: lists documents of one kind (master rows above, the
// lines of the current one below), narrowed by date range, audit status,
// number and an advanced condition, and hands the chosen number back.
// Subclasses name their two stored texts and their caption; callers set
// WhereStr, run it modally and read OrderNo (empty: nothing chosen).
//
// The master text exposes OrderNo, OrderDate and CheckFlag with the master
// table aliased "a" and ends before its WHERE; the detail text's rows carry
// OrderNo and SerialNo.
class TfrmRootSelectOrder : public TfrmRootSui {
    Q_OBJECT
    Q_PROPERTY(QString OrderNo MEMBER strOrderNo)
    Q_PROPERTY(QString WhereStr MEMBER strWhereStr)
    Q_PROPERTY(QString ExplainWhere MEMBER strExplainWhere)
public:
    TfrmRootSelectOrder(QWidget* parent, const QString& name);

    QString strOrderNo;      // OrderNo: the result
    QString strMainSQL;      // MainSQL
    QString strDetailSQL;    // DetailSQL
    QString strWhereStr;     // WhereStr: the caller's condition on the master rows
    QVariantList whereParams; // the values of the '?' in WhereStr, bound in order
    QString strExplainWhere; // ExplainWhere: the advanced condition as read

    DataSet* dtsMain;
    DataSet* dtsDetail;
    DateBox* dbtBeginDate;
    DateBox* dbtEndDate;
    QLineEdit* edtOrderNo;
    QComboBox* suicmbStatus; // "未审核", "已审核", "全部"
    QPushButton* btQuery;
    DBGrid* dbgMain;
    DBGrid* dbgDetail;
    QMenu* suiDetailMenu2; // the detail grid's menu
    QPushButton *btSelect, *suiButton3, *suiButton5, *suiButton6, *btPrint;

    void SetRight() override;
    void IniForm() override;

    // Handlers.
    void Query();
    void AdvancedQuery();
    void Select();
    void Quit();
    void Export();

protected:
    // A subclass's caption, its master text's key (the lines' key is that
    // key + "Detail"), and whether only the operator's clients show.
    void SetPicker(const QString& Caption, const QString& MasterKey, bool ClientRight);
    bool blnClientRight = false;
    // Master columns that hold a cost under another name, masked as every
    // cost column is (a stocktake's Amount).
    QStringList costFields;
    // Enter in the date and number edits queries, in the master grid chooses.
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    QString statusCondition() const;
    // The caller's condition and, for sales documents, the operator's clients.
    QString fixedWhere() const;
    void openMain(const QString& sql);
    void openDetail();
    bool m_detailOff = false;
};
