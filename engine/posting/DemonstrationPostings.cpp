/*
 * Reads an ordered list of documents from the database, audits them one after another through a
 * single PostingService under one session, and drops the list at the end. The first refusal or
 * database error ends the run and comes back as text.
 */
#include "posting/DemonstrationPostings.h"

#include "DbError.h"
#include "Rights.h"
#include "Session.h"
#include "SqlUtil.h"
#include "posting/DocumentKind.h"
#include "posting/PostingService.h"

#include <QPair>
#include <QSqlQuery>
#include <QVector>

QString PostDemonstrationDocuments(const QSqlDatabase& set)
{
    try {
        // to_regclass gives null for an absent table instead of raising an error, so a set without
        // the list returns the empty text of success.
        if (!ScalarQuery(set, QStringLiteral("select to_regclass('demopostings') is not null")).toBool())
            return {};
        QVector<QPair<QString, QString>> listed;
        {
            QSqlQuery q = ExecQuery(set, QStringLiteral("select HeaderTable, OrderNo from DemoPostings order by Seq"));
            while (q.next())
                listed.append({q.value(0).toString(), q.value(1).toString()});
        }
        // The build posts the demonstration documents itself: no operator's rights apply.
        // The first operator still signs them, as a clerk's audit would.
        Session session = ProgramActsSession(set);
        {
            // The cross join yields no row when either user 001 or an organ is absent; the session
            // then keeps the values ProgramActsSession gave it.
            QSqlQuery q = ExecQuery(set, QStringLiteral("select u.UserNo, u.UserCode, u.UserName, o.OrganCode from JBUser u "
                                                        "cross join (select OrganCode from JBOrgan order by OrganNO limit 1) o "
                                                        "where u.UserNo = '001'"));
            if (q.next()) {
                session.operatorNo = q.value(0).toString();
                session.operatorCode = q.value(1).toString();
                session.operatorName = q.value(2).toString();
                session.orgCode = q.value(3).toString();
            }
        }
        PostingService service(session);
        for (const auto& [table, orderNo] : listed) {
            // The list holds header tables, not module numbers: CKJHCheck, in any case, finds the
            // kind frmCKJHOrder.
            const DocumentKind* kind = DocumentKindOfTable(table);
            if (!kind)
                return QStringLiteral("%1 %2: no such kind of document").arg(table, orderNo);
            const PostingResult r = service.audit(*kind, orderNo);
            if (!r.ok)
                return QStringLiteral("%1 %2: %3").arg(table, orderNo, r.text);
        }
        // Reached only when no audit was refused, so a stopped run keeps its list; an empty list
        // is dropped too.
        ExecPlain(set, QStringLiteral("drop table DemoPostings"));
    } catch (const DbError& e) {
        return e.message();
    }
    return {};
}
