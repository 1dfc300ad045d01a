// The start page's small routines: colours in the settings file's colour text, file
// names looked up without regard to case, menu captions without their mnemonics, and
// the frame table the frames and the picture generator share.
#include "FrameTable.h"
#include "StartPageSupport.h"
#include "TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// One colour and its text; each case is used in both directions, writing and reading.
struct StartColorCase {
    QColor color;
    const char* text;
};
// A failing case names itself.
void PrintTo(const StartColorCase& c, std::ostream* os) { *os << c.text; }
class StartColorText : public ::testing::TestWithParam<StartColorCase> {};

TEST_P(StartColorText, WritesNamesAndBgrDigits)
{
    EXPECT_EQ(ColorToText(GetParam().color), QString::fromUtf8(GetParam().text));
}

TEST_P(StartColorText, ReadsBackTheSameColour)
{
    // Compared through rgb(), so only the colour value counts and not how the QColor was built.
    EXPECT_EQ(TextToColor(QString::fromUtf8(GetParam().text)).rgb(), GetParam().color.rgb());
}

// Colours with a name are written by name, the rest as "$00" followed by blue, green and red. The
// last case has three different bytes, 12 34 56 becoming 563412, so any swapped pair shows.
INSTANTIATE_TEST_SUITE_P(
    Colours, StartColorText,
    ::testing::Values(StartColorCase{QColor(0, 0, 0), "clBlack"}, StartColorCase{QColor(255, 255, 255), "clWhite"},
                      StartColorCase{QColor(255, 0, 0), "clRed"}, StartColorCase{QColor(0, 0, 128), "clNavy"},
                      StartColorCase{QColor(0xA6, 0xCA, 0xF0), "clSkyBlue"},
                      // red 0x99, green 0xCC, blue 0xFF: blue is the high byte
                      StartColorCase{QColor(0x99, 0xCC, 0xFF), "$00FFCC99"},
                      StartColorCase{QColor(0x12, 0x34, 0x56), "$00563412"}));

TEST(StartColorTextReading, NamesAnyCaseNumbersAndNonsense)
{
    EXPECT_EQ(TextToColor(QStringLiteral("CLWHITE")), QColor(Qt::white));
    // The low byte is red, so $000000FF and the plain decimal 255 below are the same number and
    // both give pure red.
    EXPECT_EQ(TextToColor(QStringLiteral("$000000FF")), QColor(255, 0, 0));
    EXPECT_EQ(TextToColor(QStringLiteral("255")), QColor(255, 0, 0));
    // Text that cannot be read gives an invalid QColor, which callers can tell from black.
    EXPECT_FALSE(TextToColor(QString()).isValid());
    EXPECT_FALSE(TextToColor(QStringLiteral("clNoSuchColour")).isValid());
    EXPECT_FALSE(TextToColor(QStringLiteral("$FF000005")).isValid());   // a system colour has no fixed value
}

TEST(StartPlainCaption, DropsMnemonics)
{
    // A mnemonic in brackets goes with its brackets, a leading & goes alone, and && becomes one &.
    // Full-width brackets without an & are part of the caption and stay.
    EXPECT_EQ(PlainCaption(QStringLiteral("资料管理(&A)")), QStringLiteral("资料管理"));
    EXPECT_EQ(PlainCaption(QStringLiteral("Data Management(&A)")), QStringLiteral("Data Management"));
    EXPECT_EQ(PlainCaption(QStringLiteral("&File")), QStringLiteral("File"));
    EXPECT_EQ(PlainCaption(QStringLiteral("A && B")), QStringLiteral("A & B"));
    EXPECT_EQ(PlainCaption(QStringLiteral("盘点单（方法一）")), QStringLiteral("盘点单（方法一）"));
}

TEST(StartFindFileCaseless, EveryPartIgnoresCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Image/Dico")));
    QFile f(dir.filePath(QStringLiteral("Image/Dico/Icon.PNG")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The result is spelled as on disk, not as asked for; code that opens the file relies on this
    // where names are case-sensitive.
    const QString expected = dir.filePath(QStringLiteral("Image/Dico/Icon.PNG"));
    // Backslashes work as separators too.
    EXPECT_EQ(FindFileCaseless(dir.path(), QStringLiteral("image\\dico\\icon.png")), expected);
    EXPECT_EQ(FindFileCaseless(dir.path(), QStringLiteral("IMAGE/DICO/ICON.png")), expected);
    // A folder can be the target as well as a file.
    EXPECT_EQ(FindFileCaseless(dir.path(), QStringLiteral("image/Dico")), dir.filePath(QStringLiteral("Image/Dico")));
    // Only case is forgiven: one extra letter in a folder name, like a missing file, gives an
    // empty string.
    EXPECT_TRUE(FindFileCaseless(dir.path(), QStringLiteral("image/DTico")).isEmpty());
    EXPECT_TRUE(FindFileCaseless(dir.path(), QStringLiteral("Image/Dico/missing.png")).isEmpty());
}

TEST(StartFrameTable, FortyFourFramesEverySubFrameExists)
{
    const QList<FrameDef>& frames = TileFrameTable();
    EXPECT_EQ(frames.size(), 44);
    QSet<QString> names;
    for (const FrameDef& f : frames)
        names.insert(QString::fromUtf8(f.className));
    // A set drops duplicates, so 44 names from 44 frames means no class name occurs twice.
    EXPECT_EQ(names.size(), 44);
    for (const FrameDef& f : frames)
        for (const TileDef& t : f.tiles)
            if (*t.subFrame) {
                // Tiles with an empty subFrame are skipped; any other name must be a frame in this
                // same table. The pointer is dereferenced, so a tile without a sub-frame needs ""
                // and not null.
                EXPECT_TRUE(names.contains(QString::fromUtf8(t.subFrame))) << f.className << " " << t.name;
            }
    const FrameDef* help = FindFrameDef(QStringLiteral("TfrmFramHelp"));
    // ASSERT and not EXPECT, because the next line dereferences the pointer.
    ASSERT_NE(help, nullptr);
    // A frame without tiles is a valid entry and is still found by name.
    EXPECT_TRUE(help->tiles.isEmpty());
    const FrameDef* report = FindFrameDef(QStringLiteral("TfrmFramReport"));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(QString::fromUtf8(report->folder), QStringLiteral("BBZX"));
    EXPECT_EQ(report->tiles.size(), 16);
    EXPECT_TRUE(IsLabelTile(QStringLiteral("acJBJXC")));
    EXPECT_FALSE(IsLabelTile(QStringLiteral("NJB")));
}

} // namespace
