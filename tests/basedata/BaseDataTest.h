#pragma once
// Fixture of the base-data window tests: an account set with an organisation code and
// a system operator, and modal dialogs that run scripted steps instead of a loop.
#include "BaseData.h"
#include "Globals.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <QDialog>
#include <QList>
#include <gtest/gtest.h>
#include <functional>

namespace testsupport {

class BaseDataTest : public AccountSetTest {
protected:
    using Script = std::function<void(QDialog*)>;

    void SetUp() override
    {
        AccountSetTest::SetUp();
        GOrgDptNo = QStringLiteral("1111");
        GOperatorNo = QStringLiteral("001");
        GOperatorCode = QStringLiteral("001");
        GOperatorName.clear();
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
    }
    void TearDown() override
    {
        // A check written inside a step proves nothing unless the dialog really opened.
        EXPECT_TRUE(scripts.isEmpty()) << scripts.size() << " queued dialog step(s) never ran";
        scripts.clear();
        BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
        GOrgDptNo.clear();
        GOperatorNo.clear();
        GOperatorCode.clear();
        AccountSetTest::TearDown();
    }

    // The steps taken inside the next modal dialogs, in order.
    void onNextDialog(Script s) { scripts << std::move(s); }

    QList<Script> scripts;
    int modalShown = 0;
};

} // namespace testsupport
