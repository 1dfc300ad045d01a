/*
 * Keeps the fields of a document line consistent while one of them is edited. Once hooked, the
 * data set's fieldChanged signal reaches dispatch, which picks the value, tax, settlement or unit
 * handler by column name and emits the message it returns. Handlers write back into the same data
 * set, so each takes a FieldSignalHold before it recalculates. All reading and writing goes by
 * column name through dec and put, which tolerate absent columns, so purchase, sales, stock-taking
 * and settlement lines share the code. Unit conversions look up the goods record afresh whenever
 * they are needed.
 */
#include "LineArithmetic.h"

#include "DataSet.h"
#include "Language.h"
#include "PriceStock.h"
#include "SqlUtil.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Digits kept by a result whose column does not tell its scale (a data set built in
// code without one).
constexpr int kLooseScale = 10;

QString Bracketed(const QString& caption)
{
    return QStringLiteral("【") + caption + QStringLiteral("】");
}

LineMessage Error(const QString& text)
{
    return {LineMessage::Kind::Error, text};
}

LineMessage Information(const QString& text)
{
    return {LineMessage::Kind::Information, text};
}

// smallQty is the number of small units in one base unit, while bigQty is the number of base units
// in one big unit, so the two convert in opposite directions.
struct GoodsUnits {
    bool found = false;
    QString base, small, big;
    Decimal smallQty, bigQty;
    Decimal smallBuy, smallSale, bigBuy, bigSale;
};

GoodsUnits ReadGoodsUnits(const QSqlDatabase& db, const QString& goodsNo)
{
    GoodsUnits u;
    // found stays false here and for unknown goods, which ChooseUnit turns into None, so callers
    // leave the line's unit fields alone.
    if (!db.isValid() || goodsNo.isEmpty())
        return u;
    QSqlQuery q = ExecQuery(db,
                            QStringLiteral("select BaseUnit, SmallUnit, BigUnit, SmallUnitQty, BigUnitQty, SUBRefPrice, "
                                           "SUSRefPrice, BUBRefPrice, BUSRefPrice from JBGoods where GoodsNo = ?"),
                            {goodsNo});
    if (!q.next())
        return u;
    u.found = true;
    u.base = q.value(0).toString().trimmed();
    u.small = q.value(1).toString().trimmed();
    u.big = q.value(2).toString().trimmed();
    u.smallQty = Decimal::fromVariant(q.value(3));
    u.bigQty = Decimal::fromVariant(q.value(4));
    u.smallBuy = Decimal::fromVariant(q.value(5));
    u.smallSale = Decimal::fromVariant(q.value(6));
    u.bigBuy = Decimal::fromVariant(q.value(7));
    u.bigSale = Decimal::fromVariant(q.value(8));
    return u;
}

enum class UnitChoice { None, Base, Small, Big };

// An empty unit names no unit, even when the goods leaves its small or big unit empty.
UnitChoice ChooseUnit(const GoodsUnits& u, const QString& unit, const Decimal& bigGuard)
{
    if (!u.found || unit.isEmpty())
        return UnitChoice::None;
    // The order matters where names coincide: a small or big unit named like the base unit is
    // treated as the base unit, with rate 1.
    if (unit == u.base)
        return UnitChoice::Base;
    if (unit == u.small)
        return UnitChoice::Small;
    // Both contents must be non-zero, because callers divide by bigQty once Big is chosen.
    if (unit == u.big && !bigGuard.isZero() && !u.bigQty.isZero())
        return UnitChoice::Big;
    return UnitChoice::None;
}

} // namespace

LineArithmetic::LineArithmetic(DataSet& lines, const QSqlDatabase& db, const LineRules& rules, QObject* parent)
    : QObject(parent), ds_(lines), db_(db), rules_(rules)
{
}

void LineArithmetic::hook()
{
    // Dropping the old connection first keeps a repeated hook() from running every handler twice
    // per change.
    unhook();
    hook_ = connect(&ds_, &DataSet::fieldChanged, this, &LineArithmetic::dispatch);
}

void LineArithmetic::unhook()
{
    if (hook_)
        disconnect(hook_);
    hook_ = {};
}

void LineArithmetic::dispatch(int field)
{
    const QString name = ds_.fieldDef(field).name.toLower();
    static const QStringList values{QStringLiteral("quantity"),  QStringLiteral("origprice"),
                                    QStringLiteral("unitquantity"), QStringLiteral("unitprice"),
                                    QStringLiteral("price"),     QStringLiteral("discount"),
                                    QStringLiteral("buyamount"), QStringLiteral("saleamount"),
                                    QStringLiteral("amount")};
    LineMessage m;
    const bool tax = name == QLatin1String("taxrate") || name == QLatin1String("taxamount");
    // Switches off the quantity, price, amount and tax handlers only. Settlement fields and a
    // change of unit are still handled.
    if ((values.contains(name) || tax) && !rules_.valueHandlers)
        return;
    if (values.contains(name))
        m = valueChanged(name);
    else if (tax)
        m = taxChanged(name);
    else if (name == QLatin1String("nowcollated") || name == QLatin1String("adjust"))
        m = settleChanged(name);
    else if (name == QLatin1String("unit"))
        m = unitChanged();
    if (!m.isNone())
        emit lineMessage(m);
}

bool LineArithmetic::has(const char* name) const
{
    return ds_.hasField(QLatin1String(name));
}

// An absent column reads as zero, which is why a line without TaxRate simply gets a tax of zero
// and a gross equal to its net.
Decimal LineArithmetic::dec(const char* name) const
{
    if (!has(name))
        return {};
    return Decimal::fromVariant(ds_.value(QLatin1String(name)));
}

int LineArithmetic::scaleOf(const char* name) const
{
    const int i = ds_.fieldIndex(QLatin1String(name));
    if (i < 0)
        return kLooseScale;
    const FieldDef& f = ds_.fieldDef(i);
    if (f.kind == FieldKind::Decimal && f.scale >= 0)
        return f.scale;
    if (f.kind == FieldKind::Integer)
        return 0;
    return kLooseScale;
}

// Every calculated number passes here and is rounded to its column's scale, so a later dec() reads
// the rounded value, not the exact one. Where the scale is unknown, ten digits are kept and
// trailing zeros dropped.
void LineArithmetic::put(const char* name, const Decimal& value)
{
    if (!has(name))
        return;
    Decimal v = value.round(scaleOf(name));
    if (scaleOf(name) == kLooseScale)
        v = v.normalized();
    ds_.setValue(QLatin1String(name), v.toVariant());
}

// a / b at the target's scale; nullopt-like: the caller checks b first.
Decimal LineArithmetic::quotient(const Decimal& a, const Decimal& b, const char* target) const
{
    // Divides with two spare digits, as far as MaxScale allows, before the final rounding: 2 / 3
    // for a column of scale 2 is first 0.6667, then 0.67.
    return a.divide(b, qMin(scaleOf(target) + 2, Decimal::MaxScale)).round(scaleOf(target));
}

// Net amount = Quantity × Price, rounded; tax on the rounded net; gross = net + tax.
void LineArithmetic::netStep()
{
    // Works for whichever net column the line has. With quantity 3, price 9.99 and tax rate 13,
    // the net is 29.97, the tax 3.8961 becomes 3.90 and the gross is 33.87.
    for (const char* net : {"BuyAmount", "SaleAmount"}) {
        if (!has(net))
            continue;
        const Decimal amount = (dec("Quantity") * dec("Price")).round(scaleOf(net));
        put(net, amount);
        const Decimal tax = (amount * dec("TaxRate")).divide(Decimal(100), Decimal::MaxScale).round(scaleOf("TaxAmount"));
        put("TaxAmount", tax);
        put("Amount", amount + tax);
    }
}

void LineArithmetic::costStep()
{
    if (has("CKAmount") && has("CKPrice"))
        put("CKAmount", dec("Quantity") * dec("CKPrice"));
}

void LineArithmetic::discountFromPrice()
{
    const Decimal orig = dec("OrigPrice");
    // Without an original price there is nothing to compare with, so the discount is 100, meaning
    // the full price. Otherwise a price of 80 against an original 100 gives 80.
    if (orig.isZero())
        put("Discount", Decimal(100));
    else
        put("Discount", quotient(dec("Price") * Decimal(100), orig, "Discount"));
}

void LineArithmetic::unitPriceFromPrice()
{
    const Decimal rate = dec("UnitRate");
    if (!has("UnitPrice"))
        return;
    // A big unit multiplies by its content instead of dividing by the rounded UnitRate. With 3
    // base units at price 5 this gives exactly 15, where 5 / 0.3333 would give 15.0015.
    if (const Decimal big = bigUnitContent(); !big.isZero())
        put("UnitPrice", dec("Price") * big);
    else if (has("UnitRate") && !rate.isZero())
        put("UnitPrice", quotient(dec("Price"), rate, "UnitPrice"));
}

// Returns the base units in the line's big unit, or zero when the line's unit is another one or
// unknown. Callers treat zero as a sign to fall back on UnitRate.
Decimal LineArithmetic::bigUnitContent() const
{
    if (!has("Unit") || !has("GoodsNo"))
        return {};
    const QString unit = ds_.value(QStringLiteral("Unit")).toString().trimmed();
    if (unit.isEmpty())
        return {};
    const GoodsUnits u = ReadGoodsUnits(db_, ds_.value(QStringLiteral("GoodsNo")).toString());
    // The line's own BigUnitQty, where it has the column, only decides whether the big unit may be
    // used. The factor returned is the one from the goods record.
    const Decimal guard = has("BigUnitQty") ? dec("BigUnitQty") : u.bigQty;
    return ChooseUnit(u, unit, guard) == UnitChoice::Big ? u.bigQty : Decimal();
}

LineMessage LineArithmetic::quantityZero() const
{
    return Error(Bracketed(TranslateText(QStringLiteral("数量"))) + TranslateText(QStringLiteral("不能为0")));
}

LineMessage LineArithmetic::valueChanged(const QString& field)
{
    FieldSignalHold hold(ds_);
    const LineMessage m = valueStep(field.toLower());
    // An error ends here, so the price limit is not looked up for a line that was rejected.
    if (m.isError())
        return m;
    if (rules_.highestPriceWarning && db_.isValid() && has("Price") && has("GoodsNo")) {
        const Decimal max = GetGoodsPrice(db_, QString(), ds_.value(QStringLiteral("GoodsNo")).toString(), gpBuyPriceLimit);
        // A limit of zero means that no limit is set. The price is only reported, not changed, and
        // this message takes the place of one that valueStep returned.
        if (!max.isZero() && dec("Price") > max)
            return Information(TranslatePunctuation(TranslateText(QStringLiteral("价格大于最高进价")) + QStringLiteral("。")
                                                    + TranslateText(QStringLiteral("最高进价")) + QStringLiteral("：")
                                                    + max.toNormalizedString()));
    }
    return m;
}

// Recalculates from the one field that was typed and leaves that field as the source of the
// others. unitChanged calls it directly, already under its own hold and without the price limit
// check of valueChanged.
LineMessage LineArithmetic::valueStep(const QString& f)
{
    if (f == QLatin1String("quantity")) {
        // A zero quantity stops before anything is recalculated, so the amounts keep their former
        // values. Stock-taking accepts zero as a count.
        if (dec("Quantity").isZero() && !rules_.stockTaking)
            return quantityZero();
        netStep();
        costStep();
        // setLineUnits is used here because unitChanged would also replace the prices and feed the
        // unit quantity back into Quantity.
        if (has("Unit"))
            setLineUnits();
        return {};
    }
    if (f == QLatin1String("price")) {
        discountFromPrice();
        netStep();
        unitPriceFromPrice();
        return {};
    }
    if (f == QLatin1String("unitquantity")) {
        const Decimal rate = dec("UnitRate");
        // Stock-taking converts into RealQuantity and leaves Quantity untouched, so the net and
        // cost steps below then work on the unchanged Quantity.
        const char* target = rules_.stockTaking ? "RealQuantity" : "Quantity";
        // A big unit's rate is rounded at its column's scale (1/3 is 0.3333): the base
        // quantity is taken from the goods' own content instead, so it stays exact.
        if (const Decimal big = bigUnitContent(); !big.isZero())
            put(target, dec("UnitQuantity") * big);
        else if (has("UnitRate") && !rate.isZero())
            put(target, quotient(dec("UnitQuantity"), rate, target));
        if (has("MixUnit") && has("UnitQuantity"))
            ds_.setValue(QStringLiteral("MixUnit"), dec("UnitQuantity").toNormalizedString()
                                                        + ds_.value(QStringLiteral("Unit")).toString());
        netStep();
        costStep();
        return {};
    }
    if (f == QLatin1String("unitprice")) {
        const Decimal rate = dec("UnitRate");
        if (const Decimal big = bigUnitContent(); !big.isZero())
            put("Price", quotient(dec("UnitPrice"), big, "Price"));
        else if (has("UnitRate") && !rate.isZero())
            put("Price", dec("UnitPrice") * rate);
        discountFromPrice();
        netStep();
        return {};
    }
    if (f == QLatin1String("discount")) {
        LineMessage m;
        // For goods flagged this way the typed discount is put back to 100 and the operator
        // informed. The calculation then goes on, so the price returns to the original one.
        if (db_.isValid() && has("GoodsNo") && dec("Discount") != Decimal(100)
            && GoodsFlagSet(db_, ds_.value(QStringLiteral("GoodsNo")).toString(), gfDiscount)) {
            m = Information(TranslateText(QStringLiteral("该商品为非折扣商品，不能打折扣")) + QStringLiteral("！"));
            put("Discount", Decimal(100));
        }
        // Read after the possible reset above, otherwise the refused discount would still set the
        // price. An original price of 50 at discount 80 gives 40.
        const Decimal discount = dec("Discount");
        if (discount.sign() > 0)
            put("Price", (dec("OrigPrice") * discount).divide(Decimal(100), Decimal::MaxScale));
        else
            put("Discount", Decimal(100));
        netStep();
        unitPriceFromPrice();
        return m;
    }
    if (f == QLatin1String("buyamount") || f == QLatin1String("saleamount")) {
        const char* net = f == QLatin1String("buyamount") ? "BuyAmount" : "SaleAmount";
        const Decimal quantity = dec("Quantity");
        if (quantity.isZero())
            return quantityZero();
        const Decimal amount = dec(net);
        // The typed amount stays and only the price follows, so netStep must not run here: 100
        // over a quantity of 3 gives a price of 33.33, and multiplying back would turn the amount
        // into 99.99.
        put("Price", quotient(amount, quantity, "Price"));
        // With no original price the discount is left as it is, since discountFromPrice would
        // overwrite it with 100.
        if (!dec("OrigPrice").isZero())
            discountFromPrice();
        const Decimal tax = (amount * dec("TaxRate")).divide(Decimal(100), Decimal::MaxScale).round(scaleOf("TaxAmount"));
        put("TaxAmount", tax);
        put("Amount", amount + tax);
        unitPriceFromPrice();
        return {};
    }
    if (f == QLatin1String("amount")) {
        // The gross is divided by 1 plus the rate: at 13 the factor is 1.13. A rate of -100 or
        // below makes the factor zero or negative and is rejected before the division.
        const Decimal factor = Decimal(1) + dec("TaxRate").divide(Decimal(100), Decimal::MaxScale);
        if (factor.sign() <= 0)
            return Error(Bracketed(TranslateText(QStringLiteral("税率"))) + TranslateText(QStringLiteral("不能为负数")));
        const Decimal gross = dec("Amount");
        const char* netField = has("BuyAmount") ? "BuyAmount" : "SaleAmount";
        const Decimal net = gross.divide(factor, Decimal::MaxScale).round(scaleOf(netField));
        const Decimal quantity = dec("Quantity");
        if (!quantity.isZero())
            put("Price", quotient(net, quantity, "Price"));
        for (const char* n : {"BuyAmount", "SaleAmount"}) {
            if (!has(n))
                continue;
            put(n, net);
            // Tax is the remainder, not net times rate, so net and tax add up to the typed gross.
            // A gross of 100 at rate 13 gives a net of 88.50 and a tax of 11.50.
            put("TaxAmount", gross - net);
        }
        unitPriceFromPrice();
        return {};
    }
    return {};   // OrigPrice alone recomputes nothing
}

LineMessage LineArithmetic::taxChanged(const QString& field)
{
    FieldSignalHold hold(ds_);
    const QString f = field.toLower();
    for (const char* net : {"BuyAmount", "SaleAmount"}) {
        if (!has(net))
            continue;
        const Decimal amount = dec(net);
        if (f == QLatin1String("taxrate")) {
            const Decimal tax =
                (amount * dec("TaxRate")).divide(Decimal(100), Decimal::MaxScale).round(scaleOf("TaxAmount"));
            put("TaxAmount", tax);
            put("Amount", amount + tax);
        } else if (f == QLatin1String("taxamount") && !amount.isZero()) {
            put("TaxRate", quotient(dec("TaxAmount") * Decimal(100), amount, "TaxRate"));
            // Uses the typed tax itself; recomputing it from the rounded rate could shift the
            // gross.
            put("Amount", amount + dec("TaxAmount"));
        }
    }
    return {};
}

LineMessage LineArithmetic::settleChanged(const QString& field)
{
    FieldSignalHold hold(ds_);
    const QString f = field.toLower();
    // Both parts are read again whichever one changed, so an adjustment of -5 on a NowCollated of
    // 100 gives 95.
    if (f == QLatin1String("nowcollated") || f == QLatin1String("adjust"))
        put("Amount", dec("NowCollated") + dec("Adjust"));
    return {};
}

// Sets the rate for the new unit, then lets the unit price and unit quantity drive the base price
// and quantity through valueStep. An unknown unit changes nothing.
LineMessage LineArithmetic::unitChanged()
{
    FieldSignalHold hold(ds_);
    if (!has("Unit") || !has("GoodsNo"))
        return {};
    const GoodsUnits u = ReadGoodsUnits(db_, ds_.value(QStringLiteral("GoodsNo")).toString());
    const QString unit = ds_.value(QStringLiteral("Unit")).toString().trimmed();
    const Decimal guard = has("BigUnitQty") ? dec("BigUnitQty") : u.bigQty;
    const UnitChoice choice = ChooseUnit(u, unit, guard);
    if (choice == UnitChoice::None)
        return {};
    // The base unit keeps the line's present price. Small and big units take theirs from the goods
    // record when the rules name purchase or sale prices.
    Decimal p = dec("Price");
    const bool buy = rules_.unitPrices == UnitPriceSource::Purchase;
    const bool sale = rules_.unitPrices == UnitPriceSource::Sale;
    Decimal unitQuantity;
    // UnitRate is the number of chosen units in one base unit. With 10 small units per base unit
    // and 24 base units per big unit, a quantity of 48 becomes 480 small units at rate 10, or 2
    // big units at rate 1/24.
    switch (choice) {
    case UnitChoice::Base:
        put("UnitRate", Decimal(1));
        unitQuantity = dec("Quantity");
        break;
    case UnitChoice::Small:
        put("UnitRate", u.smallQty);
        if (buy || sale)
            p = buy ? u.smallBuy : u.smallSale;
        unitQuantity = dec("Quantity") * u.smallQty;
        break;
    case UnitChoice::Big:
        put("UnitRate", Decimal(1).divide(u.bigQty, Decimal::MaxScale));
        if (buy || sale)
            p = buy ? u.bigBuy : u.bigSale;
        unitQuantity = dec("Quantity").divide(u.bigQty, Decimal::MaxScale);
        break;
    case UnitChoice::None:
        break;
    }
    // The unit price and the unit quantity each run their own value step, in this
    // order: the price follows the unit price, then the quantity the unit quantity.
    LineMessage m;
    if (has("UnitPrice")) {
        put("UnitPrice", p);
        m = valueStep(QStringLiteral("unitprice"));
    }
    if (has("UnitQuantity")) {
        put("UnitQuantity", unitQuantity);
        const LineMessage q = valueStep(QStringLiteral("unitquantity"));
        if (!q.isNone())
            m = q;
    }
    // Written again after the value step, now from the quantity before it was rounded to the
    // UnitQuantity column. Normalizing makes 2.0000 read as 2 in front of the unit name.
    if (has("MixUnit"))
        ds_.setValue(QStringLiteral("MixUnit"), unitQuantity.normalized().toNormalizedString() + unit);
    return m;
}

// The way from base quantity to unit quantity, for a typed Quantity. It sets UnitQuantity without
// running that field's value step, so the typed Quantity is not recalculated from a rounded
// figure, and prices are left alone.
void LineArithmetic::setLineUnits()
{
    FieldSignalHold hold(ds_);
    if (!has("Unit") || !has("GoodsNo"))
        return;
    const GoodsUnits u = ReadGoodsUnits(db_, ds_.value(QStringLiteral("GoodsNo")).toString());
    const QString unit = ds_.value(QStringLiteral("Unit")).toString().trimmed();
    const Decimal guard = has("BigUnitQty") ? dec("BigUnitQty") : u.bigQty;
    const Decimal quantity = dec("Quantity");
    Decimal unitQuantity;
    switch (ChooseUnit(u, unit, guard)) {
    case UnitChoice::None:
        return;
    case UnitChoice::Base:
        put("UnitRate", Decimal(1));
        unitQuantity = quantity;
        break;
    case UnitChoice::Small:
        put("UnitRate", u.smallQty);
        unitQuantity = quantity * u.smallQty;
        break;
    case UnitChoice::Big:
        put("UnitRate", Decimal(1).divide(u.bigQty, Decimal::MaxScale));
        // Divides by the goods' content directly instead of multiplying by the UnitRate just
        // stored, whose rounding would carry over: 3 base units at a content of 3 give 1, not
        // 0.9999.
        unitQuantity = quantity.divide(u.bigQty, Decimal::MaxScale);
        break;
    }
    put("UnitQuantity", unitQuantity);
    if (has("MixUnit"))
        ds_.setValue(QStringLiteral("MixUnit"), unitQuantity.normalized().toNormalizedString() + unit);
}
