#pragma once
// TfrmSupplierDocument: what the goods-received and purchase-expense windows share. The
// supplier, department, salesman and remarks of the header, each lookup with its "..."
// button; the settle-at-once row ("结款" and the settlement account) that is chosen
// only while a document is entered and shows the stored choice otherwise; the document
// picker of the query command.
#include "RootOrderBill.h"

class QCheckBox;
class QPushButton;

class TfrmSupplierDocument : public TfrmRootOrderBill {
    Q_OBJECT
public:
    TfrmSupplierDocument(const QString& moduleNo, QWidget* parent = nullptr);

    QLineEdit* suidbSupplier;
    QPushButton* btSupplier;
    QLineEdit* suidbDepartment;
    QPushButton* btDepartment;
    QLineEdit* suidbCounterMan;
    QPushButton* btCounterMan;
    QLineEdit* suidbMemo;
    QCheckBox* chkCollateMoney;
    QLineEdit* suidbRePayType;
    QPushButton* btSelectRePay;

    void SetsuiToolar(int kind) override;

public slots:
    void bAddExecute() override;
    void bQueryExecute() override;

protected:
    // Header rows: supplier at (0, 0), department and salesman on row 1, the settle-at-once
    // row on row 2 and the remarks on row 3, over memoSpan columns. Columns 2 and after of
    // row 0 and columns 4 and after of row 1 are the window's own.
    void PlaceSupplierHeader(int memoSpan);
    void dtsMainAfterOpen() override;
};
