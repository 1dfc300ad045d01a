#pragma once
// Opening, saving, deleting, copying and paging through the documents of one kind.
// A save writes header and lines in one transaction (the caller's when one is
// open), each table's lines in one statement. A new document goes in one round trip:
// the server tests the operator's right, then one statement draws its number, writes
// header and lines and gives the header back as stored. The counter row is held while
// that statement runs (inside a caller's transaction: until the caller ends), so a
// failed save gives its number back; a number is never given twice. An edited document is written only when its stored
// header is still the one the window read (RowVersion, which every update of the
// header steps) and not audited; its lines are written by difference. Failures
// come back worded for the operator.
#include "DataSet.h"
#include "Session.h"
#include "posting/DocumentKind.h"

#include <QString>
#include <QStringList>

#include <utility>

struct StoreResult {
    bool ok = false;
    QString orderNo;   // the number saved under
    QString text;      // refusal or failure; empty on success
    // A value the column cannot take (too long, too large): its field, and its line
    // (1-based, the row of the lines handed in) or 0 for the header; empty when the
    // failure names no field.
    QString field;
    int line = 0;
};

// The names of the columns of a document's header table and of its line table (none
// without one), lower case, each table's in their order: what a save writes, read once
// per server session and let go with what the save keeps of them.
std::pair<QStringList, QStringList> DocumentColumnNames(const QSqlDatabase& db, const QString& headerTable,
                                                        const QString& lineTable);

enum class DocumentMove { First, Prior, Next, Last };

class DocumentStore {
public:
    DocumentStore(const Session& session, const DocumentKind& kind) : session_(session), kind_(kind) {}

    // The document's header and lines (in SerialNo order); an empty number opens
    // both empty with the tables' columns.
    void open(const QString& orderNo, DataSet& header, DataSet& lines) const;

    // Writes the current header row and its lines. Lines without goods (when the
    // lines have GoodsNo) are not written. isNew: numbered now unless the account
    // set numbers by hand (the typed OrderNo is kept then); else the stored rows of
    // the header's OrderNo are replaced, refused when it is audited or when another
    // clerk changed or deleted it since the header's RowVersion was read. The data sets
    // take the number, and are marked written, only when the save went through.
    // showStored false leaves them as they were written (the save of copies that the
    // caller throws away, reading the stored document itself): nothing is read back.
    StoreResult save(DataSet& header, DataSet& lines, bool isNew, bool showStored = true) const;

    // Deletes a document that is not audited, lines first. With the RowVersion the
    // window read, a document changed since is not deleted.
    StoreResult remove(const QString& orderNo, const QVariant& readVersion = {}) const;

    // A copy in memory of a document, to be saved as a new one: no number, not
    // audited, not reversed, every row pending as new; lines without goods left out.
    static void copy(DataSet& header, DataSet& lines, DataSet& newHeader, DataSet& newLines);

    // The number of the first, previous, next or last document in text order of the
    // numbers; empty when there is none that way.
    QString navigate(DocumentMove move, const QString& current) const;

private:
    // The two ways of save(): a new document numbered and written in one round trip, an
    // edit written over the stored one in a transaction.
    StoreResult saveNew(DataSet& header, DataSet& lines, bool showStored) const;
    StoreResult saveEdit(DataSet& header, DataSet& lines, bool showStored) const;

    Session session_;
    DocumentKind kind_;
};
