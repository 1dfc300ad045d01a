#pragma once
// Settlement methods: a list over the settlement accounts (JBAccountDetail) with a
// plain record editor that shows an account's code and name.
#include "RootBaseInfo.h"
#include "RootSet.h"

class QLineEdit;

class TfrmBalanceTypeEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmBalanceTypeEdit(QWidget* owner);
    QLineEdit* edtAccSubjectCode;
    QLineEdit* edtAccSubjectName;
};

class TfrmBalanceType : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    explicit TfrmBalanceType(QWidget* parent = nullptr);
};
