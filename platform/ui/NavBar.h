#pragma once
#include <QColor>
#include <QIcon>
#include <QList>
#include <QPair>
#include <QWidget>

class QToolButton;
class QVBoxLayout;

// A navigation pane: group headers, each with a panel of its own; the active
// group's panel fills the pane. It collapses to a strip of group icons.
// Four styles colour it: the headers, the background, the hot-tracked header
// and the pressed (active) header, each a gradient of two colours.
class NavBar : public QWidget {
    Q_OBJECT
public:
    using Colors = QPair<QColor, QColor>;
    static constexpr int IconSize = 24;

    explicit NavBar(QWidget* parent = nullptr);

    // Adds a group; its header is a button named name (hint = caption).
    int addGroup(const QString& name, const QString& caption, QWidget* panel, bool captionShown = true);
    int groupCount() const { return m_groups.size(); }
    QToolButton* header(int index) const;
    QWidget* panel(int index) const;
    void setGroupVisible(int index, bool visible);
    bool groupVisible(int index) const;
    void setGroupIcon(int index, const QIcon& icon);
    QIcon groupIcon(int index) const;

    int activeGroup() const { return m_active; }
    void setActiveGroup(int index);

    void setCollapsed(bool collapsed);
    bool collapsed() const { return m_collapsed; }
    QToolButton* collapseButton() const { return m_collapse; }
    // Width while expanded.
    void setExpandedWidth(int w);

    void setHeaderColors(const Colors& c);
    void setBackgroundColors(const Colors& c);
    void setHotColors(const Colors& c);
    void setPressedColors(const Colors& c);
    Colors headerColors() const { return m_header; }
    Colors backgroundColors() const { return m_background; }
    Colors hotColors() const { return m_hot; }
    Colors pressedColors() const { return m_pressed; }

Q_SIGNALS:
    void groupClicked(int index);

private:
    struct Group {
        QToolButton* header;
        QWidget* panel;
        bool visible = true;
        bool captionShown = true;
        QString caption;
    };
    void restyle();
    void updatePanels();

    QList<Group> m_groups;
    QVBoxLayout* m_lay;
    QToolButton* m_collapse;
    int m_active = -1;
    bool m_collapsed = false;
    int m_expandedWidth = 177;
    Colors m_header, m_background, m_hot, m_pressed;
};
