// main() for the engine's GoogleTest program: a QCoreApplication, no windows. As in the
// window-side program, `program test_x` runs the tests written in test_x.cpp only.
#include "TestRun.h"

#include <QCoreApplication>
#include <QStandardPaths>

int main(int argc, char** argv)
{
    const std::string sourceFile = testsupport::TakeSourceFileArgument(argc, argv);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brimtek"));
    QStandardPaths::setTestModeEnabled(true);
    return testsupport::RunGoogleTests(argc, argv, sourceFile);
}
