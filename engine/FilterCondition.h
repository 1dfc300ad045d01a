#pragma once
// Query conditions put together field by field (field, comparison, value) and the
// dialog that collects them. Every value travels as a bound parameter; comparisons
// come only from the fixed lists below and fields only from the module's own rows of
// XTFCondition, so nothing typed can change the statement. The dialog that collects
// them is the windows' (FilterConditionDialog.h).
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

class DataSet;
class QSqlDatabase;

// One condition row (the layout of XTFilterTemp).
struct TConditionRow {
    QString FieldsName;
    QString CFieldName;
    int DataType = 0;      // 1 text, 2 number, 3 date, 4 code path, 5 quoted equality, 6 unquoted equality
    int TypeValue = 0;
    QString Operator;      // the untranslated comparison word
    QString OperatorC;
    QString AndOr;         // "并且" / "或者" as shown (or their translations)
    QString CValue1;
    QString CValue2;
    QString CValue;
    QString CValueName;
};

// A condition with '?' placeholders and their values, bracketed so that it can be
// joined to any other condition; explanation is the readable form.
struct TConditionSQL {
    QString condition;
    QVariantList values;
    QString explanation;
    // The words refusing a value that cannot be sent to the server as typed (a NUL,
    // half a character), naming its field; empty when every value can go. A caller
    // shows it instead of running the condition.
    QString refusal = {};
    bool isEmpty() const { return condition.isEmpty(); }
};

// The comparisons a data type offers, in the order offered (the first one selected,
// except for text, which selects "包含").
QStringList ConditionOperators(int dataType);
QString DefaultConditionOperator(int dataType);

// Builds the condition of the rows. A row is left out (with its connective) when its
// field is not among allowedFields (compared without regard to case), or its data
// type and comparison match no fixed form. A number that does not read as one, or a
// date that does not read as one, gives a term that matches nothing. The first value
// that cannot be sent as typed is named in the result's refusal.
TConditionSQL BuildConditionSQL(const QList<TConditionRow>& rows, const QStringList& allowedFields);
// The same over the rows of a condition data set (XTFilterTemp's layout).
TConditionSQL BuildConditionSQL(DataSet& rows, const QStringList& allowedFields);
QList<TConditionRow> ConditionRowsOf(DataSet& rows);

// One part of a condition's readable form as the operator's language writes it:
// "【时间段：本月】" in Chinese, "[Period: This month]" in English.
QString ExplanationPart(const QString& text);
// The colon between a caption and its value: "：" in Chinese, ": " in English.
QString ExplanationColon();

// Typed text taken literally inside a LIKE pattern.
QString LikeLiteral(const QString& text);

// base And condition, each bracketed; either may be empty.
QString JoinConditions(const QString& base, const QString& condition);

// The module's condition fields (XTFCondition rows), captions as stored.
void OpenConditionFields(const QSqlDatabase& db, const QString& moduleNo, DataSet& fields);
// An empty condition row set (XTFilterTemp's layout).
void OpenConditionRows(const QSqlDatabase& db, DataSet& rows);
