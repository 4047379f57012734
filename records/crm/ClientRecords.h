#pragma once
// The one-record dialogs of a client's relations: contact records, contact
// persons, service records, return visits, contracts, end of cooperation and
// sale chances with their goods lines.
#include "core/windows/RootFamily.h"
#include <QList>

class DBGrid;
class Field;
class QComboBox;
class QLineEdit;

// The columns a dialog binds and the checks its save runs, as data.
struct RecordFieldSpec {
    enum Kind { Text, Memo, Date, Number, Check, Sex, LookUp };
    const char* column;
    const char* caption;
    const char* captionEn;
    Kind kind = Text;
    // LookUp: the SELECT of key and name (one '?' for the client where it
    // has one) and whether it is the client's own list.
    const char* sql = "";
    bool byClient = false;
};
struct RecordCheckSpec {
    const char* column;
    const char* message;
    const char* messageEn;
};

class TfrmKHRecordEdit : public TfrmRootClientSet {
    Q_OBJECT
public:
    TfrmKHRecordEdit(QWidget* owner, const QString& name, const QString& caption, const QList<RecordFieldSpec>& Fields,
                     const QList<RecordCheckSpec>& Checks, bool Continue);
    // The control bound to column.
    QWidget* control(const QString& column) const;
    void IniForm() override;
    void suibtSaveClick() override;

protected:
    // The required fields, each refusal with its message and the focus.
    bool checkRequired();
    // The box that takes the focus after a failed save.
    virtual QWidget* failFocus() const;
    QList<RecordFieldSpec> m_fields;
    QList<RecordCheckSpec> m_checks;
    QList<QComboBox*> m_lookups;
    bool m_continue = true;
};

class TfrmContactEdit : public TfrmKHRecordEdit {
    Q_OBJECT
public:
    explicit TfrmContactEdit(QWidget* owner = nullptr);
    void IniForm() override;
};
class TfrmContactManEdit : public TfrmKHRecordEdit {
    Q_OBJECT
public:
    explicit TfrmContactManEdit(QWidget* owner = nullptr);

protected:
    // A failed save (a code the client's contact persons already have)
    // returns to the code.
    QWidget* failFocus() const override;
};
class TfrmKHServer : public TfrmKHRecordEdit {
    Q_OBJECT
public:
    explicit TfrmKHServer(QWidget* owner = nullptr);
};
class TfrmKHInterview : public TfrmKHRecordEdit {
    Q_OBJECT
public:
    explicit TfrmKHInterview(QWidget* owner = nullptr);
};
class TfrmKHCompact : public TfrmKHRecordEdit {
    Q_OBJECT
public:
    explicit TfrmKHCompact(QWidget* owner = nullptr);
};

// End of cooperation: the client is stopped with the record, in one
// transaction; the dialog stays open.
class TfrmKHStop : public TfrmKHRecordEdit {
    Q_OBJECT
public:
    explicit TfrmKHStop(QWidget* owner = nullptr);
    void suibtSaveClick() override;
};

class TfrmKHSaleChance : public TfrmKHRecordEdit {
    Q_OBJECT
public:
    explicit TfrmKHSaleChance(QWidget* owner = nullptr);
    DataSet* dtsLines;
    DBGrid* dbgLines;
    QString strDetail;
    void IniForm() override;
    void suibtSaveClick() override;
    // Picks a goods into a new line (refused when it is there already).
    void AddGoodsLine();
    void DeleteLine();
    // One empty line at the end while lines are entered.
    void appendEmptyLine();
    void ChanceLineFieldChange(Field& Sender);
    void SaveChanceLines();

protected:
    // The goods lines.
    QVariantList OtherEntries() const override;

private:
    void attachLineHandlers();
};
