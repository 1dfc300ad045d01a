#pragma once
// TfrmRootOrderBill: the base of the trade, stock, finance and production documents.
// On top of TfrmRootOrder it numbers the lines, offers 30 blank lines, sets the line
// grid up (ellipsis buttons on the lookup columns, two frozen columns), fills number,
// date and operator of a new document, runs the settlement choice of orders and the
// settle-at-once box, and routes the line fields' changes to the lookups, the goods
// entry and the line arithmetic of the document's kind.
//
// The lookups of header and lines and the goods entry are components of their own
// (DocumentLookups, GoodsEntry); the slots below are where they are wired in.
#include "RootOrder.h"

#include <QHash>
#include <QSet>
#include <QVariantMap>
#include <functional>

class DocumentLookups;
class GoodsEntry;
class LineArithmetic;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QPushButton;

class TfrmRootOrderBill : public TfrmRootOrder {
    Q_OBJECT
public:
    explicit TfrmRootOrderBill(const QString& name, QWidget* parent = nullptr);
    ~TfrmRootOrderBill() override;

    int intSeria = 0;            // the last line number given

    QWidget* pnlBarcodeInput;
    QLabel* lblBarcode;
    QLabel* lblBarcodeQty;
    QLineEdit* suiEdtBarcode;
    QLineEdit* suiEdtBarcodeQty;
    QAction* NQGoods;            // "查找商品" in the line grid's menu

    // ---- virtual operations, in slot order (after TfrmRootOrder's)
    virtual void HookDetailEvents();
    virtual void DetailUnitChange(const QString& field);
    virtual void DetailValueChange(const QString& field);
    virtual void DetailTaxChange(const QString& field);
    virtual void SettleLineChange(const QString& field);
    virtual void SelectClient();
    // Fills the current line from a goods record (its current row); the line's SerialNo.
    virtual int FillGoodsLine(DataSet& goods, const QString& barcode);
    virtual void AfterFillGoodsLine();
    // Values of one imported sheet row (column title -> value) into the current line.
    virtual void ImportLineValues(const QVariantMap& sheetRow, DataSet& lines);
    // Creates the goods of an imported code the goods table lacks; false when none was made.
    virtual bool AddImportedGoods(const QVariantMap& sheetRow, QString& goodsNo);
    // A line was posted (the lines' after-post handler).
    virtual void LinesAfterPost();
    // A line was posted while the lines can be edited (the grid is not read-only):
    // what a document does to the lines the operator enters, such as merging a goods
    // entered twice. Not called again for the posts it makes itself.
    virtual void EditedLinePosted();

    // ---- header lookups by control tag (1 supplier, 2 customer, 3 store, 4 account,
    // 5 department, 6 salesman, 7 out-store, 8 in-store, 60 employee)
    virtual void SelectSupplier();
    virtual void SelectStore();
    virtual void SelectRePayType();
    virtual void SelectDepartment();
    virtual void SelectSalesman();
    virtual void SelectOutStore();
    virtual void SelectInStore();
    virtual void SelectEmployee();
    // A name field of the header changed (SupplierName, ClientName, RePayName, StoreName,
    // OutStoreName, InStoreName, DepartmentName, EmployeeName).
    virtual void HeaderNameChange(const QString& field);

    // ---- goods entry and line lookups
    virtual void GoodsFieldChange(const QString& field);
    virtual void AddGoodsByBarcode();
    // The header's store into the current line, as a goods filled in gets it.
    void SetLineStore();
    virtual void ClearLineGoods();
    virtual void LineStoreChange(const QString& field);
    virtual void LineExpenseChange(const QString& field);
    virtual void LineAccountChange(const QString& field);
    virtual void NQGoodsClick();
    // The file the import reads (empty: none chosen) and the text the goods search looks
    // for (false: cancelled); the program asks with its own dialogs, tests answer here.
    std::function<QString(QWidget* parent)> opgImport;
    std::function<bool(const QString& title, const QString& label, QString& text)> inputQuery;

    // ---- grid buttons and clearing
    void ClearLineUnit();
    void ClearLineStore();
    void ClearLineExpense();
    void DBGridEditButtonClick(const QString& field);
    void dbgDetailEditButtonClick(const QString& field);
    void dbgDetailDblClick();
    // Fields of the line grid that got an ellipsis button at the last set-up.
    QStringList buttonFields() const { return buttonFields_; }

    // ---- settlement choice
    void SettleAllClick(bool checked);
    void PrepayClick(bool checked);
    void ClearGoodsClick(bool checked);
    void ShowSettleType(int value);
    void CollateMoneyClick(bool checked);

    void initDbGrid(TBrimGrid* grid, const QString& dataNo) override;
    // True when the lines hold goods (the bar-code box, the goods search): by default
    // when the lines have a goods code; expense, income and payment lines have none.
    virtual bool HasGoodsLines() const;
    // Print-outs name the firm that sends the document ("公司名称").
    void SetReportVariables(QVariantHash& variables) override;
    void IniForm() override;
    LineArithmetic* arithmetic() const { return arithmetic_; }
    DocumentLookups* lookups() const { return lookups_; }
    GoodsEntry* goodsEntry() const { return goodsEntry_; }

public slots:
    void bAddExecute() override;
    void bEditExecute() override;
    void CopyTaken() override;
    virtual void btAAClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FocusFirstEntry() override;
    void dtsMainAfterOpen() override;
    void dtsMainAfterInsert() override;
    void dtsDetailAfterOpen() override;
    void dtsDetailAfterInsert() override;
    void dtsDetailAfterPost() override;

    // Line handlers bound by field (lower-case name) and the kinds of handler.
    enum class LineHandler { Goods, Store, Expense, Account, Settle, Unit, Value, Tax };
    void bindLineHandler(const QString& field, LineHandler handler);
    void unbindLineHandler(const QString& field);
    // The line the grid's current cell is on becomes the lines' current row; its field.
    QString currentLineField();
    bool columnReadOnly(const QString& field) const;
    void setMasterField(const QString& field, const QVariant& value);

    // The query command: this window's document picker; the chosen document is shown in browse.
    void OpenPickedDocument();

    // ---- header building blocks (the header grid is pnlMainFields' grid layout)
    QGridLayout* HeaderGrid() const;
    // A header edit; a lookup tag makes Enter and its name field run the tag's lookup.
    QLineEdit* NewHeaderEdit(const char* editName, int lookupTag = 0);
    // The "..." button of a lookup tag (the lookups bind it in IniForm).
    QPushButton* NewLookupButton(const char* buttonName, int lookupTag);
    // An edit and the button beside it, in one cell of the header grid.
    QWidget* EditWithButton(QLineEdit* edit, QPushButton* button);
    // A caption at (row, column) and an edit bound to field from column + 1 over span
    // columns. An edit with a lookup tag gets its "..." button (buttonName) beside it,
    // so that every document offers the same three roads to a lookup. The caption is
    // named "lbl" + the edit's name without its "suidb".
    QLineEdit* AddHeaderEdit(int row, int column, const QString& caption, const char* editName, const QString& field,
                             int lookupTag = 0, const char* buttonName = nullptr, QPushButton** button = nullptr,
                             int span = 1);
    void enableSettleControls(const QStringList& names, bool enabled);
    void clearPreAmount();
    // Number columns of the lines made wide enough for their values.
    void WidenNumberColumns();
    // Enter in a header edit whose lookup chose its party: the next writable header
    // field in reading order (left to right, row by row, not the order the controls
    // were made in), or the lines after the last one.
    void MoveToNextHeaderField(QWidget* from);
    // The header controls a clerk types into, in reading order (from: included whatever its state).
    QList<QWidget*> HeaderFieldsInReadingOrder(QWidget* from, bool withDisabled = false) const;
    // The header's buttons the clerk presses next, which Tab reaches after the header's
    // last field and before the lines (none in most documents).
    virtual QList<QWidget*> TabStopsAfterHeader() const { return {}; }

private:
    void lineFieldChanged(int field);
    void masterFieldChanged(int field);
    void showLineMessage(int kind, const QString& text);
    // While a goods is filled or scanned, each field it writes runs the line arithmetic;
    // what they say is shown once, when the entry is done.
    void holdLineMessages() { ++lineMessageHold_; }
    void releaseLineMessages();
    bool refuseWithoutRight(const QString& right, QCheckBox* box, bool checked);

    QHash<QString, LineHandler> lineHandlers_;
    QSet<QString> headerNameFields_;
    QStringList buttonFields_;
    bool lineLookupBusy_ = false;
    bool editedLinePosting_ = false;
    int lineMessageHold_ = 0;
    QList<QPair<int, QString>> heldLineMessages_;
    LineArithmetic* arithmetic_ = nullptr;
    DocumentLookups* lookups_ = nullptr;
    GoodsEntry* goodsEntry_ = nullptr;
};
