/*
 * Arranges its widgets in wrapped rows at their size hints, carrying a label together with the
 * item after it so a row break never parts them. The private place() both measures (for
 * heightForWidth, which keeps the parent's height matched to the wrapping) and positions (from
 * setGeometry), so the two always agree. minimumSize asks only for the widest label-and-widget
 * group, while sizeHint assumes a single row. The layout owns the items in m_items and deletes
 * them when it is destroyed.
 */
#include "platform/ui/FlowLayout.h"
#include <QLabel>
#include <QWidget>
#include <algorithm>

FlowLayout::FlowLayout(QWidget* parent, int hSpacing, int vSpacing)
    : QLayout(parent), m_hSpacing(hSpacing), m_vSpacing(vSpacing)
{
}

FlowLayout::~FlowLayout()
{
    // takeAt(0) returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::insertWidget(int index, QWidget* w)
{
    addChildWidget(w);
    // An out-of-range index is clamped, so -1 inserts first and 10 with 3 items appends at 3;
    // invalidate() makes the next layout pass place the new widget.
    m_items.insert(std::clamp(index, 0, int(m_items.size())), new QWidgetItem(w));
    invalidate();
}

void FlowLayout::addItem(QLayoutItem* item) { m_items.append(item); }

int FlowLayout::count() const { return int(m_items.size()); }

QLayoutItem* FlowLayout::itemAt(int index) const { return index >= 0 && index < m_items.size() ? m_items[index] : nullptr; }

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const { return {}; }

bool FlowLayout::hasHeightForWidth() const { return true; }

int FlowLayout::heightForWidth(int width) const { return place(QRect(0, 0, width, 0), false); }

QSize FlowLayout::minimumSize() const
{
    // The widest single item (with its label) must fit; everything else wraps.
    QSize size;
    // Label widths wait here for the item they precede: a 40-wide label, spacing 6 and a 120-wide
    // box need 166. Labels with no item after them are never counted.
    int pending = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const int w = item->sizeHint().width();
        if (qobject_cast<QLabel*>(item->widget())) {
            pending += w + m_hSpacing;
            continue;
        }
        size = size.expandedTo(QSize(pending + w, item->sizeHint().height()));
        pending = 0;
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // One row when there is room.
    int width = 0, height = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        width += (width ? m_hSpacing : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    place(rect, true);
}

int FlowLayout::place(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : m_items)
        if (!item->isEmpty())
            shown << item;
    // Rows of items: a label goes with the item after it.
    QList<QList<QLayoutItem*>> rows(1);
    int x = 0;
    for (int i = 0; i < shown.size(); ++i) {
        int j = i;
        // Runs of labels are extended to the first non-label item, or to the last shown item,
        // giving the group i..j.
        while (j + 1 < shown.size() && qobject_cast<QLabel*>(shown[j]->widget()))
            ++j;
        int groupWidth = 0;
        for (int k = i; k <= j; ++k)
            groupWidth += (k > i ? m_hSpacing : 0) + shown[k]->sizeHint().width();
        // A group starting a row stays on it even when wider than the area, so an oversized group
        // gets a row of its own.
        if (x > 0 && x + m_hSpacing + groupWidth > area.width()) {
            rows.append(QList<QLayoutItem*>());
            x = 0;
        }
        for (int k = i; k <= j; ++k)
            rows.last() << shown[k];
        x += (x > 0 ? m_hSpacing : 0) + groupWidth;
        i = j;
    }
    int y = area.y();
    for (const QList<QLayoutItem*>& row : rows) {
        int height = 0;
        for (QLayoutItem* item : row)
            height = std::max(height, item->sizeHint().height());
        if (apply) {
            int left = area.x();
            for (QLayoutItem* item : row) {
                const QSize s = item->sizeHint();
                // Items are clipped to the area's right edge, but left still advances by the full
                // hint, so any later item on the row gets width 0.
                const int w = std::min(s.width(), area.right() + 1 - left);
                item->setGeometry(QRect(left, y + (height - s.height()) / 2, std::max(w, 0), s.height()));
                left += s.width() + m_hSpacing;
            }
        }
        y += height + m_vSpacing;
    }
    // With zero margins, rows 20 and 24 high and spacing 4, y ends at 52 and 48 is returned.
    return y - m_vSpacing - rect.y() + contentsMargins().bottom();
}
