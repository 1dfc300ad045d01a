#pragma once
// The demonstration set's documents posted as a clerk's audit posts them. The scripts
// under sql/demo write the documents unaudited and list, in table DemoPostings (Seq,
// HeaderTable, OrderNo), those to audit in the order they were done; the set's stock,
// cost, balances, accounts and order progress then come from the postings themselves
// instead of figures typed beside them. The list is dropped once every one is posted.
#include <QSqlDatabase>
#include <QString>

// Audits every listed document in its order, as the operator 001 of the set. Returns
// an empty text when all went through (or nothing is listed), else what stopped it,
// naming the document; nothing of the failing document is kept.
QString PostDemonstrationDocuments(const QSqlDatabase& set);
