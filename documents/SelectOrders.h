#pragma once
// The document pickers of purchasing and sales: each names its module SQL keys and its
// caption, and is registered for the module number of its document window.
#include "RootSelectOrder.h"

class TfrmSelectBOrder : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectBOrder(QWidget* parent = nullptr);
};

class TfrmSelectCKJHOrder : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectCKJHOrder(QWidget* parent = nullptr);
};

class TfrmSelectReBOrder : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectReBOrder(QWidget* parent = nullptr);
};

class TfrmSelectJHExpense : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectJHExpense(QWidget* parent = nullptr);
};

class TfrmSelectJHPay : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectJHPay(QWidget* parent = nullptr);
};

class TfrmSelectSOrder : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectSOrder(QWidget* parent = nullptr);
};

class TfrmSelectReSOrder : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectReSOrder(QWidget* parent = nullptr);
};

class TfrmSelectCKXSOrder : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectCKXSOrder(QWidget* parent = nullptr);
};

class TfrmSelectXSExpense : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectXSExpense(QWidget* parent = nullptr);
};

// ---- stock documents
class TfrmSelectCKInitStore : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectCKInitStore(QWidget* parent = nullptr);
};

class TfrmSelectCKMove : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectCKMove(QWidget* parent = nullptr);
};

class TfrmSelecCKOtherInOut : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelecCKOtherInOut(QWidget* parent = nullptr);
};

class TfrmSelectCKCombine : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectCKCombine(QWidget* parent = nullptr);
};

class TfrmSelectCKDepart : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectCKDepart(QWidget* parent = nullptr);
};

class TfrmSelectCKLose : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectCKLose(QWidget* parent = nullptr);
};

// The finance documents' pickers; the transfer's shows the seeded account names of its
// lines in the operator's language.
class TfrmSelectCWExpense : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectCWExpense(QWidget* parent = nullptr);
};

class TfrmSelectCWInCome : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectCWInCome(QWidget* parent = nullptr);
};

class TfrmSelectCWBank : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectCWBank(QWidget* parent = nullptr);
};

// The receipt list: "高级查询" and "导出" are the picker base's, run once.
class TfrmSelectXSPay : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectXSPay(QWidget* parent = nullptr);
};

// Counter sales carry no audit: the picker offers no status list.
class TfrmSelectQTSaleORder : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectQTSaleORder(QWidget* parent = nullptr);
};

// One picker of the table below: the document window it serves, the picker's class,
// caption and module SQL keys.
// ---- production
class TfrmSelectSCManu : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectSCManu(QWidget* parent = nullptr);
};

// The plans: a header without lines, so the picker shows no line grid.
class TfrmSelectSCMPlan : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectSCMPlan(QWidget* parent = nullptr);
};

class TfrmSelectSCTakeMaterial : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectSCTakeMaterial(QWidget* parent = nullptr);
};

class TfrmSelectReturnMaterial : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectReturnMaterial(QWidget* parent = nullptr);
};

class TfrmSelectSCInstore : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectSCInstore(QWidget* parent = nullptr);
};

struct DocumentPickerRow {
    const char* documentModule;   // module number of the document window ("frmBuyOrder")
    const char* className;
    const char* caption;
    const char* masterSql;
    const char* detailSql;   // empty: the documents have no lines
};
const QList<DocumentPickerRow>& DocumentPickerRows();

// Registers every picker of the table for its document window's module number.
void RegisterDocumentPickers();
