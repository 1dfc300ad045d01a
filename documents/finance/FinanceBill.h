#pragma once
// The finance documents: other expense (TfrmCWExpense), other income (TfrmCWIncome)
// and the transfer between settlement accounts (TfrmCWBank). One base carries what
// they share: the header (settlement account for expense and income, the total for a
// transfer; department, salesman, remarks), lines without arithmetic, the save of the
// counted lines only, the picker of the query command and the postings of the
// engine's finance steps.
//
// A line counts only when its item is resolved (expense, income) or both its accounts
// are (transfer): the others are neither saved, summed nor posted.
#include "RootOrderBill.h"

class QPushButton;

class TfrmFinanceBill : public TfrmRootOrderBill {
    Q_OBJECT
public:
    TfrmFinanceBill(const QString& moduleNo, const QString& title, QWidget* parent = nullptr);

    QLineEdit* suidbRePayType = nullptr;   // expense and income: the settlement account
    QPushButton* btSelectRePay = nullptr;
    QLineEdit* suiDbAmount = nullptr;      // transfer: the total, shown only
    QLineEdit* suidbDepartment;
    QPushButton* btDepartment;
    QLineEdit* suidbCounterMan;
    QPushButton* btCounterMan;
    QLineEdit* suidbMemo;

    bool isTransfer() const { return transfer_; }
    // Whether the line in row counts.
    bool lineCounts(int row) const;
    bool LineIsFilled(int row) const override { return lineCounts(row); }

    void HookDetailEvents() override;
    void ValidateBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void SaveBill(int flag, QString& errorText) override;
    void DeleteBill(const QString& orderNo, int flag, QString& errorText) override;
    void AuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void RedBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void UnAuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void LinesAfterPost() override;
    void SetsuiToolar(int kind) override;
    bool HasGoodsLines() const override { return false; }

public slots:
    void bQueryExecute() override;

protected:
    void dtsMainAfterOpen() override;
    void dtsDetailAfterOpen() override;

private:
    // The transfer's total in its header edit, at two decimals.
    void showTotal();
    // Sum of the counted lines' Amount.
    Decimal countedTotal() const;
    bool transfer_;
};

class TfrmCWExpense : public TfrmFinanceBill {
    Q_OBJECT
public:
    explicit TfrmCWExpense(QWidget* parent = nullptr);
};

class TfrmCWIncome : public TfrmFinanceBill {
    Q_OBJECT
public:
    explicit TfrmCWIncome(QWidget* parent = nullptr);
};

class TfrmCWBank : public TfrmFinanceBill {
    Q_OBJECT
public:
    explicit TfrmCWBank(QWidget* parent = nullptr);
};

// Registers the three windows for their menu commands and drill-downs.
void InstallFinanceDocumentWindows();
