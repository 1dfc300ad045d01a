#pragma once
// Keeps the quantities, units, prices, discount, tax and amounts of a document line
// consistent while it is edited. A line is the current row of the lines' DataSet;
// fields are found by name without regard to case, and a step that names a field
// the lines lack is skipped.
//
// Values are exact decimals kept at their column's scale: the net amount is
// rounded first, the tax is computed on the rounded net, and the gross is net plus
// tax, so a printed line always adds up. A division by zero leaves its target as
// it was; an empty unit counts as no unit.
//
// Nothing here talks to the operator: a refusal or a warning comes back as a
// LineMessage (and through the lineMessage signal when hooked), and the window
// shows it.
#include "Decimal.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

class DataSet;

// Reference prices a unit change proposes for a small or big unit.
enum class UnitPriceSource { None, Purchase, Sale };

// What a document kind decides about its lines' arithmetic.
struct LineRules {
    bool stockTaking = false;           // quantity 0 allowed; a unit quantity sets RealQuantity
    UnitPriceSource unitPrices = UnitPriceSource::None;
    bool highestPriceWarning = false;   // warn when a price passes the goods' MaxBPrice
    // Expense, payment, receipt and cash lines keep only their settlement sum and
    // unit: quantity, price and tax fields start no handler there.
    bool valueHandlers = true;
};

struct LineMessage {
    enum class Kind { None, Error, Information };
    Kind kind = Kind::None;
    QString text;
    bool isError() const { return kind == Kind::Error; }
    bool isNone() const { return kind == Kind::None; }
};

class LineArithmetic : public QObject {
    Q_OBJECT
public:
    // db reads the goods (units, flags, highest price); an invalid connection skips
    // those steps.
    LineArithmetic(DataSet& lines, const QSqlDatabase& db, const LineRules& rules, QObject* parent = nullptr);

    // Binds the handlers to the lines' field changes: value fields, tax fields,
    // settlement fields and Unit. Each handler holds the lines' field signals while
    // it writes, so its own writes start no handler.
    void hook();
    void unhook();

    // The handlers, callable directly with the name of the field that changed.
    LineMessage valueChanged(const QString& field);
    LineMessage taxChanged(const QString& field);
    LineMessage settleChanged(const QString& field);
    // Unit holds the unit just chosen (the window's picker set it).
    LineMessage unitChanged();
    // UnitRate, UnitQuantity and MixUnit from Quantity and Unit.
    void setLineUnits();

    const LineRules& rules() const { return rules_; }

signals:
    void lineMessage(const LineMessage& message);

private:
    void dispatch(int field);
    bool has(const char* name) const;
    Decimal dec(const char* name) const;
    void put(const char* name, const Decimal& value);
    Decimal quotient(const Decimal& a, const Decimal& b, const char* target) const;
    int scaleOf(const char* name) const;
    void netStep();
    void costStep();
    void discountFromPrice();
    void unitPriceFromPrice();
    Decimal bigUnitContent() const;
    LineMessage valueStep(const QString& lower);
    LineMessage quantityZero() const;

    DataSet& ds_;
    QSqlDatabase db_;
    LineRules rules_;
    QMetaObject::Connection hook_;
};
