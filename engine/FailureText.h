#pragma once
// The words a user reads when a save or a delete of base data (or the reading of a
// list's rows) fails: one place that
// turns the kind of a failure into a message. Pure text, no widgets: the window
// shows what this returns.
#include "DbError.h"

#include <QHash>
#include <QString>

// Audit, Red and UnAudit are the postings of documents: their failures read
// "审核失败！出错原因：…" (冲红, 反审核) with the reason, whatever its kind;
// RecomputeCost is the cost recomputation's "重算成本失败！出错原因：…".
enum class FailedAction { Save, Delete, Read, Audit, Red, UnAudit, RecomputeCost };

// What the window knows that the server's error does not say in words.
struct FailureContext {
    FailedAction action = FailedAction::Save;
    // Captions (untranslated) of the row's columns, by lower-case column name; a
    // failure that names a column names its caption.
    QHash<QString, QString> captions;
    // The column whose duplicate reads "保存失败，已存在相同编号" (the editor's code).
    QString codeField;
    // A duplicate of this column names the clashing barcode.
    QString barcodeField;
    // The row's columns that a value too long may belong to, found by the window or
    // service that knows the values (lower-case name); empty when not known.
    QString tooLongField;
    // The number of characters that column takes, named with it when known (> 0).
    int tooLongLimit = 0;
    // A number past its column (22003): the column and the largest value it takes.
    QString overflowField;
    QString largestValue;
    // A document line's goods that do not exist (23503 on a save): its code as shown.
    QString missingGoods;
    // The line (1-based) the failing value is on; 0 for the header or none.
    int line = 0;

    void caption(const QString& field, const QString& text) { captions.insert(field.toLower(), text); }
};

// The message of a failed save or delete. A missing right (BusinessCode::NoRight) or a
// set older than the program (OlderSet) is the refusal alone, as the window words it.
// A save or a posting that failed because a table's columns changed under it
// (IsColumnsChangedError) gives the reason "表结构已被其他用户修改，请重试".
QString FailureText(const DbError& error, const FailureContext& context);

// The message of a failed save of a document: a duplicate key is the number taken (or,
// on the lines, the line number two lines share), anything else as FailureText words a save.
QString SaveFailureText(const DbError& error, const FailureContext& context);

// The server's own reason: the primary line of its message, without the severity
// prefix and the SQLSTATE Qt appends.
QString ServerReason(const DbError& error);

// The column a duplicate key, a null value or the like names, lower case; empty when
// the server's text names none. value receives the clashing value where it is given.
QString FailedColumn(const DbError& error, QString* value = nullptr);
