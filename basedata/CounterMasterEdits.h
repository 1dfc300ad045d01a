#pragma once
// Editors of the counter masters kept as plain lists: counter groups, the discount
// bands of accumulated points and the top-ups of stored-value cards (saved through
// TopUpService, which moves the card's balance in the same transaction).
#include "RootSet.h"

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;

class TfrmShopTemEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmShopTemEdit(QWidget* owner);
    void IniForm() override;

    QLineEdit* edtShopTemCode;
    QLineEdit* edtShopTemName;
    QComboBox* cmbShop;
    DataSet* dtsShop;

protected:
    bool CheckInput() override;
};

class TfrmCardDiscountEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmCardDiscountEdit(QWidget* owner);

    QLineEdit* edtDownAmount;
    QLineEdit* edtUpAmount;
    QLineEdit* edtDiscount;

protected:
    bool CheckInput() override;
};

class TfrmAddCardAmountEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmAddCardAmountEdit(QWidget* owner);
    void IniForm() override;

    QLineEdit* edtCardsCode;
    QPushButton* btCard;        // "......."
    QLineEdit* edtEndAmount;
    QLineEdit* edtAmount;
    QDateTimeEdit* dtpAddDate;
    QLineEdit* edtOperator;

public slots:
    void btCardClick();
    void saveTopUp();

protected:
    bool CheckInput() override;

private:
    void showAmounts();
    void pickCard(const QString& typed);
};
