#pragma once
// TfrmStockBill: what every stock document window shares (opening stock, transfer,
// other in and out, assembly, dismantling, loss). A document is opened through its
// picker, saved and deleted through the kind's DocumentStore, and audited, reversed
// and un-audited through the PostingService with the kind's stock steps; the window
// only asks and shows. The check before a save is the engine's, worded once there.
// A successful red reversal shows the red copy; a failed one stays on the document.
//
// Each document states only its kind, its header controls and what its own controls
// put into the header before a save.
#include "RootOrderBill.h"

#include <QList>
#include <QPair>

class QPushButton;

class TfrmStockBill : public TfrmRootOrderBill {
    Q_OBJECT
public:
    TfrmStockBill(const QString& moduleNo, QWidget* parent = nullptr);

    QLineEdit* suidbDepartment = nullptr;
    QPushButton* btDepartment = nullptr;
    QLineEdit* suidbCounterMan = nullptr;
    QPushButton* btCounterMan = nullptr;
    QLineEdit* suidbMemo = nullptr;

    void ValidateBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void SaveBill(int flag, QString& errorText) override;
    void DeleteBill(const QString& orderNo, int flag, QString& errorText) override;
    void AuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void RedBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void UnAuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void HookDetailEvents() override;
    void DetailValueChange(const QString& field) override;

    // True when the window shows CKPrice and CKAmount of its lines masked to an
    // operator without "CostPriceView".
    bool masksCost() const { return maskCost_; }

public slots:
    void bQueryExecute() override;

protected:
    // What the window's own controls hold goes into the header before the save.
    virtual void PrepareSave() {}
    // The control to correct after the check refused: the first required header
    // field that is empty, else sameStoreFocus for any other header refusal with
    // lines present, else the lines.
    virtual QWidget* RefusalFocus(const DataSet& master, const DataSet& detail) const;
    void dtsMainAfterOpen() override;

    // Department and salesman on the row, the remark on the next over memoSpan columns.
    void PlaceStaffAndMemo(int row, int memoSpan);
    // The first header row of a stock-taking: the store counted and the two times the
    // server stamps (the last save and the audit), shown read-only.
    void PlaceCountStoreAndTimes(QLineEdit*& store, QLineEdit*& beginTime, QLineEdit*& endTime);
    // A header field the check requires, with the control that shows it (in the
    // check's order).
    void RequireField(const QString& field, QWidget* control) { required_.append({field, control}); }
    // The made goods' cost (assembly, dismantling, production receipt) while the
    // document is typed: CKAmount and CKPrice as the engine's save works them out
    // (ProductCostOf), shown in their two edits. The quantity edit is not rewritten:
    // it may be the edit being typed into ("3" shown as "3.0000" would put the next
    // key behind it).
    void ShowProductCost(QLineEdit* amountEdit, QLineEdit* priceEdit);

    bool maskCost_ = false;
    QWidget* otherRefusalFocus_ = nullptr;

private:
    QList<QPair<QString, QWidget*>> required_;
};
