#pragma once
// The share and transfer wizards: page 0 finds and ticks customers this operator
// sees, page 1 chooses the receiving operators and the reason; the finish writes
// every change in one transaction (ClientShareService).
#include "RootMDI.h"
#include "WindowHandOver.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

class TfrmShareMoveBase : public TfrmRootMDI {
    Q_OBJECT
public:
    TfrmShareMoveBase(const QString& name, bool transfer, QWidget* parent);

    void setHandOver(const WindowHandOver& h) { handOver_ = h; }
    void IniForm() override;

    QStackedWidget* pages;
    QLineEdit* suiEdtClientCode;
    QLineEdit* suiEdtClientName;
    QLineEdit* suiEdtClientType;
    QPushButton* btClientType;
    QComboBox* suiCmbLevel;
    QComboBox* suiCmbSource;
    QComboBox* suiCmbStatus;
    QPushButton* suiButton1;        // search
    QTableWidget* dbgClient;        // column 0: the tick
    QPushButton* SpeedButton5;      // tick all
    QPushButton* SpeedButton6;      // clear all
    QPushButton* suibtNext;
    QPushButton* suibtCancel;
    QTableWidget* dbgOperator;
    QTableWidget* dbgSelectOperator;
    QPushButton* spdAddOne;
    QPushButton* spdAddAll;
    QPushButton* spdDeleteOne;
    QPushButton* spdDeleteAll;
    QPlainTextEdit* suiMoveReason;
    QGroupBox* grpOwner = nullptr;  // transfer, system user: the owning operator
    QComboBox* dbCmbOperator = nullptr;
    QPushButton* suiButton4;        // back
    QPushButton* suiButton2;        // finish
    QPushButton* suiButton3;        // cancel

    // Keys of the ticked customers, in list order.
    QStringList tickedClients() const;

public slots:
    void suiButton1Click();
    void btClientTypeClick();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void suibtNextClick();
    void suiButton4Click();
    void suiButton2Click();

protected:
    virtual bool finish() = 0;   // true: written, the window closes
    bool transfer_;
    bool ownerChoice_ = false;   // a system user chooses the giving operator
    QString typeName_;

private:
    void moveOperators(QTableWidget* from, QTableWidget* to, bool all);
    WindowHandOver handOver_;
};

class TfrmShareClient : public TfrmShareMoveBase {
    Q_OBJECT
public:
    explicit TfrmShareClient(QWidget* parent = nullptr);

protected:
    bool finish() override;
};

class TfrmMoveClient : public TfrmShareMoveBase {
    Q_OBJECT
public:
    explicit TfrmMoveClient(QWidget* parent = nullptr);

protected:
    bool finish() override;
};
