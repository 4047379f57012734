#pragma once
// The bill-of-materials windows: the structure of every parent as a tree
// with the details of the chosen goods (TfrmSCBom), the editor of one
// parent's components (TfrmSetBom) and the where-used query (TfrmSCCBOM).
#include "core/windows/RootFamily.h"
#include "core/reports/RootReport.h"

class ComponentRows;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TfrmSCBom : public TfrmRootReport {
    Q_OBJECT
public:
    TfrmSCBom(QWidget* parent, const QueryWindowDef& def);

    // Tree node data, kept on each item.
    enum NodeRole { ParentID = Qt::UserRole + 1, SelfID, Model, BaseUnit, CQuantity };

    QTreeWidget* suitreeBase;
    QLabel *lblCode, *lblName, *lblType, *lblModel, *lblUnit, *lblCostPrice, *lblStock, *lblCQuantity;
    QPushButton* suiButton1;
    DataSet* dtsPrintBom;
    int intTreeIndex = 0;
    bool blnCPriceRight = false;

    void IniForm() override;
    void suiBtQueryClick() override;
    void suitreeBaseClick();
    void suiButton1Click();
    void OpenPrintData();
    void SetReportVariables(report::Report& report) override;
    bool CanPrint() override;

private:
    void showDetails(QTreeWidgetItem* item);
};

class TfrmSetBom : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmSetBom(QWidget* parent = nullptr);

    QString strGoodsNo, strGoodsCode, strGoodsName, strGoodsModel;
    bool blnOK = false;

    QLabel *lblCode, *lblName, *lblModel;
    DataSet* dtsCombine;
    DBGrid* dbgCombine;
    QPushButton *suibtOK, *suibtCancel;

    void LoadComponents();
    void LookupComponent(const QString& Text);
    virtual void FillCombineGoods(const QString& GoodsNo);
    // True when saved; false after its message.
    bool SaveComponents();

public slots:
    void WMGoodsSelected(const QString& GoodsNo, int LParam);

protected:
    void FormShow() override;

private:
    void deleteRow();
    ComponentRows* m_parts;
};

// The where-used list: the rows keep the statement's order.
class TfrmSCCBOM : public TfrmRootReport {
    Q_OBJECT
public:
    TfrmSCCBOM(QWidget* parent, const QueryWindowDef& def);
};
