#pragma once
// Clients: the list with its category tree and quick search, the record
// dialog, the picker, the category tree with its node editor, and the client
// levels. An operator sees and picks only the clients his token marks (all
// of them as a system operator; a client without tokens is everyone's).
#include "core/windows/Select.h"
#include "core/windows/TypeBase.h"
#include "records/masterdata/EmployeeForms.h"
#include "records/masterdata/SupplierClientForms.h"

class QComboBox;
class QLineEdit;

class TfrmClientEdit : public TfrmPartnerEdit {
    Q_OBJECT
public:
    explicit TfrmClientEdit(QWidget* owner = nullptr);

    QComboBox *suicmbClientLevelNo, *suicmbKHSoureceNo, *suicmbKHStatusNo, *suicmbCreditNo, *suicmbClientKindNo,
        *suicmbIndustryNo;

    // Also opens the look-up lists.
    void IniForm() override;

protected:
    // A new client: the time it is entered, and the creator's token.
    void beforeWrite(bool Adding) override;
    void afterWrite(bool Adding) override;
};

class TfrmClientInfo : public TfrmTypeTreeInfo {
    Q_OBJECT
public:
    explicit TfrmClientInfo(QWidget* parent = nullptr);

protected:
    void FormShow() override;
};

class TfrmSelectClient : public TfrmSelect {
    Q_OBJECT
public:
    explicit TfrmSelectClient(QWidget* owner = nullptr);
    void IniForm() override;
};

class TfrmClientTypEdit : public TfrmTypeEdit {
    Q_OBJECT
public:
    explicit TfrmClientTypEdit(QWidget* owner = nullptr);
};

// The client categories; a category picker when not opened by the main
// window.
class TfrmClientTpye : public TfrmTypeBase {
    Q_OBJECT
public:
    explicit TfrmClientTpye(QWidget* owner = nullptr);
};

class TfrmClientLevelEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmClientLevelEdit(QWidget* owner = nullptr);
    QLineEdit *suiedtLevelCode, *suiedtLevelName;
    void IniForm() override;
    void suibtSaveClick() override;
};

class TfrmClientLevelInfo : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    explicit TfrmClientLevelInfo(QWidget* parent = nullptr);
};
