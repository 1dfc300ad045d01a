#pragma once
// TImageEx: a picture control with a second picture shown while the mouse is over it.
// The hover picture is drawn two pixels up and to the left, so that the control seems
// to lift under the mouse.
#include <QPixmap>
#include <QWidget>

class TImageEx : public QWidget {
    Q_OBJECT
public:
    explicit TImageEx(QWidget* parent = nullptr);

    QPixmap Picture() const { return picture_; }
    void setPicture(const QPixmap& p);
    QPixmap HotPicture() const { return hotPicture_; }
    void setHotPicture(const QPixmap& p) { hotPicture_ = p; }

    bool Center = false;
    bool Stretch = false;
    bool Proportional = false;
    bool Transparent = false;
    bool AutoSize = false;

    bool active() const { return active_; }
    // Where the picture is drawn in the control's client area.
    QRect destRect() const;

    // The mouse entering and leaving, as the window system reports them.
    void mouseEntered();
    void mouseLeft();

signals:
    void activeChange(bool active);
    void clicked();
    void mouseDown(Qt::MouseButton button, const QPoint& globalPos);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void pictureChanged();

    QPixmap picture_;
    QPixmap hotPicture_;
    QPixmap kept_;        // the normal picture while the hover picture is shown
    bool active_ = false;
    bool drawing_ = false;
    bool pressed_ = false;
};
