/*
 * Lays out clickable tiles in groups on a scrolling canvas and switches to a detail page for tiles
 * that carry a further widget. A tile hands its click to the control, which runs the tile's
 * handler, emits tileClicked and then opens the detail page. Adding a tile, showing the control
 * and resizing the viewport place the tiles again; a later change to a tile's visibility, size,
 * group or heading needs its own relayout call.
 */
#include "TileControl.h"

#include "Language.h"

#include <QEvent>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

TTileItem::TTileItem(const QString& name, TTileControl* control, QWidget* page) : QWidget(page), control_(control)
{
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    textFont = font();
}

void TTileItem::setText(const QString& text)
{
    text_ = text;
    setToolTip(text);
    update();
}

void TTileItem::setPicture(const QPixmap& p)
{
    picture_ = p;
    update();
}

void TTileItem::setTileVisible(bool visible)
{
    // Kept apart from isVisible(), which is also false while a parent is hidden and would make
    // relayout skip the tile.
    visible_ = visible;
    setVisible(visible);
}

void TTileItem::click()
{
    if (isEnabled())
        control_->clicked(this);
}

void TTileItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so that the one-pixel outline falls on whole pixels.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Light gradients by default: the text is black unless the settings say otherwise.
    const QColor begin = gradientBegin.isValid() ? gradientBegin : large ? QColor(0xE4, 0xF3, 0xE8) : QColor(0xE9, 0xF1, 0xFB);
    const QColor end = gradientEnd.isValid() ? gradientEnd : large ? QColor(0xBF, 0xE0, 0xC9) : QColor(0xC6, 0xDA, 0xF1);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, hot_ ? begin.lighter(110) : begin);
    g.setColorAt(1, hot_ ? end.lighter(110) : end);
    p.setBrush(g);
    QColor frame = border.isValid() ? border : end.darker(120);
    // A valid focus colour overrides even the tile's own border colour.
    if (hasFocus() && control_->focusedColor.isValid())
        frame = control_->focusedColor;
    p.setPen(QPen(frame, pressed_ ? 2 : 1));
    p.drawRoundedRect(r, 3, 3);
    // Painted before picture and text, so the veil pales only the background.
    if (!isEnabled()) {
        p.fillRect(rect(), QColor(255, 255, 255, 110));
    }
    // Text at the bottom centre, the picture centred above it.
    p.setFont(textFont);
    const QFontMetrics fm(textFont);
    const QRect textArea = rect().adjusted(4, 0, -4, -4);
    const QRect textBox = fm.boundingRect(textArea, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, text_);
    if (!picture_.isNull()) {
        // The picture gets the room above the text, so text that wraps to more lines shrinks it.
        // With the text starting at 70 the area is 64 high, and the picture is then limited to 56
        // by 56.
        const QRect pictureArea = QRect(0, 4, width(), qMax(8, textBox.top() - 6));
        QSize s = picture_.size();
        s.scale(pictureArea.size().boundedTo(QSize(56, 56)), Qt::KeepAspectRatio);
        // Scaling to the area would also enlarge; a small picture keeps its own size instead.
        if (s.width() > picture_.width())
            s = picture_.size();
        const QRect target(QPoint(pictureArea.center().x() - s.width() / 2, pictureArea.center().y() - s.height() / 2), s);
        p.drawPixmap(target, picture_);
    }
    p.setPen(fontColor.isValid() ? fontColor : QColor(Qt::black));
    p.drawText(textArea, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, text_);
}

void TTileItem::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    update();
}

void TTileItem::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    update();
    // Comes last because the click handler may delete this tile; no member may be touched
    // afterwards.
    if (click)
        this->click();
}

void TTileItem::enterEvent(QEnterEvent*)
{
    hot_ = true;
    update();
}

void TTileItem::leaveEvent(QEvent*)
{
    hot_ = false;
    update();
}

TTileControl::TTileControl(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget(this);
    lay->addWidget(pages_);

    scroll_ = new QScrollArea(pages_);
    scroll_->setFrameShape(QFrame::NoFrame);
    // relayout sizes the canvas itself, so the scroll area must not.
    scroll_->setWidgetResizable(false);
    canvas_ = new QWidget;
    canvas_->setObjectName(QStringLiteral("tilePage"));
    canvas_->installEventFilter(this);
    scroll_->setWidget(canvas_);
    scroll_->viewport()->installEventFilter(this);
    pages_->addWidget(scroll_);

    detailPage_ = new QWidget(pages_);
    detailPage_->setObjectName(QStringLiteral("detailPage"));
    auto* dl = new QVBoxLayout(detailPage_);
    dl->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(6, 4, 6, 0);
    back_ = new QToolButton(detailPage_);
    back_->setObjectName(QStringLiteral("btnBack"));
    back_->setArrowType(Qt::LeftArrow);
    back_->setAutoRaise(true);
    connect(back_, &QToolButton::clicked, this, &TTileControl::showTiles);
    detailTitle_ = new QLabel(detailPage_);
    detailTitle_->setObjectName(QStringLiteral("lblDetailCaption"));
    QFont f = detailTitle_->font();
    f.setPointSize(f.pointSize() + 3);
    detailTitle_->setFont(f);
    header->addWidget(back_);
    header->addWidget(detailTitle_, 1);
    dl->addLayout(header);
    detailHost_ = new QWidget(detailPage_);
    auto* hl = new QVBoxLayout(detailHost_);
    hl->setContentsMargins(0, 0, 0, 0);
    dl->addWidget(detailHost_, 1);
    pages_->addWidget(detailPage_);
}

TTileItem* TTileControl::addTile(const QString& name, bool large, int group)
{
    auto* t = new TTileItem(name, this, canvas_);
    t->large = large;
    t->group = group;
    t->setText(name);
    items_ << t;
    relayout();
    return t;
}

TTileItem* TTileControl::item(const QString& name) const
{
    for (TTileItem* t : items_)
        if (t->objectName() == name)
            return t;
    return nullptr;
}

void TTileControl::setColors(const QColor& focused, const QColor& begin, const QColor& end)
{
    // The focus colour is taken even when invalid, which turns the focus frame off; an invalid
    // gradient colour leaves the present one.
    focusedColor = focused;
    if (begin.isValid())
        gradientBegin = begin;
    if (end.isValid())
        gradientEnd = end;
    update();
}

bool TTileControl::event(QEvent* e)
{
    if (e->type() == QEvent::Show)
        relayout();
    return QWidget::event(e);
}

bool TTileControl::eventFilter(QObject* watched, QEvent* e)
{
    // The page of tiles carries the control's gradient over the height of the view.
    if (watched == canvas_ && e->type() == QEvent::Paint) {
        QPainter p(canvas_);
        QLinearGradient g(0, 0, 0, scroll_->viewport()->height());
        g.setColorAt(0, gradientBegin);
        g.setColorAt(1, gradientEnd);
        p.fillRect(canvas_->rect(), g);
        // Stops the event here, so the canvas does no painting of its own.
        return true;
    }
    if (watched == scroll_->viewport() && e->type() == QEvent::Resize)
        relayout();
    return QWidget::eventFilter(watched, e);
}

void TTileControl::relayout()
{
    // Each group is three small places wide (a large tile takes two), its heading tile
    // first. Groups stand side by side and wrap below when the width runs out.
    constexpr int margin = 24;
    // A frame of one group uses the whole width instead.
    bool oneGroup = true;
    for (const TTileItem* t : std::as_const(items_))
        oneGroup = oneGroup && t->group == items_.first()->group;
    // The added gap makes up for the last column, which has none after it. A viewport 800 wide
    // gives (800 - 48 + 8) / 126 = 6 columns.
    const int columns = oneGroup ? qBound(3, (scroll_->viewport()->width() - 2 * margin + kGap) / (kSmall + kGap), 8) : 3;
    QList<TTileItem*> order = items_;
    // The stable sort keeps tiles of equal rank in the order they were added.
    std::stable_sort(order.begin(), order.end(), [](const TTileItem* a, const TTileItem* b) {
        if (a->group != b->group)
            return a->group < b->group;
        return a->heading && !b->heading;
    });
    struct Placed {
        TTileItem* tile;
        QRect rect;
    };
    QList<QList<Placed>> groups;
    // Stands for no group yet, so a tile's group number must differ from it.
    int lastGroup = -1;
    int col = 0, row = 0;
    for (TTileItem* t : std::as_const(order)) {
        if (t->group != lastGroup) {
            groups.append(QList<Placed>());
            lastGroup = t->group;
            col = row = 0;
        }
        // Hidden tiles take no place. A group with only hidden tiles leaves an empty list, which
        // is skipped when the groups are placed.
        if (!t->tileVisible())
            continue;
        const int span = t->large ? 2 : 1;
        // With three columns, a large tile and a small one fill a row, while a second large tile
        // (2 + 2 > 3) starts the next.
        if (col + span > columns) {
            col = 0;
            ++row;
        }
        // A large tile also covers the gap between its two places: 2 * 118 + 8 = 244 wide.
        groups.last().append({t, QRect(col * (kSmall + kGap), row * (kHeight + kGap), span * kSmall + (span - 1) * kGap, kHeight)});
        col += span;
    }
    // Never less than one full group with its margins, however narrow the view is.
    const int available = qMax(scroll_->viewport()->width(), columns * (kSmall + kGap) + 2 * margin);
    int x = margin, y = margin, bandBottom = margin, right = 0;
    for (const QList<Placed>& g : std::as_const(groups)) {
        if (g.isEmpty())
            continue;
        // Starts at the group's origin, since the first visible tile always lands in column 0, row
        // 0.
        QRect box;
        for (const Placed& p : g)
            box |= p.rect;
        // The first group of a band never wraps. Two groups of three small places are 370 wide
        // each; the second starts at 426 and needs 820, so in a view of 800 it moves below.
        if (x > margin && x + box.width() + margin > available) {
            x = margin;
            y = bandBottom + 3 * kGap;
        }
        for (const Placed& p : g)
            p.tile->setGeometry(p.rect.translated(x, y));
        right = qMax(right, x + box.width());
        bandBottom = qMax(bandBottom, y + box.height());
        x += box.width() + 4 * kGap;
    }
    const QSize view = scroll_->viewport()->size();
    // At least as large as the view, so the gradient fills it; anything beyond that scrolls.
    canvas_->resize(qMax(right + margin, view.width()), qMax(bandBottom + margin, view.height()));
}

bool TTileControl::detailShown() const { return pages_->currentWidget() == detailPage_; }

void TTileControl::clicked(TTileItem* tile)
{
    // The handler may delete the tile, so the pointer is checked again before the signal.
    QPointer<TTileItem> guard(tile);
    if (tile->onClick)
        tile->onClick(tile);
    if (!guard)
        return;
    emit tileClicked(tile);
    if (!tile->detailCaption.isEmpty() && tile->detailControl)
        showDetail(tile);
}

void TTileControl::showDetail(TTileItem* tile)
{
    QWidget* detail = tile->detailControl;
    if (!detail)
        return;
    // One detail page at a time: the one shown before goes back to its owner, hidden.
    if (detailTile_ && detailTile_ != tile && detailTile_->detailControl)
        detailTile_->detailControl->hide();
    detailTile_ = tile;
    // The first showing moves the widget into the host, which owns it from then on as its Qt
    // parent. Hiding leaves it in the layout, so later showings skip this.
    if (detail->parentWidget() != detailHost_) {
        detail->setParent(detailHost_);
        detailHost_->layout()->addWidget(detail);
    }
    // Needed each time: setParent hides a widget, and showing another tile's detail may have
    // hidden this one.
    detail->show();
    detailTitle_->setText(tile->text());
    back_->setToolTip(TranslateText(QStringLiteral("返回")));
    pages_->setCurrentWidget(detailPage_);
}

void TTileControl::showTiles()
{
    // detailTile_ stays set, so detailShown, not detailTile, tells which page is in front.
    pages_->setCurrentWidget(scroll_);
}
