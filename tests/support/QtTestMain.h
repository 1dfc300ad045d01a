#pragma once
// Qt Test classes of one test folder share one program. A test file ends with
// BRIMTEK_QTEST_MAIN(TestClass) instead of QTEST_MAIN(TestClass); the program runs the
// class of the file named by its first argument (`core_qtests tst_root -functions`), or
// every class in turn when none is named.
#include <QApplication>
#include <QTest>

namespace testsupport {

using QtTestRun = int (*)(int argc, char** argv);

// Registers the run of the class written in sourcePath; returns true.
bool RegisterQtTest(const char* sourcePath, QtTestRun run);

// What QTEST_MAIN does for a widget test: a QApplication, then the class's test functions.
template <typename TestObject>
int RunQtTest(int argc, char** argv, const char* sourcePath)
{
    QTest::Internal::callInitMain<TestObject>();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestObject test;
#ifdef QT_TESTCASE_BUILDDIR
    QTest::setMainSourcePath(sourcePath, QT_TESTCASE_BUILDDIR);
#else
    QTest::setMainSourcePath(sourcePath);
#endif
    return QTest::qExec(&test, argc, argv);
}

} // namespace testsupport

#define BRIMTEK_QTEST_MAIN(TestObject)                                                                     \
    namespace {                                                                                            \
    [[maybe_unused]] const bool registered##TestObject = testsupport::RegisterQtTest(__FILE__, [](int argc, char** argv) { \
        return testsupport::RunQtTest<TestObject>(argc, argv, __FILE__);                                   \
    });                                                                                                    \
    }
