#pragma once
#include <QPixmap>
#include <QWidget>

// A picture used as a button: while the mouse is over it the hot picture is
// shown (the normal one where it has none), drawn two pixels up and left, and
// activeChanged reports each change once. The hand cursor marks it clickable.
class TImageEx : public QWidget {
    Q_OBJECT
public:
    explicit TImageEx(QWidget* parent = nullptr);

    // The normal picture; one set while hot is shown after the mouse leaves.
    void setPicture(const QPixmap& p);
    const QPixmap& picture() const { return m_picture; }
    void setHotPicture(const QPixmap& p);
    const QPixmap& hotPicture() const { return m_hot; }
    // The picture drawn now.
    const QPixmap& shownPicture() const;

    void setCenter(bool on);
    void setStretch(bool on);
    void setProportional(bool on);
    void setTransparent(bool on);
    // The control takes the size of the shown picture.
    void setAutoSize(bool on);
    bool center() const { return m_center; }
    bool stretch() const { return m_stretch; }
    bool proportional() const { return m_proportional; }
    bool transparent() const { return m_transparent; }
    bool autoSize() const { return m_autoSize; }

    bool active() const { return m_active; }
    // Where the picture is drawn, in the control's coordinates.
    QRect destRect() const;

Q_SIGNALS:
    void activeChanged(bool active);
    void clicked();
    void pressed(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void pictureChanged();
    void setActive(bool on);

    QPixmap m_picture;
    QPixmap m_hot;
    bool m_active = false;
    bool m_center = false;
    bool m_stretch = false;
    bool m_proportional = false;
    bool m_transparent = false;
    bool m_autoSize = false;
};
