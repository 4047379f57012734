#pragma once
#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QScrollArea;
class QToolButton;
class TileControl;

// One tile: a picture above a text, on a gradient with a border. A tile
// with a detail control opens it as a detail page of its control when
// clicked. Its object name is the tile's component name.
class TileItem : public QWidget {
    Q_OBJECT
public:
    TileItem(TileControl* control, const QString& name, int group, int position, bool large);

    TileControl* control() const { return m_control; }
    int group() const { return m_group; }
    int position() const { return m_position; }
    bool isLarge() const { return m_large; }

    void setText(const QString& s);
    QString text() const { return m_text; }
    void setDetailCaption(const QString& s) { m_detailCaption = s; }
    QString detailCaption() const { return m_detailCaption; }
    void setPicture(const QPixmap& p);
    const QPixmap& picture() const { return m_picture; }

    // Gradient start, border and gradient end.
    void setColors(const QColor& start, const QColor& border, const QColor& end);
    QColor gradientStart() const { return m_start; }
    QColor borderColor() const { return m_border; }
    QColor gradientEnd() const { return m_end; }
    void setTextFont(const QFont& f);
    QFont textFont() const { return m_font; }
    void setTextColor(const QColor& c);
    QColor textColor() const { return m_textColor; }
    void setTextAlignment(Qt::Alignment a);
    Qt::Alignment textAlignment() const { return m_align; }

    // What a click does before the detail page opens; none by default.
    void setOnClick(std::function<void(TileItem*)> fn) { m_onClick = std::move(fn); }
    bool hasClickAction() const { return bool(m_onClick); }
    QWidget* detailControl() const { return m_detail; }
    void setDetailControl(QWidget* w) { m_detail = w; }

    // As a click of the mouse.
    void click();
    void setVisible(bool visible) override;

Q_SIGNALS:
    void clicked(TileItem* item);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    TileControl* m_control;
    int m_group;
    int m_position;
    bool m_large;
    QString m_text;
    QString m_detailCaption;
    QPixmap m_picture;
    QColor m_start, m_border, m_end, m_textColor;
    QFont m_font;
    Qt::Alignment m_align = Qt::AlignHCenter | Qt::AlignBottom;
    std::function<void(TileItem*)> m_onClick;
    QPointer<QWidget> m_detail;
    bool m_hot = false;
};

// Tiles in groups of columns, laid out left to right over a gradient; a
// large tile is two regular ones wide. A tile's detail page shows its detail
// control in place of the tiles, with a button back to them.
class TileControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int TileSize = 120;
    static constexpr int Gap = 10;
    static constexpr int GroupGap = 40;
    static constexpr int Margin = 20;
    // The tiles' text font: 宋体 9 where installed, else a CJK font.
    static QFont textFontDefault();

    explicit TileControl(QWidget* parent = nullptr);

    // Tiles in item order; group -1 puts a tile in no group (never shown).
    TileItem* addItem(const QString& name, int group, int position, bool large = false);
    const QList<TileItem*>& items() const { return m_items; }
    // The tile of that name, without regard to case.
    TileItem* item(const QString& name) const;

    void setFocusColor(const QColor& c);
    QColor focusColor() const { return m_focus; }
    void setBackground(const QColor& start, const QColor& end);
    QColor backgroundStart() const { return m_bgStart; }
    QColor backgroundEnd() const { return m_bgEnd; }

    void openDetail(TileItem* item);
    void closeDetail();
    // The tile whose detail page is open; null while the tiles show.
    TileItem* openedItem() const { return m_opened; }
    QToolButton* backButton() const { return m_back; }
    QLabel* detailTitle() const { return m_detailTitle; }

    // Places the visible tiles; runs by itself on resizing and changes.
    void relayout();
    void scheduleLayout();
    // Rows of regular tiles that fit the height.
    int rowCount() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QList<TileItem*> m_items;
    QScrollArea* m_scroll;
    QWidget* m_canvas;
    QWidget* m_detailPage;
    QWidget* m_detailHost;
    QLabel* m_detailTitle;
    QToolButton* m_back;
    QPointer<TileItem> m_opened;
    QColor m_focus;
    QColor m_bgStart;
    QColor m_bgEnd;
    bool m_layoutPending = false;
};
