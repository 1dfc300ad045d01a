#pragma once
// The audit's lines of a goods received or delivered, posted set-based from one read
// of the lines' goods and stock, as a statement of the program's own kept prepared for
// the session. It writes what P_PostAuditLines writes for the same arguments, row for
// row, without the call of a function around it: the goods' cost averaged (line after
// line in line order where a goods is on several lines; that form of the statement is
// sent only for such a document), the last buying date and price, the cost trail with
// the stock each posting left, the stock rows. A shortfall or a missing stock row is
// refused in P_PostAuditLines' words (P_AuditLinesRefused, called only then); lines it
// cannot post set-based (an unrounded quantity, a document already in the trail) go to
// P_PostAuditLines from inside the statement, which takes them line by line.
#include "SqlUtil.h"

#include <QString>

enum class AuditLinesForm {
    WithCost,            // a goods received, each goods on one line
    WithCostRepeated,    // a goods received naming a goods on several lines
    WithoutCost,         // a delivery
};

// The statement's text. Its twelve values are P_PostAuditLines' arguments, in their
// order: goods, stores, quantities, prices (arrays), with cost, negative stock refused
// (1), out (1), rows locked, last buying date given, that date, the trail's table and
// document number (null: no trail).
QString AuditLinesSql(AuditLinesForm form);

// The form for the lines' goods: repeated where one goods stands on two lines.
AuditLinesForm AuditLinesFormOf(const QStringList& goods, bool withCost);

// The audit's lines with a partner's balance after them, in one statement: the
// balance's update waits for the lines' result.
SqlStatement AuditLinesThenBalance(const SqlStatement& lines, const SqlStatement& balance);

// While one lives, the audit's lines go through P_PostAuditLines itself, as a call
// (for comparing the two ways, which must write the same rows).
class AuditLinesThroughFunction {
public:
    AuditLinesThroughFunction();
    ~AuditLinesThroughFunction();
    AuditLinesThroughFunction(const AuditLinesThroughFunction&) = delete;
    AuditLinesThroughFunction& operator=(const AuditLinesThroughFunction&) = delete;
    static bool active();
};
