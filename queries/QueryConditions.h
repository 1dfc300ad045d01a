#pragma once
// Condition rows from the filter controls of a query window's simple panel. A control
// carries its meaning in four properties: "Hint" (the SQL expression), "HelpKeyword"
// (its caption), "Tag" (the operator code) and "HelpContext" (its picker).
//
// | code   | DataType | Operator                        |
// | 11..16 | 2 number | 等于 不等于 大于 小于 大于等于 小于等于 |
// | 21..26 | 1 text   | 等于 不等于 包含 不包含 左包含 右包含   |
// | 4      | 4 code   | 右包含 (a category and all below it)  |
// | 31, 32 | 3 range  | 属于: begin and end of one range row  |
#include "FilterCondition.h"

#include <QList>
#include <QString>

// DataType and operator word of a code; false for a code that is no filter.
bool FilterOperatorOfCode(int code, int& dataType, QString& operatorWord);
// Adds the row of one filled control: a new row, or for 31/32 the range row of the
// same field (made when there is none). shownName is the display name of a drop-down.
// Controls whose field or value is empty add nothing.
void AppendFilterRow(QList<TConditionRow>& rows, const QString& field, const QString& caption, int code,
                     const QString& value, const QString& shownName = {});
// The category pickers' HelpContexts: supplier, customer and goods categories.
inline bool IsCategoryHelpContext(int helpContext) { return helpContext >= 8 && helpContext <= 10; }
