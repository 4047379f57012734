/*
 * Builds the record dialogs opened from the client-relations window. TfrmKHRecordEdit lays out a
 * two-column form of bound widgets from a RecordFieldSpec list, fills its look-up boxes in
 * IniForm, checks the RecordCheckSpec columns for blanks before saving, and ties a new record to
 * strClientNo. Most kinds only pass their field and check lists. TfrmKHStop also marks the client
 * stopped in the same transaction as the record. TfrmKHSaleChance adds a goods grid whose lines
 * are recalculated by ChanceLineChange and rewritten with the chance on save.
 */
#include "records/crm/ClientRecords.h"
#include "core/data/DataModule.h"
#include "core/windows/Lookups.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include "records/crm/ChanceLineRules.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

HV_WINDOW(TfrmContactEdit, "frmContactEdit", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmContactManEdit, "frmContactManEdit", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmKHSaleChance, "frmKHSaleChance", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmKHServer, "frmKHServer", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmKHInterview, "frmKHInterview", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmKHCompact, "frmKHCompact", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmKHStop, "frmKHStop", WindowOpenMode::Inner, "", "");

namespace {
using F = RecordFieldSpec;
// Operators by name only: never a password or other column the box does not show.
const char* const kOperators = "Select UserNo, UserName From JBUser Where coalesce(StopFlag,0)=0 Order By UserCode";
// Its one ? takes strClientNo in IniForm when the spec's byClient is set, so contact-person lists
// show just the dialog's client's people.
const char* const kLinkMen = "Select LinkManNo, LinkManName From KHContactMan Where ClientNo = ? Order By LinkManCode";
const F kLinkMan{"LinkManNo", "客户联系人", "Contact person", F::LookUp, kLinkMen, true};
// Used by the service dialog; the interview and contract dialogs spell out their own operator
// look-ups with other captions.
const F kUser{"UserNo", "受理人", "Service person", F::LookUp, kOperators};
} // namespace

// ---- the shared dialog --------------------------------------------------------------

TfrmKHRecordEdit::TfrmKHRecordEdit(QWidget* owner, const QString& name, const QString& caption,
                                   const QList<RecordFieldSpec>& Fields, const QList<RecordCheckSpec>& Checks,
                                   bool Continue)
    : TfrmRootClientSet(owner, name), m_fields(Fields), m_checks(Checks)
{
    setWindowTitle(caption);
    auto* grid = new QGridLayout(pnlBody);
    // Columns 1 and 3 hold the widgets and take the extra width; the label columns keep their
    // size.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // Each field takes the next cell of a two-column form: cell n goes to row n / 2, with its
    // label in column 0 or 2 and its widget in the next column; the fifth field (cell 4) is row 2,
    // columns 0 and 1.
    int cell = 0;
    for (const F& f : m_fields) {
        const QString column = QString::fromLatin1(f.column);
        QWidget* w = nullptr;
        const bool wide = f.kind == F::Memo;
        switch (f.kind) {
        case F::Memo: {
            auto* m = new QPlainTextEdit(pnlBody);
            m->setObjectName(QStringLiteral("suimem") + column);
            m->setFixedHeight(60);
            DataLink::bind(m, *dtsBaseInfo, column);
            w = m;
            break;
        }
        case F::Date: {
            // Blank while the record has no date.
            auto* d = new DateBox(pnlBody);
            d->setObjectName(QStringLiteral("suidt") + column);
            DataLink::bind(d, *dtsBaseInfo, column);
            w = d;
            break;
        }
        case F::Check: {
            auto* c = new QCheckBox(tx(f.caption, f.captionEn), pnlBody);
            c->setObjectName(QStringLiteral("suichk") + column);
            // Checked writes 1 to the column and cleared writes 0.
            DataLink::bind(c, *dtsBaseInfo, column, 1, 0);
            w = c;
            break;
        }
        case F::Sex: {
            auto* c = new QComboBox(pnlBody);
            c->setObjectName(QStringLiteral("suicmb") + column);
            // The leading empty entry leaves the sex unset.
            c->addItems({QString(), tx("男", "Male"), tx("女", "Female")});
            DataLink::bind(c, *dtsBaseInfo, column);
            w = c;
            break;
        }
        case F::LookUp: {
            auto* c = new QComboBox(pnlBody);
            c->setObjectName(QStringLiteral("suicmb") + column);
            DataLink::bindData(c, *dtsBaseInfo, column);
            // The items come later, in IniForm, with the key as item data and the name as text;
            // m_lookups holds the box.
            m_lookups << c;
            w = c;
            break;
        }
        default: {
            auto* e = new QLineEdit(pnlBody);
            e->setObjectName(QStringLiteral("suiedt") + column);
            DataLink::bind(e, *dtsBaseInfo, column);
            w = e;
            break;
        }
        }
        // A memo starts a fresh row: at an odd cell the right half is left empty, then the memo
        // spans columns 1 to 3 and uses both cells; a memo arriving at cell 5 moves to cell 6, row
        // 3, and the next field starts at cell 8.
        if (wide && cell % 2)
            ++cell;
        const int row = cell / 2, col = (cell % 2) * 2;
        if (f.kind != F::Check)
            grid->addWidget(new QLabel(tx(f.caption, f.captionEn), pnlBody), row, col);
        grid->addWidget(w, row, col + 1, 1, wide ? 3 : 1);
        cell += wide ? 2 : 1;
    }
    suichkContinue->setText(tx("保留当前数据继续录入", "Go on adding"));
    m_continue = Continue;
    // The height allows 34 per row of fields: 7 cells give (7 + 1) / 2 = 4 rows and a height of
    // 256.
    resize(560, 120 + 34 * ((cell + 1) / 2));
}

// Finds a field's widget by the object name the constructor built, trying each prefix in turn;
// null when no widget has that column.
QWidget* TfrmKHRecordEdit::control(const QString& column) const
{
    for (const char* prefix : {"suiedt", "suimem", "suidt", "suichk", "suicmb"})
        if (auto* w = findChild<QWidget*>(QLatin1String(prefix) + column))
            return w;
    return nullptr;
}

void TfrmKHRecordEdit::IniForm()
{
    TfrmRootClientSet::IniForm();
    // The continue box shows only for kinds built with Continue true; the stop and sale chance
    // dialogs hide it.
    suichkContinue->setVisible(m_continue);
    // A new record without a row gets one, so the bound widgets have a row to write to.
    if (intEdit == 1 && dtsBaseInfo->isEmpty())
        dtsBaseInfo->append();
    // The look-up lists; the contact persons are the client's own.
    for (const F& f : m_fields) {
        if (f.kind != F::LookUp)
            continue;
        auto* box = qobject_cast<QComboBox*>(control(QString::fromLatin1(f.column)));
        // Refilled on every opening, so a contact person added since then shows up; the blank
        // first item stands for no value.
        box->clear();
        box->addItem(QString(), QVariant());
        DataSet ds;
        ds.open(QString::fromLatin1(f.sql), f.byClient ? QVariantList{strClientNo} : QVariantList{});
        // Column 0 of the look-up query is the stored key, column 1 the shown name.
        for (ds.first(); !ds.eof(); ds.next())
            box->addItem(ds.field(1).asString(), ds.field(0).value());
        // The link is refreshed once the items are in, so the box can show the record's value
        // among them.
        if (DataLink* l = DataLink::of(box))
            l->refresh();
    }
}

bool TfrmKHRecordEdit::checkRequired()
{
    // Checks run in list order and stop at the first blank column: its message is shown and its
    // widget focused. A value of spaces counts as blank, and with no row at all the first check
    // fails.
    for (const RecordCheckSpec& c : m_checks) {
        const QString column = QString::fromLatin1(c.column);
        if (!dtsBaseInfo->isEmpty() && !dtsBaseInfo->value(column).toString().trimmed().isEmpty())
            continue;
        ShowInfoMsg(tx(c.message, c.messageEn));
        if (QWidget* w = control(column))
            w->setFocus();
        return false;
    }
    return true;
}

QWidget* TfrmKHRecordEdit::failFocus() const
{
    // The widget for a save that fails on an existing number: the last checked column, or none
    // when a kind has no checks; the contact-person dialog overrides it.
    return m_checks.isEmpty() ? nullptr : control(QString::fromLatin1(m_checks.last().column));
}

void TfrmKHRecordEdit::suibtSaveClick()
{
    // The first function gets the record ready and returns false to stop; the message and widget
    // after it are for a save failing on a duplicate number.
    SaveWithPattern(
        [this] {
            if (!checkRequired())
                return false;
            // The record belongs to the dialog's client; an edited one keeps its own.
            if (intEdit == 1)
                dtsBaseInfo->setValue(QStringLiteral("ClientNo"), strClientNo);
            else
                strClientNo = dtsBaseInfo->value(QStringLiteral("ClientNo")).toString();
            return true;
        },
        tx("保存失败，已存在相同编号", "saving data has failed. The same code exists!"), failFocus());
    // A continued record is the same client's.
    if (intEdit == 1 && isVisible() && !dtsBaseInfo->isEmpty()
        && dtsBaseInfo->value(QStringLiteral("ClientNo")).toString() != strClientNo) {
        if (!dtsBaseInfo->isEditing())
            dtsBaseInfo->edit();
        dtsBaseInfo->setValue(QStringLiteral("ClientNo"), strClientNo);
    }
}

// ---- the record kinds ---------------------------------------------------------------

TfrmContactEdit::TfrmContactEdit(QWidget* owner)
    : TfrmKHRecordEdit(owner, QStringLiteral("frmContactEdit"), tx("编辑联系记录", "Connection records"),
                       {{"ContactDate", "联系日期", "Date", F::Date},
                        {"CMeansNo", "联系方式", "Method", F::LookUp, "Select CMeansNo, CMeansName From KHContactMeans Order By CMeansNo"},
                        {"CKindNo", "联系性质", "Kind", F::LookUp, "Select CKindNo, CKindNAme From KHContactKind Order By CKindNo"},
                        kLinkMan,
                        {"NextDdate", "下次联系日期", "Next contact", F::Date},
                        {"Content", "联系内容", "Content", F::Memo},
                        {"BackMsg", "反馈信息", "Feedback", F::Memo}},
                       {{"CMeansNo", "联系人方式不能为空", "The contact method can not be empty!"},
                        {"CKindNo", "联系性质名称不能为空", "The contact kind can not be empty!"},
                        {"Content", "联系内容不能为空", "The contents kind can not be empty!"}},
                       true)
{
}

void TfrmContactEdit::IniForm()
{
    TfrmKHRecordEdit::IniForm();
    // Today by the server's clock, which every workstation shares.
    if (intEdit == 1)
        dtsBaseInfo->setValue(QStringLiteral("ContactDate"), QDateTime(GetServerTime().date(), QTime()));
}

TfrmContactManEdit::TfrmContactManEdit(QWidget* owner)
    : TfrmKHRecordEdit(owner, QStringLiteral("frmContactManEdit"), tx("编辑联系人", "Contact person"),
                       {{"LinkManCode", "编  号", "Code"},
                        {"LinkManName", "姓  名", "Name"},
                        {"Department", "部  门", "Department"},
                        {"Sex", "性  别", "Sex", F::Sex},
                        {"Duty", "职  务", "Duty"},
                        {"BirthDate", "生  日", "Birthday", F::Date},
                        {"TelePhone", "电  话", "Telephone"},
                        {"MobilPhone", "手  机", "Mobile"},
                        {"Email", "E_Mail", "E-mail"},
                        {"QQ", "QQ", "QQ"},
                        {"MSN", "MSN", "MSN"},
                        {"MainFlag", "主联系人", "Main contact", F::Check},
                        {"Address", "地  址", "Address", F::Memo},
                        {"Memo", "备  注", "Memo", F::Memo}},
                       {{"LinkManCode", "联系人编号不能为空", "The code can not empty!"},
                        {"LinkManName", "联系人名称不能为空", "The name can not be empty!"}},
                       true)
{
}

// A failed save with an existing number puts the focus on the code, though the checks end with the
// name.
QWidget* TfrmContactManEdit::failFocus() const { return control(QStringLiteral("LinkManCode")); }

TfrmKHServer::TfrmKHServer(QWidget* owner)
    : TfrmKHRecordEdit(owner, QStringLiteral("frmKHServer"), tx("客户服务记录", "Service records"),
                       {{"ServerDate", "服务日期", "Date", F::Date},
                        {"ServerDays", "服务天数", "Days", F::Number},
                        {"ContactPhone", "电  话", "Telephone"},
                        {"MobilePohne", "手   机", "Mobile"},
                        kUser,
                        kLinkMan,
                        {"ServerContent", "服务内容", "Content", F::Memo},
                        {"Method", "解决方法", "Solution", F::Memo}},
                       {{"UserNo", "受理人编号不能为空", "The service person can not be empty!"},
                        {"ServerContent", "服务内容不能为空", "The service contens can not be empty!"}},
                       true)
{
}

TfrmKHInterview::TfrmKHInterview(QWidget* owner)
    : TfrmKHRecordEdit(owner, QStringLiteral("frmKHInterview"), tx("客户回访记录编辑", "Visit in turn records"),
                       {{"InterviewDate", "回访日期", "Date", F::Date},
                        {"InterViewTime", "回访时间", "Time"},
                        {"InteviewTypeNo", "回访类型", "Type", F::LookUp,
                         "Select InteviewTypeNo, InteviewTypeName From KHBInterviewType Order By InteviewTypeNo"},
                        {"UserNo", "受理人", "Visitor", F::LookUp, kOperators},
                        kLinkMan,
                        {"InterviewContent", "回访内容", "Content", F::Memo},
                        {"BackMSG", "反馈信息", "Feedback", F::Memo}},
                       {{"UserNo", "受理人编号不能为空", "The visitor can not be empty!"},
                        {"InterviewContent", "回访内容不能为空", "The visit contens can not be empty!"}},
                       true)
{
}

TfrmKHCompact::TfrmKHCompact(QWidget* owner)
    : TfrmKHRecordEdit(owner, QStringLiteral("frmKHCompact"), tx("客户相关合同编辑", "Related contracts"),
                       {{"CompactName", "合同主题", "Subject"},
                        {"EndorseDate", "签订日期", "Signed", F::Date},
                        {"ExcueDate", "生效日期", "Effective", F::Date},
                        {"EndDate", "结束日期", "Ends", F::Date},
                        {"UserNo", "我方签订人", "Our signer", F::LookUp, kOperators},
                        {"LinkManNo", "客户签订人", "Client signer", F::LookUp, kLinkMen, true},
                        {"CompactContent", "合同内容", "Content", F::Memo}},
                       {{"CompactName", "合同主题不能为空", "The contract them can not be empty!"},
                        {"CompactContent", "合同内容不能为空", "The contract contents can not be empty!"}},
                       true)
{
}

// ---- end of cooperation -----------------------------------------------------------

TfrmKHStop::TfrmKHStop(QWidget* owner)
    : TfrmKHRecordEdit(owner, QStringLiteral("frmKHStop"), tx("终止合作编辑", "Terminate the cooperation"),
                       {{"StopDate", "终止日期", "Date", F::Date}, {"Reasons", "终止原因", "Reason", F::Memo}},
                       {{"Reasons", "终止原因不能为空", "The terminate reason can not be empty!"}}, false)
{
    // StayOpenAfterSave is set, and Continue false hides the continue box in IniForm.
    StayOpenAfterSave = true;
}

// Unlike the shared save, an edited stop record leaves strClientNo as it is, and the third
// function does the write itself so the record and the client's StopFlag go together.
void TfrmKHStop::suibtSaveClick()
{
    SaveWithPattern(
        [this] {
            if (!checkRequired())
                return false;
            if (intEdit == 1)
                dtsBaseInfo->setValue(QStringLiteral("ClientNo"), strClientNo);
            return true;
        },
        tx("保存失败，已存在相同编号", "saving data has failed. The same code exists!"), failFocus(), [this] {
            // adding is read before the write and handed to recordWritten once the transaction is
            // over.
            const bool adding = intEdit == 1;
            {
                // The record and StopFlag 1 on its client are written in one transaction.
                Transaction t(Db());
                writeRecord(false);
                // The flag is set on every save, including an edit of an existing stop;
                // DetailDelete in the client window clears it again when the last stop goes.
                Db().exec(QStringLiteral("UPDATE JBClient SET StopFlag = 1 WHERE ClientNo = ?"),
                          {dtsBaseInfo->value(QStringLiteral("ClientNo"))});
                keepWrittenVersion();
                t.commit();
            }
            recordWritten(adding);
        });
}

// ---- sale chance --------------------------------------------------------------------

TfrmKHSaleChance::TfrmKHSaleChance(QWidget* owner)
    : TfrmKHRecordEdit(owner, QStringLiteral("frmKHSaleChance"), tx("销售机会编辑", "Sales opportunity"),
                       {{"Theme", "机会主题", "Theme"},
                        {"ChanceLevelNo", "机会等级", "Level", F::LookUp,
                         "Select ChanceLevelNo, ChanceLeveName From KHBChanceLevel Order By ChanceLevelNo"},
                        {"CreateDate", "录入时间", "Entered", F::Date},
                        {"PreDate", "预计成交日", "Expected date", F::Date},
                        {"PreAmount", "预计成交额", "Expected amount", F::Number},
                        {"DiffAmount", "双方报价差额", "Quotation difference", F::Number},
                        {"UserNo", "我方报价人", "Our quoter", F::LookUp, kOperators},
                        {"LinkManNo", "客户报价人", "Client quoter", F::LookUp, kLinkMen, true},
                        {"FinishFlag", "是否已完成", "Finished", F::Check},
                        {"Description", "销售机会描述", "Description", F::Memo}},
                       {{"Theme", "主题不能为空", "The them can not be empty!"},
                        {"ChanceLevelNo", "机会等级不能为空", "The Opportunity level can not be empty!"}},
                       false)
{
    // The chance's goods lines with the goods' code and name joined in; IniForm adds the where
    // clause.
    strDetail = QStringLiteral(
        " Select a.*,b.GoodsCode,b.GoodsName From KHSaleChanceDetail  a  Left Join JBGoods   b On a.GoodsNo=b.GoodsNo");
    dtsLines = new DataSet(this);
    dtsLines->setObjectName(QStringLiteral("dtsLines"));
    dbgLines = Named<DBGrid>(pnlBody, "dbgLines");
    dbgLines->setDataSet(dtsLines);
    auto* grid = qobject_cast<QGridLayout*>(pnlBody->layout());
    // The lines grid goes on the row after the fields, across all four columns.
    grid->addWidget(dbgLines, grid->rowCount(), 0, 1, 4);
    QList<DBGrid::Column> cols{{QStringLiteral("GoodsName"), tx("商品名称", "Goods name"), 160, true},
                               {QStringLiteral("CPrice"), tx("成本价", "Cost price"), 70, true},
                               {QStringLiteral("Quantity"), tx("数量", "Quantity"), 60},
                               {QStringLiteral("CAmount"), tx("成本金额", "Cost amount"), 80, true},
                               {QStringLiteral("WePrice"), tx("我方报价|单价", "Our quotation|Price"), 70},
                               {QStringLiteral("WeAmount"), tx("我方报价|金额", "Our quotation|Amount"), 80},
                               {QStringLiteral("ClientPrice"), tx("客户报价|单价", "Client quotation|Price"), 70},
                               {QStringLiteral("ClientAmount"), tx("客户报价|金额", "Client quotation|Amount"), 80},
                               {QStringLiteral("DiffAmount"), tx("报价差额", "Difference"), 80, true},
                               {QStringLiteral("Memo"), tx("备注", "Memo"), 120}};
    // Index 8 is DiffAmount: its total shows in the footer.
    cols[8].footer = DBGrid::FooterKind::Sum;
    dbgLines->setColumns(cols);
    dbgLines->setFooterVisible(true);
    auto* menu = Named<QMenu>(this, "suipmLines");
    QAction* add = menu->addAction(tx("新增", "Add"));
    add->setObjectName(QStringLiteral("miAddLine"));
    QAction* del = menu->addAction(tx("删除行", "Delete line"));
    del->setObjectName(QStringLiteral("miDeleteLine"));
    dbgLines->setPopupMenu(menu);
    connect(add, &QAction::triggered, this, [this] { GuardedAction([this] { AddGoodsLine(); }); });
    connect(del, &QAction::triggered, this, [this] { GuardedAction([this] { DeleteLine(); }); });
    // A double click on the goods name opens the goods picker; the other columns are typed in
    // place.
    connect(dbgLines, &DBGrid::cellDoubleClicked, this, [this](int, const QString& field) {
        if (field.compare(QLatin1String("GoodsName"), Qt::CaseInsensitive) == 0)
            Guarded([this] { AddGoodsLine(); });
    });
    // Every goods column in sight.
    resize(960, 560);
}

// Each of the five typed numbers of a line calls the line arithmetic; IniForm attaches them again
// after each open of dtsLines.
void TfrmKHSaleChance::attachLineHandlers()
{
    for (const char* f : {"Quantity", "WePrice", "WeAmount", "ClientPrice", "ClientAmount"})
        dtsLines->fieldByName(QString::fromLatin1(f)).setOnChange([this](Field& s) { ChanceLineFieldChange(s); });
}

void TfrmKHSaleChance::IniForm()
{
    TfrmKHRecordEdit::IniForm();
    // A new chance opens the lines with a condition no row meets, giving an empty grid with its
    // columns; a stored one loads its lines by strKeyValue, in goods code order.
    if (intEdit == 1)
        dtsLines->open(strDetail + QStringLiteral("  Where 1=2"));
    else
        dtsLines->open(strDetail + QStringLiteral("  Where SaleChanceNo = ? Order By b.GoodsCode"), {strKeyValue});
    SetCostPriceView(*dtsLines, QStringLiteral("CPrice"), QStringLiteral("CAmount"));
    dbgLines->applyColumns();
    // Opening for viewing (intEdit 3) makes the grid read-only and adds no empty line.
    dbgLines->setReadOnly(intEdit == 3);
    attachLineHandlers();
    // An empty line at the end, for the clerk's next goods (a double click
    // on its goods name opens the picker).
    if (intEdit != 3)
        appendEmptyLine();
}

// Keeps one blank line at the end without moving the clerk: nothing is added while the last line
// has no goods, and the cursor goes back to the line it was on; with lines A and B and the cursor
// on A, a blank third line is added and the cursor returns to A.
void TfrmKHSaleChance::appendEmptyLine()
{
    // Pending edits are posted first, so the blank check sees the line as typed.
    dtsLines->checkBrowseMode();
    const int at = dtsLines->recNo();
    if (!dtsLines->isEmpty()) {
        dtsLines->last();
        const bool empty = dtsLines->value(QStringLiteral("GoodsNo")).toString().isEmpty();
        dtsLines->setRecNo(at);
        if (empty)
            return;
    }
    dtsLines->append();
    dtsLines->post();
    // The cursor stays on the line the clerk is on.
    if (at >= 0)
        dtsLines->setRecNo(at);
}

QVariantList TfrmKHSaleChance::OtherEntries() const { return EntriesOf(*dtsLines); }

void TfrmKHSaleChance::ChanceLineFieldChange(Field& Sender)
{
    // While quiet lives, the five fields' handlers are held off, so values ChanceLineChange
    // writes, such as WeAmount after a new Quantity, do not run the arithmetic again.
    DetachedChanges quiet(*dtsLines, {QStringLiteral("Quantity"), QStringLiteral("WePrice"), QStringLiteral("WeAmount"),
                                      QStringLiteral("ClientPrice"), QStringLiteral("ClientAmount")});
    ChanceLineChange(*dtsLines, Sender.name());
}

void TfrmKHSaleChance::AddGoodsLine()
{
    if (intEdit == 3)
        return;
    DataSet goods;
    // A cancelled or empty pick adds nothing.
    if (!LookupGoods(QStringLiteral("GoodsName"), QString(), QString(), goods) || goods.isEmpty())
        return;
    const QVariant no = goods.value(QStringLiteral("GoodsNo"));
    dtsLines->checkBrowseMode();
    // A goods already on any line is refused with a message, so this path never puts the same
    // goods on two lines.
    for (int r = 0; r < dtsLines->recordCount(); ++r)
        if (dtsLines->valueAt(r, dtsLines->fieldIndex(QStringLiteral("GoodsNo"))).toString() == no.toString()) {
            ShowInfoMsg(tx("已存在该商品！", "The goods has exist!"));
            return;
        }
    // An empty line left at the end takes the goods.
    if (!dtsLines->isEmpty()) {
        dtsLines->last();
        if (dtsLines->value(QStringLiteral("GoodsNo")).toString().isEmpty())
            dtsLines->edit();
        else
            dtsLines->append();
    } else {
        dtsLines->append();
    }
    // The Quantity of 0 is written without the line arithmetic, so the amounts are left alone
    // until the clerk types a quantity.
    DetachedChanges quiet(*dtsLines, {QStringLiteral("Quantity")});
    dtsLines->setValue(QStringLiteral("GoodsNo"), no);
    dtsLines->setValue(QStringLiteral("GoodsCode"), goods.value(QStringLiteral("GoodsCode")));
    dtsLines->setValue(QStringLiteral("GoodsName"), goods.value(QStringLiteral("GoodsName")));
    dtsLines->setValue(QStringLiteral("CPrice"), goods.value(QStringLiteral("CostPrice")));
    dtsLines->setValue(QStringLiteral("Quantity"), 0);
    dtsLines->post();
    // A fresh blank line follows the goods just taken.
    appendEmptyLine();
}

void TfrmKHSaleChance::DeleteLine()
{
    if (intEdit == 3 || !dtsLines->active() || dtsLines->isEmpty())
        return;
    // If the removed line was the blank end line, or the only line, a new blank one is appended.
    dtsLines->remove();
    appendEmptyLine();
}

// Called inside the save's transaction: the chance's stored lines are deleted, then each grid line
// with goods is inserted anew, so a removed line disappears and blank lines are never stored.
void TfrmKHSaleChance::SaveChanceLines()
{
    dtsLines->checkBrowseMode();
    const QString key = dtsBaseInfo->value(QStringLiteral("SaleChanceNo")).toString();
    // Removed lines go with the stored ones: the chance keeps exactly the grid's goods.
    Db().exec(QStringLiteral("DELETE FROM KHSaleChanceDetail WHERE SaleChanceNo = ?"), {key});
    const QStringList cols{QStringLiteral("GoodsNo"),      QStringLiteral("CPrice"),      QStringLiteral("Quantity"),
                           QStringLiteral("CAmount"),      QStringLiteral("WePrice"),     QStringLiteral("WeAmount"),
                           QStringLiteral("ClientPrice"), QStringLiteral("ClientAmount"), QStringLiteral("DiffAmount"),
                           QStringLiteral("Memo")};
    for (int r = 0; r < dtsLines->recordCount(); ++r) {
        if (dtsLines->valueAt(r, dtsLines->fieldIndex(QStringLiteral("GoodsNo"))).toString().isEmpty())
            continue;
        // Values follow cols after the chance key; the SQL text casts each number to numeric.
        QVariantList values{key};
        for (const QString& c : cols)
            values << dtsLines->valueAt(r, dtsLines->fieldIndex(c));
        Db().exec(QStringLiteral("INSERT INTO KHSaleChanceDetail (SaleChanceNo, GoodsNo, CPrice, Quantity, CAmount, "
                                 "WePrice, WeAmount, ClientPrice, ClientAmount, DiffAmount, Memo) VALUES "
                                 "(?, ?, CAST(? AS numeric), CAST(? AS numeric), CAST(? AS numeric), CAST(? AS numeric), "
                                 "CAST(? AS numeric), CAST(? AS numeric), CAST(? AS numeric), CAST(? AS numeric), ?)"),
                  values);
    }
}

void TfrmKHSaleChance::suibtSaveClick()
{
    SaveWithPattern(
        [this] {
            if (!checkRequired())
                return false;
            if (intEdit == 1)
                dtsBaseInfo->setValue(QStringLiteral("ClientNo"), strClientNo);
            // The difference of the chance is that of its lines (none: none).
            dtsLines->checkBrowseMode();
            // The sum covers lines with goods and is rounded to four decimals: a total of
            // 12.345678 is stored as 12.3457.
            double diff = 0;
            for (int r = 0; r < dtsLines->recordCount(); ++r)
                if (!dtsLines->valueAt(r, dtsLines->fieldIndex(QStringLiteral("GoodsNo"))).toString().isEmpty())
                    diff += dtsLines->valueAt(r, dtsLines->fieldIndex(QStringLiteral("DiffAmount"))).toDouble();
            if (!dtsBaseInfo->isEditing())
                dtsBaseInfo->edit();
            dtsBaseInfo->setValue(QStringLiteral("DiffAmount"), std::round(diff * 10000) / 10000);
            return true;
        },
        tx("保存失败，已存在相同编号", "Saving data has failed. The same code exists!"), control(QStringLiteral("Theme")),
        [this] {
            const bool adding = intEdit == 1;
            {
                // The chance and its lines are written in one transaction.
                Transaction t(Db());
                writeRecord(false);
                SaveChanceLines();
                keepWrittenVersion();
                t.commit();
            }
            // The lines' change log is merged only after the commit; if a write throws, this line
            // is not reached and the grid's edits stay pending.
            dtsLines->mergeChangeLog();
            recordWritten(adding);
        });
}
