/*
 * Lays out TileItem widgets on a canvas inside a scroll area that only scrolls sideways, and swaps
 * that area for a detail page when a tile with a detail control is clicked. Tiles are grouped by
 * group number in ascending order, sorted by position, and fill columns from top to bottom, with
 * two regular tiles side by side or one large tile per row. Layout requests go through
 * scheduleLayout, which merges them into one relayout on the next event-loop turn; showEvent and
 * closeDetail call relayout directly. A click runs the tile's callback, then its clicked signal,
 * then openDetail.
 */
#include "platform/ui/TileControl.h"
#include "platform/ui/Text.h"
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QColor kTileDefault(0x2d, 0x89, 0xef);
// Example with a 120 px tile: the inner rect is 108 by 110, so the picture area is 108 by 74 and
// the text gets the lowest 36 px.
const int kTextBand = 36; // room for two lines of text under the picture
} // namespace

// ---- TileItem ------------------------------------------------------------------

TileItem::TileItem(TileControl* control, const QString& name, int group, int position, bool large)
    : QWidget(nullptr), m_control(control), m_group(group), m_position(position), m_large(large),
      m_start(kTileDefault), m_border(kTileDefault), m_end(kTileDefault), m_textColor(Qt::white),
      m_font(TileControl::textFontDefault())
{
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
    resize(large ? 2 * TileControl::TileSize + TileControl::Gap : TileControl::TileSize, TileControl::TileSize);
}

void TileItem::setText(const QString& s)
{
    m_text = s;
    update();
}

void TileItem::setPicture(const QPixmap& p)
{
    m_picture = p;
    update();
}

void TileItem::setColors(const QColor& start, const QColor& border, const QColor& end)
{
    m_start = start;
    m_border = border;
    m_end = end;
    update();
}

void TileItem::setTextFont(const QFont& f)
{
    m_font = f;
    update();
}

void TileItem::setTextColor(const QColor& c)
{
    m_textColor = c;
    update();
}

void TileItem::setTextAlignment(Qt::Alignment a)
{
    m_align = a;
    update();
}

void TileItem::setVisible(bool visible)
{
    // Computed before the base call: visible equal to isHidden() means the state flips. A hidden
    // tile given true counts as a change, while a visible tile given true does not, so only real
    // flips queue a relayout.
    const bool changed = visible == isHidden();
    QWidget::setVisible(visible);
    if (changed && m_control)
        m_control->scheduleLayout();
}

void TileItem::click()
{
    // The callback or a slot connected to clicked may delete the tile. The guarded pointer lets
    // the method stop before touching a destroyed object; this is why it is checked again before
    // opening the detail page.
    QPointer<TileItem> self(this);
    if (m_onClick)
        m_onClick(this);
    if (!self)
        return;
    Q_EMIT clicked(this);
    if (self && m_detail)
        m_control->openDetail(this);
}

void TileItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Insetting by half a pixel puts the antialiased 1 px border on pixel centres so it is not
    // clipped at the widget edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, m_start);
    g.setColorAt(1, m_end);
    p.fillRect(r, g);
    // The hover outline appears only when the control has a valid focus colour, and a default
    // QColor is invalid. Otherwise the normal border stays.
    const bool focused = m_hot && m_control && m_control->focusColor().isValid();
    p.setPen(QPen(focused ? m_control->focusColor() : m_border, focused ? 3 : 1));
    // The 3 px pen is drawn 1 px further in so its width stays inside the widget.
    p.drawRect(focused ? r.adjusted(1, 1, -1, -1) : r);

    const QRect inner = rect().adjusted(6, 6, -6, -4);
    if (!m_picture.isNull()) {
        const QRect area = inner.adjusted(0, 0, 0, -kTextBand);
        QSize s = m_picture.size();
        // Pictures are only scaled down, never up. A 64x64 picture in the 108x74 area stays 64x64
        // at x 28, y 11, while a 200x100 one shrinks to 108x54.
        if (s.width() > area.width() || s.height() > area.height())
            s.scale(area.size(), Qt::KeepAspectRatio);
        const QRect pic(area.x() + (area.width() - s.width()) / 2, area.y() + (area.height() - s.height()) / 2,
                        s.width(), s.height());
        p.drawPixmap(pic, m_picture);
    }
    p.setFont(m_font);
    p.setPen(m_textColor);
    // The text is drawn over the whole inner rect, and the default bottom and centre alignment
    // puts it in the band below the picture.
    p.drawText(inner, int(m_align) | Qt::TextWordWrap, m_text);
}

void TileItem::mouseReleaseEvent(QMouseEvent* e)
{
    // A release counts as a click only while the pointer is still over the tile, so dragging off
    // cancels it.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        click();
}

void TileItem::enterEvent(QEnterEvent* e)
{
    QWidget::enterEvent(e);
    m_hot = true;
    update();
}

void TileItem::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    m_hot = false;
    update();
}

// ---- TileControl ---------------------------------------------------------------

QFont TileControl::textFontDefault()
{
    QFont f;
    // QFont tries the families in this order, so the first one installed is used.
    f.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Sans CJK SC"),
                   QStringLiteral("Noto Serif CJK SC")});
    f.setPointSize(9);
    return f;
}

TileControl::TileControl(QWidget* parent) : QWidget(parent), m_bgStart(Qt::white), m_bgEnd(Qt::white)
{
    setCursor(Qt::PointingHandCursor);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("TilesPage"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // No vertical scroll bar is needed because rowCount fits the rows to the height. The canvas
    // width set by relayout decides the sideways scrolling.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_canvas = new QWidget;
    m_scroll->setWidget(m_canvas);
    m_canvas->setAutoFillBackground(false); // the control paints the background
    lay->addWidget(m_scroll, 1);

    // The detail page shares the outer layout with the scroll area. openDetail and closeDetail
    // keep exactly one of the two visible.
    m_detailPage = new QWidget(this);
    m_detailPage->setObjectName(QStringLiteral("DetailPage"));
    auto* page = new QVBoxLayout(m_detailPage);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(Margin / 2, 6, Margin / 2, 6);
    m_back = new QToolButton(m_detailPage);
    m_back->setObjectName(QStringLiteral("btnBack"));
    m_back->setText(QStringLiteral("\u2190 ") + tx("返回", "Back"));
    m_back->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_back->setAutoRaise(true);
    m_detailTitle = new QLabel(m_detailPage);
    m_detailTitle->setObjectName(QStringLiteral("DetailTitle"));
    QFont tf = m_detailTitle->font();
    tf.setPointSize(tf.pointSize() + 3);
    tf.setBold(true);
    m_detailTitle->setFont(tf);
    head->addWidget(m_back);
    head->addSpacing(8);
    head->addWidget(m_detailTitle, 1);
    page->addLayout(head);
    m_detailHost = new QWidget(m_detailPage);
    auto* host = new QVBoxLayout(m_detailHost);
    host->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_detailHost, 1);
    lay->addWidget(m_detailPage, 1);
    m_detailPage->hide();
    connect(m_back, &QToolButton::clicked, this, &TileControl::closeDetail);
}

TileItem* TileControl::addItem(const QString& name, int group, int position, bool large)
{
    auto* t = new TileItem(this, name, group, position, large);
    // Parenting to the canvas, not the control, puts the tile inside the scrolled area. A group
    // below zero leaves it hidden and out of the layout.
    t->setParent(m_canvas);
    t->setVisible(group >= 0);
    m_items << t;
    scheduleLayout();
    return t;
}

TileItem* TileControl::item(const QString& name) const
{
    // Linear search; with duplicate names, the first tile added wins.
    for (TileItem* t : m_items)
        if (t->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return t;
    return nullptr;
}

void TileControl::setFocusColor(const QColor& c)
{
    m_focus = c;
    update();
}

void TileControl::setBackground(const QColor& start, const QColor& end)
{
    m_bgStart = start;
    m_bgEnd = end;
    update();
}

void TileControl::openDetail(TileItem* item)
{
    if (!item || !item->detailControl())
        return;
    QWidget* detail = item->detailControl();
    // Controls hosted earlier stay parented to the host but hidden, so opening another tile's page
    // shows only its own control.
    for (QWidget* w : m_detailHost->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w != detail)
            w->hide();
    // A control is reparented and added to the host layout only on its first opening.
    if (detail->parentWidget() != m_detailHost) {
        detail->setParent(m_detailHost);
        m_detailHost->layout()->addWidget(detail);
    }
    detail->show();
    m_detailTitle->setText(item->detailCaption());
    m_opened = item;
    m_scroll->hide();
    m_detailPage->show();
}

void TileControl::closeDetail()
{
    m_opened = nullptr;
    m_detailPage->hide();
    m_scroll->show();
    // Relayout at once, since the viewport may have been resized while the detail page covered it.
    relayout();
}

int TileControl::rowCount() const
{
    // Before the viewport has a size, the control's own height is used.
    const int h = m_scroll->viewport()->height() > 0 ? m_scroll->viewport()->height() : height();
    // n rows need n*(120+10)-10 px within h-2*20. For h = 600 this gives (600-40+10)/130 = 4 rows,
    // and never fewer than 1.
    return std::max(1, (h - 2 * Margin + Gap) / (TileSize + Gap));
}

void TileControl::scheduleLayout()
{
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QTimer::singleShot(0, this, [this] {
        // The flag is checked again because a direct relayout may already have run and cleared it
        // in the meantime.
        if (m_layoutPending)
            relayout();
    });
}

void TileControl::relayout()
{
    m_layoutPending = false;
    const int rows = rowCount();
    const int column = 2 * TileSize + Gap; // a large tile, or two regular ones
    QMap<int, QList<TileItem*>> groups;
    // Only grouped tiles that are not hidden are placed. QMap visits the groups in ascending group
    // number, left to right.
    for (TileItem* t : m_items)
        if (t->group() >= 0 && !t->isHidden())
            groups[t->group()] << t;
    int x = Margin;
    for (QList<TileItem*>& tiles : groups) {
        // A stable sort keeps addItem order among tiles with equal positions.
        std::stable_sort(tiles.begin(), tiles.end(),
                         [](const TileItem* a, const TileItem* b) { return a->position() < b->position(); });
        // half says which half of the 250 px column the next regular tile takes (0 or 1). usedCols
        // gives the group's width in columns.
        int col = 0, row = 0, half = 0, usedCols = 0;
        auto nextRow = [&] {
            half = 0;
            // Past the last row, filling goes on at the top of the next column.
            if (++row >= rows) {
                row = 0;
                ++col;
            }
        };
        auto place = [&](TileItem* t) {
            t->setGeometry(x + col * (column + Gap) + half * (TileSize + Gap), Margin + row * (TileSize + Gap),
                           t->isLarge() ? column : TileSize, TileSize);
            usedCols = std::max(usedCols, col + 1);
        };
        for (TileItem* t : tiles) {
            if (t->isLarge()) {
                // A large tile needs a whole row, so it skips a half-filled one. With 2 rows and
                // tiles R, R, L, R, the first row of column 0 holds R and R, L takes row 1, and
                // the last R starts column 1.
                if (half)
                    nextRow();
                place(t);
                nextRow();
            } else {
                place(t);
                if (++half == 2)
                    nextRow();
            }
        }
        // Every group in the map has at least one tile, so usedCols is at least 1. The group above
        // takes 2*260-10 = 510 px, plus the 40 px gap before the next group.
        x += usedCols * (column + Gap) - Gap + GroupGap;
    }
    // Removes the last group gap and adds the right margin. With no groups, x is 20 and the result
    // falls to the viewport width, so the background always fills it.
    const int width = std::max(x - GroupGap + Margin, m_scroll->viewport()->width());
    // The height is at least the viewport or one row of tiles with its margins (160 px).
    m_canvas->resize(width, std::max(m_scroll->viewport()->height(), 2 * Margin + TileSize));
}

void TileControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The gradient runs from top to bottom of the control. It shows through the canvas and
    // viewport, which do not fill their own background.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, m_bgStart);
    g.setColorAt(1, m_bgEnd);
    p.fillRect(rect(), g);
}

void TileControl::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    scheduleLayout();
}

void TileControl::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Placed at once rather than deferred, so the tiles are in place before the first paint.
    relayout();
}
