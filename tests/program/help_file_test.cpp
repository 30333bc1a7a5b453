/*
 * Checks how help-file text becomes topics, a keyword index and HTML pages. Bytes mostly go
 * straight to ParseHelpFile, whose result holds either the parsed topics or an error split into
 * what failed and the reason. ReadHelpFile comes in where a path matters: for a missing file and
 * for the help file that ships with the program. An ASSERT on ok() stops a test before it reaches
 * into a result of the wrong kind.
 */
#include "program/help_file.h"

#include "shell/menu_table.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;

// The first line ends in CR LF and the others in LF, so both endings must parse. Topic 1 links
// forward to topic 2, which means links can only be resolved once the whole text is read.
const QByteArray kSmall =
    "; comment\r\n"
    "@contents 2\n"
    "= 1 First\n"
    "@keywords Shifts; cut\n"
    "Line one\n"
    "continues <here> & [[2]].\n"
    "\n"
    "* item [[2|see two]]\n"
    "* missing [[9|nine]]\n"
    "= 2 Contents & more\n"
    "@keywords shifts;  ; Budget\n"
    "Back to [[1]].\n";

TEST(HelpFile, ReadsTopicsKeywordsAndTheContentsTopic) {
    const auto file = ParseHelpFile(kSmall, u"x.hlp"_s);
    ASSERT_TRUE(file.ok()) << file.error().message().toStdString();
    ASSERT_EQ(file->topics.size(), 2U);
    EXPECT_EQ(file->contents, 2);
    EXPECT_EQ(file->topic(1)->title, u"First"_s);
    EXPECT_EQ(file->topic(2)->title, u"Contents & more"_s);
    // The blank entry between the two semicolons of "shifts;  ; Budget" is dropped.
    EXPECT_EQ(file->topic(2)->keywords, (QStringList{u"shifts"_s, u"Budget"_s}));
    EXPECT_EQ(file->topic(3), nullptr);

    // One entry per keyword whatever its case, sorted, topics in file order.
    const auto index = file->index();
    ASSERT_EQ(index.size(), 3U);
    EXPECT_EQ(index[0].first, u"Budget"_s);
    EXPECT_EQ(index[1].first, u"cut"_s);
    EXPECT_EQ(index[2].first, u"Shifts"_s);
    // "Shifts" of topic 1 and "shifts" of topic 2 merge into one entry, which keeps the spelling
    // met first.
    EXPECT_EQ(index[2].second, (std::vector<int>{1, 2}));

    // Without @contents the first topic is the contents.
    EXPECT_EQ(ParseHelpFile("= 7 Only\ntext\n", u"x"_s)->contents, 7);
}

TEST(HelpFile, TopicHtmlEscapesTextAndLinksOnlyToTopicsThatExist) {
    const auto file = ParseHelpFile(kSmall, u"x.hlp"_s);
    ASSERT_TRUE(file.ok());
    const QString html = TopicHtml(*file, *file->topic(1));
    EXPECT_TRUE(html.contains(u"<h2>First</h2>"_s)) << html.toStdString();
    // The two source lines join with a space, and a link without a label takes the title of its
    // target, escaped like other text.
    EXPECT_TRUE(html.contains(
        u"<p>Line one continues &lt;here&gt; &amp; <a href=\"topic:2\">Contents &amp; more</a>.</p>"_s))
        << html.toStdString();
    EXPECT_TRUE(
        html.contains(u"<ul>\n<li>item <a href=\"topic:2\">see two</a></li>\n<li>missing nine</li>\n</ul>"_s))
        << html.toStdString();
    EXPECT_FALSE(html.contains(u"topic:9"_s));
}

TEST(HelpFile, RefusesMalformedFilesNamingTheLine) {
    struct Case {
        const char* data;
        const char* reason;
    };
    const Case cases[] = {
        {"", "It holds no topics."},
        {"; only a comment\n", "It holds no topics."},
        {"text first\n= 1 T\n", "Line 1: Text before the first topic."},
        {"@keywords a\n= 1 T\n", "Line 1: Keywords outside a topic."},
        {"= x Title\n", "Line 1: A topic needs a number."},
        {"= -1 Title\n", "Line 1: A topic needs a number."},
        {"= 1 A\n= 2 B\n= 1 C\n", "Line 3: Topic 1 is there twice."},
        {"@contents 5\n= 1 A\n", "Line 1: There is no topic 5."},
        {"@contents\n= 1 A\n", "Line 1: @contents needs a topic number."},
    };
    for (const Case& c : cases) {
        const auto file = ParseHelpFile(QByteArray(c.data), u"bad.hlp"_s);
        ASSERT_FALSE(file.ok()) << c.data;
        EXPECT_EQ(file.error().what, u"Cannot read help file bad.hlp"_s);
        EXPECT_EQ(file.error().reason, QLatin1String(c.reason)) << c.data;
    }
}

TEST(HelpFile, ReadingAMissingOrOversizedFileNamesIt) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(u"quorvant.hlp"_s);
    const auto none = ReadHelpFile(missing);
    ASSERT_FALSE(none.ok());
    EXPECT_TRUE(none.error().what.contains(missing));
    EXPECT_FALSE(none.error().reason.isEmpty());

    // One byte over the limit is enough, and since the parser checks the size itself no such file
    // has to be written.
    const auto big = ParseHelpFile(QByteArray(kMaxHelpFileSize + 1, 'a'), u"big.hlp"_s);
    ASSERT_FALSE(big.ok());
    EXPECT_EQ(big.error().reason, u"The file is too large."_s);
}

// The help file the program ships must have a topic for every topic number
// the menus open with F1.
TEST(HelpFile, ShippedFileHasEveryMenuTopic) {
    const QString path = QStringLiteral(QV_SOURCE_DIR "/data/quorvant.hlp");
    const auto file = ReadHelpFile(path);
    ASSERT_TRUE(file.ok()) << file.error().message().toStdString();
    for (const MenuDef& menu : MainMenus()) {
        for (const MenuItemDef& item : menu.items) {
            // A topic number of 0 means the item has no help topic to look up.
            if (item.helpTopic)
                EXPECT_NE(file->topic(item.helpTopic), nullptr) << item.name.toStdString();
        }
    }
    EXPECT_NE(file->topic(62), nullptr);  // the Change Times dialog
    EXPECT_FALSE(file->index().empty());
}

}  // namespace
}  // namespace qv
