#pragma once
// Settlement methods: a list over the settlement accounts (JBAccountDetail) with a
// plain record editor that shows an account's code and name.
#include "ListWindows.h"
#include "RootSet.h"

class QLineEdit;

class TfrmBalanceTypeEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmBalanceTypeEdit(QWidget* owner);
    QLineEdit* edtAccSubjectCode;
    QLineEdit* edtAccSubjectName;
};

// The settlement methods list: a row of the base-data list table (ListWindows.cpp).
class TfrmBalanceType : public TfrmListWindow {
    Q_OBJECT
public:
    explicit TfrmBalanceType(QWidget* parent = nullptr) : TfrmListWindow(QStringLiteral("TfrmBalanceType"), parent) {}
};
