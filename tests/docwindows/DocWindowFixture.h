#pragma once
// The ground every document-window test stands on: a fresh account set on the test
// server, operator 001 logged in, recorded message boxes, the document windows
// registered; closing puts back what a test may have changed on the way (the dialog
// runner, the print hooks, the preview flag). The purchasing and stock fixtures add
// their records on top.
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

class DocWindowFixture {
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

    // A value as text: a number without trailing zeros, anything else as it reads.
    static QString valueText(const QVariant& v)
    {
        bool ok = false;
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok ? d.normalized().toNormalizedString() : v.toString();
    }
    // A value of the account set as text: a number without trailing zeros, "null" for none.
    QString scalar(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = ScalarQuery(db(), sql, values);
        if (!v.isValid() || v.isNull())
            return QStringLiteral("null");
        return valueText(v);
    }
    // The text of the last message box, empty when none was shown.
    QString lastBox() const { return boxes->asked.isEmpty() ? QString() : boxes->asked.last().message; }
};
