#pragma once
// The two choices of the stock-taking by store: how the audit treats the goods that
// were not counted (TfrmCheckMethod) and what happens to a goods entered a second
// time (TfrmCKCheckOptions). Both are modal: intResult is −1 while shown and after
// "取消"; "确定" stores the chosen item's index and closes.
#include "RootDialog.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TStockTakingChoice : public TfrmRootDialog {
    Q_OBJECT
public:
    int intResult = -1;
    QGroupBox* rgrpCheckOptions;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    // The items of the radio group, in index order.
    QList<QRadioButton*> items() const { return items_; }
    int itemIndex() const;
    void setItemIndex(int index);

public slots:
    void btnOKClick();
    void btnCancelClick();

protected:
    TStockTakingChoice(const QString& name, const QString& caption, const QString& groupCaption,
                       const QString& question, const QStringList& items, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QButtonGroup* group_;
    QList<QRadioButton*> items_;
};

// "选择盘点方式": 0 a partial count (the stock of goods not counted stays), 1 a full
// count (goods not counted are cleared to 0).
class TfrmCheckMethod : public TStockTakingChoice {
    Q_OBJECT
public:
    explicit TfrmCheckMethod(QWidget* parent = nullptr);
};

// "选择操作方式": 0 add the new count to the earlier one, 1 replace it.
class TfrmCKCheckOptions : public TStockTakingChoice {
    Q_OBJECT
public:
    explicit TfrmCKCheckOptions(QWidget* parent = nullptr);
    QLabel* lblQuestion = nullptr;
};
