/*
 * Runs a GoogleTest program whole or narrowed to the tests of one source file, and notes skipped
 * tests in a file. The source file argument is meant to be taken off the command line before
 * GoogleTest parses it. Selection comes after that parsing, because it reads the filter flag and
 * the registered tests and then overwrites the flag. The skip listener joins last, just before the
 * tests run.
 */
#include "TestRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <vector>

namespace testsupport {

namespace {

// Cuts at the first dot, so "/src/test_x.inc.cpp" gives "test_x". A null path gives an empty stem.
std::string FileStem(const char* path)
{
    std::string name = path ? path : "";
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const auto dot = name.find('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

// Keeps empty parts: "a::b" gives "a", "" and "b", and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const auto end = text.find(separator, start);
        // For the last part end is npos, and substr cuts the oversized count down to what is left.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// GoogleTest's pattern rules: '*' any run of characters, '?' one character.
bool GlobMatches(const char* pattern, const char* name)
{
    if (*pattern == '\0')
        return *name == '\0';
    // The star first stands for nothing; failing that, it swallows one character of the name and
    // is tried again.
    if (*pattern == '*')
        return GlobMatches(pattern + 1, name) || (*name != '\0' && GlobMatches(pattern, name + 1));
    if (*name == '\0')
        return false;
    return (*pattern == '?' || *pattern == *name) && GlobMatches(pattern + 1, name + 1);
}

bool AnyMatches(const std::vector<std::string>& patterns, const std::string& name)
{
    for (const auto& p : patterns)
        if (!p.empty() && GlobMatches(p.c_str(), name.c_str()))
            return true;
    return false;
}

// A --gtest_filter value: positive patterns, then after the first '-' the negative ones.
bool FilterMatches(const std::string& filter, const std::string& name)
{
    // "A.*-A.x:A.y" splits into the positive "A.*" and the negatives "A.x" and "A.y". With no dash
    // the whole text is positive, and with nothing before the dash every name is included at
    // first.
    const auto dash = filter.find('-');
    const std::string positive = filter.substr(0, dash);
    const bool included = positive.empty() || AnyMatches(Split(positive, ':'), name);
    const bool excluded = dash != std::string::npos && AnyMatches(Split(filter.substr(dash + 1), ':'), name);
    return included && !excluded;
}

class SkipRecorder : public ::testing::EmptyTestEventListener {
public:
    explicit SkipRecorder(std::string file) : file_(std::move(file)) {}

    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        const ::testing::TestResult* result = test.result();
        if (!result->Skipped())
            return;
        std::string reason;
        // A test may hold several skipped parts; the last one with a message gives the reason.
        for (int i = 0; i < result->total_part_count(); ++i) {
            const auto& part = result->GetTestPartResult(i);
            if (part.skipped() && part.message())
                reason = part.message();
        }
        // Each skipped test must stay on one line of the file.
        for (auto& c : reason)
            if (c == '\n')
                c = ' ';
        // The file is opened anew for each skipped test, so it must append to keep the earlier
        // lines.
        std::ofstream out(file_, std::ios::app);
        out << test.test_suite_name() << '.' << test.name() << ": " << (reason.empty() ? "(no reason given)" : reason)
            << '\n';
    }

private:
    std::string file_;
};

} // namespace

std::string TakeSourceFileArgument(int& argc, char** argv)
{
    // For "prog test_x --gtest_filter=A*" this returns "test_x" and leaves argc at 2 with the
    // filter as argv[1].
    if (argc < 2 || argv[1][0] == '-' || std::strchr(argv[1], '/'))
        return {};
    std::string name = argv[1];
    for (int i = 1; i < argc; ++i)
        argv[i] = argv[i + 1];   // argv[argc] is the terminating null
    --argc;
    return name;
}

bool SelectTestsOfSourceFile(const std::string& sourceFile)
{
    // Read now, since the flag is overwritten below.
    const std::string userFilter = GTEST_FLAG_GET(filter);
    std::string selection;
    int inFile = 0;
    const ::testing::UnitTest* unit = ::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit->total_test_suite_count(); ++s) {
        const ::testing::TestSuite* suite = unit->GetTestSuite(s);
        for (int t = 0; t < suite->total_test_count(); ++t) {
            const ::testing::TestInfo* test = suite->GetTestInfo(t);
            if (FileStem(test->file()) != sourceFile)
                continue;
            // Counted before the user's filter applies, so a filter that leaves nothing is not
            // mistaken for a file without tests.
            ++inFile;
            const std::string name = std::string(suite->name()) + '.' + test->name();
            if (!FilterMatches(userFilter, name))
                continue;
            if (!selection.empty())
                selection += ':';
            selection += name;
        }
    }
    if (inFile == 0) {
        std::cerr << "No test is written in a file named " << sourceFile << '\n';
        return false;
    }
    // Nothing left after the user's filter: a name no test has, so none runs.
    GTEST_FLAG_SET(filter, selection.empty() ? std::string("-*") : selection);
    return true;
}

std::string SkipFile(const std::string& runName)
{
    const char* folder = std::getenv("BRIMTEK_TEST_SKIPS");
    if (!folder || !*folder)
        return {};
    return std::string(folder) + '/' + runName + ".skipped";
}

// Must run before RUN_ALL_TESTS. GoogleTest's listener list takes ownership of the recorder and
// deletes it.
void RecordSkippedTests(const std::string& runName)
{
    const std::string file = SkipFile(runName);
    if (file.empty())
        return;
    ::testing::UnitTest::GetInstance()->listeners().Append(new SkipRecorder(file));
}

int RunGoogleTests(int& argc, char** argv, const std::string& sourceFile)
{
    ::testing::InitGoogleTest(&argc, argv);
    // A file name without tests ends the program with 1 instead of passing with nothing run.
    if (!sourceFile.empty() && !SelectTestsOfSourceFile(sourceFile))
        return 1;
    std::string runName = sourceFile;
    // A whole run is named after the program: "/build/engine_tests" becomes "engine_tests".
    if (runName.empty()) {
        runName = argv[0];
        if (const auto slash = runName.find_last_of('/'); slash != std::string::npos)
            runName.erase(0, slash + 1);
    }
    RecordSkippedTests(runName);
    return RUN_ALL_TESTS();
}

} // namespace testsupport
