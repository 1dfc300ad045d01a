#pragma once
// TfrmSelectPayDetail: the modal dialog in which a supplier payment picks the open
// documents it settles: the supplier's audited, unreversed goods received (TableType 1)
// and purchase expenses (2) that are not settled in full, of a period that ends on the
// server's date. Several rows may be chosen; each becomes a row of dtsReturn in the
// payment line's shape, asking what is still open.
#include "RootDialog.h"

#include <QString>
#include <QVariantList>

class DataSet;
class DataSetModel;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TBrimGrid;

class TfrmSelectPayDetail : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmSelectPayDetail(QWidget* parent = nullptr);
    ~TfrmSelectPayDetail() override;

    QString SupplierNo;          // only this supplier's documents (bound); empty: every supplier
    QString strWhere;            // fixed condition written by the caller in code, never typed text
    DataSet* dtsReturn = nullptr;   // receives the chosen rows
    QString MainSQL;             // statement of "SQLSelectPayDetail"
    QString strBeginDate;        // the period as last applied ("yyyy-MM-dd")
    QString strEndDate;

    QDateEdit* dbtBeginDate;
    QDateEdit* dbtEndDate;
    QLineEdit* edtOrderNo;
    QPushButton* btQuery;        // "查询"
    QPushButton* suiButton3;     // "高级查询"
    QPushButton* suiButton5;     // "导出"
    QPushButton* btSelect;       // "选择"
    QPushButton* suiButton6;     // "退出"
    QPushButton* btPrint;        // hidden
    TBrimGrid* dbgMain;
    DataSet* dtsMain;

    void LoadModuleRights() override;
    void IniForm() override;

    // The statement and values the grid was last opened with.
    QString lastStatement() const { return statement_; }
    QVariantList lastValues() const { return values_; }
    // Selects these grid rows (data-set rows), the first current.
    void selectRows(const QList<int>& rows);

    // The fixed condition of a payment: audited, neither a red copy nor reversed, not
    // settled in full.
    static QString openDocumentsCondition();

public slots:
    void btQueryClick();
    void suiButton3Click();
    void suiButton5Click();
    void btSelectClick();
    void suiButton6Click();

private:
    bool openGrid(const QString& condition, const QVariantList& values);
    QString dateText(const QDateEdit* edit) const;
    void translateValues();

    DataSetModel* model_;
    QString statement_;
    QVariantList values_;
};
