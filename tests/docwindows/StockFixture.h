#pragma once
// The account set the stock-document window tests run over: a fresh account set on the
// test server, operator 001 logged in (negative stock not allowed), recorded message
// boxes, the document windows registered; closing puts back what a test may have
// changed on the way (the dialog runner, the print hooks, the preview flag). Each test
// file adds its own goods, stores and stock; this is only the ground they stand on.
#include "BaseData.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "RecordingMessageBoxes.h"
#include "ReportOutput.h"
#include "RootOrder.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <QDialog>
#include <QSqlDatabase>
#include <memory>

class StockFixture {
public:
    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;

    QSqlDatabase& db() { return dm->PADOConnetion1; }

    // False when the account set could not be connected.
    bool open()
    {
        dm = std::make_unique<TDMFM>();
        boxes = std::make_unique<RecordingMessageBoxes>();
        scratch = std::make_unique<testsupport::ScratchDatabases>();
        ResetLoginState();
        if (!testsupport::Connect(db(), scratch->freshAccountSet()))
            return false;
        testsupport::LogInOperator(db(), "001", "001", true);
        InstallDocumentWindows();
        return true;
    }
    void close()
    {
        BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
        report::SetReportOutputHooks({});
        GPrintPreview = false;
        if (dm)
            db().close();
        scratch.reset();
        boxes.reset();
        dm.reset();
    }

    // A value of the account set as text: a number without trailing zeros, "null" for none.
    QString scalar(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = ScalarQuery(db(), sql, values);
        if (!v.isValid() || v.isNull())
            return QStringLiteral("null");
        bool ok = false;
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok ? d.normalized().toNormalizedString() : v.toString();
    }
    // The goods' quantity in the store (0 without a stock row).
    QString stock(const char* goods, const char* store)
    {
        return scalar("select coalesce(sum(Quantity), 0) from CKCurrStore where GoodsNo = ? and StoreNo = ?",
                      {QString::fromLatin1(goods), QString::fromLatin1(store)});
    }
    // The text of the last message box, empty when none was shown.
    QString lastBox() const { return boxes->asked.isEmpty() ? QString() : boxes->asked.last().message; }
    // Header values written as a lookup writes them (no lookup runs).
    static void setHeader(TfrmRootOrder& w, const QList<QPair<const char*, QVariant>>& values)
    {
        FieldSignalHold hold(*w.dtsMain);
        if (w.dtsMain->state() == DataSet::State::Browse)
            w.dtsMain->edit();
        for (const auto& [field, value] : values)
            w.dtsMain->setValue(QLatin1String(field), value);
        w.loadControls();
    }
};
