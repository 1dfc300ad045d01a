#pragma once
// Fixture of the tests of the document windows' lookups and goods entry: an account
// set with a logged-in system operator, the base-data pickers installed, modal
// dialogs running scripted steps instead of a loop, and a plain window with a
// master and a lines data set built in code, as a document window holds them.
#include "BaseData.h"
#include "DataSet.h"
#include "Globals.h"
#include "SelectStore.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <QDialog>
#include <QList>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

class BillPartsTest : public AccountSetTest {
protected:
    using Script = std::function<void(QDialog*)>;

    void SetUp() override
    {
        AccountSetTest::SetUp();
        GOrgDptNo = QStringLiteral("1111");
        LogInOperator(db(), QStringLiteral("001"), QStringLiteral("001"), true);
        InstallBaseDataWindows();
        BaseDataModalRunner() = [this](QDialog* d) {
            ++modalShown;
            d->setResult(QDialog::Rejected);
            d->show();
            if (!scripts.isEmpty())
                scripts.takeFirst()(d);
            if (d->isVisible())
                d->hide();
            return d->result();
        };
        window = std::make_unique<QWidget>();
        master = new DataSet(window.get());
        lines = new DataSet(window.get());
    }
    void TearDown() override
    {
        // A check written inside a step proves nothing unless the dialog really opened.
        EXPECT_TRUE(scripts.isEmpty()) << scripts.size() << " queued dialog step(s) never ran";
        scripts.clear();
        window.reset();
        BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
        GOrgDptNo.clear();
        AccountSetTest::TearDown();
    }

    // The steps taken inside the next modal dialogs, in order.
    void onNextDialog(Script s) { scripts << std::move(s); }

    // Opens a data set built in code with text fields and decimal fields (18,4).
    static void makeDataSet(DataSet& ds, const QStringList& textFields, const QStringList& decimalFields = {})
    {
        for (const QString& f : textFields)
            ds.addField(f, FieldKind::Text, 200);
        for (const QString& f : decimalFields)
            ds.addField(f, FieldKind::Decimal, 18, 4);
        ds.createDataSet();
    }

    QList<Script> scripts;
    int modalShown = 0;
    std::unique_ptr<QWidget> window;
    DataSet* master = nullptr;
    DataSet* lines = nullptr;
};

} // namespace testsupport
