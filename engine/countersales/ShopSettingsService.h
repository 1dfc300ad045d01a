#pragma once
// The shop settings (QTSysSet): one row that governs every counter's receipts and
// points. Reading gives the row (defaults while none is stored); saving writes it,
// creating it the first time, for operators with the right on the settings dialog.
#include "Session.h"

#include <QString>
#include <QVariantHash>

struct ShopSettingsResult {
    bool ok = false;
    QString text;   // refusal, worded for the operator
};

class ShopSettingsService {
public:
    explicit ShopSettingsService(const Session& session) : session_(session) {}
    // Column name (as in the table, lower case) -> value; empty when no row is stored.
    QVariantHash read();
    // Writes the given columns (unknown names are refused) in one statement.
    ShopSettingsResult save(const QVariantHash& values);
    // The columns the dialog edits, in the table's spelling.
    static const QStringList& Columns();

private:
    Session session_;
};
