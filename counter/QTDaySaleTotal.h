#pragma once
// TfrmQTDaySale_Total "零售数据日结": closes the open counter sales into the books
// (DayCloseService, one transaction) and checks the counter data beforehand; the bar
// shows how far either has come.
#include "RootDialog.h"

class QProgressBar;
class QPushButton;

class TfrmQTDaySale_Total : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmQTDaySale_Total(QWidget* parent = nullptr);

    QPushButton* suiButton1;   // "零售数据日结"
    QPushButton* suiButton2;   // "检查零售数据"
    QProgressBar* pgbBackup;

public slots:
    void suiButton1Click();
    void suiButton2Click();

private:
    void step(int value);
};
