#pragma once
// What every test of the program as a whole stands on: the windows installed as the
// program installs them, a fresh account set on the data module's connection, the
// system user logged in, and the message boxes answered by the test.
#include "DmBrim.h"
#include "Globals.h"
#include "ProgramWindows.h"
#include "RecordingMessageBoxes.h"
#include "TestDatabases.h"
#include "TestServer.h"

#include <QObject>
#include <memory>

class ProgramTest : public QObject {
protected:
    // From initTestCase.
    static void installWindows() { InstallProgramWindows(); }
    // From init, as QVERIFY(openSet()): a fresh set, logged in; false when it did not open.
    bool openSet()
    {
        dm = std::make_unique<TDMFM>();
        boxes = std::make_unique<RecordingMessageBoxes>();
        scratch = std::make_unique<testsupport::ScratchDatabases>();
        ResetLoginState();
        if (!testsupport::Connect(db(), scratch->freshAccountSet()))
            return false;
        testsupport::LogInOperator(db(), QStringLiteral("001"), QStringLiteral("001"), true);
        return true;
    }
    // From cleanup: the language back to Chinese, the set closed, everything let go.
    void closeSet()
    {
        GLanguageFlag = 0;
        db().close();
        scratch.reset();
        boxes.reset();
        dm.reset();
    }
    QSqlDatabase& db() { return dm->PADOConnetion1; }

    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
};
