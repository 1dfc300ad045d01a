#pragma once
// TfrmGoodsMoveBill: goods received from a supplier (TfrmCKJHOrder) and goods
// delivered to a customer (TfrmCKXSOrder), one window for both sides. The type says
// the direction (item 0 the goods of an order, type 1; item 1 those of a return,
// type 2); lines are typed, picked or taken from an audited order or return that is
// still open; "结款" settles the document at its audit with a generated payment or
// receipt. The window asks and shows; the engine's steps of the kind post.
#include "PartnerDocument.h"

#include <QStringList>

class DataSet;
class QComboBox;
class QSqlDatabase;

struct GoodsMoveSide {
    PartnerDocumentSide document;
    QStringList types;             // the type list: the order's direction, the return's
    const char* typeLabel;         // "入库类型"
    const char* orderModule;       // "frmBuyOrder": the picker of type 1
    const char* returnModule;      // "frmBuyReturnOrder": the picker of type 2
    const char* orderName;         // "进货订单": named in the remark of a taken document
    const char* returnName;        // "进货退回单"
    // The open lines of a source document, numbered from firstSerial.
    void (*openLines)(const QSqlDatabase& db, const QString& sourceNo, bool fromReturn, DataSet& lines, int firstSerial);
    // The picker offers the store's documents, else the partner's (true), or those of
    // both the partner and the store that are chosen (false).
    bool storeBeforePartner;
    bool typeShownAtStart;         // the list shows the first type before any document
    int staffRow;                  // the header row of department and salesman (1 or 2)
};

class TfrmGoodsMoveBill : public TfrmPartnerDocument {
    Q_OBJECT
public:
    TfrmGoodsMoveBill(const GoodsMoveSide& side, QWidget* parent = nullptr);

    QComboBox* suiCmbInStoreType;   // item 0 type 1, item 1 type 2
    QLineEdit* suidbStoreName;
    QPushButton* btStoreName;
    QLineEdit* suidbBuyOrder;       // the source document (BillOrderNo)
    QPushButton* bt;                // takes the lines of a source document

    // The type the list shows: 1, 2, or 0 when none is chosen.
    int chosenInOutType() const;

    // Replaces the lines by the open lines of an audited order (fromReturn false) or
    // return and copies its parties; false when it does not exist.
    bool TakeSourceLines(const QString& sourceNo, bool fromReturn);

    void ValidateBill(DataSet& master, DataSet& detail, QString& errorText) override;
    void SaveBill(int flag, QString& errorText) override;
    void SetsuiToolar(int kind) override;
    void IniForm() override;

public slots:
    // A new document proposes the first type.
    void bAddExecute() override;
    // A copied document keeps its type.
    void CopyTaken() override;
    // The button beside the source number: the picker of the type's source documents.
    void btClick();

protected:
    void dtsMainAfterOpen() override;

private:
    GoodsMoveSide side_;
};
