// main() for the engine's GoogleTest program: a QCoreApplication, no windows. As in the
// window-side program, `program test_x` runs the tests written in test_x.cpp only.
#include "TestRun.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const std::string sourceFile = testsupport::TakeSourceFileArgument(argc, argv);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brimtek"));
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    if (!sourceFile.empty() && !testsupport::SelectTestsOfSourceFile(sourceFile))
        return 1;
    testsupport::RecordSkippedTests(sourceFile.empty() ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toStdString()
                                                       : sourceFile);
    return RUN_ALL_TESTS();
}
