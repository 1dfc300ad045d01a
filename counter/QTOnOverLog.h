#pragma once
// TfrmQTOnOverLog "收银员交接班日志": the cashiers' shifts as the counter program logs
// them, narrowed by shift and hand-over dates, shop and cashier (values bound), read
// page by page and ordered on the server by the marked titles; printed as it is shown.
#include "RootMDI.h"

#include <QVariantList>

class PagedQueryModel;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TBrimGrid;

class TfrmQTOnOverLog : public TfrmRootMDI {
    Q_OBJECT
public:
    explicit TfrmQTOnOverLog(QWidget* parent = nullptr);

    QDateEdit* dtOnBeginDate;
    QDateEdit* dtOnEndDate;
    QDateEdit* dtOverBeginDate;
    QDateEdit* dtOverEndDate;
    QLineEdit* suiEdtShop;
    QLineEdit* edtCashier;
    QPushButton* suiButton1;   // "查 询"
    QPushButton* suiBtPrint;   // "打 印": the print menu
    TBrimGrid* gdSystemLog;
    PagedQueryModel* dtsSystemLog;

    // The condition the inputs make now and its values (for the query and tests).
    QString condition(QVariantList& values) const;

    bool CanPrint() override;
    void PrintMenuClick(QAction* item) override;

public slots:
    void suiButton1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openLog();
    bool opened_ = false;
    bool printingDefaultList_ = false;
};
