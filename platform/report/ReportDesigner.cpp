/*
 * Implements a modal report designer with three parts: a tree of bound fields and variables, a
 * scene that draws each band as a strip with its objects on it, and a property form for the
 * current selection. All edits go to the dialog's own template t_, while data_ only supplies field
 * names and the data for previews. Scene items hold band and object indices into t_ and call back
 * into the dialog when pressed, dragged or released. The dialog rounds the new values to 0.1 mm,
 * writes them into t_ and marks it changed. Because rebuildScene and rebuildProperties recreate
 * every item and widget from t_, any change to the band or object lists is followed by both.
 * Saving checks the template by writing it and parsing it back, then emits saved.
 */
#include "platform/report/ReportDesigner.h"
#include "platform/report/Barcode.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportUi.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace report {

namespace {

// Scene coordinates are 96-per-inch dots, and an inch is 25.4 mm, so one mm is about 3.78 units: a
// 10 mm band is drawn 37.8 units tall.
constexpr double K = 96 / 25.4; // scene units per mm
constexpr double labelHeight = 5; // mm above each band for its caption
// Size of the strip at a band's bottom and of the square at an object's corner where a press
// starts a resize instead of a select or a move.
constexpr double grip = 6;        // scene units of the resize grips

// Where a band of each type goes among the others.
int bandRank(BandType t)
{
    // The rank is the print order that addBand uses. A new band goes after every band of equal or
    // lower rank, so a second page header lands after the first. The fallback 9 puts any other
    // value last.
    switch (t) {
    case BandType::ReportTitle: return 0;
    case BandType::PageHeader: return 1;
    case BandType::GroupHeader: return 2;
    case BandType::MasterData: return 3;
    case BandType::DetailData: return 4;
    case BandType::GroupFooter: return 5;
    case BandType::ColumnFooter: return 6;
    case BandType::PageFooter: return 7;
    case BandType::ReportSummary: return 8;
    }
    return 9;
}

// The caption shown above each band in the scene, in the add-band menu and at the head of the
// band's property form.
QString bandCaption(BandType t)
{
    switch (t) {
    case BandType::ReportTitle: return tx("报表标题", "Report title");
    case BandType::PageHeader: return tx("页眉", "Page header");
    case BandType::MasterData: return tx("主项数据", "Master data");
    case BandType::DetailData: return tx("明细数据", "Detail data");
    case BandType::GroupHeader: return tx("分组头", "Group header");
    case BandType::GroupFooter: return tx("分组尾", "Group footer");
    case BandType::ColumnFooter: return tx("栏脚", "Column footer");
    case BandType::PageFooter: return tx("页脚", "Page footer");
    case BandType::ReportSummary: return tx("报表合计", "Report summary");
    }
    return {};
}

// The add-band menu lists the types in this order, which matches their rank.
const BandType allBands[] = {BandType::ReportTitle, BandType::PageHeader, BandType::GroupHeader, BandType::MasterData,
                             BandType::DetailData, BandType::GroupFooter, BandType::ColumnFooter, BandType::PageFooter,
                             BandType::ReportSummary};

} // namespace

// A band: a strip across the page whose bottom edge sets its height.
class BandItem : public QGraphicsRectItem {
public:
    // Shown highlighted only when it is the selected band and no object is selected; select()
    // repaints the same way without rebuilding.
    BandItem(ReportDesigner* d, int band, double width, double height)
        : QGraphicsRectItem(0, 0, width, height), d_(d), band_(band)
    {
        // A width of 0 makes a cosmetic pen, one dot wide at any zoom.
        setPen(QPen(QColor(150, 150, 150), 0, Qt::DashLine));
        setBrush(band == d->selBand_ && d->selObject_ < 0 ? QColor(220, 232, 255) : QColor(250, 250, 250));
        setAcceptHoverEvents(true);
    }
    int band() const { return band_; }

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* e) override
    {
        // Within grip units of the bottom edge the cursor shows a vertical resize, matching the
        // test in the press handler.
        setCursor(e->pos().y() > rect().height() - grip ? Qt::SizeVerCursor : Qt::ArrowCursor);
    }
    void mousePressEvent(QGraphicsSceneMouseEvent* e) override
    {
        // Decides once per press whether the drag resizes. The press is accepted so the scene
        // sends this item the moves and the release.
        resizing_ = e->pos().y() > rect().height() - grip;
        d_->select(band_);
        e->accept();
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent* e) override
    {
        // While dragging, only the drawn rectangle changes, never below 2 mm (about 7.6 units);
        // the template is untouched until release.
        if (resizing_)
            setRect(0, 0, rect().width(), std::max(2 * K, e->pos().y()));
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent*) override
    {
        // Converts the height back to mm. bandResized queues the rebuild, because rebuilding now
        // would delete this item inside its own handler.
        if (resizing_)
            d_->bandResized(band_, rect().height() / K);
        resizing_ = false;
    }

private:
    ReportDesigner* d_;
    int band_;
    bool resizing_ = false;
};

// An object on a band, drawn as it prints (texts show their expressions).
class ObjectItem : public QGraphicsItem {
public:
    // A child of its band's item, so its position is relative to the band's top-left corner. The
    // mm values from the template are scaled by K.
    ObjectItem(ReportDesigner* d, int band, int object, QGraphicsItem* parent)
        : QGraphicsItem(parent), d_(d), band_(band), object_(object)
    {
        const ReportObject& o = obj();
        size_ = QSizeF(o.width * K, o.height * K);
        setPos(o.x * K, o.y * K);
        setFlags(ItemIsMovable | ItemIsSelectable);
        setAcceptHoverEvents(true);
    }
    QRectF boundingRect() const override
    {
        // Normalised because a line may have a negative width or height. It is widened by 2 on
        // each side so the selection frame and grip repaint in full.
        return QRectF(QPointF(0, 0), size_).normalized().adjusted(-2, -2, 2, 2);
    }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        // Lays the object out in a mm rectangle of its own size. It then puts back the object's
        // own text, so the design shows expressions such as "[Field]" as written.
        PreparedItem it = placeObject(obj(), QRectF(0, 0, size_.width() / K, size_.height() / K));
        it.text = obj().text;
        // Pictures show only a dotted box with their field name, or their file when no field is
        // set.
        if (obj().type == ObjectType::Picture) {
            p->setPen(QPen(Qt::gray, 0, Qt::DotLine));
            p->drawRect(QRectF(QPointF(0, 0), size_));
            p->drawText(QRectF(QPointF(0, 0), size_), Qt::AlignCenter, obj().field.isEmpty() ? obj().file : obj().field);
        } else if (obj().type == ObjectType::Barcode
                   && (obj().text.contains(QLatin1Char('[')) || !barcodeError(obj().barcode, obj().text).isEmpty())) {
            // A field, or a code the type cannot draw: what it is, in words.
            p->setPen(QPen(Qt::gray, 0, Qt::DotLine));
            p->drawRect(QRectF(QPointF(0, 0), size_));
            p->drawText(QRectF(QPointF(0, 0), size_), Qt::AlignCenter | Qt::TextWordWrap,
                        barcodeCaption(obj().barcode) + QLatin1Char(' ') + obj().text);
        } else {
            paintItem(*p, it, K);
        }
        // The item draws its own selection frame, with a filled square at the bottom right where
        // inGrip detects a resize.
        if (isSelected()) {
            p->setPen(QPen(QColor(0, 90, 220), 0, Qt::DashLine));
            p->setBrush(Qt::NoBrush);
            const QRectF r = QRectF(QPointF(0, 0), size_).normalized();
            p->drawRect(r);
            p->fillRect(QRectF(r.bottomRight() - QPointF(grip, grip), QSizeF(grip, grip)), QColor(0, 90, 220));
        }
    }

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* e) override { setCursor(inGrip(e->pos()) ? Qt::SizeFDiagCursor : Qt::SizeAllCursor); }
    void mousePressEvent(QGraphicsSceneMouseEvent* e) override
    {
        // gripOffset_ is the distance from the press to the bottom-right corner, so the corner
        // keeps that distance from the pointer. For example, pressing at (38, 18) on a 40×20 item
        // gives (2, 2).
        resizing_ = inGrip(e->pos());
        gripOffset_ = QPointF(size_.width(), size_.height()) - e->pos();
        // select() rebuilds only the property form, not the scene, so this item still exists after
        // the call.
        d_->select(band_, object_);
        setSelected(true);
        // The base press, which starts the move drag, is skipped when resizing so the item does
        // not also move.
        if (!resizing_)
            QGraphicsItem::mousePressEvent(e);
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent* e) override
    {
        if (!resizing_) {
            QGraphicsItem::mouseMoveEvent(e);
            // Keeps the top-left corner at or past the band's origin, so an object cannot be
            // dragged above or left of its band.
            setPos(QPointF(std::max(0.0, pos().x()), std::max(0.0, pos().y())));
            return;
        }
        // The size change alters boundingRect, so the scene must be told before it happens.
        prepareGeometryChange();
        const QPointF corner = e->pos() + gripOffset_;
        // Lines keep a signed width and height so they can slope either way. Other objects stay at
        // least 1 unit in each direction.
        size_ = QSizeF(corner.x(), obj().type == ObjectType::Line ? corner.y() : std::max(1.0, corner.y()));
        if (obj().type != ObjectType::Line)
            size_.setWidth(std::max(1.0, size_.width()));
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* e) override
    {
        if (!resizing_)
            QGraphicsItem::mouseReleaseEvent(e);
        resizing_ = false;
        // Runs on every release, even a plain click. objectMoved returns without marking a change
        // when the rounded values equal the stored ones.
        d_->objectMoved(band_, object_, QRectF(pos() / K, size_ / K));
    }

private:
    // The indices are the only link to the template and stay valid until the next rebuild replaces
    // this item.
    const ReportObject& obj() const { return d_->t_.bands[band_].objects[object_]; }
    bool inGrip(const QPointF& p) const
    {
        const QRectF r = QRectF(QPointF(0, 0), size_).normalized();
        // The hit area is 2 units wider and taller than the drawn square, reaching past the
        // corner.
        return QRectF(r.bottomRight() - QPointF(grip, grip), QSizeF(grip + 2, grip + 2)).contains(p);
    }
    ReportDesigner* d_;
    int band_, object_;
    QSizeF size_;
    QPointF gripOffset_;
    bool resizing_ = false;
};

// t_ starts as the report's template and takes every edit; data_ supplies the sources and
// variables for the field tree and the previews.
ReportDesigner::ReportDesigner(const Report& report, QWidget* parent)
    : QDialog(parent), data_(report), t_(report.layout())
{
    setObjectName(QStringLiteral("frmReportDesigner"));
    // The template title is the starting file name, shown in the window title and offered by
    // save-as.
    setFileName(report.layout().title);
    QToolBar* bar = WindowToolBar(this, "tbDesigner");
    auto* layout = static_cast<QVBoxLayout*>(QDialog::layout());
    auto act = [&](const char* name, const QString& text, auto fn) { return ToolAction(bar, name, text, this, fn); };
    act("aSave", tx("保存", "Save"), [this] { save(); });
    act("aOpenFile", tx("打开文件", "Open file"), [this] {
        const QString f = prompt::openFile(tx("打开报表", "Open report"), {}, tx("打印报表(*.frf)", "Print report(*.frf)"));
        if (f.isEmpty())
            return;
        try {
            // If the file fails to load, the current template stays. If it loads, it replaces the
            // template whole, so the selection is reset first because old indices could run past
            // the new lists.
            t_ = Report::fromFile(f).layout();
        } catch (const ReportError& e) {
            ShowErrorMsg(e.message());
            return;
        }
        selBand_ = selObject_ = -1;
        changed();
        rebuildScene();
        rebuildProperties();
    });
    act("aSaveFile", tx("另存为文件", "Save as file"), [this] {
        QString f = prompt::saveFile(tx("保存报表", "Save report"), fileName_, tx("打印报表(*.frf)", "Print report(*.frf)"));
        if (f.isEmpty())
            return;
        // Adds the extension when it is missing, compared without regard to case, so "a.FRF" is
        // kept as typed.
        if (!f.endsWith(QLatin1String(".frf"), Qt::CaseInsensitive))
            f += QLatin1String(".frf");
        try {
            // Writing a file neither clears the modified state nor emits saved; only save() does
            // both.
            Report(t_).saveToFile(f);
        } catch (const ReportError& e) {
            ShowErrorMsg(e.message());
        }
    });
    bar->addSeparator();
    auto* bandMenu = new QMenu(this);
    for (BandType t : allBands) {
        QAction* a = bandMenu->addAction(bandCaption(t));
        a->setObjectName(QStringLiteral("aBand") + bandTypeName(t));
        connect(a, &QAction::triggered, this, [this, t] { addBand(t); });
    }
    auto* bandButton = Named<QToolButton>(this, "btAddBand");
    bandButton->setText(tx("添加区域", "Add band"));
    bandButton->setMenu(bandMenu);
    bandButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(bandButton);
    act("aAddText", tx("文本", "Text"), [this] { addObject(ObjectType::Text); });
    act("aAddLine", tx("线条", "Line"), [this] { addObject(ObjectType::Line); });
    act("aAddRect", tx("矩形", "Rectangle"), [this] { addObject(ObjectType::Rect); });
    act("aAddPicture", tx("图片", "Picture"), [this] { addObject(ObjectType::Picture); });
    act("aAddBarcode", tx("条码", "Barcode"), [this] { addObject(ObjectType::Barcode); });
    QAction* del = act("aDelete", tx("删除", "Delete"), [this] { deleteSelected(); });
    del->setShortcut(QKeySequence::Delete);
    del->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Page setup is the empty selection: with no band selected the property form shows the page
    // settings.
    act("aPage", tx("页面设置", "Page setup"), [this] { select(-1); });
    bar->addSeparator();
    act("aPreview", tx("预览", "Preview"), [this] { preview(); });
    act("aClose", tx("退出", "Exit"), [this] { close(); });

    auto* split = Named<QSplitter>(this, "splDesigner");
    layout->addWidget(split, 1);
    fields_ = Named<QTreeWidget>(this, "tvFields");
    fields_->setHeaderLabel(tx("数据字段", "Data fields"));
    // One top-level item per bound source, in binding order. The lookup lowers the name because
    // the report keys its sources in lower case.
    for (const QString& name : data_.sourceNames()) {
        auto* top = new QTreeWidgetItem(fields_, {name});
        for (const QString& f : data_.sources().value(name.toLower())->fieldNames())
            new QTreeWidgetItem(top, {f});
        top->setExpanded(true);
    }
    // Variables come after every source, under one top-level item listed in hash order. The
    // double-click handler tells variables from fields by this position.
    if (!data_.variables().isEmpty()) {
        auto* top = new QTreeWidgetItem(fields_, {tx("变量", "Variables")});
        for (auto it = data_.variables().cbegin(); it != data_.variables().cend(); ++it)
            new QTreeWidgetItem(top, {it.key()});
        top->setExpanded(true);
    }
    connect(fields_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // Top-level items are source or variable headings, not something to insert.
        if (!item->parent())
            return;
        // Any heading past the last source is the variables one, so a variable goes in with no
        // source prefix.
        const bool variable = fields_->indexOfTopLevelItem(item->parent()) >= int(data_.sourceNames().size());
        insertField(variable ? QString() : item->parent()->text(0), item->text(0));
    });
    split->addWidget(fields_);
    scene_ = new QGraphicsScene(this);
    view_ = Named<QGraphicsView>(this, "gvPage");
    view_->setScene(scene_);
    view_->setBackgroundBrush(QColor(200, 200, 200));
    view_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    split->addWidget(view_);
    auto* scroll = Named<QScrollArea>(this, "scrProperties");
    scroll->setWidgetResizable(true);
    // The property panel; rebuildProperties replaces its layout and children on every selection
    // change.
    propsHost_ = new QWidget;
    scroll->setWidget(propsHost_);
    new QVBoxLayout(propsHost_);
    split->addWidget(scroll);
    split->setSizes({200, 720, 280});
    rebuildScene();
    rebuildProperties();
}

// Sizes and centres the dialog only on the first show, so a size the user sets later survives
// hiding and showing.
void ReportDesigner::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (placed_)
        return;
    placed_ = true;
    // As large as it was drawn for where the screen has the room, with its
    // frame (a title bar the window manager has yet to add counted at 40
    // dots), and in the middle of it.
    if (const QScreen* s = screen()) {
        const QRect free = s->availableGeometry();
        const QSize frame = frameGeometry().size() - size();
        // For example, a 1366×728 free area with a 16×39 frame gives min(1200, 1350) = 1200 wide
        // and min(800, 689) = 689 tall.
        resize(std::min(1200, free.width() - frame.width()),
               std::min(800, free.height() - (frame.height() > 0 ? frame.height() : 40)));
    }
    CentreOnScreen(this);
}

// Rewrites the whole title, which also drops any '*' that changed() added; save() relies on this
// to clear the mark.
void ReportDesigner::setFileName(const QString& name)
{
    fileName_ = name;
    setWindowTitle(tx("报表设计器", "Report designer") + (name.isEmpty() ? QString() : QStringLiteral(" - ") + name));
}

// Null unless both a band and an object are selected. There is no range check: every change to the
// lists resets or resets the indices.
ReportObject* ReportDesigner::selectedObj()
{
    if (selBand_ < 0 || selObject_ < 0)
        return nullptr;
    return &t_.bands[selBand_].objects[selObject_];
}

Band* ReportDesigner::selectedBandPtr() { return selBand_ < 0 ? nullptr : &t_.bands[selBand_]; }

// The check stops repeated edits from stacking more than one '*'.
void ReportDesigner::changed()
{
    modified_ = true;
    if (!windowTitle().endsWith(QLatin1Char('*')))
        setWindowTitle(windowTitle() + QLatin1Char('*'));
}

// Recreates every item from t_. Bands are stacked down the page, each under a 5 mm caption and
// followed by a 2 unit gap.
void ReportDesigner::rebuildScene()
{
    rebuilding_ = true;
    scene_->clear();
    // The strip width is the page width less both margins: 210 mm with 10 mm margins gives 190 mm,
    // about 718 units.
    const double w = (t_.page.pageWidth() - t_.page.left - t_.page.right) * K;
    double y = 0;
    for (int b = 0; b < t_.bands.size(); ++b) {
        const Band& band = t_.bands[b];
        // The caption shows the band's type and name, then its dataset in parentheses and any
        // group condition.
        QString caption = bandCaption(band.type) + QStringLiteral(": ") + band.name;
        if (!band.dataset.isEmpty())
            caption += QStringLiteral(" (") + band.dataset + QLatin1Char(')');
        if (!band.condition.isEmpty())
            caption += QStringLiteral(" ") + band.condition;
        auto* label = scene_->addSimpleText(caption);
        label->setPos(0, y);
        y += labelHeight * K;
        auto* item = new BandItem(this, b, w, band.height * K);
        item->setPos(0, y);
        scene_->addItem(item);
        for (int o = 0; o < band.objects.size(); ++o) {
            auto* oi = new ObjectItem(this, b, o, item);
            // Reselects the selected object's new item, since clear() deleted the old one.
            if (b == selBand_ && o == selObject_)
                oi->setSelected(true);
        }
        y += band.height * K + 2;
    }
    scene_->setSceneRect(QRectF(-10, -10, w + 20, y + 20));
    rebuilding_ = false;
}

// The selection is stored even when unchanged. A repeated press then returns without rebuilding
// the property form.
void ReportDesigner::select(int band, int object)
{
    const bool same = band == selBand_ && object == selObject_;
    selBand_ = band;
    selObject_ = object;
    if (same)
        return;
    // Recolours the band items in place instead of rebuilding, since the caller is often one of
    // those items' press handlers.
    for (QGraphicsItem* it : scene_->items())
        if (auto* bi = dynamic_cast<BandItem*>(it))
            bi->setBrush(bi->band() == band && object < 0 ? QColor(220, 232, 255) : QColor(250, 250, 250));
    // Choosing a band or the page drops any object selection; a pressed object item selects
    // itself.
    if (object < 0)
        scene_->clearSelection();
    rebuildProperties();
}

// Rounds each value to 0.1 mm (12.34 becomes 12.3, 12.36 becomes 12.4). It returns with nothing
// marked when the rounded rectangle equals the stored one. The scene is not rebuilt, because the
// dragged item already shows the new place.
void ReportDesigner::objectMoved(int band, int object, const QRectF& mm)
{
    ReportObject& o = t_.bands[band].objects[object];
    const QRectF r(qRound(mm.x() * 10) / 10.0, qRound(mm.y() * 10) / 10.0, qRound(mm.width() * 10) / 10.0, qRound(mm.height() * 10) / 10.0);
    if (QRectF(o.x, o.y, o.width, o.height) == r)
        return;
    o.x = r.x();
    o.y = r.y();
    o.width = r.width();
    o.height = r.height();
    changed();
    rebuildProperties();
}

void ReportDesigner::bandResized(int band, double height)
{
    t_.bands[band].height = qRound(height * 10) / 10.0;
    changed();
    // Queued until the event returns, because the rebuild deletes the BandItem that called this
    // while it is still in its release handler.
    QMetaObject::invokeMethod(this, [this] { rebuildScene(); rebuildProperties(); }, Qt::QueuedConnection);
}

// Takes mm values from outside the scene, so unlike a drag it rebuilds the scene to move the item.
// It does nothing when no object is selected.
void ReportDesigner::setGeometry(double x, double y, double width, double height)
{
    if (selectedObj()) {
        objectMoved(selBand_, selObject_, QRectF(x, y, width, height));
        rebuildScene();
    }
}

int ReportDesigner::addBand(BandType type)
{
    Band b;
    b.type = type;
    int n = 1;
    // Takes the first unused number after the type name: with numbers 1 and 3 taken, the new band
    // gets 2.
    while (t_.band(bandTypeName(type) + QString::number(n)))
        ++n;
    b.name = bandTypeName(type) + QString::number(n);
    b.height = type == BandType::MasterData || type == BandType::DetailData ? 6 : 10;
    if ((type == BandType::MasterData || type == BandType::DetailData) && !data_.sourceNames().isEmpty())
        b.dataset = data_.sourceNames().value(type == BandType::DetailData ? 1 : 0, data_.sourceNames().first());
    // A new group footer attaches to the first header, in band order, that no footer names yet
    // (compared without case). When none is free, its group stays empty.
    if (type == BandType::GroupFooter) {
        for (const Band& h : t_.bands) {
            bool taken = false;
            for (const Band& f : t_.bands)
                taken = taken || (f.type == BandType::GroupFooter && f.group.compare(h.name, Qt::CaseInsensitive) == 0);
            if (h.type == BandType::GroupHeader && !taken) {
                b.group = h.name;
                break;
            }
        }
    }
    // Inserts after the last band whose rank is not above the new one. For example, a page header
    // added to [title, master data, page footer] goes at index 1.
    int at = 0;
    while (at < t_.bands.size() && bandRank(t_.bands[at].type) <= bandRank(type))
        ++at;
    t_.bands.insert(at, b);
    selBand_ = at;
    selObject_ = -1;
    changed();
    rebuildScene();
    rebuildProperties();
    return at;
}

// Adds the object to the selected band and selects it. It returns the new index, or -1 after a
// message when no band is selected.
int ReportDesigner::addObject(ObjectType type)
{
    Band* band = selectedBandPtr();
    if (!band) {
        ShowInfoMsg(tx("请先选择一个区域！", "Please choose a band first!"));
        return -1;
    }
    ReportObject o;
    o.type = type;
    switch (type) {
    case ObjectType::Text: o.text = tx("文本", "Text"); break;
    // Defaults are in mm. A line of height 0 is horizontal and is exempt from the height cap
    // below.
    case ObjectType::Line: o.width = 50; o.height = 0; break;
    case ObjectType::Rect: o.width = 40; o.height = std::min(10.0, band->height); break;
    case ObjectType::Picture: o.width = o.height = 20; break;
    case ObjectType::Barcode: o.width = 50; o.height = 15; o.text = QStringLiteral("123456789012"); break;
    }
    // Caps the height at the band's height, or at 1 mm when the band is shorter. A rectangle on a
    // 6 mm band is therefore 6 mm tall.
    if (type != ObjectType::Line)
        o.height = std::min(o.height, std::max(1.0, band->height));
    band->objects.append(o);
    selObject_ = int(band->objects.size()) - 1;
    changed();
    rebuildScene();
    rebuildProperties();
    return selObject_;
}

// Removes the selected object if there is one, otherwise the selected band with all its objects.
// With nothing selected nothing changes.
void ReportDesigner::deleteSelected()
{
    if (ReportObject* o = selectedObj(); o) {
        t_.bands[selBand_].objects.removeAt(selObject_);
        selObject_ = -1;
    } else if (selBand_ >= 0) {
        t_.bands.removeAt(selBand_);
        selBand_ = -1;
    } else {
        return;
    }
    changed();
    rebuildScene();
    rebuildProperties();
}

void ReportDesigner::insertField(const QString& source, const QString& field)
{
    Band* band = selectedBandPtr();
    // A field of the selected band's own dataset, or a variable (empty source), is written
    // "[Field]". A field of another source is written "[Source.Field]".
    const bool own = !band || source.isEmpty() || band->dataset.compare(source, Qt::CaseInsensitive) == 0;
    const QString ref = QLatin1Char('[') + (own ? field : source + QLatin1Char('.') + field) + QLatin1Char(']');
    ReportObject* o = selectedObj();
    // Text objects get the reference appended, barcodes have theirs replaced, and pictures take
    // the bare name as their field. Otherwise a new text object holds it.
    if (o && o->type == ObjectType::Text) {
        o->text += ref;
    } else if (o && o->type == ObjectType::Barcode) {
        o->text = ref;
    } else if (o && o->type == ObjectType::Picture) {
        o->field = own ? field : source + QLatin1Char('.') + field;
    } else {
        // With no band selected, addObject shows its message and returns -1, so nothing is
        // inserted.
        if (addObject(ObjectType::Text) < 0)
            return;
        selectedObj()->text = ref;
    }
    changed();
    rebuildScene();
    rebuildProperties();
}

PreparedReport ReportDesigner::preparePreview() const
{
    // r is a local copy with the edited template swapped in, so data_ keeps its own layout.
    Report r(data_);
    r.setLayout(t_);
    return r.prepare();
}

void ReportDesigner::preview()
{
    try {
        // A preparation error is shown as a message and the designer stays open.
        ReportPreview p(preparePreview(), this);
        p.exec();
    } catch (const ReportError& e) {
        ShowErrorMsg(e.message());
    }
}

bool ReportDesigner::save()
{
    try {
        // Writing and parsing back applies the load checks, so a template that loading would
        // refuse is never emitted. On failure the modified state stays set.
        ReportTemplate::fromXml(t_.toXml()); // the same checks as loading
    } catch (const ReportError& e) {
        ShowErrorMsg(e.message());
        return false;
    }
    modified_ = false;
    setFileName(fileName_);
    emit saved(bytes(), fileName_);
    return true;
}

void ReportDesigner::rebuildProperties()
{
    // The old layout goes first, because a widget holds one layout and the new form layout must be
    // installed on propsHost_.
    delete propsHost_->layout();
    qDeleteAll(propsHost_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    props_ = new QFormLayout(propsHost_);
    // Geometry edits rebuild the scene because positions, sizes or captions change; other edits
    // only repaint it.
    auto edited = [this](bool geometry) {
        changed();
        if (geometry)
            rebuildScene();
        else
            scene_->update();
    };
    auto number = [&](const char* name, const QString& label, double value, double lo, double hi, std::function<void(double)> set, bool geometry = true) {
        auto* w = Named<QDoubleSpinBox>(propsHost_, name);
        w->setRange(lo, hi);
        // One decimal, matching the 0.1 mm steps that drags are rounded to.
        w->setDecimals(1);
        w->setValue(value);
        // set, edited and geometry are captured by value, because the spin box outlives this call
        // and its locals.
        connect(w, &QDoubleSpinBox::valueChanged, this, [set, edited, geometry](double v) { set(v); edited(geometry); });
        FormRow(props_, label, w);
    };
    auto text = [&](const char* name, const QString& label, const QString& value, std::function<void(const QString&)> set, bool geometry = false) {
        auto* w = Named<QLineEdit>(propsHost_, name);
        w->setText(value);
        connect(w, &QLineEdit::textEdited, this, [set, edited, geometry](const QString& v) { set(v); edited(geometry); });
        FormRow(props_, label, w);
    };
    auto check = [&](const char* name, const QString& label, bool value, std::function<void(bool)> set) {
        auto* w = Named<QCheckBox>(propsHost_, name);
        w->setChecked(value);
        connect(w, &QCheckBox::toggled, this, [set, edited](bool v) { set(v); edited(false); });
        FormRow(props_, label, w);
    };
    // A list to choose from: the current entry by its text, or by index when index >= 0.
    auto choice = [&](const char* name, const QString& label, const QStringList& items, const QString& current, int index,
                      std::function<void(int, const QString&)> set, bool editable = false) {
        auto* w = Named<QComboBox>(propsHost_, name);
        w->setEditable(editable);
        w->addItems(items);
        if (index >= 0)
            w->setCurrentIndex(index);
        else
            w->setCurrentText(current);
        // Editable lists report each text change so typed names apply. Fixed lists report index
        // changes.
        if (editable)
            connect(w, &QComboBox::currentTextChanged, this, [set, edited, w](const QString& v) { set(w->currentIndex(), v); edited(true); });
        else
            connect(w, &QComboBox::currentIndexChanged, this, [set, edited, w](int i) { set(i, w->currentText()); edited(true); });
        FormRow(props_, label, w);
    };
    // The lambdas capture the indices, not the members, so they keep editing the item this form
    // was built for. band() and obj() look it up in t_ again on each call.
    const int b = selBand_, o = selObject_;
    auto band = [this, b]() -> Band& { return t_.bands[b]; };
    auto obj = [this, b, o]() -> ReportObject& { return t_.bands[b].objects[o]; };

    if (b < 0) {
        text("edtTitle", tx("报表名称", "Title"), t_.title, [this](const QString& v) { t_.title = v; });
        number("edtPageWidth", tx("纸宽(mm)", "Paper width (mm)"), t_.page.width, 10, 5000, [this](double v) { t_.page.width = v; });
        number("edtPageHeight", tx("纸高(mm)", "Paper height (mm)"), t_.page.height, 10, 5000, [this](double v) { t_.page.height = v; });
        check("chkLandscape", tx("横向", "Landscape"), t_.page.landscape, [this](bool v) { t_.page.landscape = v; });
        number("edtLeft", tx("左边距", "Left margin"), t_.page.left, 0, 500, [this](double v) { t_.page.left = v; });
        number("edtTop", tx("上边距", "Top margin"), t_.page.top, 0, 500, [this](double v) { t_.page.top = v; });
        number("edtRight", tx("右边距", "Right margin"), t_.page.right, 0, 500, [this](double v) { t_.page.right = v; });
        number("edtBottom", tx("下边距", "Bottom margin"), t_.page.bottom, 0, 500, [this](double v) { t_.page.bottom = v; });
        return;
    }
    if (o < 0) {
        props_->addRow(new QLabel(bandCaption(band().type), propsHost_));
        // A name change rebuilds the scene because the band's caption shows the name.
        text("edtBandName", tx("名称", "Name"), band().name, [band](const QString& v) { band().name = v; }, true);
        number("edtBandHeight", tx("高度(mm)", "Height (mm)"), band().height, 0, 5000, [band](double v) { band().height = v; });
        if (band().type == BandType::MasterData || band().type == BandType::DetailData)
            choice("cmbDataset", tx("数据集", "Dataset"), data_.sourceNames(), band().dataset, -1,
                   [band](int, const QString& v) { band().dataset = v; }, true);
        if (band().type == BandType::DetailData) {
            text("edtMasterField", tx("主项关联字段", "Master field"), band().masterField, [band](const QString& v) { band().masterField = v; });
            text("edtDetailField", tx("明细关联字段", "Detail field"), band().detailField, [band](const QString& v) { band().detailField = v; });
        }
        if (band().type == BandType::GroupHeader)
            text("edtCondition", tx("分组条件", "Condition"), band().condition, [band](const QString& v) { band().condition = v; }, true);
        if (band().type == BandType::GroupFooter) {
            QStringList heads;
            for (const Band& h : t_.bands)
                if (h.type == BandType::GroupHeader)
                    heads << h.name;
            choice("cmbGroup", tx("分组", "Group"), heads, band().group, -1, [band](int, const QString& v) { band().group = v; });
        }
        check("chkNewPage", tx("打印后换页", "New page after"), band().newPageAfter, [band](bool v) { band().newPageAfter = v; });
        return;
    }
    const ObjectType type = obj().type;
    text("edtObjName", tx("名称", "Name"), obj().name, [obj](const QString& v) { obj().name = v; });
    // Lines may have negative sizes to slope up or left; other objects start at 0.
    const double lo = type == ObjectType::Line ? -5000 : 0;
    number("edtX", QStringLiteral("X (mm)"), obj().x, 0, 5000, [obj](double v) { obj().x = v; });
    number("edtY", QStringLiteral("Y (mm)"), obj().y, 0, 5000, [obj](double v) { obj().y = v; });
    number("edtWidth", tx("宽(mm)", "Width (mm)"), obj().width, lo, 5000, [obj](double v) { obj().width = v; });
    number("edtHeight", tx("高(mm)", "Height (mm)"), obj().height, lo, 5000, [obj](double v) { obj().height = v; });
    if (type == ObjectType::Text || type == ObjectType::Barcode)
        text("edtText", type == ObjectType::Text ? tx("内容", "Text") : tx("条码内容", "Data"), obj().text,
             [obj](const QString& v) { obj().text = v; });
    if (type == ObjectType::Text) {
        text("edtFont", tx("字体", "Font"), obj().font.family, [obj](const QString& v) { obj().font.family = v; });
        // Font size is not geometry: the scene only repaints.
        number("edtFontSize", tx("字号", "Size"), obj().font.size, 1, 400, [obj](double v) { obj().font.size = v; }, false);
        check("chkBold", tx("粗体", "Bold"), obj().font.bold, [obj](bool v) { obj().font.bold = v; });
        check("chkItalic", tx("斜体", "Italic"), obj().font.italic, [obj](bool v) { obj().font.italic = v; });
        check("chkUnderline", tx("下划线", "Underline"), obj().font.underline, [obj](bool v) { obj().font.underline = v; });
        const Qt::Alignment hs[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
        const Qt::Alignment vs[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
        // Turns the stored alignment into list indices, defaulting to left and middle; if several
        // bits are set, the last match wins.
        int hi = 0, vi = 1;
        for (int i = 0; i < 4; ++i)
            if (obj().align & hs[i]) hi = i;
        for (int i = 0; i < 3; ++i)
            if (obj().align & vs[i]) vi = i;
        choice("cmbAlign", tx("水平对齐", "Alignment"), {tx("左", "Left"), tx("中", "Center"), tx("右", "Right"), tx("两端", "Justify")},
               QString(), hi, [obj](int i, const QString&) {
                   const Qt::Alignment h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
                   // Replaces only the horizontal bits and keeps the vertical ones; the clamp maps
                   // index -1 (no current entry) to left.
                   obj().align = (obj().align & Qt::AlignVertical_Mask) | h[std::clamp(i, 0, 3)];
               });
        choice("cmbVAlign", tx("垂直对齐", "Vertical"), {tx("上", "Top"), tx("中", "Middle"), tx("下", "Bottom")},
               QString(), vi, [obj](int i, const QString&) {
                   const Qt::Alignment v[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
                   obj().align = (obj().align & Qt::AlignHorizontal_Mask) | v[std::clamp(i, 0, 2)];
               });
        check("chkWrap", tx("自动换行", "Word wrap"), obj().wordWrap, [obj](bool v) { obj().wordWrap = v; });
        text("edtFormat", tx("显示格式", "Format"), obj().format, [obj](const QString& v) { obj().format = v; });
    }
    if (type == ObjectType::Text || type == ObjectType::Picture || type == ObjectType::Barcode) {
        // Frame sides apply to texts, pictures and barcodes, each side with its own bit.
        const struct { const char* name; const char* zh; const char* en; int side; } sides[] = {
            {"chkFrameLeft", "左框线", "Left frame", FrameLeft}, {"chkFrameTop", "上框线", "Top frame", FrameTop},
            {"chkFrameRight", "右框线", "Right frame", FrameRight}, {"chkFrameBottom", "下框线", "Bottom frame", FrameBottom}};
        for (const auto& s : sides) {
            const int side = s.side;
            // Each box sets or clears only its side's bit, e.g. clearing Top on a frame with all
            // four sides leaves the other three.
            check(s.name, tx(s.zh, s.en), obj().frame & side, [obj, side](bool v) { obj().frame = v ? obj().frame | side : obj().frame & ~side; });
        }
    }
    // Shown for every object type; a change only repaints.
    number("edtLineWidth", tx("线宽(mm)", "Line width (mm)"), obj().lineWidth, 0, 20, [obj](double v) { obj().lineWidth = v; }, false);
    if (type == ObjectType::Picture) {
        text("edtFile", tx("图片文件", "Picture file"), obj().file, [obj](const QString& v) { obj().file = v; });
        auto* browse = Named<QPushButton>(propsHost_, "btFile", tx("选择图片...", "Choose picture..."));
        // Writes the chosen file straight into the object and updates the edit box by name, since
        // the form is not rebuilt. setText emits no textEdited, so the box's own handler does not
        // run again.
        connect(browse, &QPushButton::clicked, this, [this, obj, edited] {
            const QString f = prompt::openFile(tx("选择图片", "Choose picture"), {}, tx("图片(*.png *.jpg *.jpeg *.bmp)", "Pictures(*.png *.jpg *.jpeg *.bmp)"));
            if (f.isEmpty())
                return;
            obj().file = f;
            edited(false);
            Child<QLineEdit>(propsHost_, QStringLiteral("edtFile"))->setText(f);
        });
        props_->addRow(QString(), browse);
        text("edtField", tx("图片字段", "Picture field"), obj().field, [obj](const QString& v) { obj().field = v; });
        check("chkKeepAspect", tx("保持比例", "Keep aspect"), obj().keepAspect, [obj](bool v) { obj().keepAspect = v; });
    }
    if (type == ObjectType::Barcode) {
        // The entries are listed so that each index equals the BarcodeType value it shows and
        // sets; the clamp keeps any other index within the three types.
        choice("cmbBarcode", tx("条码类型", "Barcode type"), {barcodeCaption(BarcodeType::Code128), barcodeCaption(BarcodeType::Ean13), barcodeCaption(BarcodeType::Code39)},
               QString(), int(obj().barcode), [obj](int i, const QString&) { obj().barcode = BarcodeType(std::clamp(i, 0, 2)); });
        check("chkShowText", tx("显示文字", "Show text"), obj().showText, [obj](bool v) { obj().showText = v; });
    }
}

} // namespace report
