/*
 * Puts goods on document lines from three sources: text typed in a goods column, rows sent by the
 * goods picker, and codes scanned into the bar-code box. All three end in fill, which runs the
 * window's override or fillGoodsLine on the current line, so the cursor must already stand on the
 * right line. The goods fields are written with field signals held, while quantities and prices go
 * out with signals so that the window's arithmetic follows. The shared flag filling_ keeps these
 * writes from starting another goods lookup. bindLines has to run before typed text is noticed.
 */
#include "GoodsEntry.h"

#include "BaseData.h"
#include "CurrentSession.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "MessageBox.h"
#include "SelectGoods.h"
#include "SqlUtil.h"
#include "posting/DocumentKind.h"
#include "posting/PriceRules.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace {

// Sets the flag for the length of a scope and puts back the value it found, not plain false, so an
// inner guard does not end an outer one early. Early returns are covered too.
class GoodsEntryBusy {
public:
    explicit GoodsEntryBusy(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~GoodsEntryBusy() { flag_ = was_; }
    GoodsEntryBusy(const GoodsEntryBusy&) = delete;
    GoodsEntryBusy& operator=(const GoodsEntryBusy&) = delete;

private:
    bool& flag_;
    bool was_;
};

QSqlDatabase GoodsEntryDb()
{
    return DMFM ? DMFM->PADOConnetion1 : QSqlDatabase();
}

void GoodsEntryEnsureEditing(DataSet& ds)
{
    // A line already in insert or edit state is left as it is; only a browsing data set needs
    // edit() before values can be set.
    if (ds.state() == DataSet::State::Browse)
        ds.edit();
}

QString GoodsEntryBracketed(const char* word)
{
    return QStringLiteral("【") + TranslateText(QString::fromUtf8(word)) + QStringLiteral("】");
}

} // namespace

GoodsEntry::GoodsEntry(QWidget* window, DataSet& master, DataSet& lines, const DocumentKind* kind, QObject* parent)
    : QObject(parent ? parent : window), window_(window), master_(master), lines_(lines), kind_(kind)
{
    // The goods picker sends each picked goods to the window.
    if (window_)
        window_->installEventFilter(this);
}

GoodsEntry::~GoodsEntry()
{
    // window_ is a QPointer and turns null once the window is gone, so an entry that outlives its
    // window skips this.
    if (window_)
        window_->removeEventFilter(this);
}

bool GoodsEntry::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == window_ && e->type() == GoodsPickedEventType()) {
        const auto* picked = static_cast<TGoodsPickedEvent*>(e);
        goodsPicked(picked->wParam, picked->lParam);
        // The picked goods is fully handled here, so the event stops and does not reach the
        // window's own handler.
        return true;
    }
    return QObject::eventFilter(watched, e);
}

bool GoodsEntry::isEditing() const
{
    // A callback set by the window replaces the state test entirely; the two are not combined.
    if (editing)
        return editing();
    return master_.state() == DataSet::State::Edit || master_.state() == DataSet::State::Insert;
}

void GoodsEntry::put(const QString& field, const QVariant& value)
{
    // Document kinds have different line columns. Skipping the absent ones lets the same fill
    // serve them all, but a misspelt field name is also skipped without notice.
    if (lines_.hasField(field))
        lines_.setValue(field, value);
}

Decimal GoodsEntry::number(const QString& field) const
{
    return lines_.hasField(field) ? Decimal::fromVariant(lines_.value(field)) : Decimal();
}

void GoodsEntry::bindLines()
{
    // Drops the earlier connection first, so binding again after the lines are reopened does not
    // run the lookup twice for one change.
    if (linesHook_)
        disconnect(linesHook_);
    linesHook_ = connect(&lines_, &DataSet::fieldChanged, this, [this](int field) {
        const QString name = lines_.fieldDef(field).name;
        if (name.compare(QLatin1String("GoodsCode"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("GoodsName"), Qt::CaseInsensitive) == 0)
            goodsFieldChange(name);
    });
}

void GoodsEntry::goodsFieldChange(const QString& field)
{
    // The fill and the restore write these same fields; without this check their own writes would
    // start a new lookup.
    if (filling_ || !lines_.hasField(field))
        return;
    const QString text = lines_.value(field).toString().trimmed();
    const QSqlDatabase db = GoodsEntryDb();
    // The whole text has to match, ignoring case: "a10" finds code "A10" but not "A100". If
    // several goods match, the lowest GoodsCode wins. Empty text skips the search and goes
    // straight to the picker.
    if (!text.isEmpty()) {
        DataSet goods;
        goods.open(db,
                   QStringLiteral("select * from JBGoods where coalesce(StopFlag,0)=0 and (lower(GoodsName)=lower(?) "
                                  "or lower(GoodsCode)=lower(?) or lower(BarCode)=lower(?)) order by GoodsCode limit 1"),
                   {text, text, text});
        if (goods.isEmpty()) {
            // An extra barcode: its own row first, so BarCode is the one typed.
            goods.open(db,
                       QStringLiteral("select a.*, b.* from JBGoodsBarCode a left join JBGoods b on a.GoodsNo=b.GoodsNo "
                                      "where coalesce(b.StopFlag,0)=0 and lower(a.BarCode)=lower(?) limit 1"),
                       {text});
        }
        if (!goods.isEmpty()) {
            goods.first();
            fill(goods, goods.value(QStringLiteral("BarCode")).toString());
            return;
        }
    }
    // The picker starts from the typed text as both code and name. Its picks come back through
    // eventFilter, which fills the lines, so what is left here is to read how it ended.
    TfrmSelectGoods* picker = NewGoodsPicker(window_);
    picker->strCodeFieldValue = text;
    picker->strNameFieldValue = text;
    picker->strWhereSelect = QStringLiteral(" coalesce(a.StopFlag,0)=0");
    ShowModal(picker);
    // Read before the picker is deleted. 0 means nothing was picked, and 2 that the goods was
    // picked by button.
    const int tap = picker->intChangeTap;
    picker->strWhereSelect.clear();
    delete picker;
    if (tap == 0)
        restoreGoodsField(field);
    if (grid_) {
        // The picker had the keyboard; the clerk goes on in the grid.
        QPointer<QAbstractItemView> grid = grid_;
        QMetaObject::invokeMethod(
            grid.data(), [grid] { if (grid && grid->isVisible()) grid->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
    }
    // Picked by button: the grid moves on to the next column as a Tab would, unless the
    // Enter that wrote the code moves it already.
    auto* brimGrid = qobject_cast<TBrimGrid*>(grid_);
    if (tap == 2 && grid_ && !(brimGrid && brimGrid->movesOnAfterCommit())) {
        // Posted rather than sent, and after the queued focus call above, so the grid has the
        // keyboard back when the Tab arrives.
        QCoreApplication::postEvent(grid_, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
        QCoreApplication::postEvent(grid_, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier));
    }
}

void GoodsEntry::restoreGoodsField(const QString& field)
{
    // Nothing picked: the cell shows the line's own goods again (none on an empty line),
    // not the text typed, which no goods has.
    static const QStringList shown{QStringLiteral("GoodsCode"), QStringLiteral("GoodsName"), QStringLiteral("BarCode")};
    QString column;
    for (const QString& f : shown)
        if (f.compare(field, Qt::CaseInsensitive) == 0)
            column = f;
    // A column name cannot be bound as a parameter, so the query below takes it from the fixed
    // list and not from the caller's text. Any other field ends here.
    if (column.isEmpty() || !lines_.hasField(field))
        return;
    const QString goodsNo = lines_.hasField(QStringLiteral("GoodsNo")) ? lines_.value(QStringLiteral("GoodsNo")).toString() : QString();
    QVariant real;
    if (!goodsNo.isEmpty())
        real = ScalarQuery(GoodsEntryDb(), QStringLiteral("select %1 from JBGoods where GoodsNo=?").arg(column), {goodsNo});
    // Writing the old code back is itself a change of a goods field; without the guard it would
    // open the picker again.
    GoodsEntryBusy busy(filling_);
    GoodsEntryEnsureEditing(lines_);
    put(field, real);
    if (auto* brimGrid = qobject_cast<TBrimGrid*>(grid_))
        brimGrid->stayAfterCommit();
}

int GoodsEntry::fill(DataSet& goods, const QString& barCode)
{
    return fillGoodsLineOverride ? fillGoodsLineOverride(goods, barCode) : fillGoodsLine(goods, barCode);
}

int GoodsEntry::fillGoodsLine(DataSet& goods, const QString& barCode)
{
    // The goods fields start no goods lookup, and the unit no unit picker.
    GoodsEntryBusy busy(filling_);
    GoodsEntryEnsureEditing(lines_);
    const bool empty = !goods.isActive() || goods.isEmpty();
    // An empty goods row clears the goods fields but leaves quantities, prices and store alone,
    // and afterFillGoodsLine does not run.
    if (empty) {
        FieldSignalHold hold(lines_);
        put(QStringLiteral("GoodsNo"), QVariant());
        put(QStringLiteral("GoodsCode"), QVariant());
        for (const char* f : {"GoodsName", "Model", "BaseUnit"})
            put(QLatin1String(f), QString());
        return 0;
    }
    // Rows come from different queries, so a column that is absent reads as null instead of
    // failing.
    auto from = [&goods](const char* f) {
        return goods.hasField(QLatin1String(f)) ? goods.value(QLatin1String(f)) : QVariant();
    };
    // Taken before anything is written, as the return value that identifies the filled line.
    const int serial = lines_.hasField(QStringLiteral("SerialNo")) ? lines_.value(QStringLiteral("SerialNo")).toInt() : 0;
    const QString goodsNo = from("GoodsNo").toString();
    const QString baseUnit = from("BaseUnit").toString();
    {
        FieldSignalHold hold(lines_);
        for (const char* f : {"GoodsNo", "GoodsCode", "GoodsName"})
            put(QLatin1String(f), from(f));
        // A code handed in wins over the goods' main barcode, so a line entered by an extra
        // barcode keeps that one.
        put(QStringLiteral("BarCode"), barCode.isEmpty() ? from("BarCode") : QVariant(barCode));
        for (const char* f : {"Model", "BaseUnit", "SmallUnit", "SmallUnitQty", "BigUnit", "BigUnitQty", "ProduceArea",
                              "ProduceName"})
            put(QLatin1String(f), from(f));
        put(QStringLiteral("CKPrice"), from("CostPrice"));
        // Each fill starts in the base unit at rate 1. With base unit "kg" the mixed unit reads
        // "1kg", matching the quantity of 1 set below.
        if (lines_.hasField(QStringLiteral("Unit"))) {
            put(QStringLiteral("Unit"), baseUnit);
            put(QStringLiteral("UnitRate"), Decimal(1).toVariant());
            put(QStringLiteral("MixUnit"), QStringLiteral("1") + baseUnit);
        }
    }
    // Quantities, discount and prices go through the line handlers.
    put(QStringLiteral("UnitQuantity"), Decimal(1).toVariant());
    put(QStringLiteral("Quantity"), Decimal(1).toVariant());
    put(QStringLiteral("Discount"), Decimal(100).toVariant());
    // Without a kind, or with one that proposes no prices, the price fields stay as they are. The
    // partner comes from the supplier or the client according to the proposal, and stays empty if
    // the header lacks that field.
    if (kind_ && kind_->priceProposal != PriceProposal::None) {
        QString partner;
        if (kind_->priceProposal == PriceProposal::Purchase && master_.hasField(QStringLiteral("SupplierNo")))
            partner = master_.value(QStringLiteral("SupplierNo")).toString();
        else if (kind_->priceProposal == PriceProposal::Sale && master_.hasField(QStringLiteral("ClientNo")))
            partner = master_.value(QStringLiteral("ClientNo")).toString();
        SetLinePrices(CurrentSession(), lines_, kind_->priceProposal, partner, goodsNo);
    }
    // The store and the window's hook come last, so the hook sees a line with goods, quantity,
    // price and store in place.
    setLineStore();
    if (afterFillGoodsLine)
        afterFillGoodsLine();
    return serial;
}

void GoodsEntry::setLineStore()
{
    // The header's store replaces whatever the line had, so filling a line again also resets its
    // store. Lines without both store fields, or a closed master, are left alone.
    if (!lines_.hasField(QStringLiteral("StoreNo")) || !lines_.hasField(QStringLiteral("StoreName"))
        || !master_.isActive() || !master_.hasField(QStringLiteral("StoreNo")))
        return;
    FieldSignalHold hold(lines_);
    GoodsEntryEnsureEditing(lines_);
    put(QStringLiteral("StoreNo"), master_.value(QStringLiteral("StoreNo")));
    if (master_.hasField(QStringLiteral("StoreCode")))
        put(QStringLiteral("StoreCode"), master_.value(QStringLiteral("StoreCode")));
    if (master_.hasField(QStringLiteral("StoreName")))
        put(QStringLiteral("StoreName"), master_.value(QStringLiteral("StoreName")));
}

void GoodsEntry::moveToNextLine()
{
    // Record numbers start at 0: with three lines, record 2 gives 3 >= 3 and a line is appended,
    // while record 0 moves to record 1. The appended line stays in insert state, ready to be
    // filled.
    if (lines_.recNo() + 1 >= lines_.recordCount())
        lines_.append();
    else
        lines_.next();
}

void GoodsEntry::goodsPicked(qint32 goodsKey, int more)
{
    DataSet goods;
    // The key is looked up afresh, so the line is filled from the stored goods. If the row no
    // longer exists, goodsPickedRow fills nothing but still moves the cursor.
    goods.open(GoodsEntryDb(), QStringLiteral("select * from JBGoods where GoodsNo=?"), {QString::number(goodsKey)});
    goodsPickedRow(goods, more != 1);
}

void GoodsEntry::goodsPickedRow(DataSet& goods, bool last)
{
    if (goods.isActive() && !goods.isEmpty())
        fill(goods, QString());
    if (!last) {
        moveToNextLine();
        return;
    }
    // The last one: an empty line waits at the end, the cursor stays on this goods.
    if (lines_.state() != DataSet::State::Browse)
        lines_.post();
    // The bookmark is taken after the post, when the filled line is a settled record, and brings
    // the cursor back after the blank line is added behind it.
    const Bookmark here = lines_.bookmark();
    lines_.append();
    lines_.post();
    if (lines_.bookmarkValid(here) && lines_.gotoBookmark(here))
        lines_.edit();
}

bool GoodsEntry::addGoodsByBarcode(const QString& code, const Decimal& quantity)
{
    const QSqlDatabase db = GoodsEntryDb();
    DataSet goods;
    int unitType = 0;
    // Search order is main barcode, then goods code, then extra barcodes, and the first hit wins.
    // Only an extra barcode carries a unit type; the other two leave it 0, the base unit.
    goods.open(db, QStringLiteral("select * from JBGoods where lower(BarCode)=lower(?) and coalesce(StopFlag,0)=0"), {code});
    if (goods.isEmpty())
        goods.open(db, QStringLiteral("select * from JBGoods where lower(GoodsCode)=lower(?) and coalesce(StopFlag,0)=0"),
                   {code});
    if (goods.isEmpty()) {
        goods.open(db,
                   QStringLiteral("select a.*, b.* from JBGoodsBarCode a left join JBGoods b on a.GoodsNo=b.GoodsNo "
                                  "where lower(a.BarCode)=lower(?) and coalesce(b.StopFlag,0)=0"),
                   {code});
        if (!goods.isEmpty())
            unitType = goods.value(QStringLiteral("UnitType")).toInt();
    }
    if (goods.isEmpty()) {
        ShowInfoBox(TranslateText(QStringLiteral("没找到该商品")));
        return false;
    }
    goods.first();
    const QString goodsNo = goods.value(QStringLiteral("GoodsNo")).toString();
    const Decimal smallQty = Decimal::fromVariant(goods.value(QStringLiteral("SmallUnitQty")));
    const Decimal bigQty = Decimal::fromVariant(goods.value(QStringLiteral("BigUnitQty")));
    const QString quantityField = QStringLiteral("Quantity");
    // Stays -1 when the lines have no Quantity column, and the rounding below is then skipped.
    const int qScale = lines_.hasField(quantityField) ? lines_.fieldDef(lines_.fieldIndex(quantityField)).scale : -1;
    // The scanned quantity in base units.
    Decimal base = quantity;
    // With SmallUnitQty 12, scanning 6 small units gives 6 / 12 = 0.5 base units; with BigUnitQty
    // 24, scanning 2 big units gives 48. A zero factor leaves the scanned number unchanged.
    if (unitType == 1 && !smallQty.isZero())
        base = quantity.divide(smallQty, Decimal::MaxScale);
    else if (unitType != 0 && unitType != 1 && !bigQty.isZero())
        base = quantity * bigQty;
    if (qScale >= 0)
        base = base.round(qScale);
    const bool stockTaking = kind_ && kind_->stockTaking;

    // Sets the line's quantity through the line handlers; a stock-taking line counts
    // what was found and keeps the difference to the book.
    auto raise = [this, stockTaking](const Decimal& by) {
        GoodsEntryEnsureEditing(lines_);
        if (stockTaking && lines_.hasField(QStringLiteral("RealQuantity"))) {
            // With 10 in the book and 8 counted so far, a scan of 3 makes RealQuantity 11 and
            // Quantity 11 - 10 = 1. RealQuantity is written silently, so the handlers run for
            // Quantity, once both numbers fit together.
            const Decimal real = number(QStringLiteral("RealQuantity")) + by;
            {
                FieldSignalHold hold(lines_);
                put(QStringLiteral("RealQuantity"), real.toVariant());
            }
            put(QStringLiteral("Quantity"), (real - number(QStringLiteral("AccountQuantity"))).toVariant());
        } else {
            put(QStringLiteral("Quantity"), (number(QStringLiteral("Quantity")) + by).toVariant());
        }
    };

    // On a hit the cursor moves to the line that has the goods, and only its quantity grows; unit,
    // price and barcode stay as they were.
    if (lines_.locate(QStringLiteral("GoodsNo"), goodsNo)) {
        GoodsEntryBusy busy(filling_);
        raise(base);
        return true;
    }
    // Fills the current line, so the caller must have put the cursor on a blank one, as
    // scanBarcode does.
    fill(goods, code);
    GoodsEntryBusy busy(filling_);
    GoodsEntryEnsureEditing(lines_);
    {
        // The line starts at nothing; the scan brings its quantity.
        FieldSignalHold hold(lines_);
        // The fill has just set a quantity of 1. Without this reset a scan of 3 would be added to
        // it and give 4.
        if (stockTaking && lines_.hasField(QStringLiteral("RealQuantity")))
            put(QStringLiteral("RealQuantity"), Decimal().toVariant());
        else
            put(quantityField, Decimal().toVariant());
        if (unitType != 0 && lines_.hasField(QStringLiteral("Unit"))) {
            const bool small = unitType == 1;
            const QString unit = goods.value(small ? QStringLiteral("SmallUnit") : QStringLiteral("BigUnit")).toString();
            // UnitRate counts units in one base unit: 12 for a small unit of which 12 make one,
            // 1/24 for a big unit that holds 24.
            const Decimal rate = small ? smallQty : (bigQty.isZero() ? Decimal(1) : Decimal(1).divide(bigQty, Decimal::MaxScale));
            put(QStringLiteral("Unit"), unit);
            put(QStringLiteral("UnitRate"), rate.toVariant());
        }
    }
    // The price again: the unit price follows the unit just set.
    if (unitType != 0 && lines_.hasField(QStringLiteral("Price")))
        put(QStringLiteral("Price"), lines_.value(QStringLiteral("Price")));
    raise(base);
    if (unitType != 0) {
        // The unit quantity is what was scanned, whatever the rounding of the base.
        FieldSignalHold hold(lines_);
        // With 3 small units to the base unit and two decimals, scanning 1 stores 0.33 base units.
        // Working back from that would give 0.99, so the scanned 1 is written over it with signals
        // held.
        put(QStringLiteral("UnitQuantity"), quantity.toVariant());
        if (lines_.hasField(QStringLiteral("MixUnit")))
            put(QStringLiteral("MixUnit"), quantity.normalized().toNormalizedString() + lines_.value(QStringLiteral("Unit")).toString());
    }
    return true;
}

void GoodsEntry::clearLineGoods()
{
    // Clearing the code leads to a line change, so a read-only grid stops it here.
    if (auto* grid = qobject_cast<TBrimGrid*>(grid_.data()); grid && grid->isReadOnly())
        return;
    if (!lines_.isActive() || !lines_.hasField(QStringLiteral("GoodsCode")))
        return;
    GoodsEntryEnsureEditing(lines_);
    // The empty code starts the goods lookup, which opens the picker.
    lines_.setValue(QStringLiteral("GoodsCode"), QVariant());
}

void GoodsEntry::setBarcodeBox(QLineEdit* code, QLineEdit* quantity)
{
    // Connects nothing. A window that runs scanBarcode on Enter itself has to use this and not
    // attachBarcodeBox, or one Enter would scan twice.
    code_ = code;
    quantity_ = quantity;
}

void GoodsEntry::attachBarcodeBox(QLineEdit* code, QLineEdit* quantity)
{
    setBarcodeBox(code, quantity);
    if (code_)
        connect(code_, &QLineEdit::returnPressed, this, [this] { scanBarcode(); });
}

QWidget* GoodsEntry::createBarcodePanel(QWidget* parent)
{
    // The parent owns the panel, and the panel owns the labels and edits, so the QPointers to the
    // edits turn null when it is destroyed.
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("pnlBarcodeInput"));
    auto* lblBarcode = new QLabel(TranslateText(QStringLiteral("条码：")), panel);
    lblBarcode->setObjectName(QStringLiteral("lblBarcode"));
    auto* code = new QLineEdit(panel);
    code->setObjectName(QStringLiteral("suiEdtBarcode"));
    auto* lblQty = new QLabel(TranslateText(QStringLiteral("数量：")), panel);
    lblQty->setObjectName(QStringLiteral("lblBarcodeQty"));
    auto* qty = new QLineEdit(QStringLiteral("1"), panel);
    qty->setObjectName(QStringLiteral("suiEdtBarcodeQty"));
    qty->setAlignment(Qt::AlignRight);
    qty->setMaximumWidth(80);
    auto* h = new QHBoxLayout(panel);
    h->setContentsMargins(4, 2, 4, 2);
    h->addWidget(lblBarcode);
    h->addWidget(code, 1);
    h->addWidget(lblQty);
    h->addWidget(qty);
    attachBarcodeBox(code, qty);
    return panel;
}

bool GoodsEntry::scanBarcode()
{
    // Both edits are tracked by QPointer, so this also covers a panel that has been destroyed.
    if (!code_ || !quantity_)
        return false;
    const QString code = code_->text().trimmed();
    if (code.isEmpty()) {
        ShowInfoBox(GoodsEntryBracketed("条形码") + TranslateText(QStringLiteral("不能为空")));
        code_->setFocus();
        return false;
    }
    const QString qtyText = quantity_->text().trimmed();
    if (qtyText.isEmpty()) {
        ShowInfoBox(GoodsEntryBracketed("数量") + TranslateText(QStringLiteral("不能为空")));
        quantity_->setFocus();
        return false;
    }
    // Checked before any line is touched. The code and quantity stay in the boxes, so the clerk
    // can scan again once the document is being edited.
    if (!isEditing() || !lines_.isActive()) {
        ShowInfoBox(TranslateText(QStringLiteral("单据不在编辑状态")));
        return false;
    }
    bool ok = false;
    const Decimal quantity = Decimal::fromString(qtyText, &ok);
    if (!ok) {
        // Nothing is touched for a quantity that is no number.
        ShowInfoBox(GoodsEntryBracketed("数量") + TranslateText(QStringLiteral("必须是数字")));
        quantity_->setFocus();
        quantity_->selectAll();
        return false;
    }
    // A line still being edited is finished first, since the search and the append below move the
    // cursor.
    lines_.checkBrowseMode();
    // Looks for a line without goods and reuses it; only if there is none is a new one appended. A
    // scan that finds no goods leaves this line blank for the next scan.
    if (!lines_.locate(QStringLiteral("GoodsNo"), QVariant())) {
        lines_.append();
        lines_.post();
        lines_.last();
    }
    const bool entered = addGoodsByBarcode(code, quantity);
    if (entered)
        moveToNextLine();
    // Cleared after a failed search too, ready for the next scan. The quantity stays, so scanning
    // 5 of one goods makes the next scan 5 as well unless it is changed.
    code_->clear();
    code_->setFocus();
    return entered;
}
