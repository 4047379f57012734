#pragma once
class ComponentRows;
#include "core/windows/RootFamily.h"
#include <QByteArray>

class DBGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

// The goods record: one row of JBGoods with its picture, its component list
// and its stock per warehouse, saved in one transaction.
class TfrmGoodsEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmGoodsEdit(QWidget* owner = nullptr);

    QTabWidget* PageControl1;
    QWidget *tsBase, *tsPrice, *tsSales, *tsOther, *tsStore, *tsCombine, *tsBarCode;
    QLineEdit *suiedtGoodsCode, *suiedtGoodsName, *suiedtBarCode, *suiedtGoodsType, *suiedtModel, *suiedtClolor,
        *suiedtWeight, *suiedtProduceArea, *suiedtProduceName, *suiedtBaseUnit, *suiedtSmallUnit, *suiedtSmallUnitQty,
        *suiedtBigUnit, *suiedtBigUnitQty, *suiedtBRefPrice, *suiedtSRefPrice, *suiedtCostPrice;
    QPushButton* suibtGoodsType; // "......."
    QComboBox* suicmbBrand;
    QPlainTextEdit* suimemMemo;
    QCheckBox *suichkStopFlag, *suichkNewFlag, *suichkStoreFlag, *suichkDiscountFlag, *suichkCombineFlag;
    QLabel* imgPicture;
    QPushButton *suibtAddPicture, *suibtDelPicture;
    DataSet* dtsGoodsStore;   // stock per warehouse, in memory only
    DataSet* dtsGoodsCombine; // components, written by the save
    DataSet* dtsGoodsBarCode; // auxiliary barcodes, written by the save
    DBGrid* dbgGoodsStore;
    DBGrid* dbgGoodsCombine;
    DBGrid* dbgGoodsBarCode;
    QPushButton *suibtAddBarCode, *suibtDelBarCode;

    void IniForm() override;
    void SaveData() override;
    void AddData() override;
    void suibtSaveClick() override;

    // The category tree as a picker.
    void suibtGoodsTypeClick();
    // The barcode catalogue's row of Value fills the record.
    void CatalogueLookup(const QString& Value);
    // A component typed as T (empty from a double click): found by name or
    // code, else chosen in the goods picker.
    void ComponentLookup(const QString& T);
    // The current component row becomes GoodsNo.
    virtual void FillCombineGoods(const QString& GoodsNo);
    // The picture of a file (JPEG-encoded here); an empty name removes it.
    bool LoadPicture(const QString& FileName);
    void DeletePicture();
    // Auxiliary barcodes: one entered through TfrmBarCodeInPut, the current
    // one shown read-only, the current one removed (all kept until the save).
    void AddBarCode();
    void ShowBarCode();
    void DeleteBarCode();
    const QByteArray& picture() const { return m_picture; }

public Q_SLOTS:
    // One goods chosen in the picker (LParam 1: the next goes to the next row).
    void WMGoodsSelected(const QString& GoodsNo, int LParam);

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* e) override;
    // The components, the extra barcodes and the picture.
    QVariantList OtherEntries() const override;

private:
    void loadBrands();
    void showBrand();
    void loadStock();
    void loadComponents();
    void loadPicture();
    void openBarCodes(const QString& GoodsNo);
    void showPicture();
    void showCostPrice();
    void deleteComponentRow();
    // The validation of the save; false after its message.
    bool validate();

    ComponentRows* m_parts;
    QByteArray m_picture;
    bool m_pictureChanged = false;
    QStringList m_barCodesRead; // the extra barcodes as the dialog read them
};
