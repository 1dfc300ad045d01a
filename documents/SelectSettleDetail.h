#pragma once
// TfrmSelectSettleDetail: the modal dialog in which a settlement (a supplier payment or
// a receipt from customers) picks the open documents it writes off: the partner's
// audited, unreversed goods documents (TableType 1) and expenses (2) that are not
// settled in full, of a period that ends on the server's date. Several rows may be
// chosen; each becomes a row of dtsReturn in the settlement line's shape, asking what
// is still open. The typed number matches without regard to case, its wildcards
// taken literally; every value is bound.
#include "RootDialog.h"

#include <QString>
#include <QVariantList>

class DataSet;
class DataSetModel;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TBrimGrid;

class TfrmSelectSettleDetail : public TfrmRootDialog {
    Q_OBJECT
public:
    // formName: the dialog's module; listSql: the module SQL of its list.
    TfrmSelectSettleDetail(const QString& formName, const QString& caption, const QString& listSql,
                           QWidget* parent = nullptr);
    ~TfrmSelectSettleDetail() override;

    QString strWhere;            // fixed condition written by the caller in code, never typed text
    DataSet* dtsReturn = nullptr;   // receives the chosen rows
    QString MainSQL;             // statement of the list's module SQL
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
    // Marks these grid rows (data-set rows), the first current; none given: the first
    // row current and none marked.
    void selectRows(const QList<int>& rows);

    // The fixed condition of a settlement: audited, neither a red copy nor reversed, not
    // settled in full.
    static QString openDocumentsCondition();

public slots:
    void btQueryClick();
    void suiButton3Click();
    void suiButton5Click();
    void btSelectClick();
    void suiButton6Click();

protected:
    // The partner column of the list and the partner chosen (bound); empty: every one.
    virtual QString partnerField() const = 0;
    virtual QString partnerNo() const = 0;
    // In the list: Space marks the current document or takes its mark off again, the
    // arrows and page keys move the cursor and leave the marks, and Enter takes the
    // marked documents as "选择" does (none marked: the current one). Enter in a date
    // looks the period up.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The cursor moved by a navigation key without touching the marks; false when the
    // key is not one or leaves the list (Up from the first row).
    bool moveCurrentRow(int key);
    bool openGrid(const QString& condition, const QVariantList& values);
    QString dateText(const QDateEdit* edit) const;
    void translateValues();

    DataSetModel* model_;
    QString statement_;
    QVariantList values_;
    QString listSql_;
};
