#pragma once
// Brands: the list window and its record editor. Stopped brands stay in the list but
// are not offered on the goods card.
#include "ListWindows.h"
#include "RootSet.h"

class QLineEdit;
class QCheckBox;

class TfrmBrandEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmBrandEdit(QWidget* owner);
    QLineEdit* edtBrandCode;
    QLineEdit* edtBrandName;
    QLineEdit* edtProduceArea;
    QLineEdit* edtProducerName;
    QLineEdit* edtLegName;
    QLineEdit* edtTelephone;
    QLineEdit* edtFax;
    QLineEdit* edtEmail;
    QLineEdit* edtUrl;
    QLineEdit* edtMemo;
    QCheckBox* chkStopFlag;

protected:
    bool CheckInput() override;
};

// The brands list: a row of the base-data list table (ListWindows.cpp).
class TfrmBrandInfo : public TfrmListWindow {
    Q_OBJECT
public:
    explicit TfrmBrandInfo(QWidget* parent = nullptr) : TfrmListWindow(QStringLiteral("TfrmBrandInfo"), parent) {}
};
