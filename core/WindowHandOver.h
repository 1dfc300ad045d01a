#pragma once
// What one window hands another: the window that opens another passes it through the
// window factory, and a picker hands its choice back in the same shape, read by the
// caller after the picker closed. It travels with the one opening it belongs to, so
// nothing is left pending for the next window and nothing has to be cleared.
#include <QString>
#include <QVariantList>

struct WindowHandOver {
    // Page to select when the window shows; -1: none.
    int page = -1;

    // The document a document window opens with (a drill-down into a document).
    QString openBillNo;

    // A drill condition: code with "?" placeholders, its values bound in that order,
    // and the explanation the operator reads (what the condition means).
    QString drillWhere;
    QVariantList drillValues;
    QString drillExplain;

    // The expense-item picker opens on the income items instead of the expense items.
    bool pickIncomeItems = false;

    // A picked category, handed back by a category tree: its key, name and path.
    // An empty key: nothing was picked.
    QString pickedTypeNo;
    QString pickedTypeName;
    QString pickedAutoCode;

    // The code a picker's cursor starts on, among every row it offers (a code typed into
    // a field whose picker always opens).
    QString startCode;

    // The customer code a share or transfer wizard searches for when it opens.
    QString clientCode;

    bool hasDrill() const { return !drillWhere.trimmed().isEmpty(); }
    bool hasPickedType() const { return !pickedTypeNo.isEmpty(); }

    static WindowHandOver forPage(int page)
    {
        WindowHandOver h;
        h.page = page;
        return h;
    }
    static WindowHandOver forBill(const QString& billNo)
    {
        WindowHandOver h;
        h.openBillNo = billNo;
        return h;
    }
    static WindowHandOver forDrill(const QString& where, const QVariantList& values, const QString& explain = {})
    {
        WindowHandOver h;
        h.drillWhere = where;
        h.drillValues = values;
        h.drillExplain = explain;
        return h;
    }
};
