/*
 * Builds the root window family: a framed floating window, a modal dialog on top of it, an MDI
 * child with a caption label, and the one-record edit dialog with its save path. The edit dialog
 * loads one record into dtsBaseInfo in IniForm, remembers the shown values after each programmatic
 * show, and compares against them to decide whether closing asks. A save runs saveRecord: inside
 * one transaction writeRecord takes the table's save lock and version check, sets change number
 * and new key, posts, checks figures and applies; keepWrittenVersion reads the version before
 * commit, and recordWritten resets the baseline afterwards. SaveWithPattern wraps this with
 * validation, error messages and the continue-or-close choice.
 */
#include "core/windows/RootFamily.h"
#include "core/data/RecordVersion.h"
#include <utility>
#include <algorithm>
#include "core/data/DataModule.h"
#include "core/data/ColumnRanges.h"
#include "core/data/Numbering.h"
#include "core/data/PubUtils.h"
#include "core/data/RecordCodes.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// Gives owner a margin-free outer layout holding a 1-pixel boxed frame named suiForm1, and hands
// back through body the 4-pixel-margin layout inside the frame where subclasses add their
// controls. Since it installs owner's layout, it is called once per window, before anything else
// lays out owner.
QFrame* makeFrame(QWidget* owner, QVBoxLayout*& body)
{
    auto* outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = Named<QFrame>(owner, "suiForm1");
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(1);
    outer->addWidget(frame);
    body = new QVBoxLayout(frame);
    body->setContentsMargins(4, 4, 4, 4);
    return frame;
}
} // namespace

// ---- TfrmRootSui / TfrmRootDialog -----------------------------------------

TfrmRootSui::TfrmRootSui(QWidget* parent, const QString& name) : TfrmRoot(parent, name)
{
    suiForm1 = makeFrame(this, m_body);
    setMinimumSize(130, 50);
}

TfrmRootDialog::TfrmRootDialog(QWidget* parent, const QString& name) : TfrmRootSui(parent, name)
{
    setModal(true);
    SetDialogFrame(this);
}

void TfrmRootDialog::FormShow()
{
    TfrmRoot::FormShow();
    // Runs after the root's FormShow: the frame border becomes 0 when Ctx.IsWinXP holds and 2
    // otherwise, replacing the 1 that makeFrame set.
    suiForm1->setLineWidth(Ctx.IsWinXP ? 0 : 2);
    CentreOnScreen(this);
}

// ---- TfrmRootMDI -----------------------------------------------------------

QWidget* OwnedWindows::add(QWidget* w)
{
    // The list holds QPointer, so a window deleted later reads as null instead of dangling, and
    // open() drops it.
    if (w)
        m_windows << w;
    return w;
}

QList<QWidget*> OwnedWindows::open() const
{
    QList<QWidget*> out;
    // Keeps only windows still alive and not hidden; with three added, one deleted and one hidden,
    // one is returned.
    for (const QPointer<QWidget>& w : m_windows)
        if (w && !w->isHidden())
            out << w.data();
    return out;
}

// Only the windows open() returns take part, so hidden or deleted ones are never asked.
bool OwnedWindows::closeAll() { return CloseAgreement::closeAll(open()); }

TfrmRootMDI::TfrmRootMDI(QWidget* parent, const QString& name) : TfrmRoot(parent, name)
{
    suiForm1 = makeFrame(this, m_body);
    suiForm1Title = Named<QLabel>(suiForm1, "suiForm1Title");
    m_body->addWidget(suiForm1Title);
    setMinimumSize(130, 23);
    setAttribute(Qt::WA_DeleteOnClose);
    // The caption label follows every title change, so subclasses only call setWindowTitle.
    connect(this, &QWidget::windowTitleChanged, suiForm1Title, &QLabel::setText);
}

void TfrmRootMDI::IniForm()
{
    TfrmRoot::IniForm();
    // Under tabbed MDI the tab carries the caption.
    QMdiArea* area = mdiFrame() ? mdiFrame()->mdiArea() : nullptr;
    // The label shows when there is no MDI area or the area is in subwindow view; in tabbed view
    // it is hidden.
    suiForm1Title->setVisible(!area || area->viewMode() != QMdiArea::TabbedView);
}

// Maximized windows are left as the area sizes them. The size is bounded first, so room minus size
// is never negative and clamp's lower bound stays below its upper. Example: viewport 800x600,
// window 300x200 at (700,50): size unchanged, left clamped to 500, top stays 50.
void FitMdiChild(QMdiSubWindow* sub)
{
    QMdiArea* area = sub->mdiArea();
    if (!area || sub->isMaximized())
        return;
    const QSize room = area->viewport()->size();
    QRect g = sub->geometry();
    g.setSize(g.size().boundedTo(room));
    g.moveLeft(std::clamp(g.left(), 0, room.width() - g.width()));
    g.moveTop(std::clamp(g.top(), 0, room.height() - g.height()));
    // Only sets geometry when something changed, so an already fitting window gets no extra move
    // or resize.
    if (g != sub->geometry())
        sub->setGeometry(g);
}

void TfrmRootMDI::showInMdi(QMdiArea* area)
{
    // addSubWindow wraps the form in a new subwindow; that frame is also freed on close, so it
    // goes with its content.
    QMdiSubWindow* sub = area->addSubWindow(this);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setObjectName(objectName() + QStringLiteral("_frame"));
    // At least 640x420, larger where the size hint asks: a 500x600 hint gives 640x600.
    sub->resize(sub->sizeHint().expandedTo(QSize(640, 420)));
    // Placed by the area where it covers the others least.
    sub->show();
    // Fitted after show, once the area has placed it; the 640x420 start can exceed a small
    // viewport.
    FitMdiChild(sub);
}

void TfrmRootMDI::FormClose()
{
    TfrmRoot::FormClose();
    // Set again after the root's FormClose has run, so the window is freed when it closes.
    setAttribute(Qt::WA_DeleteOnClose);
}

// ---- TfrmRootSet ------------------------------------------------------------

TfrmRootSet::TfrmRootSet(QWidget* parent, const QString& name) : TfrmRootDialog(parent, name)
{
    dtsBaseInfo = new DataSet(this);
    dtsBaseInfo->setObjectName(QStringLiteral("dtsBaseInfo"));
    dts = new DataSet(this);
    dts->setObjectName(QStringLiteral("dts"));
    pnlBody = Named<QWidget>(suiForm1, "pnlBody");
    // The body gets stretch 1 and takes spare height; the bottom panel keeps its natural height.
    m_body->addWidget(pnlBody, 1);
    pnlBottom = Named<QWidget>(suiForm1, "pnlBottom");
    auto* bottom = new QHBoxLayout(pnlBottom);
    suichkContinue = Named<QCheckBox>(pnlBottom, "suichkContinue", tx("保留当前数据继续录入", "Keep the data and go on"));
    suibtSave = Named<QPushButton>(pnlBottom, "suibtSave", tx("保存[F5]", "Save[F5]"));
    suibtCancel = Named<QPushButton>(pnlBottom, "suibtCancel", tx("取消[Esc]", "Cancel[Esc]"));
    // autoDefault is off so Enter in a box presses neither button; F5 reaches Save through
    // FormKeyDown.
    suibtSave->setAutoDefault(false);
    MarkDiscarding(suibtCancel);
    suibtCancel->setAutoDefault(false);
    bottom->addWidget(suichkContinue);
    bottom->addStretch(1);
    bottom->addWidget(suibtSave);
    bottom->addWidget(suibtCancel);
    m_body->addWidget(pnlBottom);
    // A record is saved with the dates its boxes hold, never past a refused one.
    connect(suibtSave, &QPushButton::clicked, this, [this] { GuardedAction([this] {
        if (DatesTaken())
            suibtSaveClick();
    }); });
    connect(suibtCancel, &QPushButton::clicked, this, [this] { suibtCancelClick(); });
}

void TfrmRootSet::IniForm()
{
    TfrmRootDialog::IniForm();
    // Add mode appends " and 1=2", which matches no row and opens an empty dataset with the
    // table's columns; edit and view append a condition on the checked key column equal to the
    // quoted key value.
    QString sql = strBaseSQL;
    if (intEdit == 2 || intEdit == 3)
        sql += QStringLiteral(" And %1 = %2").arg(CheckIdent(strTableKey), QuotedStr(strKeyValue));
    else
        sql += QStringLiteral(" and 1=2");
    // The version first: a change that commits between it and the record
    // makes the save refuse, never pass over it.
    m_lockedAsRead = false;
    // Only edit mode with a table name reads a version; add and view leave it empty, so lockAsRead
    // skips the comparison.
    m_readVersion = intEdit == 2 && !strTableName.isEmpty()
                        ? RecordVersion::Read(Db(), strTableName, strTableKey, strKeyValue)
                        : QString();
    dtsBaseInfo->open(sql);
    const bool view = intEdit == 3;
    // View mode makes every field read-only and disables Save.
    for (int i = 0; i < dtsBaseInfo->fieldCount(); ++i)
        dtsBaseInfo->field(i).setReadOnly(view);
    suibtSave->setEnabled(!view);
    // A dialog that stays open after saving has no continue choice.
    if (StayOpenAfterSave)
        suichkContinue->hide();
}

void TfrmRootSet::FormShow()
{
    TfrmRootDialog::FormShow();
    // After the subclass bound its controls in IniForm; the check boxes of
    // the bottom panel ("continue") too.
    const bool view = intEdit == 3;
    // findChildren searches recursively, so bound widgets and check boxes in nested panels are all
    // enabled only outside view mode.
    for (QWidget* w : findChildren<QWidget*>())
        if (DataLink::of(w) || qobject_cast<QCheckBox*>(w))
            w->setEnabled(!view);
}

void TfrmRootSet::showEvent(QShowEvent* e)
{
    TfrmRootDialog::showEvent(e);
    // After every FormShow: the defaults of a new record are no entries.
    if (!e->spontaneous())
        rememberShown();
}

QVariantList TfrmRootSet::EntriesOf(const DataSet& List)
{
    QVariantList out;
    // An inactive list gives an empty list. Values run row by row: 2 rows of 3 fields give 6
    // values, r0c0, r0c1, r0c2, r1c0 and so on.
    if (!List.active())
        return out;
    for (int r = 0; r < List.recordCount(); ++r)
        for (int c = 0; c < List.fieldCount(); ++c)
            out << List.valueAt(r, c);
    return out;
}

QVariantList TfrmRootSet::recordValues() const
{
    QVariantList out;
    // Empty when the dataset is closed or has no row; otherwise the current row in field order.
    if (dtsBaseInfo->active() && !dtsBaseInfo->isEmpty())
        for (int c = 0; c < dtsBaseInfo->fieldCount(); ++c)
            out << dtsBaseInfo->field(c).value();
    return out;
}

void TfrmRootSet::rememberShown()
{
    m_shownRecord = recordValues();
    m_shownOthers = OtherEntries();
}

namespace {
// Only null and the empty string are blank; 0 and false count as entries.
bool blankEntry(const QVariant& v) { return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()); }

// A box emptied again holds what it held before: null and "" are alike. A
// record the dialog showed none of (it starts with the first entry) was
// blank.
bool sameEntries(const QVariantList& now, const QVariantList& shown)
{
    // With nothing shown, now {"", null} matches and {"x"} does not. Otherwise each position
    // matches when both are blank, or both hold equal non-blank values: "" against null matches,
    // "" against "a" does not.
    if (shown.isEmpty())
        return std::all_of(now.begin(), now.end(), blankEntry);
    if (now.size() != shown.size())
        return false;
    for (qsizetype i = 0; i < now.size(); ++i)
        if (blankEntry(now[i]) != blankEntry(shown[i]) || (!blankEntry(now[i]) && now[i] != shown[i]))
            return false;
    return true;
}
} // namespace

bool TfrmRootSet::DataEntered() const
{
    // A record not in edit holds nothing that is not stored.
    const bool record = dtsBaseInfo->isEditing() && !dtsBaseInfo->isEmpty();
    // Other entries are compared in every state, since they are not tied to the dataset's state.
    return (record && !sameEntries(recordValues(), m_shownRecord)) || !sameEntries(OtherEntries(), m_shownOthers);
}

void TfrmRootSet::lockAsRead()
{
    Connection& db = Db();
    // Change numbers and keys are taken under the table's save lock inside
    // the save, so two workstations never store the same one.
    LockTableSaves(db, CheckIdent(strTableName));
    // A stored record with a read version is compared; RefuseIfChanged throws RecordChanged when
    // it differs.
    if (intEdit != 1 && !m_readVersion.isEmpty())
        RecordVersion::RefuseIfChanged(db, strTableName, strTableKey, strKeyValue, m_readVersion);
    // Lets writeRecord skip locking again when a subclass save called this first.
    m_lockedAsRead = true;
}

void TfrmRootSet::writeRecord(bool withChangeNumber)
{
    Connection& db = Db();
    if (!m_lockedAsRead)
        lockAsRead();
    // Cleared at once, so the flag covers a single save and the next save locks again.
    m_lockedAsRead = false;
    RecordCodes::trim(*dtsBaseInfo, strTableName);
    if (withChangeNumber && dtsBaseInfo->findField(QStringLiteral("DownLogNo"))) {
        if (!dtsBaseInfo->isEditing())
            dtsBaseInfo->edit();
        // Next change number is the table's current maximum plus one, under the save lock taken
        // above: a maximum of 41 gives 42. Only when the dataset has DownLogNo and
        // withChangeNumber holds.
        dtsBaseInfo->setValue(QStringLiteral("DownLogNo"), GetTableMaxValue(strTableName, QStringLiteral("DownLogNo")) + 1);
    }
    if (intEdit == 1) {
        // A new record's key is taken here, after the lock, not when the row was appended.
        const QVariant key = NewRecordKey();
        if (!dtsBaseInfo->isEditing())
            dtsBaseInfo->edit();
        dtsBaseInfo->setValue(strTableKey, key);
    }
    // Posted before CheckFigures so the checks see the final values; updates are applied keyed by
    // strTableKey.
    if (dtsBaseInfo->isEditing())
        dtsBaseInfo->post();
    CheckFigures();
    dtsBaseInfo->applyUpdates(db, strTableName, {strTableKey});
}

void TfrmRootSet::CheckFigures()
{
    // Nothing to check without a row or a table name.
    if (dtsBaseInfo->isEmpty() || strTableName.isEmpty())
        return;
    QStringList fields;
    for (int i = 0; i < dtsBaseInfo->fieldCount(); ++i)
        fields << dtsBaseInfo->field(i).name();
    // Every field of the record is checked; the callback supplies the caption of the box a field
    // is bound to, for the error message.
    ColumnRanges::Check(ColumnRanges::Of(Db(), strTableName), *dtsBaseInfo, fields, {-1},
                        [this](const QString& field) {
                            ColumnRanges::Caption c;
                            c.text = FieldCaption(*dtsBaseInfo, field, &c.shown);
                            return c;
                        });
}

void TfrmRootSet::keepWrittenVersion()
{
    if (!strTableName.isEmpty())
        m_writtenVersion = RecordVersion::Read(Db(), strTableName, strTableKey, dtsBaseInfo->value(strTableKey).toString());
}

void TfrmRootSet::recordWritten(bool adding)
{
    // Merging makes the posted values count as stored; rememberShown then makes them the baseline,
    // so closing right after a save does not ask.
    dtsBaseInfo->mergeChangeLog();
    rememberShown();
    // A new record's key becomes strKeyValue, so a later save or reload addresses the saved row.
    strKeyValue = dtsBaseInfo->value(strTableKey).toString();
    // What the dialog holds now is what it saved, at the version its save
    // left.
    m_readVersion = std::exchange(m_writtenVersion, QString());
    Q_EMIT recordSaved();
    WriteLog(Ctx.CurUserName, (adding ? tx("新增完毕", "Add ") : tx("修改完毕", "Modify ")) + strModuleCName);
}

QVariant TfrmRootSet::NewRecordKey()
{
    QString key;
    // GetNewTableNo fills key; 6 is passed as the serial length.
    GetNewTableNo(strTableName, strTableKey, 6, key);
    return key;
}

void TfrmRootSet::saveRecord(bool withChangeNumber)
{
    const bool adding = intEdit == 1;
    {
        // Any exception skips the commit and recordWritten, so the dialog keeps its pending change
        // and its old baseline.
        Transaction t(Db());
        writeRecord(withChangeNumber);
        keepWrittenVersion();
        t.commit();
    }
    recordWritten(adding);
}

// The base save sets a change number; TfrmRootClientSet's save passes false.
void TfrmRootSet::SaveData() { saveRecord(true); }

void TfrmRootSet::AddData()
{
    // Without an organization code nothing changes beyond the message.
    if (Ctx.OrgDptNo.isEmpty()) {
        ShowInfoMsg(tx("请先设置机构标志号！", "Please set the organization code first!"));
        return;
    }
    strKeyValue.clear();
    QVariantMap copy;
    if (!dtsBaseInfo->isEmpty())
        for (int i = 0; i < dtsBaseInfo->fieldCount(); ++i) {
            const QString name = dtsBaseInfo->field(i).name();
            // Copies every column but the key and NotCopiedFields, both case-insensitive: with ID,
            // Name, Price and NotCopiedFields {"price"}, only Name is copied.
            if (name.compare(strTableKey, Qt::CaseInsensitive) != 0
                && !NotCopiedFields.contains(name, Qt::CaseInsensitive))
                copy.insert(name, dtsBaseInfo->field(i).value());
        }
    // A row already being inserted is reused rather than appending a second one.
    if (dtsBaseInfo->state() != DataSet::State::Insert)
        dtsBaseInfo->append();
    // Add mode, so the next save takes a new key and skips the version check.
    intEdit = 1;
    for (auto it = copy.cbegin(); it != copy.cend(); ++it)
        if (Field* f = dtsBaseInfo->findField(it.key()))
            f->setValue(it.value());
}

void TfrmRootSet::suibtSaveClick() { SaveData(); }

void TfrmRootSet::suibtCancelClick() { Close(); }

QString TfrmRootSet::SaveFailedMessage(const std::exception& e)
{
    // Said in its own sentence.
    if (dynamic_cast<const RecordChanged*>(&e))
        return QString::fromStdString(e.what());
    return tx("保存失败，原因：", "Saving data has failed, reason: ") + FailureReason(e);
}

void TfrmRootSet::SaveWithPattern(const std::function<bool()>& validate, const QString& duplicateMessage,
                                  QWidget* focusOnFail, const std::function<void()>& save)
{
    // The checks see the codes as they are stored.
    RecordCodes::trim(*dtsBaseInfo, strTableName);
    // A null validate is skipped.
    if (validate && !validate())
        return;
    try {
        // Before a save that moves other rows by the record's figures.
        CheckFigures();
        // The qualified call bypasses overrides of suibtSaveClick, so an override that calls
        // SaveWithPattern does not recurse; SaveData stays virtual.
        if (save)
            save();
        else
            TfrmRootSet::suibtSaveClick();
    } catch (const SaveStopped&) {
        // Reopens edit so the row stays editable after a failed save that had already posted it.
        if (!dtsBaseInfo->isEmpty() && !dtsBaseInfo->isEditing())
            dtsBaseInfo->edit();
        return;
    } catch (const ColumnRanges::FigureOutOfRange& f) {
        ShowErrorMsg(SaveFailedMessage(f));
        // Focus goes to the box bound to the offending column, when one is found.
        if (QWidget* box = FieldControl(*dtsBaseInfo, f.column))
            box->setFocus();
        if (!dtsBaseInfo->isEmpty() && !dtsBaseInfo->isEditing())
            dtsBaseInfo->edit();
        return;
    } catch (const std::exception& e) { // DbError, or a row that vanished under us
        auto* db = dynamic_cast<const DbError*>(&e);
        // A unique-key violation shows duplicateMessage; any other error the failure text.
        ShowErrorMsg(db && db->uniqueViolation() ? duplicateMessage : SaveFailedMessage(e));
        if (focusOnFail)
            focusOnFail->setFocus();
        if (!dtsBaseInfo->isEmpty() && !dtsBaseInfo->isEditing())
            dtsBaseInfo->edit();
        // A lost session still goes on to the application's reconnect.
        RethrowIfSessionLost(e);
        return;
    }
    ShowInfoMsg(tx("保存成功", "Saving the data has succeeded!"));
    if (StayOpenAfterSave) {
        // The saved row becomes the edited one: strKeyValue was set by recordWritten, so a second
        // save updates it.
        intEdit = 2;
        return;
    }
    if (suichkContinue->isChecked()) {
        AddData();
        rememberShown(); // the copy is the dialog's, not the clerk's
        // Focus goes to the first widget the recursive search finds under the body panel.
        if (auto* first = pnlBody->findChild<QWidget*>(QString(), Qt::FindChildrenRecursively))
            first->setFocus();
    } else {
        Close();
    }
}

bool TfrmRootSet::FormCloseQuery()
{
    if (!TfrmRootDialog::FormCloseQuery())
        return false;
    // Closing with nothing entered needs no question.
    if (!DataEntered())
        return true;
    // No is the default: Enter keeps the edits.
    return AskCloseUnsaved(tx("询问", "Ask"),
                           tx("基本资料未保存,是否要退出吗？", "The data haven't been saved .,are you sure to exit?"),
                           prompt::Icon::Question, prompt::Answer::No);
}

void TfrmRootSet::FormClose()
{
    // What was typed and not saved goes with the dialog, the focused box's
    // text too.
    if (dtsBaseInfo->isEditing() && !dtsBaseInfo->isEmpty()) {
        if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f))
            f->clearFocus();
        // cancel drops the row's current edit, cancelUpdates the pending change log.
        dtsBaseInfo->cancel();
        dtsBaseInfo->cancelUpdates();
    }
    TfrmRootDialog::FormClose();
}

bool TfrmRootSet::FormKeyDown(QKeyEvent* e)
{
    if (TfrmRootDialog::FormKeyDown(e))
        return true;
    // F5 is consumed even while Save is disabled, so it never reaches other handlers.
    if (e->key() == Qt::Key_F5) {
        if (suibtSave->isEnabled())
            suibtSave->click();
        return true;
    }
    return false;
}

// ---- TfrmRootClientSet ------------------------------------------------------

TfrmRootClientSet::TfrmRootClientSet(QWidget* parent, const QString& name) : TfrmRootSet(parent, name) {}

// Same save without a change number.
void TfrmRootClientSet::SaveData() { saveRecord(false); }
