#pragma once
// What a test program does around RUN_ALL_TESTS and QTest::qExec: a test folder is one
// program, and each of its files is one ctest entry that runs that file's tests only.
#include <string>

namespace testsupport {

// Takes the file name off the command line when the first argument names one
// ("test_accountdb": no dash, no path); empty when none is named.
std::string TakeSourceFileArgument(int& argc, char** argv);

// After InitGoogleTest: narrows the run to the tests written in `sourceFile` (and
// still matching any --gtest_filter given). False when the file holds no such test.
bool SelectTestsOfSourceFile(const std::string& sourceFile);

// When BRIMTEK_TEST_SKIPS names a folder, every skipped test is written to
// <folder>/<runName>.skipped with its reason, so that the test script can list them.
void RecordSkippedTests(const std::string& runName);

// The rest of a GoogleTest main() once its application object exists: InitGoogleTest,
// the file's tests only when `sourceFile` names one, skips recorded, RUN_ALL_TESTS.
int RunGoogleTests(int& argc, char** argv, const std::string& sourceFile);

// The file that receives the skip lines of runName; empty when skips are not collected.
std::string SkipFile(const std::string& runName);

} // namespace testsupport
