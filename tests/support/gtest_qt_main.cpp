// main() for the GoogleTest program of a test folder: an offscreen QApplication around
// RUN_ALL_TESTS. `program test_x` runs the tests written in test_x.cpp only; that is how
// ctest runs each file on its own.
#include "TestRun.h"

#include <QApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    const std::string sourceFile = testsupport::TakeSourceFileArgument(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brimtek"));
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    if (!sourceFile.empty() && !testsupport::SelectTestsOfSourceFile(sourceFile))
        return 1;
    testsupport::RecordSkippedTests(sourceFile.empty() ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toStdString()
                                                       : sourceFile);
    return RUN_ALL_TESTS();
}
