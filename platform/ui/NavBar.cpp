/*
 * A vertical navigation pane of groups. Each group is a checkable header button plus a panel,
 * stacked in one QVBoxLayout under a collapse toggle. All visible state is derived in updatePanels
 * from m_groups, m_active and m_collapsed: which headers show, which is checked, captions, and the
 * single visible panel. Every mutator therefore changes those fields and then calls updatePanels.
 * The four colour pairs become one style sheet in restyle, which finds headers by the navHeader
 * dynamic property. Groups are addressed by the index addGroup returned; the class offers no way
 * to remove one.
 */
#include "platform/ui/NavBar.h"
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// IconSize 24 plus 14 gives a collapsed width of 38 pixels.
const int kCollapsedWidth = NavBar::IconSize + 14;

QString gradient(const NavBar::Colors& c)
{
    // A vertical gradient from first (top) to second (bottom), built from name() in #rrggbb form,
    // so any alpha in the colours is dropped.
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
        .arg(c.first.name(), c.second.name());
}
} // namespace

NavBar::NavBar(QWidget* parent)
    : QWidget(parent), m_header(QColor(0xdb, 0xe5, 0xf1), QColor(0xb9, 0xcd, 0xe5)),
      m_background(QColor(0xff, 0xff, 0xff), QColor(0xe8, 0xee, 0xf7)),
      m_hot(QColor(0xff, 0xf3, 0xc7), QColor(0xff, 0xd9, 0x70)),
      m_pressed(QColor(0xff, 0xd9, 0x70), QColor(0xf6, 0xb4, 0x43))
{
    // Without WA_StyledBackground a plain QWidget subclass does not paint the NavBar background
    // rule of its style sheet.
    setAttribute(Qt::WA_StyledBackground);
    m_lay = new QVBoxLayout(this);
    m_lay->setContentsMargins(2, 2, 2, 2);
    m_lay->setSpacing(1);
    m_collapse = new QToolButton(this);
    m_collapse->setObjectName(QStringLiteral("btnCollapse"));
    m_collapse->setAutoRaise(true);
    m_collapse->setCursor(Qt::PointingHandCursor);
    m_lay->addWidget(m_collapse, 0, Qt::AlignRight);
    connect(m_collapse, &QToolButton::clicked, this, [this] { setCollapsed(!m_collapsed); });
    // This call sets the toggle's text and fixes the width to the default expanded width of 177.
    setCollapsed(false);
    restyle();
}

int NavBar::addGroup(const QString& name, const QString& caption, QWidget* panel, bool captionShown)
{
    Group g;
    g.header = new QToolButton(this);
    g.header->setObjectName(name);
    // The style sheet's header rules select on this property, so headers get their colours
    // whatever objectName they carry.
    g.header->setProperty("navHeader", true);
    g.header->setToolTip(caption);
    g.header->setCheckable(true);
    g.header->setCursor(Qt::PointingHandCursor);
    g.header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    g.header->setIconSize(QSize(IconSize, IconSize));
    g.caption = caption;
    g.captionShown = captionShown;
    g.panel = panel;
    // From here the pane owns panel. Stretch 1 gives the visible panel the spare height.
    panel->setParent(this);
    m_lay->addWidget(g.header);
    m_lay->addWidget(panel, 1);
    // The index is captured by value in the click handler; it stays correct because groups are
    // only appended.
    const int index = m_groups.size();
    connect(g.header, &QToolButton::clicked, this, [this, index] {
        setActiveGroup(index);
        Q_EMIT groupClicked(index);
    });
    m_groups << g;
    // Only the first group added becomes active automatically.
    if (m_active < 0)
        m_active = index;
    updatePanels();
    return index;
}

// For an out-of-range index, value() returns a value-initialised Group, so these return nullptr
// and groupVisible returns true.
QToolButton* NavBar::header(int index) const { return m_groups.value(index).header; }
QWidget* NavBar::panel(int index) const { return m_groups.value(index).panel; }

void NavBar::setGroupVisible(int index, bool visible)
{
    if (index < 0 || index >= m_groups.size())
        return;
    m_groups[index].visible = visible;
    // Hiding the active group moves activation to the first visible group, or to -1 when none is
    // visible; showing a group again does not reactivate it.
    if (!visible && m_active == index) {
        m_active = -1;
        for (int i = 0; i < m_groups.size() && m_active < 0; ++i)
            if (m_groups[i].visible)
                m_active = i;
    }
    updatePanels();
}

bool NavBar::groupVisible(int index) const { return m_groups.value(index).visible; }

void NavBar::setGroupIcon(int index, const QIcon& icon)
{
    if (index >= 0 && index < m_groups.size())
        m_groups[index].header->setIcon(icon);
}

QIcon NavBar::groupIcon(int index) const
{
    return index >= 0 && index < m_groups.size() ? m_groups[index].header->icon() : QIcon();
}

void NavBar::setActiveGroup(int index)
{
    if (index < 0 || index >= m_groups.size())
        return;
    // A hidden group can be made active too; updatePanels then shows no panel, because a panel
    // needs both visible and active.
    m_active = index;
    updatePanels();
}

void NavBar::setCollapsed(bool collapsed)
{
    m_collapsed = collapsed;
    m_collapse->setText(collapsed ? QStringLiteral("\u00bb") : QStringLiteral("\u00ab"));
    // A width given by setExpandedWidth while collapsed takes effect at the next expand, since
    // expanding reads m_expandedWidth.
    setFixedWidth(collapsed ? kCollapsedWidth : m_expandedWidth);
    updatePanels();
}

void NavBar::setExpandedWidth(int w)
{
    m_expandedWidth = w;
    if (!m_collapsed)
        setFixedWidth(w);
}

void NavBar::updatePanels()
{
    for (int i = 0; i < m_groups.size(); ++i) {
        Group& g = m_groups[i];
        g.header->setVisible(g.visible);
        g.header->setChecked(i == m_active);
        // When collapsed, or when captionShown is false, a header shows only its icon; the caption
        // remains as the tooltip set in addGroup.
        g.header->setText(m_collapsed || !g.captionShown ? QString() : g.caption);
        g.header->setToolButtonStyle(m_collapsed || !g.captionShown ? Qt::ToolButtonIconOnly
                                                                    : Qt::ToolButtonTextBesideIcon);
        // At most one panel is visible: the active one, and only when its group is visible and the
        // pane is expanded. Collapsed, only the header strip shows.
        g.panel->setVisible(g.visible && !m_collapsed && i == m_active);
    }
}

void NavBar::setHeaderColors(const Colors& c)
{
    m_header = c;
    restyle();
}

void NavBar::setBackgroundColors(const Colors& c)
{
    m_background = c;
    restyle();
}

void NavBar::setHotColors(const Colors& c)
{
    m_hot = c;
    restyle();
}

void NavBar::setPressedColors(const Colors& c)
{
    m_pressed = c;
    restyle();
}

void NavBar::restyle()
{
    // One sheet on the pane cascades to its children. The placeholders %1 to %4 are the
    // background, header, hot and pressed gradients, and a checked (active) header uses the same
    // pressed gradient as a header held down.
    setStyleSheet(QStringLiteral("NavBar { background: %1; }"
                                 "QToolButton[navHeader=\"true\"] { background: %2; border: 1px solid #9db9dc;"
                                 " padding: 4px; text-align: left; min-height: 26px; }"
                                 "QToolButton[navHeader=\"true\"]:hover { background: %3; }"
                                 "QToolButton[navHeader=\"true\"]:pressed,"
                                 " QToolButton[navHeader=\"true\"]:checked { background: %4; }")
                      .arg(gradient(m_background), gradient(m_header), gradient(m_hot), gradient(m_pressed)));
}
