/*
 * Draws one picture in a widget and shows another while the mouse is inside. Entering and leaving
 * swap the pixmaps, pictureChanged then adapts size and paint attributes and asks for a repaint,
 * and painting takes its rectangle from destRect. A click needs a left press and a left release
 * inside the control.
 */
#include "ImageEx.h"

#include <QMouseEvent>
#include <QPainter>

TImageEx::TImageEx(QWidget* parent) : QWidget(parent)
{
    resize(105, 105);
}

void TImageEx::setPicture(const QPixmap& p)
{
    picture_ = p;
    pictureChanged();
}

void TImageEx::pictureChanged()
{
    if (AutoSize && !picture_.isNull() && picture_.width() > 0 && picture_.height() > 0)
        resize(picture_.size());
    setAttribute(Qt::WA_OpaquePaintEvent, !Transparent && Stretch && !Proportional && !picture_.hasAlphaChannel());
    if (!drawing_)
        update();
}

QRect TImageEx::destRect() const
{
    const int pw = picture_.width();
    const int ph = picture_.height();
    const int cw = width();
    const int ch = height();
    int w = pw;
    int h = ph;
    // Proportional without Stretch only shrinks: a picture that fits keeps its own size.
    if (Stretch || (Proportional && (pw > cw || ph > ch))) {
        if (Proportional && pw > 0 && ph > 0) {
            // Fits the longer side first and redoes the fit from the other side if that overflows.
            // A 200 by 100 picture in a 100 by 40 control gives 100 by 50, too high, and so ends
            // at 80 by 40.
            if (pw > ph) {
                w = cw;
                h = int(qint64(cw) * ph / pw);
                if (h > ch) {
                    h = ch;
                    w = int(qint64(ch) * pw / ph);
                }
            } else {
                h = ch;
                w = int(qint64(ch) * pw / ph);
                if (w > cw) {
                    w = cw;
                    h = int(qint64(cw) * ph / pw);
                }
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    QRect r(0, 0, w, h);
    if (Center)
        r.translate((cw - w) / 2, (ch - h) / 2);
    if (active_)
        r.translate(-2, -2);
    return r;
}

void TImageEx::mouseEntered()
{
    // A second enter without a leave would store the hover picture in kept_ and lose the normal
    // one.
    if (active_)
        return;
    kept_ = picture_;
    picture_ = hotPicture_;
    setCursor(Qt::PointingHandCursor);
    active_ = true;
    pictureChanged();
    emit activeChange(true);
}

void TImageEx::mouseLeft()
{
    if (!active_)
        return;
    picture_ = kept_;
    kept_ = QPixmap();
    unsetCursor();
    active_ = false;
    pictureChanged();
    emit activeChange(false);
}

void TImageEx::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    mouseEntered();
}

void TImageEx::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    mouseLeft();
}

void TImageEx::paintEvent(QPaintEvent*)
{
    // Keeps pictureChanged from asking for another repaint during this one.
    drawing_ = true;
    QPainter p(this);
    if (!picture_.isNull())
        p.drawPixmap(destRect(), picture_);
    drawing_ = false;
}

void TImageEx::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    emit mouseDown(event->button(), event->globalPosition().toPoint());
    QWidget::mousePressEvent(event);
}

void TImageEx::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    QWidget::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}
