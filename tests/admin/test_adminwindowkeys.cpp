// The administration windows at the keyboard: Esc closes each of them, and in English
// the password dialog's captions and boxes get the room they need.
#include "BackupWindows.h"
#include "BaseDataTest.h"
#include "Globals.h"
#include "MainForm.h"
#include "OASend.h"
#include "Operators.h"
#include "SysTemReset.h"
#include "SystemLog.h"
#include "TestHelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>

namespace {

class AdminWindowKeys : public testsupport::BaseDataTest {
protected:
    void TearDown() override
    {
        // The language is a global, so it is put back here, where it also happens after a failed
        // assertion; otherwise later windows would come up in English.
        GLanguageFlag = 0;
        BaseDataTest::TearDown();
    }
};

struct WindowCase {
    const char* name;
    // A function instead of a window, because the parameters are built before any fixture has run.
    // The caller owns what it returns.
    std::function<QWidget*()> make;
};

class EscCloses : public AdminWindowKeys, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(EscCloses, TheWindow)
{
    std::unique_ptr<QWidget> w(GetParam().make());
    w->show();
    // Being visible is enough where the platform does not report the window as exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()) || w->isVisible());
    ASSERT_TRUE(w->isVisible());
    w->activateWindow();
    // The key goes where a typed one would, to the focused control, which must let Esc through to
    // its window.
    QWidget* target = w->focusWidget() ? w->focusWidget() : w.get();
    QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible()) << GetParam().name;
}

// F1 in any of them opens the manual at the administration chapter.
TEST_P(EscCloses, F1FindsTheAdministrationChapter)
{
    std::unique_ptr<QWidget> w(GetParam().make());
    EXPECT_EQ(TfrmMain::helpChapterOf(w.get()), QStringLiteral("administration")) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    AdminWindows, EscCloses,
    ::testing::Values(WindowCase{"operators", [] { return static_cast<QWidget*>(new TfrmUserInfo); }},
                      WindowCase{"password", [] { return static_cast<QWidget*>(new TfrmChangePasswoed); }},
                      WindowCase{"backup", [] { return static_cast<QWidget*>(new TfrmBackUp); }},
                      WindowCase{"restore", [] { return static_cast<QWidget*>(new TfrmDataBaseRestore); }},
                      WindowCase{"reset", [] { return static_cast<QWidget*>(new TfrmSysTemReset); }},
                      WindowCase{"log", [] { return static_cast<QWidget*>(new TfrmSystemLog); }},
                      WindowCase{"send", [] { return static_cast<QWidget*>(new TfrmOASend); }},
                      WindowCase{"rights", [] {
                                     // This window needs to know whose rights it edits, so the
                                     // operator is set before it is shown.
                                     auto* w = new TfrmUserRightEdit;
                                     w->strOPN0 = QStringLiteral("001");
                                     w->strOPCode = QStringLiteral("001");
                                     return static_cast<QWidget*>(w);
                                 }}),
    [](const ::testing::TestParamInfo<WindowCase>& i) { return std::string(i.param.name); });

TEST_F(AdminWindowKeys, InEnglishThePasswordDialogShowsItsCaptionsWholeAndRoomyBoxes)
{
    // Set before the dialog is built, so that its captions and layout start out in English.
    GLanguageFlag = 1;
    TfrmChangePasswoed w;
    w.show();
    const QList<QLabel*> labels = w.findChildren<QLabel*>();
    // Without labels the loop below would check nothing.
    ASSERT_GE(labels.size(), 4);
    for (QLabel* l : labels)
        EXPECT_GE(l->width(), l->sizeHint().width()) << s(l->text());
    for (QLineEdit* e : {w.edtOld, w.edtNew, w.edtConfirm}) {
        QTest::keyClicks(e, "a long pass phrase");
        // The least width is that of 16 letters x in the box's own font, so it follows the font in
        // use.
        EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance(QString(16, QLatin1Char('x')))) << s(e->objectName());
    }
}

} // namespace
