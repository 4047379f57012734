#pragma once
// The master production plan (TfrmSCMPlan: one goods to produce, no lines)
// and the manufacturing order (TfrmSCManuOrder: the product in the header,
// its materials from the bill of materials in the lines, scaled with the
// order quantity; taken over from a plan; "完工"). Neither has a red
// reversal: the action is taken off both windows.
#include "core/documents/RootStockOrder.h"
#include "platform/ui/DateBox.h"

class QCheckBox;
class QToolButton;

class TfrmPlanningOrder : public TfrmRootStockOrder {
    Q_OBJECT
public:
    TfrmPlanningOrder(QWidget* parent, const QString& name);

    QLineEdit* suidbGoodsName = nullptr;
    QToolButton* suitbGoodsName = nullptr;
    QLineEdit* suidbQuantity = nullptr;

    void SetsuiToolar(int intType) override;

protected:
    // The goods box with its "......." button, a bound line edit, a date.
    void AddGoodsBox(const QString& caption);
    QLineEdit* AddBound(const char* objectName, const QString& field, const QString& caption, bool readOnly);
    DateBox* AddDate(const char* objectName, const QString& field, const QString& caption);
    // Looks the product typed up as every product box does (LookupProduct);
    // fills the goods' columns, its cost price and quantity 1, or clears
    // them. True when found.
    bool ChooseGoods(const QString& Name);

    QList<QWidget*> m_readOnly; // results, never typed
    QList<DateBox*> m_dates;
};

class TfrmSCMPlan : public TfrmPlanningOrder {
    Q_OBJECT
public:
    explicit TfrmSCMPlan(QWidget* parent = nullptr);

    QLineEdit* suidbModel;
    QLineEdit* suidbBaseUnit;
    DateBox* suidbFinishDate;
    QLineEdit* suidbSaleORder;
    QCheckBox* suichkStopFlag;

    void NewOrder() override;
    void suitbGoodsNameClick();
    void SelectPlanGoods(Field& field);

private:
    void mainOpened();
};

class TfrmSCManuOrder : public TfrmPlanningOrder {
    Q_OBJECT
public:
    explicit TfrmSCManuOrder(QWidget* parent = nullptr);

    QLineEdit* suidbDepartmentName;
    QLineEdit* suidbEmployeeName;
    QLineEdit* suidbGoodsCode = nullptr; // Chinese build only
    QLineEdit* suidbModel;
    QLineEdit* suidbBaseUnit;
    DateBox* suidbBeginDate;
    DateBox* suidbEndDate;
    QLineEdit* suidbMPlanOrderNo;
    QLineEdit* suidbInStoreQty;
    QCheckBox* suichkInAllFlag;

    void suitbGoodsNameClick();
    void SelectOrderGoods(Field& field);
    void FillComponentLines(DataSet& Components);
    void ScaleComponentLines(Field& field);
    // "主生产计划": takes over an audited plan's remainder.
    void btBBClick();
    // "完工".
    void btAAClick() override;
    void SetsuiToolar(int intType) override;

protected:
    void SaveOrder(QString& ErrMsg) override;

private:
    void mainOpened();
    // The order quantity the lines were last scaled to.
    double dblMasterOldQty = 0;
    // What the last fill gave the lines: the product, the fill's number,
    // each component's quantity per unit, and the lines' change count once
    // the window's own steps (the fill, the scaling) left them; none once a
    // document is opened.
    struct Filled {
        QString goods, number;
        QList<double> units;
        quint64 changes = 0;
    } m_filled;
};
