/*
 * Keeps the editable component list of one combined goods item: a data set of its JBGoodsCombine
 * rows joined to each component's code, name, model and unit, shown through a grid built here.
 * Typing a code, double-clicking the code cell or choosing in the goods picker all end in Fill.
 * Fill refuses goods already listed in another row; otherwise it writes the goods into the current
 * row with quantity 1. An editable list keeps one blank row at its end for the next component.
 * WriteComponentList sends the filled rows as JSON to the server's P_SaveBom on the caller's
 * connection.
 */
#include "core/windows/ComponentRows.h"
#include "core/data/DataSetUtils.h"
#include "core/windows/Select.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <memory>

ComponentRows::ComponentRows(QWidget* owner, DataSet& rows, QString repeatedEnBefore, QString repeatedEnAfter)
    : QObject(owner), m_owner(owner), m_rows(rows), m_repeatedEnBefore(std::move(repeatedEnBefore)),
      m_repeatedEnAfter(std::move(repeatedEnAfter))
{
}

DBGrid* ComponentRows::makeGrid(QWidget* parent, const char* name)
{
    auto* g = Named<DBGrid>(parent, name);
    g->setDataSet(&m_rows);
    struct Col {
        const char* field;
        QString title;
        bool readOnly;
    };
    for (const Col& col : {Col{"GoodsCode", tx("商品代码", "Goods code"), false},
                           Col{"GoodsName", tx("商品名称", "Goods name"), true}, Col{"Model", tx("规格", "Model"), true},
                           Col{"BaseUnit", tx("基本单位", "Basic unit"), true},
                           Col{"Quantity", tx("数量", "Quantity"), false},
                           Col{"LoseRate", tx("损耗率(%)", "wasting rate(%)"), false}}) {
        DBGrid::Column c;
        c.fieldName = QString::fromLatin1(col.field);
        c.title = col.title;
        c.readOnly = col.readOnly;
        // Wide enough for the English build's title of the loss rate.
        c.width = std::max(c.width, g->fontMetrics().horizontalAdvance(c.title) + 16);
        g->addColumn(c);
    }
    // Double-clicking the code cell of a grid that is not read-only runs Lookup with empty text.
    connect(g, &DBGrid::cellDoubleClicked, this, [this, g](int, const QString& field) {
        if (field.compare(QLatin1String("GoodsCode"), Qt::CaseInsensitive) == 0 && !g->isReadOnly())
            Guarded([this] { Lookup(QString()); });
    });
    return g;
}

void ComponentRows::load(const QString& GoodsNo, bool Editable)
{
    m_rows.open(QStringLiteral("SELECT a.*, c.GoodsCode, c.GoodsName, c.BaseUnit, c.Model FROM JBGoodsCombine a "
                               "LEFT JOIN JBGoods c ON a.CGoodsNo = c.GoodsNo WHERE a.GoodsNo = ? "
                               "ORDER BY c.GoodsCode"),
                {GoodsNo});
    // Every change to the code field goes through typed; when the field is missing, nothing is
    // hooked.
    if (Field* code = m_rows.findField(QStringLiteral("GoodsCode")))
        code->setOnChange([this](Field& f) { typed(f.asString().trimmed()); });
    // Only an editable list gets the trailing blank row, so a read-only view shows just the stored
    // rows.
    if (Editable)
        keepBlankRow();
}

void ComponentRows::typed(const QString& Text)
{
    // A cleared code does nothing: no lookup and no new row.
    if (Text.isEmpty())
        return;
    Lookup(Text);
    // After a lookup, whether or not it filled the row, the list again ends in a blank row.
    keepBlankRow();
}

void ComponentRows::keepBlankRow()
{
    DataSet& ds = m_rows;
    // A pending edit is posted first so the check and the append below work on stored rows.
    if (ds.isEditing())
        ds.post();
    const int last = ds.recordCount() - 1;
    // Example: with three rows and row 2's CGoodsNo empty, last = 2 and nothing is added; if row 2
    // holds goods, a fourth, blank row is appended. An empty set (last = -1) always gets one.
    if (last >= 0 && ds.valueAt(last, ds.fieldIndex(QStringLiteral("CGoodsNo"))).toString().isEmpty())
        return;
    const auto mark = ds.bookmark();
    ds.append();
    ds.post();
    // The cursor goes back to the row it was on, so adding the blank row does not move it; with no
    // rows before, there is nowhere to return.
    if (last >= 0 && ds.bookmarkValid(mark))
        ds.gotoBookmark(mark);
}

void ComponentRows::Lookup(const QString& Text)
{
    // An exact match on name is tried before code; each query takes only goods with StopFlag 0 and
    // CombineFlag 1, and the lowest GoodsNo when several match.
    for (const char* column : {"GoodsName", "GoodsCode"}) {
        const QVariant hit = Db().scalar(QStringLiteral("SELECT GoodsNo FROM JBGoods WHERE StopFlag = 0 AND CombineFlag = 1 "
                                                        "AND %1 = ? ORDER BY GoodsNo LIMIT 1")
                                             .arg(QLatin1String(column)),
                                         {Text});
        if (hit.isValid()) {
            Fill(hit.toString());
            return;
        }
    }
    // Nothing matched, so the goods picker opens modally; the unique_ptr deletes it when Lookup
    // returns. A window that is not a TfrmSelect ends the lookup with nothing done.
    std::unique_ptr<QWidget> w(WindowCatalogue::createRequired(QStringLiteral("frmSelectGoods"), m_owner));
    auto* picker = qobject_cast<TfrmSelect*>(w.get());
    if (!picker)
        return;
    // A direct connection, so GoodsSelected runs inside exec while the picker is still alive.
    connect(picker, SIGNAL(goodsSelected(QString, int)), this, SLOT(GoodsSelected(QString, int)), Qt::DirectConnection);
    picker->strCodeFieldValue = Text;
    picker->strNameFieldValue = Text;
    // The picker is prefilled with the text as both code and name, limited to combinable goods;
    // the condition is cleared after exec.
    picker->strWhereSelect = QStringLiteral(" CombineFlag=1 ");
    picker->exec();
    picker->strWhereSelect.clear();
}

void ComponentRows::GoodsSelected(const QString& GoodsNo, int LParam)
{
    Guarded([&] {
        DataSet& ds = m_rows;
        // The current row is put into edit and posted so what was typed is stored before Fill
        // decides where the goods go.
        if (!ds.isEmpty()) {
            if (!ds.isEditing())
                ds.edit();
            ds.post();
        }
        if (!Fill(GoodsNo)) {
            // The row refused is there for the next goods chosen.
            keepBlankRow();
            return;
        }
        // LParam 1 moves on to the next row, appending one after the last. Any other value appends
        // a blank row, returns to the filled row and reopens it for edit.
        if (LParam == 1) {
            if (ds.isEditing())
                ds.post();
            ds.next();
            if (ds.eof())
                ds.append();
        } else {
            if (ds.isEditing())
                ds.post();
            const auto mark = ds.bookmark();
            ds.append();
            ds.post();
            if (ds.bookmarkValid(mark))
                ds.gotoBookmark(mark);
            ds.edit();
        }
    });
}

bool ComponentRows::Fill(const QString& GoodsNo)
{
    DataSet part;
    part.open(QStringLiteral("SELECT * FROM JBGoods WHERE GoodsNo = ?"), {GoodsNo});
    // An unknown GoodsNo fills nothing and returns false.
    if (part.isEmpty())
        return false;
    DataSet& ds = m_rows;
    if (listedInAnotherRow(GoodsNo)) {
        const QString name = part.value(QStringLiteral("GoodsName")).toString();
        ShowInfoMsg(Build::english() ? m_repeatedEnBefore + name + m_repeatedEnAfter
                                     : QStringLiteral("商品") + name + QStringLiteral(" 已存在！"));
        // Only what was just typed or chosen goes: a new row is dropped, a
        // row typed over holds what it held.
        if (ds.isEditing())
            ds.cancel();
        return false;
    }
    // An empty list gets its first row; otherwise the current row is put into edit, or stays in
    // the edit or insert already open.
    if (ds.isEmpty() && !ds.isEditing())
        ds.append();
    else if (!ds.isEditing())
        ds.edit();
    // The code is the goods' own now, not typed.
    DetachedChanges looked(ds, {QStringLiteral("GoodsCode")});
    ds.setValue(QStringLiteral("CGoodsNo"), GoodsNo);
    for (const char* f : {"GoodsCode", "GoodsName", "Model", "BaseUnit"})
        ds.setValue(QString::fromLatin1(f), part.value(QString::fromLatin1(f)));
    // Each goods filled starts at quantity 1, and the row is posted at once.
    ds.setValue(QStringLiteral("Quantity"), 1);
    ds.post();
    return true;
}

bool ComponentRows::listedInAnotherRow(const QString& GoodsNo) const
{
    // Read in place: moving the cursor would post the row being typed.
    const int column = m_rows.fieldIndex(QStringLiteral("CGoodsNo"));
    // With no rows there is no current row, so -1 excludes none. Example: rows A, B and a blank,
    // cursor on the blank: choosing A finds it in row 0 and returns true, while choosing A again
    // on row 0 itself is allowed.
    const int current = m_rows.isEmpty() ? -1 : m_rows.recNo();
    for (int row = 0; row < m_rows.recordCount(); ++row)
        if (row != current && m_rows.valueAt(row, column).toString() == GoodsNo)
            return true;
    return false;
}

void ComponentRows::deleteRow()
{
    // An empty list has nothing to delete and gets no blank row either.
    if (m_rows.isEmpty())
        return;
    // The row shown is the one deleted: its changes go with it, and a row
    // still being added is kept first (cancelling it would leave the row
    // above to be deleted instead).
    if (m_rows.state() == DataSet::State::Edit)
        m_rows.cancel();
    else if (m_rows.state() == DataSet::State::Insert)
        m_rows.post();
    m_rows.remove();
    // Even the blank row deleted, the next component has its row.
    keepBlankRow();
}

// Runs the server function P_LockBomLists on Conn; its result is not read.
void LockComponentLists(Connection& Conn) { Conn.exec(QStringLiteral("SELECT P_LockBomLists()")); }

QString WriteComponentList(Connection& Conn, const QString& GoodsNo, DataSet* Rows)
{
    QJsonArray rows;
    // A null or inactive data set sends an empty JSON array.
    if (Rows && Rows->active()) {
        ControlsDisabled off(*Rows);
        const auto mark = Rows->bookmark();
        for (Rows->first(); !Rows->eof(); Rows->next()) {
            const QString part = Rows->value(QStringLiteral("CGoodsNo")).toString();
            // Rows without a goods, such as the trailing blank one, are left out.
            if (part.isEmpty())
                continue;
            rows.append(QJsonObject{{QStringLiteral("goods"), part},
                                    {QStringLiteral("qty"), Rows->value(QStringLiteral("Quantity")).toDouble()},
                                    {QStringLiteral("lose"), Rows->value(QStringLiteral("LoseRate")).toDouble()}});
        }
        // The cursor returns to the row it was on before the scan.
        if (Rows->bookmarkValid(mark))
            Rows->gotoBookmark(mark);
    }
    // One call saves the whole list: GoodsNo and the compact array, e.g.
    // [{"goods":"X","qty":2,"lose":0}], cast for the function; its scalar result is returned as a
    // string.
    return Conn
        .scalar(QStringLiteral("SELECT P_SaveBom(CAST(? AS citext), CAST(? AS jsonb))"),
                {GoodsNo, QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact))})
        .toString();
}
