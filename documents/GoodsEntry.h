#pragma once
// How a goods gets onto a document line: typed into the goods column (name, code,
// barcode or extra barcode, else the goods picker filtered by the text), picked in
// the goods picker (each goods arrives as WM_GOODS_PICKED and fills the next line),
// or scanned into the bar-code box under the grid (a goods already on a line has its
// quantity raised). Stopped goods are never entered. Every value is bound.
//
// A scan writes the goods with the line handlers held and then rewrites the price and
// the quantity through the lines' field signals, so the window's line arithmetic runs
// once and the amounts are right. A scan's quantity is in the scanned barcode's unit:
// a small unit (SmallUnitQty of them make one base unit) or a big unit (BigUnitQty
// base units); the line's Quantity is always in base units.
#include "Decimal.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class DataSet;
class QAbstractItemView;
class QLineEdit;
class QWidget;
struct DocumentKind;

class GoodsEntry : public QObject {
    Q_OBJECT
public:
    // window receives the picked goods and owns the picker; kind decides the price
    // proposal and the stock-taking quantities (null: no prices, plain quantities).
    GoodsEntry(QWidget* window, DataSet& master, DataSet& lines, const DocumentKind* kind, QObject* parent = nullptr);
    ~GoodsEntry() override;

    // The window's own line filling, when it overrides it; it may call fillGoodsLine.
    std::function<int(DataSet& goods, const QString& barCode)> fillGoodsLineOverride;
    // Runs last in every fill (the stock-taking and price-adjustment windows add to it).
    std::function<void()> afterFillGoodsLine;
    // True while a document is entered or edited; by default while the master is
    // being edited or inserted.
    std::function<bool()> editing;

    void setKind(const DocumentKind* kind) { kind_ = kind; }
    // The grid of the lines: a goods picked by button moves it to the next column, and
    // a read-only grid clears no goods.
    void setGrid(QAbstractItemView* grid) { grid_ = grid; }
    // After the lines opened: "GoodsCode" and "GoodsName" changes start the goods lookup.
    void bindLines();

    // The change handler of "GoodsCode" and "GoodsName".
    void goodsFieldChange(const QString& field);
    // Fills the current line from the goods data set's current row; returns the
    // line's SerialNo (0 for an empty goods data set, which clears the goods).
    int fillGoodsLine(DataSet& goods, const QString& barCode);
    // The fill as the window does it (its override when it set one).
    int fill(DataSet& goods, const QString& barCode);
    // One goods from the picker; more is 1 while more follow, 2 for the last.
    void goodsPicked(qint32 goodsKey, int more);
    // The same for a goods row at hand (its current row; an empty data set fills nothing).
    void goodsPickedRow(DataSet& goods, bool last);
    // True when the goods was found and entered (a message says why not).
    bool addGoodsByBarcode(const QString& code, const Decimal& quantity);
    // The header's store into the current line.
    void setLineStore();
    // The goods column's button: clears the goods, which opens the picker.
    void clearLineGoods();

    // The bar-code box: Enter in the code edit scans. attachBarcodeBox takes edits the
    // window placed; createBarcodePanel builds "pnlBarcodeInput" with both.
    void attachBarcodeBox(QLineEdit* code, QLineEdit* quantity);
    // The edits only, for a window that runs scanBarcode on Enter itself.
    void setBarcodeBox(QLineEdit* code, QLineEdit* quantity);
    QWidget* createBarcodePanel(QWidget* parent);
    // The box's Enter: checks, finds the line and scans; false when nothing was entered.
    bool scanBarcode();
    QLineEdit* barcodeEdit() const { return code_; }
    QLineEdit* barcodeQtyEdit() const { return quantity_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The goods field typed is shown as the line's goods has it again.
    void restoreGoodsField(const QString& field);
    bool isEditing() const;
    void put(const QString& field, const QVariant& value);
    Decimal number(const QString& field) const;
    void moveToNextLine();

    QPointer<QWidget> window_;
    DataSet& master_;
    DataSet& lines_;
    const DocumentKind* kind_;
    QPointer<QAbstractItemView> grid_;
    QPointer<QLineEdit> code_;
    QPointer<QLineEdit> quantity_;
    QMetaObject::Connection linesHook_;
    bool filling_ = false;
};
