#pragma once
#include "core/data/RecordVersion.h"
#include "core/windows/Root.h"
#include <QList>
#include <QPointer>
#include <functional>
#include <stdexcept>

class DataSet;
class QCheckBox;
class QFrame;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;
class QVBoxLayout;

// A floating window with the skinned frame suiForm1 over its client area;
// subclasses put their controls into body().
class TfrmRootSui : public TfrmRoot {
    Q_OBJECT
public:
    TfrmRootSui(QWidget* parent, const QString& name);
    QFrame* suiForm1;
    QVBoxLayout* body() const { return m_body; }

protected:
    QVBoxLayout* m_body;
};

// A modal dialog, centred on the desktop.
class TfrmRootDialog : public TfrmRootSui {
    Q_OBJECT
public:
    TfrmRootDialog(QWidget* parent, const QString& name);

protected:
    void FormShow() override;
};

// The windows one window opened on the operator's behalf and closes with
// itself, whatever parent the main window gave them.
class OwnedWindows {
public:
    // Keeps w (null is ignored); returns it.
    QWidget* add(QWidget* w);
    // Those still open.
    QList<QWidget*> open() const;
    // Closes them together (CloseAgreement::closeAll): all asked first,
    // none closed when one refused (false).
    bool closeAll();

private:
    QList<QPointer<QWidget>> m_windows;
};

// Keeps an MDI subwindow wholly in sight: no larger than its area, moved
// back inside where it reaches past an edge.
void FitMdiChild(QMdiSubWindow* sub);

// An MDI child of the main window, freed when closed.
class TfrmRootMDI : public TfrmRoot {
    Q_OBJECT
public:
    TfrmRootMDI(QWidget* parent, const QString& name);
    QFrame* suiForm1;
    QLabel* suiForm1Title;
    QVBoxLayout* body() const { return m_body; }
    void IniForm() override;

    // Puts the window into area as a subwindow and shows it.
    void showInMdi(QMdiArea* area);

protected:
    void FormClose() override;
    QVBoxLayout* m_body;
};

// The one-record edit dialog of master data: loads the record of KeyValue
// (or an empty one), saves it with a new key and change number, continues
// with a copy, and tells its owner through recordSaved().
class TfrmRootSet : public TfrmRootDialog {
    Q_OBJECT
public:
    TfrmRootSet(QWidget* parent, const QString& name);

    QString strTableName;     // TableName
    QString strTableKey;      // TableKey
    QString strBaseSQL;       // BaseSQL: the caller's SELECT with its condition
    QString strKeyValue;      // KeyValue
    int intEdit = 1;          // EditFlag: 1 add, 2 edit, 3 view
    QString strTypeNOValue;   // TypeNoValue
    QString strTypeNameValue; // TypeNameValue
    // Columns AddData leaves empty in the copy (the key is always left out).
    QStringList NotCopiedFields;
    // Set by an opener whose dialogs stay open after a save: the saved row
    // is then the one being edited, so a second save updates it.
    bool StayOpenAfterSave = false;

    DataSet* dtsBaseInfo;
    DataSet* dts;
    QWidget* pnlBody;
    QWidget* pnlBottom;
    QPushButton* suibtSave;
    QPushButton* suibtCancel;
    QCheckBox* suichkContinue;

    void IniForm() override;
    // Saves the record; throws the database error on failure (nothing is
    // then sent or logged, and the record keeps its pending change).
    virtual void SaveData();
    virtual void AddData();
    virtual void suibtSaveClick();
    void suibtCancelClick();

    // The save handler pattern of the edit dialogs: validate returns false
    // (after its own message) to stop; on success "保存成功" and close or
    // continue; on a duplicate key duplicateMessage, on any other error
    // SaveFailedMessage, and the record stays editable. save defaults to
    // the inherited save.
    void SaveWithPattern(const std::function<bool()>& validate, const QString& duplicateMessage,
                         QWidget* focusOnFail = nullptr, const std::function<void()>& save = {});
    // "保存失败，原因：" and the server's text for a failed save that was no
    // duplicate key.
    static QString SaveFailedMessage(const std::exception& e);
    // Whether the clerk entered anything since the dialog showed its record
    // (or last saved it): only then does closing ask.
    bool DataEntered() const;
    // Every value of every row of a list, for OtherEntries.
    static QVariantList EntriesOf(const DataSet& List);

protected:
    // What the clerk may enter beside the record (a list, a picture), as
    // values compared with those the dialog showed.
    virtual QVariantList OtherEntries() const { return {}; }
    void showEvent(QShowEvent* e) override;
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* e) override;
    // Steps of SaveData shared with the client-record dialog.
    void saveRecord(bool withChangeNumber);
    // The stored record's version as the dialog read it or last saved it
    // (RecordVersion), for a save that locks and compares it itself.
    const QString& ReadVersion() const { return m_readVersion; }
    // The first step of a save, in its transaction: the table's save lock,
    // and for a stored record its row's lock, under which a record another
    // workstation changed or deleted since the dialog read it is refused
    // (RecordChanged). writeRecord takes it unless the save took it before
    // writing anything of its own.
    void lockAsRead();
    // The key of a record being added, taken inside the save under the
    // table lock: the organisation code and a 6-digit serial.
    virtual QVariant NewRecordKey();
    // Its parts, for a save that writes more in the same transaction: the
    // record with its change number and new key inside the caller's
    // transaction, and after the commit the rest (change log, key, owner
    // told, log line).
    void writeRecord(bool withChangeNumber);
    // Last in the save's transaction, before its commit: the version the
    // save leaves, which the dialog holds from then on (read after the
    // commit it could already be another workstation's). Given, the
    // version a save that wrote on its own read so.
    void keepWrittenVersion();
    void keepWrittenVersion(const QString& Version) { m_writtenVersion = Version; }
    void recordWritten(bool adding);
    // Refuses (ColumnRanges::FigureOutOfRange) a figure of the record its
    // table's column cannot hold, naming the box it was typed in.
    void CheckFigures();

private:
    // The record and the other entries as shown or last saved.
    void rememberShown();
    QVariantList recordValues() const;
    QVariantList m_shownRecord;
    QVariantList m_shownOthers;
    QString m_baseSQLAsGiven;
    // The stored record's version as the dialog read it or last saved it
    // (RecordVersion); empty for a new record.
    QString m_readVersion;
    QString m_writtenVersion;
    bool m_lockedAsRead = false;
};

// Thrown by a save that stopped after its own message: SaveWithPattern
// shows nothing more and keeps the record editable.
class SaveStopped : public std::runtime_error {
public:
    SaveStopped() : std::runtime_error("save stopped") {}
};

// The edit dialog of a record that belongs to a client.
class TfrmRootClientSet : public TfrmRootSet {
    Q_OBJECT
public:
    TfrmRootClientSet(QWidget* parent, const QString& name);
    QString strClientNo; // ClientNo
    void SaveData() override;
};
