/*
 * Turns typed query conditions into the text of a condition with ? placeholders, the values to
 * bind to them in the same order, and a readable explanation. Rows arrive as structs or are first
 * copied out of a data set; each one is checked against the allowed fields, turned into a term by
 * its data type and comparison, and joined on with its connective. The comparison words offered
 * for selection are the same untranslated strings the builder tests for, so a word changed in one
 * place must change in the other.
 */
#include "FilterCondition.h"

#include "DataSet.h"
#include "Language.h"
#include "SqlUtil.h"

#include <QRegularExpression>

namespace {

const QString kAnd = QStringLiteral("并且");
const QString kOr = QStringLiteral("或者");

} // namespace

QString ExplanationPart(const QString& text)
{
    return TranslationLanguage() == 1 ? QLatin1Char('[') + text + QLatin1Char(']')
                                      : QStringLiteral("【") + text + QStringLiteral("】");
}

QString ExplanationColon()
{
    return TranslationLanguage() == 1 ? QStringLiteral(": ") : QStringLiteral("：");
}

// Backslash is the default escape of LIKE.
QString LikeLiteral(const QString& v)
{
    QString out;
    out.reserve(v.size());
    for (const QChar c : v) {
        // Unescaped, a typed _ or % would act as a wildcard: 5_0% becomes 5\_0\%, which matches
        // just those four characters. The backslash is escaped too, or it would take the character
        // after it as escaped.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

namespace {

// "12", "-3.50", "1 . 5" (blanks around the point as the number test allows) → the
// number's text; empty when it is no number.
QString numberText(const QString& v)
{
    QString t = v.trimmed();
    const int dot = t.indexOf(QLatin1Char('.'));
    // Blanks go only from around the first point: "1 . 5" becomes 1.5, while "1 5" keeps its blank
    // and fails the pattern.
    if (dot >= 0)
        t = t.left(dot).trimmed() + QLatin1Char('.') + t.mid(dot + 1).trimmed();
    // Up to 18 digits on each side of the point, and at least one on both when there is a point:
    // -3.50 passes, while +5, .5, 5. and 1e3 give an empty result.
    static const QRegularExpression re(QStringLiteral("^-?[0-9]{1,18}(\\.[0-9]{1,18})?$"));
    return re.match(t).hasMatch() ? t : QString();
}

QDate dateOf(const QString& v)
{
    const QString t = v.trimmed();
    // Text without exactly two hyphens, empty text included, gives an invalid QDate, so callers
    // must test isValid. One-digit months and days are read as well: 2024-1-5 and 2024-01-05 are
    // the same day.
    if (t.count(QLatin1Char('-')) != 2)
        return {};
    return QDate::fromString(t, QStringLiteral("yyyy-M-d"));
}

// Stands in for a number or date that cannot be read. Dropping the row instead would widen the
// result; this term matches nothing, though other terms joined by Or still can.
const QString kNothing = QStringLiteral("1=0");

} // namespace

// The builder is wider than this list: it also takes 等于 for a date, and for types 4 to 6 it does
// not look at the comparison at all.
QStringList ConditionOperators(int dataType)
{
    switch (dataType) {
    case 1:
        return {QStringLiteral("等于"), QStringLiteral("包含"), QStringLiteral("不等于"),
                QStringLiteral("不包含"), QStringLiteral("左包含"), QStringLiteral("右包含")};
    case 2:
        return {QStringLiteral("等于"), QStringLiteral("大于"), QStringLiteral("大于等于"),
                QStringLiteral("小于"), QStringLiteral("小于等于"), QStringLiteral("不等于")};
    case 3:
        return {QStringLiteral("属于")};
    case 4:
    case 5:
    case 6:
        return {QStringLiteral("等于")};
    default:
        return {};
    }
}

QString DefaultConditionOperator(int dataType)
{
    if (dataType == 1)
        return QStringLiteral("包含");
    // value(0) on the empty list of an unknown type gives an empty string instead of an index
    // error.
    return ConditionOperators(dataType).value(0);
}

// A term and its values are added together or not at all, so the nth ? belongs to the nth value.
// With no usable row the condition stays empty, but refusal may still be set.
TConditionSQL BuildConditionSQL(const QList<TConditionRow>& rows, const QStringList& allowedFields)
{
    TConditionSQL out;
    QString cond;
    for (const TConditionRow& r : rows) {
        // The field must be one of the module's own; the statement takes its text as
        // the administrator wrote it in XTFCondition.
        bool known = false;
        for (const QString& f : allowedFields)
            if (f.compare(r.FieldsName, Qt::CaseInsensitive) == 0) {
                known = true;
                break;
            }
        if (!known || r.FieldsName.trimmed().isEmpty())
            continue;
        const QString F = r.FieldsName;
        const QString& V1 = r.CValue1;
        const QString& V = r.CValue;
        const QString CF = TranslateText(r.CFieldName);
        const QString& op = r.Operator;
        // Both values are checked whatever the type, although only dates use CValue2. The first
        // refusal is kept and the building goes on, so a filled condition does not mean that there
        // was no refusal.
        for (const QString* typed : {&V1, &r.CValue2})
            if (out.refusal.isEmpty())
                out.refusal = UnsendableTextRefusal(CF, *typed);
        QString term;
        QVariantList vals;
        QString expl;
        switch (r.DataType) {
        case 1: {
            const QString lit = LikeLiteral(V1);
            // The cast lets ILIKE work on columns that are not text.
            const QString col = QStringLiteral("CAST(%1 AS text)").arg(F);
            if (op == QStringLiteral("等于")) {
                // Equality that ignores case: as the wildcards are escaped, abc finds ABC but not
                // abcd.
                term = col + QStringLiteral(" ILIKE ?");
                vals << lit;
                expl = CF + QStringLiteral(" = ") + (r.CValueName.isEmpty() ? V : r.CValueName);
            } else if (op == QStringLiteral("不等于")) {
                // For a null column NOT ILIKE is null, not true, so rows without a value are not
                // found. The same holds for 不包含.
                term = col + QStringLiteral(" NOT ILIKE ?");
                vals << lit;
                expl = CF + QStringLiteral(" <> ") + V;
            } else if (op == QStringLiteral("包含") || op == QStringLiteral("不包含")
                       || op == QStringLiteral("左包含") || op == QStringLiteral("右包含")) {
                const bool neg = op == QStringLiteral("不包含");
                QString pattern = lit;
                // For the value ab, 包含 and 不包含 give %ab%, 左包含 gives %ab (text ending in ab) and
                // 右包含 gives ab% (text starting with ab).
                if (op != QStringLiteral("右包含"))
                    pattern.prepend(QLatin1Char('%'));
                if (op != QStringLiteral("左包含"))
                    pattern.append(QLatin1Char('%'));
                term = col + (neg ? QStringLiteral(" NOT ILIKE ?") : QStringLiteral(" ILIKE ?"));
                vals << pattern;
                expl = CF + QLatin1Char(' ') + TranslateText(op) + QLatin1Char(' ') + V;
            }
            break;
        }
        case 2: {
            static const QList<QPair<QString, QString>> ops = {
                {QStringLiteral("大于"), QStringLiteral(">")},   {QStringLiteral("小于"), QStringLiteral("<")},
                {QStringLiteral("大于等于"), QStringLiteral(">=")}, {QStringLiteral("小于等于"), QStringLiteral("<=")},
                {QStringLiteral("等于"), QStringLiteral("=")},   {QStringLiteral("不等于"), QStringLiteral("<>")}};
            // A comparison not in the list leaves term empty, and the row is then skipped below.
            for (const auto& p : ops)
                if (p.first == op) {
                    const QString n = numberText(V1);
                    if (n.isEmpty()) {
                        term = kNothing;
                    } else {
                        term = F + p.second + QStringLiteral("CAST(? AS numeric)");
                        vals << n;
                    }
                    expl = CF + QLatin1Char(' ') + p.second + QLatin1Char(' ') + V;
                    break;
                }
            break;
        }
        case 3: {
            if (op == QStringLiteral("属于") || op == QStringLiteral("等于")) {
                const QDate from = dateOf(V1);
                // 等于 takes one day as both start and end, so CValue2 is not read for it.
                const QDate to = op == QStringLiteral("属于") ? dateOf(r.CValue2) : from;
                // Whole days from the start to the end, both included.
                if (!from.isValid() || !to.isValid()) {
                    term = kNothing;
                } else {
                    // The end is the day after the last one and is excluded, so times during the
                    // last day count: 2024-1-1 to 2024-1-31 binds 2024-01-01 and 2024-02-01. arg
                    // fills both %1 with the field.
                    term = QStringLiteral("(%1>=? and %1<?)").arg(F);
                    vals << from << to.addDays(1);
                }
                expl = op == QStringLiteral("属于")
                           ? TranslateText(QStringLiteral("时间段")) + ExplanationColon() + V
                           : QStringLiteral(" = ") + V;
            }
            break;
        }
        case 4:
            // A category path: the category and all below it.
            term = QStringLiteral("CAST(%1 AS text) LIKE ?").arg(F);
            // The value is a prefix: 0102 becomes 0102% and finds 0102 and 010203. An empty value
            // becomes %, which matches any path that is not null.
            vals << LikeLiteral(V1) + QLatin1Char('%');
            expl = CF + QLatin1Char(' ') + TranslateText(QStringLiteral("属于")) + QLatin1Char(' ') + V;
            break;
        case 5:
            term = QStringLiteral("CAST(%1 AS text)=?").arg(F);
            vals << V1;
            expl = CF + ExplanationColon() + V;
            break;
        case 6: {
            const QString n = numberText(V1);
            if (n.isEmpty()) {
                term = kNothing;
            } else {
                term = F + QStringLiteral("=?");
                vals << n;
            }
            expl = CF + ExplanationColon() + V;
            break;
        }
        default:
            break;
        }
        if (term.isEmpty())
            continue;

        const QString andOr = r.AndOr.isEmpty() ? kAnd : r.AndOr;
        const QString lowered = andOr.trimmed().toLower();
        // 或者, "or" in any case, and the current translation of 或者 mean Or; any other word means
        // and.
        const bool isOr = andOr == kOr || lowered == QLatin1String("or")
                          || lowered == TranslateText(kOr).trimmed().toLower();
        // The connective joins a row to those before it, so that of the first row used has no
        // effect. Terms are not bracketed in pairs, so SQL's precedence decides: A Or B and C
        // reads as A Or (B and C).
        if (!cond.isEmpty())
            cond += isOr ? QStringLiteral(" Or ") : QStringLiteral(" and ");
        cond += term;
        out.values += vals;

        if (!out.explanation.isEmpty())
            out.explanation += QLatin1Char(' ') + TranslateText(isOr ? kOr : kAnd) + QLatin1Char(' ');
        out.explanation += ExplanationPart(expl) + QLatin1Char(' ');
    }
    if (!cond.isEmpty())
        out.condition = QLatin1Char('(') + cond + QLatin1Char(')');
    return out;
}

QList<TConditionRow> ConditionRowsOf(DataSet& ds)
{
    QList<TConditionRow> rows;
    if (!ds.isActive())
        return rows;
    // A missing column reads as empty text, which toInt turns into 0. DataType 0 has no case in
    // the builder, so such a row adds no term.
    auto text = [&](int row, const char* name) {
        const int i = ds.fieldIndex(QLatin1String(name));
        return i < 0 ? QString() : ds.valueAt(row, i).toString();
    };
    for (int i = 0; i < ds.recordCount(); ++i) {
        TConditionRow r;
        r.FieldsName = text(i, "FieldsName");
        r.CFieldName = text(i, "CFieldName");
        r.DataType = text(i, "DataType").toInt();
        r.TypeValue = text(i, "TypeValue").toInt();
        r.Operator = text(i, "Operator");
        r.OperatorC = text(i, "OperatorC");
        r.AndOr = text(i, "AndOr");
        r.CValue1 = text(i, "CValue1");
        r.CValue2 = text(i, "CValue2");
        r.CValue = text(i, "CValue");
        r.CValueName = text(i, "CValueName");
        rows << r;
    }
    return rows;
}

TConditionSQL BuildConditionSQL(DataSet& rows, const QStringList& allowedFields)
{
    return BuildConditionSQL(ConditionRowsOf(rows), allowedFields);
}

QString JoinConditions(const QString& base, const QString& condition)
{
    const QString b = base.trimmed();
    const QString c = condition.trimmed();
    // A side that stands alone is returned without added brackets. With both, base comes first, so
    // its values must be bound before those of condition.
    if (c.isEmpty())
        return b;
    if (b.isEmpty())
        return c;
    return QLatin1Char('(') + b + QStringLiteral(") And (") + c + QLatin1Char(')');
}

void OpenConditionFields(const QSqlDatabase& db, const QString& moduleNo, DataSet& fields)
{
    fields.open(db, QStringLiteral("select * from XTFCondition where ModuleNo=? order by SerialNo, ConditionID"),
                {moduleNo});
}

void OpenConditionRows(const QSqlDatabase& db, DataSet& rows)
{
    // 1=2 holds for no row, so the query brings the columns alone.
    rows.open(db, QStringLiteral("select * from XTFilterTemp where 1=2"));
}
