/*
 * Edits a report template on a graphics scene whose unit is the millimetre, with a side panel for
 * the page, the selected band or the selected object. The template tmpl_ is what counts: scene
 * items hold only indexes into it and are thrown away and made anew after a change. Edits go
 * through change(), which compares the template's XML before and after, puts both on the undo
 * stack and has the scene rebuilt once the running event handler has returned. selBand_ and
 * selObject_ say what the panel shows, and updating_ silences the window's own handlers while code
 * fills the panel or the scene. Saving only emits the XML; the receiver has to store it.
 */
#include "ReportDesigner.h"

#include "Barcode.h"
#include "Language.h"
#include "MessageBox.h"
#include "ReportFunctions.h"
#include "ReportPreview.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyleOptionGraphicsItem>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

namespace report {

namespace {
// Exists on the design surface only: bandTop adds it in front of each band, while the template's
// heights and object positions know nothing of it.
constexpr double kCaptionGap = 5;   // mm above each band for its caption
constexpr double kGrid = 0.5;       // mm
// Shared by the hover, press and paint code, so the cursor, the sensitive area and the drawn
// handle agree.
constexpr double kHandle = 1.5;     // mm around a corner or edge that resizes

// Rounds to the nearest grid step: 12.3 / 0.5 is 24.6, rounds to 25 and gives 12.5.
double Snap(double v) { return std::round(v / kGrid) * kGrid; }

// Gives a font for a painter scaled by 0.01, where 100 units are one millimetre. Pixel sizes are
// whole numbers, so at a scale of one unit per millimetre most type sizes would collapse to 3 or
// 4.
QFont DesignFont(const ReportTemplate& t, const ReportObject& o)
{
    QFont f(o.fontFamily.isEmpty() ? t.fontFamily : o.fontFamily);
    // Points to hundredths of a millimetre: 10 pt is 10 * 25.4 / 72 * 100 = 352.8, so 353. The
    // lower bound of 1 is there because Qt wants a pixel size above zero.
    f.setPixelSize(std::max(1, qRound(o.fontSize * 25.4 / 72.0 * 100)));
    f.setBold(o.bold);
    f.setItalic(o.italic);
    f.setUnderline(o.underline);
    return f;
}
} // namespace

// One undo step: the whole template before and after, small enough to keep whole.
class SnapshotCommand : public QUndoCommand {
public:
    SnapshotCommand(ReportDesignerWindow* w, const QString& text, QByteArray before, QByteArray after)
        : QUndoCommand(text), w_(w), before_(std::move(before)), after_(std::move(after)) {}
    void undo() override { w_->restore(before_); }
    void redo() override
    {
        // QUndoStack calls redo as soon as a command is pushed, which is after the edit has run.
        // Only a redo that follows an undo has something to restore.
        if (first_) { first_ = false; return; }   // the change is already in place
        w_->restore(after_);
    }

private:
    // Not owned. The stack that holds the command is a child of this window.
    ReportDesignerWindow* w_;
    QByteArray before_, after_;
    bool first_ = true;
};

// ---- band items ----------------------------------------------------------------

DesignBandItem::DesignBandItem(ReportDesignerWindow* owner, int band, const QRectF& rect)
    : QGraphicsRectItem(rect), owner_(owner), band_(band)
{
    // The rectangle is given in scene coordinates and the item stays at position 0,0, so event
    // positions in the handlers below are scene positions as well.
    setAcceptHoverEvents(true);
    // Bands stay out of the scene's selection; which band is selected is known from selBand_
    // alone, and selectedItems() returns objects only.
    setFlag(ItemIsSelectable, false);
    // Above the paper (-1) and below the objects (1), so that a click on an object reaches the
    // object and not its band.
    setZValue(0);
}

void DesignBandItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const ReportBand& b = owner_->tmpl_.bands.at(band_);
    const QRectF r = rect();
    // A band is highlighted only while no object in it is selected, in step with what the panel
    // shows.
    const bool selected = owner_->selBand_ == band_ && owner_->selObject_ < 0;
    painter->fillRect(r, Qt::white);
    QPen pen(selected ? QColor(0x20, 0x60, 0xd0) : QColor(0xa0, 0xa0, 0xa0));
    // Cosmetic pens keep their width in pixels whatever the view's scale; otherwise a width of 1
    // would be a millimetre thick.
    pen.setCosmetic(true);
    pen.setStyle(Qt::DashLine);
    painter->setPen(pen);
    painter->drawRect(r);
    // The caption sits in the gap above the band.
    const QRectF cap(r.left(), r.top() - kCaptionGap, r.width(), kCaptionGap);
    painter->fillRect(cap, selected ? QColor(0xc8, 0xdc, 0xf8) : QColor(0xe8, 0xe8, 0xe8));
    painter->save();
    // Text is drawn at 100 units per millimetre, so the 300 pixel font below is 3 mm high in the 5
    // mm gap, and the rectangle's coordinates are multiplied by 100 to match.
    painter->scale(0.01, 0.01);
    QFont f(owner_->tmpl_.fontFamily);
    f.setPixelSize(300);
    painter->setFont(f);
    painter->setPen(QColor(0x40, 0x40, 0x40));
    QString caption = BandTypeCaption(b.type);
    if (!b.source.isEmpty()) caption += QStringLiteral("  [%1]").arg(b.source);
    if (!b.expression.isEmpty()) caption += QStringLiteral("  %1").arg(b.expression);
    painter->drawText(QRectF(cap.left() * 100 + 100, cap.top() * 100, cap.width() * 100, cap.height() * 100), Qt::AlignVCenter, caption);
    painter->restore();
}

void DesignBandItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    setCursor(event->pos().y() > rect().bottom() - kHandle ? Qt::SizeVerCursor : Qt::ArrowCursor);
}

void DesignBandItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Decided once at the press and kept until the release, so the drag goes on as a resize when
    // the pointer leaves the edge.
    resizing_ = event->pos().y() > rect().bottom() - kHandle;
    owner_->select(band_, -1);
    // The base handler is left out: for an item neither selectable nor movable it would ignore the
    // press, and the moves and the release would not arrive here.
    event->accept();
}

void DesignBandItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!resizing_) return;
    QRectF r = rect();
    // The bottom edge snaps to the grid and stays at least 2 mm below the top. With the top at 25,
    // a drag to 37.3 gives 37.5 and so a height of 12.5.
    r.setBottom(std::max(r.top() + 2, Snap(event->pos().y())));
    // Only this item changes during the drag; the objects and the bands below keep their places
    // until the release rebuilds the scene.
    setRect(r);
}

void DesignBandItem::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    // The template learns the height here, once, so a whole drag is one undo step.
    if (resizing_) owner_->setBandHeight(band_, rect().height());
    resizing_ = false;
}

// ---- object items --------------------------------------------------------------

DesignObjectItem::DesignObjectItem(ReportDesignerWindow* owner, int band, int object, const QRectF& rect)
    : QGraphicsRectItem(QRectF(QPointF(0, 0), rect.size())), owner_(owner), band_(band), object_(object)
{
    // The item's own rectangle starts at 0,0 and its position carries the place, so moving changes
    // pos() and resizing changes rect(). It is set before the flags: with geometry changes already
    // reported, itemChange would snap a stored position that lies off the grid, and the next click
    // would count as a move.
    setPos(rect.topLeft());
    // ItemSendsGeometryChanges is what makes Qt report position changes to itemChange; without it
    // dragging would not snap.
    setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    setZValue(1);
}

bool DesignObjectItem::nearCorner(const QPointF& p) const
{
    // Only a selected object can be resized, so the first click on an object selects it or moves
    // it even when it lands in the corner.
    const QRectF r = rect();
    return isSelected() && p.x() > r.right() - kHandle && p.y() > r.bottom() - kHandle;
}

// Draws the object roughly as it prints, with its texts unevaluated, and adds marks that belong to
// the designer only: the dotted guide and the selection.
void DesignObjectItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const ReportObject& o = owner_->tmpl_.bands.at(band_).objects.at(object_);
    const QRectF r = rect();
    QPen pen(o.color);
    // At least 0.1 mm, so that an object with a line width of zero can still be seen.
    pen.setWidthF(std::max(0.1, o.lineWidth));
    switch (o.kind) {
    case ObjectKind::Line:
        painter->setPen(pen);
        // A line is the diagonal of its rectangle: height 0 makes it horizontal, width 0 vertical.
        painter->drawLine(QPointF(0, 0), QPointF(r.width(), r.height()));
        break;
    case ObjectKind::Rect:
        painter->setPen(pen);
        painter->drawRect(r);
        break;
    case ObjectKind::Barcode: {
        painter->save();
        painter->scale(0.01, 0.01);
        const QRectF big(0, 0, r.width() * 100, r.height() * 100);
        // EAN-13 takes digits of a fixed length, which a design text such as a field in brackets
        // is not, so a sample number is drawn. The other types try the design text itself.
        const QString sample = o.barcodeType == BarcodeType::Ean13 ? QStringLiteral("6901234567892") : o.text;
        // When the text cannot be drawn as this type of code, the plain text takes its place, so
        // the object does not look empty.
        if (!PaintBarcode(*painter, big, o.barcodeType, sample, o.barcodeShowText, DesignFont(owner_->tmpl_, o))) {
            painter->setFont(DesignFont(owner_->tmpl_, o));
            painter->drawText(big, Qt::AlignCenter, o.text);
        }
        painter->restore();
        break;
    }
    case ObjectKind::Picture:
        // No picture is loaded here; the box names the field in brackets, or the object's text
        // when no field is set.
        painter->fillRect(r, QColor(0xf0, 0xf0, 0xe0));
        painter->save();
        painter->scale(0.01, 0.01);
        painter->setFont(DesignFont(owner_->tmpl_, o));
        painter->drawText(QRectF(0, 0, r.width() * 100, r.height() * 100), Qt::AlignCenter | Qt::TextWordWrap,
                          TranslateText(QStringLiteral("图片")) + QLatin1Char('\n') + (o.field.isEmpty() ? o.text : QLatin1Char('[') + o.field + QLatin1Char(']')));
        painter->restore();
        break;
    case ObjectKind::Text: {
        painter->save();
        painter->scale(0.01, 0.01);
        painter->setFont(DesignFont(owner_->tmpl_, o));
        painter->setPen(o.color);
        int flags = int(o.alignment);
        if (o.wordWrap) flags |= Qt::TextWordWrap;
        // The text is inset by 0.5 mm left and right and 0.25 mm above and below: a box 30 mm wide
        // leaves 3000 - 100 = 2900 units, or 29 mm.
        painter->drawText(QRectF(50, 25, r.width() * 100 - 100, r.height() * 100 - 50), flags, o.text);
        painter->restore();
        break;
    }
    }
    // Frame sides are separate bits and are drawn one by one. Lines and rectangles are left out,
    // being drawn with the same pen already.
    if (o.kind != ObjectKind::Line && o.kind != ObjectKind::Rect) {
        painter->setPen(pen);
        if (o.frame & FrameLeft) painter->drawLine(r.topLeft(), r.bottomLeft());
        if (o.frame & FrameTop) painter->drawLine(r.topLeft(), r.topRight());
        if (o.frame & FrameRight) painter->drawLine(r.topRight(), r.bottomRight());
        if (o.frame & FrameBottom) painter->drawLine(r.bottomLeft(), r.bottomRight());
        // An object without a frame gets a dotted outline, as its extent could not be seen
        // otherwise.
        if (!o.frame) {
            QPen guide(QColor(0xc0, 0xc0, 0xc0));
            guide.setCosmetic(true);
            guide.setStyle(Qt::DotLine);
            painter->setPen(guide);
            painter->drawRect(r);
        }
    }
    if (isSelected()) {
        QPen sel(QColor(0x20, 0x60, 0xd0));
        sel.setCosmetic(true);
        sel.setStyle(Qt::DashLine);
        painter->setPen(sel);
        // Keeps the outline from being filled over the object just drawn.
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r);
        painter->fillRect(QRectF(r.right() - kHandle, r.bottom() - kHandle, kHandle, kHandle), QColor(0x20, 0x60, 0xd0));
    }
}

QVariant DesignObjectItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Called before the position changes, and the point returned is the one Qt uses. It works in
    // scene coordinates, so it is the place on the page that falls on the grid, with margin and
    // band top included.
    if (change == ItemPositionChange) {
        const QPointF p = value.toPointF();
        return QPointF(Snap(p.x()), Snap(p.y()));
    }
    return QGraphicsRectItem::itemChange(change, value);
}

void DesignObjectItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    setCursor(nearCorner(event->pos()) ? Qt::SizeFDiagCursor : Qt::SizeAllCursor);
}

void DesignObjectItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    resizing_ = nearCorner(event->pos());
    // The base handler is skipped while resizing, because it would start moving the item with the
    // same drag.
    if (resizing_) { event->accept(); return; }
    QGraphicsRectItem::mousePressEvent(event);
}

void DesignObjectItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!resizing_) { QGraphicsRectItem::mouseMoveEvent(event); return; }
    QRectF r = rect();
    // Measured from the object's own corner, so here the size itself snaps to the grid, with 1 mm
    // as the smallest width and height.
    r.setRight(std::max(1.0, Snap(event->pos().x())));
    r.setBottom(std::max(1.0, Snap(event->pos().y())));
    setRect(r);
}

void DesignObjectItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (resizing_) {
        resizing_ = false;
        // Scene coordinates become template coordinates by taking off the left margin and the
        // band's top: with a margin of 10 and a band top of 25, an item at 40,27 is stored at
        // 30,2.
        const double top = owner_->bandTop(band_);
        const double left = owner_->tmpl_.page.marginLeft;
        owner_->setObjectRect(band_, object_, QRectF(pos().x() - left, pos().y() - top, rect().width(), rect().height()));
        return;
    }
    // The base handler finishes the move and the selection first, since selectedObjects() below
    // reads the selection.
    QGraphicsRectItem::mouseReleaseEvent(event);
    // Every selected object moved together: one undo step.
    const ReportObject& o = owner_->tmpl_.bands.at(band_).objects.at(object_);
    // The template still holds the place from before the drag, so the difference is how far this
    // object went; that distance is applied to the whole selection.
    const QPointF now(pos().x() - owner_->tmpl_.page.marginLeft, pos().y() - owner_->bandTop(band_));
    const QPointF delta = now - o.rect.topLeft();
    // The tolerance absorbs rounding from adding and subtracting margins, so a plain click does
    // not become an undo step.
    if (std::abs(delta.x()) > 1e-6 || std::abs(delta.y()) > 1e-6) owner_->moveObjects(owner_->selectedObjects(), delta);
}

// ---- window ---------------------------------------------------------------------

ReportDesignerWindow::ReportDesignerWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReportDesigner"));
    setWindowTitle(TranslateText(QStringLiteral("报表设计器")));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    undo_ = new QUndoStack(this);
    scene_ = new QGraphicsScene(this);
    scene_->setBackgroundBrush(QColor(0x90, 0x90, 0x90));
    view_ = new QGraphicsView(scene_, this);
    view_->setObjectName(QStringLiteral("gvDesign"));
    view_->setDragMode(QGraphicsView::RubberBandDrag);
    view_->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    view_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Makes one scene unit a millimetre on the screen, enlarged by 1.2: at 96 dpi that is 96 /
    // 25.4 * 1.2, about 4.5 pixels.
    view_->scale(logicalDpiX() / 25.4 * 1.2, logicalDpiY() / 25.4 * 1.2);
    connect(scene_, &QGraphicsScene::selectionChanged, this, &ReportDesignerWindow::onSelectionChanged);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbDesign"));
    buildToolBar(bar);
    layout->addWidget(bar);

    auto* split = new QSplitter(this);
    split->addWidget(view_);
    auto* side = new QWidget(split);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(4, 4, 4, 4);
    sideLayout->addWidget(new QLabel(TranslateText(QStringLiteral("属性")), side));
    panels_ = new QStackedWidget(side);
    // The order counts: showProperties and applyProperties address the panels by index, 0 for the
    // page, 1 for the band and 2 for the object.
    panels_->addWidget(buildPagePanel());
    panels_->addWidget(buildBandPanel());
    panels_->addWidget(buildObjectPanel());
    sideLayout->addWidget(panels_, 3);
    sideLayout->addWidget(new QLabel(TranslateText(QStringLiteral("字段")), side));
    fields_ = new QListWidget(side);
    fields_->setObjectName(QStringLiteral("lstFields"));
    // The entry shows the source and the field, while its user data holds the bare name that goes
    // into the brackets.
    connect(fields_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        insertField(item->data(Qt::UserRole).toString());
    });
    sideLayout->addWidget(fields_, 2);
    split->addWidget(side);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    layout->addWidget(split);
    resize(1180, 800);
}

ReportDesignerWindow::~ReportDesignerWindow()
{
    // The scene outlives the template (it is a child): its items must not call back while it clears.
    disconnect(scene_, nullptr, this, nullptr);
    // Deleted by hand, ahead of the window's members, instead of being left to the parent's
    // clean-up that runs after them.
    delete scene_;
    scene_ = nullptr;
}

void ReportDesignerWindow::buildToolBar(QToolBar* bar)
{
    auto* bandMenu = new QMenu(this);
    for (BandType t : AllBandTypes())
        bandMenu->addAction(BandTypeCaption(t), this, [this, t] { addBand(t); });
    auto* addBandButton = new QToolButton(bar);
    addBandButton->setObjectName(QStringLiteral("btAddBand"));
    addBandButton->setText(TranslateText(QStringLiteral("插入区域")));
    addBandButton->setMenu(bandMenu);
    addBandButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(addBandButton);

    auto addObj = [this](ObjectKind kind, const QString& text) {
        if (selBand_ < 0) { ShowInfoBox(TranslateText(QStringLiteral("请先选择区域"))); return; }
        const double width = kind == ObjectKind::Line ? 40 : 30;
        const double height = kind == ObjectKind::Line ? 0 : kind == ObjectKind::Barcode ? 12 : 6;
        addObject(selBand_, kind, QRectF(0, 0, width, height), text);
    };
    bar->addAction(TranslateText(QStringLiteral("文本")), this, [=] { addObj(ObjectKind::Text, TranslateText(QStringLiteral("文本"))); })->setObjectName(QStringLiteral("actText"));
    bar->addAction(TranslateText(QStringLiteral("直线")), this, [=] { addObj(ObjectKind::Line, {}); })->setObjectName(QStringLiteral("actLine"));
    bar->addAction(TranslateText(QStringLiteral("矩形")), this, [=] { addObj(ObjectKind::Rect, {}); })->setObjectName(QStringLiteral("actRect"));
    bar->addAction(TranslateText(QStringLiteral("图片")), this, [=] { addObj(ObjectKind::Picture, {}); })->setObjectName(QStringLiteral("actPicture"));
    bar->addAction(TranslateText(QStringLiteral("条码")), this, [=] { addObj(ObjectKind::Barcode, QStringLiteral("12345678")); })->setObjectName(QStringLiteral("actBarcode"));
    bar->addAction(TranslateText(QStringLiteral("删除")), this, [this] {
        // A selected object goes before its band: the band is removed only when no object in it is
        // selected.
        if (selObject_ >= 0) removeObject(selBand_, selObject_);
        else if (selBand_ >= 0) removeBand(selBand_);
    })->setObjectName(QStringLiteral("actDelete"));
    bar->addSeparator();
    bar->addAction(TranslateText(QStringLiteral("左对齐")), this, [this] { alignSelected(Align::Left); });
    bar->addAction(TranslateText(QStringLiteral("右对齐")), this, [this] { alignSelected(Align::Right); });
    bar->addAction(TranslateText(QStringLiteral("顶端对齐")), this, [this] { alignSelected(Align::Top); });
    bar->addAction(TranslateText(QStringLiteral("底端对齐")), this, [this] { alignSelected(Align::Bottom); });
    bar->addAction(TranslateText(QStringLiteral("同宽")), this, [this] { alignSelected(Align::SameWidth); });
    bar->addAction(TranslateText(QStringLiteral("同高")), this, [this] { alignSelected(Align::SameHeight); });
    bar->addSeparator();
    // Actions made by the stack enable and disable themselves and show the step's text, so nothing
    // here has to keep them current.
    QAction* undo = undo_->createUndoAction(this, TranslateText(QStringLiteral("撤消")));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = undo_->createRedoAction(this, TranslateText(QStringLiteral("重做")));
    redo->setShortcut(QKeySequence::Redo);
    bar->addAction(undo);
    bar->addAction(redo);
    bar->addSeparator();
    bar->addAction(TranslateText(QStringLiteral("预览")), this, &ReportDesignerWindow::preview)->setObjectName(QStringLiteral("actPreview"));
    QAction* saveAction = bar->addAction(TranslateText(QStringLiteral("保存")), this, &ReportDesignerWindow::save);
    saveAction->setObjectName(QStringLiteral("actSave"));
    saveAction->setShortcut(QKeySequence::Save);
    bar->addAction(TranslateText(QStringLiteral("退出")), this, &QDialog::close)->setObjectName(QStringLiteral("actClose"));
}

namespace {
// The box clamps to 0..max and rounds to one decimal, so 12.34 put in is read back as 12.3.
// Callers that need finer steps raise the decimals afterwards.
QDoubleSpinBox* MmSpin(QWidget* parent, double max = 1000)
{
    auto* s = new QDoubleSpinBox(parent);
    s->setRange(0, max);
    s->setDecimals(1);
    s->setSingleStep(0.5);
    s->setSuffix(QStringLiteral(" mm"));
    return s;
}
} // namespace

QWidget* ReportDesignerWindow::buildPagePanel()
{
    auto* w = new QWidget(this);
    auto* f = new QFormLayout(w);
    gName_ = new QLineEdit(w);
    gPaper_ = new QComboBox(w);
    for (const PaperSize& p : KnownPapers()) gPaper_->addItem(p.name);
    // Must stay the last entry: showProperties picks it by position for a paper name it does not
    // know, and the handler below takes any index past the known papers to mean that width and
    // height stay as they are.
    gPaper_->addItem(QStringLiteral("Custom"));
    gOrientation_ = new QComboBox(w);
    gOrientation_->addItems({TranslateText(QStringLiteral("纵向")), TranslateText(QStringLiteral("横向"))});
    gWidth_ = MmSpin(w); gHeight_ = MmSpin(w);
    gLeft_ = MmSpin(w, 100); gTop_ = MmSpin(w, 100); gRight_ = MmSpin(w, 100); gBottom_ = MmSpin(w, 100);
    f->addRow(TranslateText(QStringLiteral("报表名称")), gName_);
    f->addRow(TranslateText(QStringLiteral("纸张")), gPaper_);
    f->addRow(TranslateText(QStringLiteral("方向")), gOrientation_);
    f->addRow(TranslateText(QStringLiteral("宽度")), gWidth_);
    f->addRow(TranslateText(QStringLiteral("高度")), gHeight_);
    f->addRow(TranslateText(QStringLiteral("左边距")), gLeft_);
    f->addRow(TranslateText(QStringLiteral("上边距")), gTop_);
    f->addRow(TranslateText(QStringLiteral("右边距")), gRight_);
    f->addRow(TranslateText(QStringLiteral("下边距")), gBottom_);
    // activated comes from the user's choice only, not from setCurrentIndex, so filling the panel
    // does not start an edit.
    connect(gPaper_, &QComboBox::activated, this, [this](int i) {
        const QList<PaperSize> papers = KnownPapers();
        // The size boxes are filled first, so that applyProperties takes the paper's name and its
        // size in one undo step.
        if (i < papers.size()) { gWidth_->setValue(papers.at(i).width); gHeight_->setValue(papers.at(i).height); }
        applyProperties();
    });
    connect(gOrientation_, &QComboBox::activated, this, &ReportDesignerWindow::applyProperties);
    // editingFinished comes on Enter or when the box loses the focus, so typing a number makes one
    // edit and not one per digit.
    for (QDoubleSpinBox* s : {gWidth_, gHeight_, gLeft_, gTop_, gRight_, gBottom_})
        connect(s, &QDoubleSpinBox::editingFinished, this, &ReportDesignerWindow::applyProperties);
    connect(gName_, &QLineEdit::editingFinished, this, &ReportDesignerWindow::applyProperties);
    return w;
}

QWidget* ReportDesignerWindow::buildBandPanel()
{
    auto* w = new QWidget(this);
    auto* f = new QFormLayout(w);
    bType_ = new QComboBox(w);
    // The type's number is kept as item data and both directions go through it, so the order of
    // the entries is free to change.
    for (BandType t : AllBandTypes()) bType_->addItem(BandTypeCaption(t), int(t));
    bHeight_ = MmSpin(w);
    bSource_ = new QLineEdit(w);
    bExpression_ = new QLineEdit(w);
    bMasterField_ = new QLineEdit(w);
    bDetailField_ = new QLineEdit(w);
    bNewPage_ = new QCheckBox(w);
    f->addRow(TranslateText(QStringLiteral("类型")), bType_);
    f->addRow(TranslateText(QStringLiteral("高度")), bHeight_);
    f->addRow(TranslateText(QStringLiteral("数据源")), bSource_);
    f->addRow(TranslateText(QStringLiteral("分组条件")), bExpression_);
    f->addRow(TranslateText(QStringLiteral("主项字段")), bMasterField_);
    f->addRow(TranslateText(QStringLiteral("明细字段")), bDetailField_);
    f->addRow(TranslateText(QStringLiteral("新页开始")), bNewPage_);
    connect(bType_, &QComboBox::activated, this, &ReportDesignerWindow::applyProperties);
    connect(bNewPage_, &QCheckBox::clicked, this, &ReportDesignerWindow::applyProperties);
    connect(bHeight_, &QDoubleSpinBox::editingFinished, this, &ReportDesignerWindow::applyProperties);
    for (QLineEdit* e : {bSource_, bExpression_, bMasterField_, bDetailField_})
        connect(e, &QLineEdit::editingFinished, this, &ReportDesignerWindow::applyProperties);
    return w;
}

QWidget* ReportDesignerWindow::buildObjectPanel()
{
    auto* w = new QWidget(this);
    auto* f = new QFormLayout(w);
    pText_ = new QPlainTextEdit(w);
    pText_->setObjectName(QStringLiteral("edtText"));
    pText_->setMaximumHeight(70);
    pX_ = MmSpin(w); pY_ = MmSpin(w); pW_ = MmSpin(w); pH_ = MmSpin(w);
    pFont_ = new QComboBox(w);
    pFont_->setEditable(true);
    // The empty first entry means the template's own font, which DesignFont falls back to.
    pFont_->addItems({QString(), QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Micro Hei Mono")});
    pFontSize_ = new QDoubleSpinBox(w);
    pFontSize_->setRange(4, 96);
    pFontSize_->setDecimals(1);
    pBold_ = new QCheckBox(TranslateText(QStringLiteral("粗体")), w);
    pItalic_ = new QCheckBox(TranslateText(QStringLiteral("斜体")), w);
    pUnderline_ = new QCheckBox(TranslateText(QStringLiteral("下划线")), w);
    pHAlign_ = new QComboBox(w);
    // The entries carry Qt's alignment flags; applyProperties joins one horizontal and one
    // vertical flag. showProperties selects by position, so the order left, centre, right and top,
    // centre, bottom has to stay.
    pHAlign_->addItem(TranslateText(QStringLiteral("左")), int(Qt::AlignLeft));
    pHAlign_->addItem(TranslateText(QStringLiteral("居中")), int(Qt::AlignHCenter));
    pHAlign_->addItem(TranslateText(QStringLiteral("右")), int(Qt::AlignRight));
    pVAlign_ = new QComboBox(w);
    pVAlign_->addItem(TranslateText(QStringLiteral("上")), int(Qt::AlignTop));
    pVAlign_->addItem(TranslateText(QStringLiteral("居中")), int(Qt::AlignVCenter));
    pVAlign_->addItem(TranslateText(QStringLiteral("下")), int(Qt::AlignBottom));
    pFrameL_ = new QCheckBox(TranslateText(QStringLiteral("左")), w);
    pFrameT_ = new QCheckBox(TranslateText(QStringLiteral("上")), w);
    pFrameR_ = new QCheckBox(TranslateText(QStringLiteral("右")), w);
    pFrameB_ = new QCheckBox(TranslateText(QStringLiteral("下")), w);
    pLineWidth_ = MmSpin(w, 5);
    // Line widths need hundredths of a millimetre, finer than the single decimal MmSpin sets.
    pLineWidth_->setDecimals(2);
    pLineWidth_->setSingleStep(0.1);
    pWrap_ = new QCheckBox(w);
    pStretch_ = new QCheckBox(w);
    pFormat_ = new QLineEdit(w);
    pField_ = new QLineEdit(w);
    pBarcode_ = new QComboBox(w);
    for (BarcodeType t : {BarcodeType::Code128, BarcodeType::Ean13, BarcodeType::QrCode}) pBarcode_->addItem(BarcodeTypeName(t), int(t));
    pShowText_ = new QCheckBox(w);

    // Puts several editors side by side in one form row; adding them to the layout makes the box
    // their parent.
    auto row = [w](std::initializer_list<QWidget*> ws) {
        auto* box = new QWidget(w);
        auto* l = new QHBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        for (QWidget* x : ws) l->addWidget(x);
        return box;
    };
    f->addRow(TranslateText(QStringLiteral("内容")), pText_);
    f->addRow(QStringLiteral("X / Y"), row({pX_, pY_}));
    f->addRow(TranslateText(QStringLiteral("宽 / 高")), row({pW_, pH_}));
    f->addRow(TranslateText(QStringLiteral("字体")), pFont_);
    f->addRow(TranslateText(QStringLiteral("字号")), pFontSize_);
    f->addRow(QString(), row({pBold_, pItalic_, pUnderline_}));
    f->addRow(TranslateText(QStringLiteral("对齐")), row({pHAlign_, pVAlign_}));
    f->addRow(TranslateText(QStringLiteral("边框")), row({pFrameL_, pFrameT_, pFrameR_, pFrameB_}));
    f->addRow(TranslateText(QStringLiteral("线宽")), pLineWidth_);
    f->addRow(TranslateText(QStringLiteral("自动换行")), pWrap_);
    f->addRow(TranslateText(QStringLiteral("自动伸展")), pStretch_);
    f->addRow(TranslateText(QStringLiteral("显示格式")), pFormat_);
    f->addRow(TranslateText(QStringLiteral("图片字段")), pField_);
    f->addRow(TranslateText(QStringLiteral("条码类型")), pBarcode_);
    f->addRow(TranslateText(QStringLiteral("显示文字")), pShowText_);

    for (QDoubleSpinBox* s : {pX_, pY_, pW_, pH_, pFontSize_, pLineWidth_})
        connect(s, &QDoubleSpinBox::editingFinished, this, &ReportDesignerWindow::applyProperties);
    for (QCheckBox* c : {pBold_, pItalic_, pUnderline_, pWrap_, pStretch_, pShowText_, pFrameL_, pFrameT_, pFrameR_, pFrameB_})
        connect(c, &QCheckBox::clicked, this, &ReportDesignerWindow::applyProperties);
    for (QComboBox* c : {pFont_, pHAlign_, pVAlign_, pBarcode_})
        connect(c, &QComboBox::activated, this, &ReportDesignerWindow::applyProperties);
    for (QLineEdit* e : {pFormat_, pField_})
        connect(e, &QLineEdit::editingFinished, this, &ReportDesignerWindow::applyProperties);
    // Unlike editingFinished, textChanged also comes when code sets the text, hence the test of
    // updating_. The edit is put off until the text box has finished its own handling, as it leads
    // back to showProperties, which may set the text.
    connect(pText_, &QPlainTextEdit::textChanged, this, [this] {
        if (!updating_) QTimer::singleShot(0, this, &ReportDesignerWindow::applyProperties);
    });
    return w;
}

void ReportDesignerWindow::setTemplate(const ReportTemplate& tmpl)
{
    tmpl_ = tmpl;
    // The old steps hold snapshots of another template, and undoing one would bring that template
    // back.
    undo_->clear();
    savedXml_ = tmpl_.toXml();
    // Cleared before the rebuild, which would otherwise look up the old indexes in the new
    // template.
    selBand_ = selObject_ = -1;
    rebuild();
    showProperties();
}

void ReportDesignerWindow::setInputs(const ReportInputs& inputs)
{
    inputs_ = inputs;
    fields_->clear();
    for (const auto& [name, source] : inputs_.sources) {
        for (const QString& field : source->fieldNames()) {
            auto* item = new QListWidgetItem(QStringLiteral("%1.%2").arg(name, field), fields_);
            item->setData(Qt::UserRole, field);
        }
    }
    for (const auto& [name, value] : inputs_.variables) {
        auto* item = new QListWidgetItem(name, fields_);
        // A variable is inserted in brackets by its name, the same way as a field.
        item->setData(Qt::UserRole, name);
    }
}

void ReportDesignerWindow::setFileName(const QString& name)
{
    fileName_ = name;
    setWindowTitle(TranslateText(QStringLiteral("报表设计器")) + QStringLiteral(" - ") + name);
}

bool ReportDesignerWindow::isModified() const
{
    // Compares content and not a flag, so undoing back to the last saved state counts as
    // unmodified.
    return tmpl_.toXml() != savedXml_;
}

double ReportDesignerWindow::bandTop(int band) const
{
    // Scene position of a band's top edge, below its caption. With a top margin of 10 and heights
    // 12 and 8, band 0 starts at 10 + 5 = 15, band 1 at 15 + 12 + 5 = 32, and index 2, one past
    // the end, gives 45.
    double y = tmpl_.page.marginTop;
    for (int i = 0; i < band && i < tmpl_.bands.size(); ++i) y += kCaptionGap + tmpl_.bands.at(i).height;
    return y + kCaptionGap;
}

void ReportDesignerWindow::rebuild()
{
    // Clearing the scene and selecting items emit selectionChanged; without this flag
    // onSelectionChanged would take the emptied scene for a deselection and drop selObject_.
    updating_ = true;
    scene_->clear();
    const ReportPage& page = tmpl_.page;
    const double contentWidth = page.pageWidth() - page.marginLeft - page.marginRight;
    // The index past the last band gives the place of a next one; less its caption gap that is the
    // end of the bands, 40 in the example at bandTop.
    double bottom = bandTop(int(tmpl_.bands.size())) - kCaptionGap + page.marginBottom;
    // The sheet is as long as the bands need, at least 60 mm, and not as long as the paper,
    // because a band is shown once however often it prints.
    auto* paper = scene_->addRect(QRectF(0, 0, page.pageWidth(), std::max(bottom, 60.0)), QPen(Qt::NoPen), QColor(0xf4, 0xf4, 0xf4));
    paper->setZValue(-1);
    for (int b = 0; b < tmpl_.bands.size(); ++b) {
        const ReportBand& band = tmpl_.bands.at(b);
        const double top = bandTop(b);
        scene_->addItem(new DesignBandItem(this, b, QRectF(page.marginLeft, top, contentWidth, band.height)));
        for (int o = 0; o < band.objects.size(); ++o) {
            // Object rectangles are relative to their band's top left corner within the margins.
            const QRectF r = band.objects.at(o).rect.translated(page.marginLeft, top);
            // A horizontal or vertical line has an empty rectangle, which could hardly be hit with
            // the mouse, so its item is at least 0.5 mm each way. The template keeps its own
            // values unless the item is resized.
            auto* item = new DesignObjectItem(this, b, o, r.normalized().isEmpty() && band.objects.at(o).kind == ObjectKind::Line
                                                              ? QRectF(r.topLeft(), QSizeF(std::max(r.width(), 0.5), std::max(r.height(), 0.5)))
                                                              : r);
            scene_->addItem(item);
            // Only the one object in selBand_ and selObject_ is selected again, so a selection of
            // several shrinks to it after a change.
            if (b == selBand_ && o == selObject_) item->setSelected(true);
        }
    }
    scene_->setSceneRect(QRectF(-5, -5, page.pageWidth() + 10, std::max(bottom, 60.0) + 10));
    updating_ = false;
}

// Puts a snapshot back for undo and redo. It does not go through change(), which would push a new
// step while the stack is working.
void ReportDesignerWindow::restore(const QByteArray& xml)
{
    ReportTemplate t;
    t.fromXml(xml);
    tmpl_ = t;
    // The selection is not part of the snapshot, so its indexes may point past the end: undoing
    // the insertion of the object at index 3 leaves three objects, and the selection falls back to
    // the band.
    if (selBand_ >= tmpl_.bands.size()) selBand_ = selObject_ = -1;
    if (selBand_ >= 0 && selObject_ >= tmpl_.bands.at(selBand_).objects.size()) selObject_ = -1;
    QTimer::singleShot(0, this, [this] { rebuild(); showProperties(); });
}

// Runs an edit and records it. The edit is called at once, so its lambda may capture locals by
// reference and hand results back through them. A selection set inside it is not recorded.
void ReportDesignerWindow::change(const QString& text, const std::function<void()>& edit)
{
    const QByteArray before = tmpl_.toXml();
    edit();
    const QByteArray after = tmpl_.toXml();
    // An edit that alters nothing leaves no undo step, for example when a panel box loses the
    // focus with its value unchanged.
    if (before == after) return;
    undo_->push(new SnapshotCommand(this, text, before, after));
    // Items may be in the middle of their own mouse handlers: the scene is rebuilt afterwards.
    QTimer::singleShot(0, this, [this] { rebuild(); showProperties(); });
}

void ReportDesignerWindow::addBand(BandType type)
{
    change(TranslateText(QStringLiteral("插入区域")), [&] {
        ReportBand band;
        band.type = type;
        band.height = type == BandType::ReportTitle ? 12 : 8;
        // Bands keep the order in which the engine prints them.
        const QList<BandType> order = AllBandTypes();
        int at = int(tmpl_.bands.size());
        // The new band goes before the first one whose type comes later in the order, and so
        // behind bands of its own type.
        for (int i = 0; i < tmpl_.bands.size(); ++i)
            if (order.indexOf(tmpl_.bands.at(i).type) > order.indexOf(type)) { at = i; break; }
        // Group footers go by what follows them: before the first master footer, summary or page
        // footer, or at the end when there is none.
        if (type == BandType::GroupFooter) {
            at = int(tmpl_.bands.size());
            for (int i = 0; i < tmpl_.bands.size(); ++i) {
                const BandType t = tmpl_.bands.at(i).type;
                if (t == BandType::MasterFooter || t == BandType::Summary || t == BandType::PageFooter) { at = i; break; }
            }
        }
        // Group headers go directly before the data they group: the detail band, or the master
        // band when there is no detail band. With neither, the place found by the general order
        // stays.
        if (type == BandType::GroupHeader) {
            for (int i = 0; i < tmpl_.bands.size(); ++i) {
                const BandType t = tmpl_.bands.at(i).type;
                if (t == BandType::DetailData || (t == BandType::MasterData && !tmpl_.band(BandType::DetailData))) { at = i; break; }
            }
        }
        tmpl_.bands.insert(at, band);
        // The insertion shifts the bands behind it, so the selection is set to the new index.
        selBand_ = at;
        selObject_ = -1;
    });
}

void ReportDesignerWindow::removeBand(int band)
{
    if (band < 0 || band >= tmpl_.bands.size()) return;
    change(TranslateText(QStringLiteral("删除区域")), [&] {
        tmpl_.bands.removeAt(band);
        // The indexes behind the removed band have moved up, so the old selection would name
        // another band.
        selBand_ = selObject_ = -1;
    });
}

void ReportDesignerWindow::setBandHeight(int band, double height)
{
    if (band < 0 || band >= tmpl_.bands.size()) return;
    // The lower bound of 1 mm also holds for callers that do not come from the mouse drag, which
    // has its own of 2 mm.
    change(TranslateText(QStringLiteral("区域高度")), [&] { tmpl_.bands[band].height = std::max(1.0, height); });
}

// Returns the new object's index within the band, or -1 when there is no such band.
int ReportDesignerWindow::addObject(int band, ObjectKind kind, const QRectF& rect, const QString& text)
{
    if (band < 0 || band >= tmpl_.bands.size()) return -1;
    int index = -1;
    change(TranslateText(QStringLiteral("插入对象")), [&] {
        ReportObject o;
        o.kind = kind;
        o.rect = rect;
        o.text = text;
        if (kind == ObjectKind::Barcode) o.fontSize = 7;
        tmpl_.bands[band].objects.append(o);
        // Objects are appended, so the existing indexes stay valid and the new object is drawn on
        // top of the others.
        index = int(tmpl_.bands[band].objects.size()) - 1;
        selBand_ = band;
        selObject_ = index;
    });
    return index;
}

void ReportDesignerWindow::removeObject(int band, int object)
{
    if (band < 0 || band >= tmpl_.bands.size() || object < 0 || object >= tmpl_.bands[band].objects.size()) return;
    change(TranslateText(QStringLiteral("删除对象")), [&] {
        tmpl_.bands[band].objects.removeAt(object);
        // The band stays selected, so the panel turns from the object to its band.
        selObject_ = -1;
    });
}

void ReportDesignerWindow::setObjectRect(int band, int object, const QRectF& rect)
{
    // The indexes are not checked here; they have to come from an item of the current scene.
    change(TranslateText(QStringLiteral("调整大小")), [&] { tmpl_.bands[band].objects[object].rect = rect; });
}

void ReportDesignerWindow::moveObjects(const QList<QPair<int, int>>& objects, const QPointF& delta)
{
    // One call of change() for the whole list makes the joint move a single undo step.
    change(TranslateText(QStringLiteral("移动")), [&] {
        for (const auto& [b, o] : objects) {
            QRectF& r = tmpl_.bands[b].objects[o].rect;
            r.translate(delta);
            // Each object is held at the band's left and top edge on its own. A move by -5 takes
            // an object from 10 to 5 but one from 2 only to 0, so their distance shrinks.
            r.moveLeft(std::max(0.0, r.left()));
            r.moveTop(std::max(0.0, r.top()));
        }
    });
}

void ReportDesignerWindow::alignSelected(Align how)
{
    const QList<QPair<int, int>> sel = selectedObjects();
    if (sel.size() < 2) return;
    // The first selected object is the reference, as in most designers.
    const QRectF ref = tmpl_.bands[sel.first().first].objects[sel.first().second].rect;
    change(TranslateText(QStringLiteral("对齐")), [&] {
        for (const auto& [b, o] : sel) {
            // Positions are relative to the band, so objects in different bands aligned by their
            // tops get the same offset within each band, not the same height on the page. The move
            // calls keep the size, and setWidth and setHeight keep the top left corner.
            QRectF& r = tmpl_.bands[b].objects[o].rect;
            switch (how) {
            case Align::Left: r.moveLeft(ref.left()); break;
            case Align::Right: r.moveRight(ref.right()); break;
            case Align::Top: r.moveTop(ref.top()); break;
            case Align::Bottom: r.moveBottom(ref.bottom()); break;
            case Align::SameWidth: r.setWidth(ref.width()); break;
            case Align::SameHeight: r.setHeight(ref.height()); break;
            }
        }
    });
}

void ReportDesignerWindow::editObject(int band, int object, const std::function<void(ReportObject&)>& edit)
{
    // The indexes must be valid; applyProperties tests the object's before it calls.
    change(TranslateText(QStringLiteral("修改属性")), [&] { edit(tmpl_.bands[band].objects[object]); });
}

void ReportDesignerWindow::editBand(int band, const std::function<void(ReportBand&)>& edit)
{
    change(TranslateText(QStringLiteral("修改属性")), [&] { edit(tmpl_.bands[band]); });
}

void ReportDesignerWindow::editPage(const std::function<void(ReportPage&)>& edit)
{
    change(TranslateText(QStringLiteral("修改属性")), [&] { edit(tmpl_.page); });
}

void ReportDesignerWindow::insertField(const QString& field)
{
    if (selBand_ < 0) { ShowInfoBox(TranslateText(QStringLiteral("请先选择区域"))); return; }
    const int band = selBand_;
    double x = 0;
    // Finds the right end of the rightmost object, so that fields inserted one after another line
    // up in a row.
    for (const ReportObject& o : tmpl_.bands.at(band).objects) x = std::max(x, o.rect.right());
    const double width = tmpl_.page.pageWidth() - tmpl_.page.marginLeft - tmpl_.page.marginRight;
    // Starts again at the left when 25 mm no longer fit: with 190 mm between the margins and the
    // last object ending at 170, 195 is too far and x becomes 0.
    if (x + 25 > width) x = 0;
    // The height is 6 mm, or the band's own height where that is less, so the new object does not
    // stick out below.
    addObject(band, ObjectKind::Text, QRectF(x, 0, 25, std::min(6.0, tmpl_.bands.at(band).height)), QStringLiteral("[%1]").arg(field));
}

QList<QPair<int, int>> ReportDesignerWindow::selectedObjects() const
{
    QList<QPair<int, int>> out;
    bool primaryIn = false;
    for (QGraphicsItem* i : scene_->selectedItems())
        if (i->type() == DesignObjectItem::Type) {
            auto* o = static_cast<DesignObjectItem*>(i);
            out.append({o->band(), o->object()});
            if (o->band() == selBand_ && o->object() == selObject_) primaryIn = true;
        }
    // With no item selected in the scene, the object in selObject_ still counts as the selection.
    if (out.isEmpty() && selObject_ >= 0) out.append({selBand_, selObject_});
    if (primaryIn) {   // the object clicked first leads alignment
        out.removeOne(QPair<int, int>(selBand_, selObject_));
        out.prepend({selBand_, selObject_});
    }
    // The scene returns its selection in no set order, so it is sorted by band and object, leaving
    // out the leading one. With (1,0) clicked first, a selection of (0,2), (1,0) and (0,1) becomes
    // (1,0), (0,1), (0,2).
    std::stable_sort(out.begin() + (primaryIn ? 1 : 0), out.end());
    return out;
}

void ReportDesignerWindow::select(int band, int object)
{
    selBand_ = band;
    selObject_ = object;
    // Items are switched one at a time, and each switch may emit selectionChanged with a half-made
    // selection.
    updating_ = true;
    for (QGraphicsItem* i : scene_->items()) {
        if (i->type() != DesignObjectItem::Type) continue;
        auto* o = static_cast<DesignObjectItem*>(i);
        // An object index of -1 matches no item, so selecting a band deselects the objects.
        o->setSelected(o->band() == band && o->object() == object);
    }
    updating_ = false;
    scene_->update();
    showProperties();
}

void ReportDesignerWindow::onSelectionChanged()
{
    if (updating_) return;
    const QList<QGraphicsItem*> sel = scene_->selectedItems();
    // A single object becomes the leading one. When more are added, selBand_ and selObject_ keep
    // the earlier object, which is how selectedObjects() knows the one to align to.
    if (sel.size() == 1 && sel.first()->type() == DesignObjectItem::Type) {
        auto* o = static_cast<DesignObjectItem*>(sel.first());
        selBand_ = o->band();
        selObject_ = o->object();
    } else if (sel.isEmpty()) {
        // The band stays selected when its object is deselected, so there is still a target for
        // inserting.
        selObject_ = -1;
    }
    scene_->update();
    showProperties();
}

// Fills the panel from the template and picks it by what the selection allows: an object, else a
// band, else the page. The indexes are checked against the template, so an outdated selection
// falls through to the next case.
void ReportDesignerWindow::showProperties()
{
    updating_ = true;
    if (selBand_ >= 0 && selBand_ < tmpl_.bands.size() && selObject_ >= 0 && selObject_ < tmpl_.bands[selBand_].objects.size()) {
        const ReportObject& o = tmpl_.bands[selBand_].objects[selObject_];
        panels_->setCurrentIndex(2);
        // Replaced only when different, because setPlainText puts the cursor back to the start,
        // and this runs after each change typed into that box.
        if (pText_->toPlainText() != o.text) pText_->setPlainText(o.text);
        pX_->setValue(o.rect.x()); pY_->setValue(o.rect.y()); pW_->setValue(o.rect.width()); pH_->setValue(o.rect.height());
        pFont_->setCurrentText(o.fontFamily);
        pFontSize_->setValue(o.fontSize);
        pBold_->setChecked(o.bold); pItalic_->setChecked(o.italic); pUnderline_->setChecked(o.underline);
        // Without a centre or right flag the text counts as left aligned; in the vertical case,
        // without a top or bottom flag, as centred.
        pHAlign_->setCurrentIndex(o.alignment & Qt::AlignHCenter ? 1 : o.alignment & Qt::AlignRight ? 2 : 0);
        pVAlign_->setCurrentIndex(o.alignment & Qt::AlignTop ? 0 : o.alignment & Qt::AlignBottom ? 2 : 1);
        pFrameL_->setChecked(o.frame & FrameLeft); pFrameT_->setChecked(o.frame & FrameTop);
        pFrameR_->setChecked(o.frame & FrameRight); pFrameB_->setChecked(o.frame & FrameBottom);
        pLineWidth_->setValue(o.lineWidth);
        pWrap_->setChecked(o.wordWrap); pStretch_->setChecked(o.stretch);
        pFormat_->setText(o.displayFormat);
        pField_->setText(o.field);
        pBarcode_->setCurrentIndex(pBarcode_->findData(int(o.barcodeType)));
        pShowText_->setChecked(o.barcodeShowText);
    } else if (selBand_ >= 0 && selBand_ < tmpl_.bands.size()) {
        const ReportBand& b = tmpl_.bands[selBand_];
        panels_->setCurrentIndex(1);
        bType_->setCurrentIndex(bType_->findData(int(b.type)));
        bHeight_->setValue(b.height);
        bSource_->setText(b.source);
        bExpression_->setText(b.expression);
        bMasterField_->setText(b.masterField);
        bDetailField_->setText(b.detailField);
        bNewPage_->setChecked(b.startNewPage);
    } else {
        panels_->setCurrentIndex(0);
        const ReportPage& p = tmpl_.page;
        gName_->setText(tmpl_.name);
        const int paper = gPaper_->findText(p.paperName);
        // A paper name that is not in the list is shown as the last entry, "Custom".
        gPaper_->setCurrentIndex(paper >= 0 ? paper : gPaper_->count() - 1);
        gOrientation_->setCurrentIndex(p.landscape ? 1 : 0);
        gWidth_->setValue(p.width); gHeight_->setValue(p.height);
        gLeft_->setValue(p.marginLeft); gTop_->setValue(p.marginTop); gRight_->setValue(p.marginRight); gBottom_->setValue(p.marginBottom);
    }
    updating_ = false;
}

// Takes the whole visible panel over into the template, whichever box was edited; change() sorts
// out whether anything differs. The panel index is tested along with the selection, so that values
// of one panel are not written to another kind of element.
void ReportDesignerWindow::applyProperties()
{
    if (updating_) return;
    if (panels_->currentIndex() == 2 && selBand_ >= 0 && selObject_ >= 0 && selObject_ < tmpl_.bands[selBand_].objects.size()) {
        editObject(selBand_, selObject_, [this](ReportObject& o) {
            o.text = pText_->toPlainText();
            o.rect = QRectF(pX_->value(), pY_->value(), pW_->value(), pH_->value());
            o.fontFamily = pFont_->currentText();
            o.fontSize = pFontSize_->value();
            o.bold = pBold_->isChecked(); o.italic = pItalic_->isChecked(); o.underline = pUnderline_->isChecked();
            // The item data are Qt flags, one horizontal and one vertical, so joining them gives
            // the complete alignment.
            o.alignment = Qt::Alignment(pHAlign_->currentData().toInt() | pVAlign_->currentData().toInt());
            o.frame = (pFrameL_->isChecked() ? FrameLeft : 0) | (pFrameT_->isChecked() ? FrameTop : 0)
                    | (pFrameR_->isChecked() ? FrameRight : 0) | (pFrameB_->isChecked() ? FrameBottom : 0);
            o.lineWidth = pLineWidth_->value();
            o.wordWrap = pWrap_->isChecked(); o.stretch = pStretch_->isChecked();
            o.displayFormat = pFormat_->text();
            o.field = pField_->text();
            o.barcodeType = BarcodeType(pBarcode_->currentData().toInt());
            o.barcodeShowText = pShowText_->isChecked();
        });
    } else if (panels_->currentIndex() == 1 && selBand_ >= 0) {
        editBand(selBand_, [this](ReportBand& b) {
            b.type = BandType(bType_->currentData().toInt());
            // The box allows 0, but a band keeps at least 1 mm, as in setBandHeight.
            b.height = std::max(1.0, bHeight_->value());
            b.source = bSource_->text().trimmed();
            b.expression = bExpression_->text().trimmed();
            b.masterField = bMasterField_->text().trimmed();
            b.detailField = bDetailField_->text().trimmed();
            b.startNewPage = bNewPage_->isChecked();
        });
    } else if (panels_->currentIndex() == 0) {
        // The name and the page go into one edit, because the name belongs to the template and
        // editPage reaches only the page.
        change(TranslateText(QStringLiteral("修改属性")), [this] {
            tmpl_.name = gName_->text();
            ReportPage& p = tmpl_.page;
            p.paperName = gPaper_->currentText();
            p.landscape = gOrientation_->currentIndex() == 1;
            p.width = gWidth_->value(); p.height = gHeight_->value();
            p.marginLeft = gLeft_->value(); p.marginTop = gTop_->value(); p.marginRight = gRight_->value(); p.marginBottom = gBottom_->value();
        });
    }
}

PreparedReport ReportDesignerWindow::prepare() const
{
    // Works on a copy, so that the standard functions and the stand-by title do not pile up in
    // inputs_ with each preview.
    ReportInputs in = inputs_;
    AddStandardReportFunctions(in.functions);
    if (in.title.isEmpty()) in.title = fileName_;
    // Takes the template as it stands in the designer, so a preview shows changes that have not
    // been saved.
    return PrepareReport(tmpl_, in);
}

void ReportDesignerWindow::preview()
{
    try {
        // Preparing happens inside the try block too, so an error in the template is shown as a
        // message and the designer stays open.
        ReportPreviewWindow w(prepare(), this);
        w.exec();
    } catch (const ReportError& e) {
        ShowErrorBox(e.text);
    }
}

void ReportDesignerWindow::save()
{
    // The same bytes are kept and sent, so isModified() compares with exactly what the receiver
    // was given.
    savedXml_ = tmpl_.toXml();
    emit saveReport(savedXml_, fileName_);
}

void ReportDesignerWindow::closeEvent(QCloseEvent* event)
{
    if (isModified()) {
        // Unsaved changes: Yes saves, No discards.
        if (AskQuestionBox(TranslateText(QStringLiteral("报表已修改，是否保存？"))) == mrYes) save();
    }
    // The window closes after either answer; the question offers no way back to the designer.
    event->accept();
}

} // namespace report
