#pragma once
// TfrmCKInputCheck ("盘点数录入单（方法二）"): what counters found, bound to one whole
// stock-taking that was not audited when the window was shown; its store follows
// that stock-taking. Auditing an entry only stamps it: the whole stock-taking's
// summation counts the audited entries.
#include "StockBill.h"

#include <QVector>

class QComboBox;

class TfrmCKInputCheck : public TfrmStockBill {
    Q_OBJECT
public:
    explicit TfrmCKInputCheck(QWidget* parent = nullptr);

    QComboBox* suidbCheckOrderNo;   // "盘点单号": WholeOrderNo
    QLineEdit* suidbeditStore;      // the whole stock-taking's store, never typed

    void ValidateBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void AuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void RedBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void UnAuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void SetsuiToolar(int kind) override;

    // Reads the whole stock-takings not audited now into the lookup box.
    void LoadCheckOrders();
    // The lookup box chose a whole stock-taking: its number and store into the header.
    void FillStoreFromWholeCheck(int index);

public slots:
    void bAddExecute() override;

protected:
    void showEvent(QShowEvent* event) override;
    void dtsMainAfterOpen() override;

private:
    struct OpenWholeCheck {
        QString orderNo;
        QString storeNo;
        QString storeName;
    };
    // The lookup box's items: the open stock-takings, and the shown document's own
    // when it is no longer open (so its number still shows).
    void fillLookupBox();
    QVector<OpenWholeCheck> checkOrders_;
    bool fillingLookup_ = false;
};
