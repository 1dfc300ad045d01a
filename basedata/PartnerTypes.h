/*
 * Declares two category trees and their two editors, each just a constructor that configures its
 * TfrmTypeBase or TfrmTypeEdit base; each tree creates its own editor.
 */
#pragma once
// The customer and supplier category trees.
#include "TypeBase.h"

class TfrmClientTypEdit : public TfrmTypeEdit {
    Q_OBJECT
public:
    explicit TfrmClientTypEdit(QWidget* parent);
};

class TfrmClientTpye : public TfrmTypeBase {
    Q_OBJECT
public:
    explicit TfrmClientTpye(QWidget* parent = nullptr);
};

class TfrmSupplierTypeEdit : public TfrmTypeEdit {
    Q_OBJECT
public:
    explicit TfrmSupplierTypeEdit(QWidget* parent);
};

class TfrmSupplierType : public TfrmTypeBase {
    Q_OBJECT
public:
    explicit TfrmSupplierType(QWidget* parent = nullptr);
};
