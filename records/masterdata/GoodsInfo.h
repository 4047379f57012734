#pragma once
#include "core/windows/RootBaseInfo.h"

class QLineEdit;
class QPushButton;
class TfrmGoodsEdit;

// The goods list with its category tree, quick search, delete rule and the
// auxiliary barcodes' export and import.
class TfrmGoodsInfo : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    explicit TfrmGoodsInfo(QWidget* parent = nullptr);

    QTreeWidget* suitreeGoodsType;
    QTreeWidgetItem* suitreeRoot; // all categories
    QToolButton* tbQuickSearch;   // "快速查询"
    QToolButton* ToolButton2;     // "导入辅助条码"
    QWidget* pnlSearch;
    QLineEdit *suiedtSearchCode, *suiedtSearchName;
    QPushButton* suibtSearch;

    TfrmGoodsEdit* GoodsEdit() const;

    void IniForm() override;
    void bDeleteOrderExecute() override;
    void bExcelExecute() override;
    // A click on a node of the category tree.
    void TreeClick(QTreeWidgetItem* Node);
    void QuickSearch();
    void ToolButton2Click();
    // The import of one file, as after the open dialog.
    void ImportBarCodes(const QString& FileName);

protected:
    void FormShow() override;
};
