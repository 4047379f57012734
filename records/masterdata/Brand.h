/*
 * Declares the brand record dialog, with one widget per stored field, and the brand list that
 * opens it.
 */
#pragma once
#include "core/windows/RootBaseInfo.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// One brand.
class TfrmBrandEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmBrandEdit(QWidget* owner = nullptr);

    QLineEdit *suiedtBrandCode, *suiedtBrandName, *suiedtProduceArea, *suiedtProducerName, *suiedtTelephone,
        *suiedtFax, *suiedtLegName, *suiedtEmail, *suiedtUrl;
    QPlainTextEdit* suimemMemo;
    QCheckBox* suichkStopFlag;

    // Requires a non-blank code and name before saving.
    void suibtSaveClick() override;
};

// The brand list.
class TfrmBrandInfo : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    explicit TfrmBrandInfo(QWidget* parent = nullptr);
};
