#pragma once
// The tile control of the start page's frames: tiles in groups laid out side by side,
// small and large gradient tiles with a picture and their text at the bottom centre,
// and a detail page that shows a tile's further frame with a way back.
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class TTileControl;

class TTileItem : public QWidget {
    Q_OBJECT
public:
    TTileItem(const QString& name, TTileControl* control, QWidget* page);

    QString text() const { return text_; }
    void setText(const QString& text);
    bool large = false;
    int group = 0;
    bool heading = false;   // placed first in its group
    // Not empty for a tile that opens a further frame.
    QString detailCaption;
    QPointer<QWidget> detailControl;
    // What a click runs before the control shows the tile's detail page (if any).
    std::function<void(TTileItem*)> onClick;

    QPixmap picture() const { return picture_; }
    void setPicture(const QPixmap& p);
    QColor gradientBegin, border, gradientEnd, fontColor = Qt::black;
    QFont textFont;

    // The tile's own visibility (the control places only visible tiles).
    bool tileVisible() const { return visible_; }
    void setTileVisible(bool visible);

    // A click as the mouse gives it.
    void click();
    TTileControl* control() const { return control_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TTileControl* control_;
    QString text_;
    QPixmap picture_;
    bool pressed_ = false;
    bool hot_ = false;
    bool visible_ = true;
};

class TTileControl : public QWidget {
    Q_OBJECT
public:
    explicit TTileControl(QWidget* parent = nullptr);

    TTileItem* addTile(const QString& name, bool large, int group);
    const QList<TTileItem*>& items() const { return items_; }
    TTileItem* item(const QString& name) const;

    QColor focusedColor;
    QColor gradientBegin = QColor(0xF4, 0xF7, 0xFB);
    QColor gradientEnd = QColor(0xDD, 0xE6, 0xF0);
    void setColors(const QColor& focused, const QColor& begin, const QColor& end);

    // The page of the tiles, or a tile's detail page.
    bool detailShown() const;
    TTileItem* detailTile() const { return detailTile_; }
    void showDetail(TTileItem* tile);
    void showTiles();
    // Places the visible tiles again (after visibility changes).
    void relayout();

    static constexpr int kSmall = 118;
    static constexpr int kHeight = 96;
    static constexpr int kGap = 8;

signals:
    void tileClicked(TTileItem* tile);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TTileItem;
    void clicked(TTileItem* tile);

    QList<TTileItem*> items_;
    QStackedWidget* pages_;
    QScrollArea* scroll_;
    QWidget* canvas_;
    QWidget* detailPage_;
    QToolButton* back_;
    QLabel* detailTitle_;
    QWidget* detailHost_;
    QPointer<TTileItem> detailTile_;
};
