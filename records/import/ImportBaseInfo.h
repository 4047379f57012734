#pragma once
#include "core/windows/RootFamily.h"
#include "records/import/ImportRules.h"
#include <memory>

class DataSet;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

// The master-data import wizard: a source (workbook, Access file, another
// PostgreSQL database), a table of it, a target and the mapping of the
// columns, then the import with a result line per row.
class TfrmImportBaseInfo : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmImportBaseInfo(QWidget* parent = nullptr);
    ~TfrmImportBaseInfo() override;

    QStackedWidget* PageControl1;
    QButtonGroup* rgSourceType; // 0 Excel, 1 Access, 2 PostgreSQL
    QLineEdit *edtExcelPath, *edtAccessPath, *edtAccessPassword;
    QLineEdit *edtServer, *edtUser, *edtPassword, *edtDatabase;
    QComboBox *cmbOrignTable, *cmAimbable;
    QTableWidget* dbgMapping; // "源字段名", "目的字段名"
    QPlainTextEdit* memImportResult;
    QPushButton* btnImport;
    // The mapping rows: SFieldName, DFieldName.
    std::unique_ptr<DataSet> dtsMapping;

    void IniForm() override;
    void btnNextClick();
    void btnPriorClick();
    void cmbOrignTableChange();
    void cmAimbableChange();
    void btnImportClick();

private:
    QWidget* page(const QString& name, const QString& caption);
    void newMapping();
    bool openSource();
    void showMapping();
    ImportMapping mapping() const;
    const ImportTarget* currentTarget() const;

    QList<ImportTarget> m_targets;
    QList<TargetColumn> m_columns;
    std::unique_ptr<ImportSource> m_source;
};
