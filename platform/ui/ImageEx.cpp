/*
 * A picture widget used as a button: while the mouse is inside, it shows the hot picture and draws
 * it two pixels up and to the left. Each setter stores its value and calls pictureChanged.
 * pictureChanged resizes the widget in auto-size mode, decides whether it may claim opaque
 * painting, and schedules a repaint. paintEvent draws shownPicture into destRect. Enter and leave
 * events drive setActive, and mouse press and release events emit pressed and clicked.
 */
#include "platform/ui/ImageEx.h"
#include <QMouseEvent>
#include <QPainter>

TImageEx::TImageEx(QWidget* parent) : QWidget(parent)
{
    // Starting size only; auto-size or a parent layout can replace it.
    resize(105, 105);
    setCursor(Qt::PointingHandCursor);
}

const QPixmap& TImageEx::shownPicture() const
{
    // A null hot picture falls back to the normal one, so a widget given only setPicture still
    // shows something while active.
    return m_active && !m_hot.isNull() ? m_hot : m_picture;
}

void TImageEx::setPicture(const QPixmap& p)
{
    m_picture = p;
    pictureChanged();
}

void TImageEx::setHotPicture(const QPixmap& p)
{
    m_hot = p;
    pictureChanged();
}

void TImageEx::setCenter(bool on)
{
    if (on != m_center) {
        m_center = on;
        pictureChanged();
    }
}

void TImageEx::setStretch(bool on)
{
    if (on != m_stretch) {
        m_stretch = on;
        pictureChanged();
    }
}

void TImageEx::setProportional(bool on)
{
    if (on != m_proportional) {
        m_proportional = on;
        pictureChanged();
    }
}

void TImageEx::setTransparent(bool on)
{
    if (on != m_transparent) {
        m_transparent = on;
        pictureChanged();
    }
}

void TImageEx::setAutoSize(bool on)
{
    // Unlike the other setters, this one recomputes even when the value is unchanged, so calling
    // setAutoSize(true) again re-fits the widget to the current picture.
    m_autoSize = on;
    pictureChanged();
}

void TImageEx::pictureChanged()
{
    const QPixmap& p = shownPicture();
    // A null or empty picture leaves the size alone.
    if (m_autoSize && p.width() > 0 && p.height() > 0)
        resize(p.size());
    // Only a picture that covers the whole control paints every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent, !p.isNull() && !m_transparent && !p.hasAlpha() && m_stretch
                                              && !m_proportional);
    update();
}

QRect TImageEx::destRect() const
{
    const QPixmap& p = shownPicture();
    int w = p.width();
    int h = p.height();
    const int cw = width();
    const int ch = height();
    // Scaling happens when stretching, or when proportional and the picture is larger than the
    // control in either direction; a proportional picture that fits keeps its own size.
    if (m_stretch || (m_proportional && (w > cw || h > ch))) {
        if (m_proportional && w > 0 && h > 0) {
            // Example: a 200x100 picture in a 105x105 control has ratio 2 and is wider than tall,
            // so w=105 and h=int(105/2)=52, which fits: 105x52. With centring it moves down
            // (105-52)/2=26.
            const double ratio = double(w) / h;
            if (w > h) {
                w = cw;
                h = int(cw / ratio);
                if (h > ch) {
                    h = ch;
                    w = int(ch * ratio);
                }
            } else {
                // Taller or square pictures fill the height first: 50x200 in 105x105 gives h=105,
                // w=int(105*0.25)=26.
                h = ch;
                w = int(ch * ratio);
                if (w > cw) {
                    w = cw;
                    h = int(cw / ratio);
                }
            }
        } else {
            // Stretch without proportional, or a picture with a zero dimension, fills the whole
            // control.
            w = cw;
            h = ch;
        }
    }
    QRect r(0, 0, w, h);
    if (m_center)
        r.translate((cw - w) / 2, (ch - h) / 2);
    // The hot offset is applied after centring, so at the control's edge an active picture loses
    // its top and left two pixels.
    if (m_active)
        r.translate(-2, -2);
    return r;
}

void TImageEx::paintEvent(QPaintEvent*)
{
    const QPixmap& p = shownPicture();
    if (p.isNull())
        return;
    QPainter painter(this);
    // Smoothing matters only when destRect differs from the pixmap's own size.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(destRect(), p);
}

void TImageEx::setActive(bool on)
{
    if (on == m_active)
        return;
    m_active = on;
    pictureChanged();
    Q_EMIT activeChanged(on);
}

void TImageEx::enterEvent(QEnterEvent* e)
{
    QWidget::enterEvent(e);
    setActive(true);
}

void TImageEx::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    setActive(false);
}

void TImageEx::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        Q_EMIT pressed(e->globalPosition().toPoint());
    QWidget::mousePressEvent(e);
}

void TImageEx::mouseReleaseEvent(QMouseEvent* e)
{
    // The release must land inside rect(), so pressing, dragging off and releasing outside gives
    // no click; pressed has already fired on the press.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Q_EMIT clicked();
    QWidget::mouseReleaseEvent(e);
}
