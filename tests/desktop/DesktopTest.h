#pragma once
// Fixture of the desktop tests: an account set with an organisation code, a logged-in
// operator, and modal dialogs that run scripted steps instead of a loop.
#include "BaseData.h"
#include "Globals.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <gtest/gtest.h>
#include <functional>

namespace testsupport {

class DesktopTest : public AccountSetTest {
protected:
    using DeskScript = std::function<void(QDialog*)>;

    void SetUp() override
    {
        AccountSetTest::SetUp();
        GOrgDptNo = QStringLiteral("1111");
        LogInOperator(db(), QStringLiteral("101"), QStringLiteral("101"), false);
        BaseDataModalRunner() = [this](QDialog* d) {
            ++modalShown;
            d->setResult(QDialog::Rejected);
            d->show();
            if (!deskScripts.isEmpty())
                deskScripts.takeFirst()(d);
            if (d->isVisible())
                d->hide();
            return d->result();
        };
    }
    void TearDown() override
    {
        // A check written inside a step proves nothing unless the dialog really opened.
        EXPECT_TRUE(deskScripts.isEmpty()) << deskScripts.size() << " queued dialog step(s) never ran";
        deskScripts.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
        GOrgDptNo.clear();
        AccountSetTest::TearDown();
    }

    // Text typed into a bound edit (the binding follows typing, not code).
    static void typeInto(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        emit edit->textEdited(text);
    }

    void onNextDialog(DeskScript s) { deskScripts << std::move(s); }

    // The server's date, which the desktop's period and birthdays follow.
    QDate serverDate() { return ScalarQuery(db(), QStringLiteral("select current_date")).toDate(); }

    // Grants the operator rights on a module: view, add, change, delete by default
    // (any right counts for the desktop's own pseudo-modules).
    void grantModule(const QString& userNo, const QString& moduleNo, const QList<int>& rightTypes = {1, 2, 3, 4})
    {
        for (int type : rightTypes)
            ExecQuery(db(),
                      QStringLiteral("insert into XTOPRight (UserNo, RightTypeNo, ModuleId) "
                                     "select ?, ?, ModuleId from XTModule where ModuleNo = ?"),
                      {userNo, type, moduleNo});
    }

    QList<DeskScript> deskScripts;
    int modalShown = 0;
};

} // namespace testsupport
