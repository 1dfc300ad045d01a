#pragma once
// The category trees built on TfrmTypeBase: goods categories and departments.
#include "TypeBase.h"

class TfrmGoodsTypEdit : public TfrmTypeEdit {
    Q_OBJECT
public:
    explicit TfrmGoodsTypEdit(QWidget* parent);
};

class TfrmGoodsType : public TfrmTypeBase {
    Q_OBJECT
public:
    explicit TfrmGoodsType(QWidget* parent = nullptr);
};

class TfrmDepartmentEdit : public TfrmTypeEdit {
    Q_OBJECT
public:
    explicit TfrmDepartmentEdit(QWidget* parent);
};

class TfrmDepartMent : public TfrmTypeBase {
    Q_OBJECT
public:
    explicit TfrmDepartMent(QWidget* parent = nullptr);
};
