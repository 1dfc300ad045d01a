#pragma once
// The master production plan ("主生产计划单") and the manufacturing order ("加工单").
//
// A plan is a header only: one finished goods (CombineFlag 1), the quantity to make and
// the date it is due. Its audit stamps it; orders made from it count what they took
// (ManuQuantity), and a plan something was ordered from cannot be un-audited.
//
// An order names the workshop, the worker, the goods and its quantity; its lines are the
// materials, filled from the goods' bill of materials at the quantity and scaled with
// it. "主生产计划" makes it from an audited, open plan (the open quantity proposed);
// "完工" marks an audited order completed. Saving, audit and un-audit go through the
// documents engine with the kind's steps; neither document has a red reversal.
#include "RootOrderBill.h"

#include "Decimal.h"

class QCheckBox;
class QDateTimeEdit;
class QPushButton;

// The goods edit of a production header: the name or code typed is looked up once the
// operator has finished typing (or by Enter on an unchanged name, or the "......."
// button) among the goods made of materials.
class TfrmProductionHeaderBill : public TfrmRootOrderBill {
    Q_OBJECT
public:
    TfrmProductionHeaderBill(const QString& moduleNo, QWidget* parent);

    QLineEdit* suidbGoodsName = nullptr;
    QPushButton* suitbGoodsName = nullptr;   // "......."
    QLineEdit* suidbQuantity = nullptr;
    QLineEdit* suidbMemo = nullptr;

    void ValidateBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void SaveBill(int flag, QString& errorText) override;
    void DeleteBill(const QString& orderNo, int flag, QString& errorText) override;
    void AuditBill(DataSet& master, DataSet& detail, QString& errorText) override;
    // Neither a plan nor an order has a red reversal: the command is not offered.
    void RedBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void UnAuditBill(DataSet& master, DataSet& detail, QString& errorText) override;

    void suitbGoodsNameClick();
    // Resolves the text as a goods made of materials (exact name or code, else the
    // picker); the header takes it with quantity 1. Nothing found empties the goods.
    virtual void SelectGoods(const QString& text);

public slots:
    void bQueryExecute() override;

protected:
    void dtsMainAfterOpen() override;
    // The goods was chosen (goodsNo empty: none): what the document does beside the header.
    virtual void GoodsChosen(const QString& goodsNo) { Q_UNUSED(goodsNo); }
    virtual void QuantityChanged() {}
    // The header edit to correct after a refusal of the check.
    virtual QWidget* RefusalFocus(const QString& refusal) const;
    // A header edit showing a date, bound to field.
    QDateTimeEdit* AddHeaderDate(int row, int column, const QString& caption, const char* name, const QString& field);
    void PlaceGoodsEdit(int row, int column, const QString& caption);

private:
    void masterChanged(int field);
    bool selecting_ = false;
    bool goodsEnter_ = false;   // Enter in the product name, until its typing ended
};

class TfrmSCMPlan : public TfrmProductionHeaderBill {
    Q_OBJECT
public:
    explicit TfrmSCMPlan(QWidget* parent = nullptr);

    QLineEdit* suidbModel;
    QLineEdit* suidbBaseUnit;
    QDateTimeEdit* dbFinishDate;
    QLineEdit* suidbSaleOrder;
    QCheckBox* chkStopFlag;   // "终止计划"

    // No line is ever entered: the (hidden) line grid stays read-only.
    void SetsuiToolar(int kind) override;

protected:
    QWidget* RefusalFocus(const QString& refusal) const override;
};

class TfrmSCManuOrder : public TfrmProductionHeaderBill {
    Q_OBJECT
public:
    explicit TfrmSCManuOrder(QWidget* parent = nullptr);

    QLineEdit* suidbDepartment;
    QPushButton* btDepartment;
    QLineEdit* suidbEmployee;
    QPushButton* btEmployee;
    QLineEdit* suidbPlanNo;
    QLineEdit* suidbGoodsCode;
    QLineEdit* suidbModel;
    QLineEdit* suidbBaseUnit;
    QLineEdit* suidbInStoreQty;
    QDateTimeEdit* dbBeginDate;
    QDateTimeEdit* dbEndDate;
    QCheckBox* chkInAllFlag;   // "生产完工", shown only

    // The header quantity the lines were last scaled to.
    Decimal dblMasterOldQty;

    void SaveBill(int flag, QString& errorText) override;
    // "完工": marks the shown audited order completed.
    void btAAClick() override;
    // "主生产计划": the order made from an audited, open plan.
    void btBBClick();
    // The header and the materials from the plan; false when it is not found.
    bool FillFromPlan(const QString& planNo);

protected:
    void dtsMainAfterOpen() override;
    void dtsMainAfterInsert() override;
    void GoodsChosen(const QString& goodsNo) override;
    void QuantityChanged() override;
    QWidget* RefusalFocus(const QString& refusal) const override;

private:
    void fillMaterials(const QString& goodsNo, const Decimal& quantity);
};

void InstallProductionOrderWindows();
