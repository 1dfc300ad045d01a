#pragma once
// A window test runs an action as the clerk's click would and fails when the action
// did not run (disabled, or refused for want of the right): a step that silently did
// nothing would otherwise let the assertions after it test nothing.
#include <QTest>

#include <string>

namespace testsupport {

inline void ExpectActionRan(bool ran, const char* action, const char* file, int line)
{
    if (!ran)
        QTest::qFail((std::string(action) + " did not run").c_str(), file, line);
}

} // namespace testsupport

#define RUN_ACTION(action) ::testsupport::ExpectActionRan((action)->run(), #action, __FILE__, __LINE__)
