#pragma once
// Material issue ("领料单") and return ("退料单"): stock documents of a workshop whose
// lines may come from the material lines of an audited, not yet completed
// manufacturing order of that workshop ("选生产单"). Such a line keeps its order line
// (RelatedOrderNo, OrderSerialNo), and the posting moves that line's issued quantity;
// lines typed by goods move stock only. Posting is TfrmStockBill's with the kind's
// steps (ProductionPostings.h).
#include "StockBill.h"

class TfrmMaterialBill : public TfrmStockBill {
    Q_OBJECT
public:
    TfrmMaterialBill(const QString& moduleNo, const char* caption, const char* takerCaption, QWidget* parent);

    QLineEdit* suidbStoreName;
    QPushButton* btBB;   // "选生产单"

    // Adds one line per material line of the order: the quantity still to issue
    // (issue) or the quantity issued so far (return), at the material's cost. False
    // when the order has no lines.
    bool FillFromManuOrder(const QString& orderNo);
    // An issue taking more than its order lines still need is saved only when the
    // clerk says so.
    void ValidateBill(DataSet& master, DataSet& detail, QString& errorText) override;

public slots:
    void btBBClick();

protected:
    // "选生产单" is the keyboard's too: Tab reaches it after the header, Space presses it.
    QList<QWidget*> TabStopsAfterHeader() const override { return {btBB}; }

private:
    bool issue_;
};

class TfrmSCTakeMaterial : public TfrmMaterialBill {
    Q_OBJECT
public:
    explicit TfrmSCTakeMaterial(QWidget* parent = nullptr);
};

class TfrmReturnMaterial : public TfrmMaterialBill {
    Q_OBJECT
public:
    explicit TfrmReturnMaterial(QWidget* parent = nullptr);
};

void InstallMaterialWindows();
