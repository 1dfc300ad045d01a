// main() for the GoogleTest program of a test folder: an offscreen QApplication around
// RUN_ALL_TESTS. `program test_x` runs the tests written in test_x.cpp only; that is how
// ctest runs each file on its own.
#include "TestRun.h"
#include "TestServer.h"

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    testsupport::ReportMessageBoxMisuseAsFailures();
    const std::string sourceFile = testsupport::TakeSourceFileArgument(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brimtek"));
    QStandardPaths::setTestModeEnabled(true);
    return testsupport::RunGoogleTests(argc, argv, sourceFile);
}
