/*
 * Turns the operator code and value of a filter control into a condition row. AppendFilterRow asks
 * FilterOperatorOfCode for the data type and operator word, then appends a row or fills one end of
 * a range row. The caller's list is the only state, so both ends of a range must be added to the
 * same list under the same field name.
 */
#include "QueryConditions.h"

bool FilterOperatorOfCode(int code, int& dataType, QString& operatorWord)
{
    static const char* const numbers[] = {"等于", "不等于", "大于", "小于", "大于等于", "小于等于"};
    static const char* const texts[] = {"等于", "不等于", "包含", "不包含", "左包含", "右包含"};
    // The code's offset in its block is the index, so 15 gives numbers[4], "大于等于".
    if (code >= 11 && code <= 16) {
        dataType = 2;
        operatorWord = QString::fromUtf8(numbers[code - 11]);
        return true;
    }
    if (code >= 21 && code <= 26) {
        dataType = 1;
        operatorWord = QString::fromUtf8(texts[code - 21]);
        return true;
    }
    if (code == 4) {
        dataType = 4;
        operatorWord = QStringLiteral("右包含");
        return true;
    }
    if (code == 31 || code == 32) {
        dataType = 3;
        operatorWord = QStringLiteral("属于");
        return true;
    }
    return false;
}

void AppendFilterRow(QList<TConditionRow>& rows, const QString& field, const QString& caption, int code,
                     const QString& value, const QString& shownName)
{
    if (field.trimmed().isEmpty() || value.isEmpty())
        return;
    int dataType = 0;
    QString word;
    if (!FilterOperatorOfCode(code, dataType, word))
        return;
    if (dataType == 3) {
        TConditionRow* range = nullptr;
        for (TConditionRow& r : rows)
            if (r.DataType == 3 && r.FieldsName == field)
                range = &r;
        if (!range) {
            // The pointer is taken after the append, because growing the list may move its rows.
            rows.append(TConditionRow{});
            range = &rows.last();
            range->FieldsName = field;
            range->CFieldName = caption;
            range->DataType = 3;
            range->Operator = word;
        }
        (code == 31 ? range->CValue1 : range->CValue2) = value;
        // Rebuilt at each end: a begin of 5 alone reads "5 - ", and a following end of 9 makes it
        // "5 - 9".
        range->CValue = range->CValue1 + QStringLiteral(" - ") + range->CValue2;
        return;
    }
    TConditionRow r;
    r.FieldsName = field;
    r.CFieldName = caption;
    r.DataType = dataType;
    r.Operator = word;
    r.CValue1 = value;
    r.CValue = value;
    if (code == 21)
        r.CValueName = shownName;
    rows.append(r);
}
