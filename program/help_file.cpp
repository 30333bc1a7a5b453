/*
 * Turns the text of a help file into topics, and a topic into HTML. ReadHelpFile loads the bytes
 * and hands them to ParseHelpFile, which goes through them line by line and stops at the first
 * error. The HelpFile it returns has at least one topic, no topic number twice, and a contents
 * number that names one of its topics. Links are resolved only when TopicHtml renders a topic
 * through Inline, so a link to an absent topic does not stop the file from loading.
 */
#include "program/help_file.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace qv {

namespace {

Error LineError(const QString& name, int line, const QString& reason) {
    return Error{QStringLiteral("Cannot read help file %1").arg(name),
                 QStringLiteral("Line %1: %2").arg(line).arg(reason)};
}

// A topic number: decimal digits only, so "1e3" or "+5" are refused.
bool ParseNumber(const QString& text, int& number) {
    // Nine digits give at most 999999999, which fits an int, so toInt below cannot overflow.
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (QChar c : text) {
        // isDigit also accepts the digits of other scripts; these lie above '9', so the second
        // test leaves 0 to 9.
        if (!c.isDigit() || c.unicode() > '9')
            return false;
    }
    number = text.toInt();
    return true;
}

QString Inline(const HelpFile& file, const QString& text) {
    // Group 1 is the number, group 2 the label up to the next "]". A number of ten digits does not
    // match and stays in the text as written.
    static const QRegularExpression link(QStringLiteral(R"(\[\[(\d{1,9})(?:\|([^\]]*))?\]\])"));
    QString html;
    qsizetype pos = 0;
    for (auto it = link.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        // Text between links and labels are escaped piece by piece, after matching, so only the
        // anchor tags added here act as markup.
        html += text.mid(pos, m.capturedStart() - pos).toHtmlEscaped();
        const int number = m.captured(1).toInt();
        const HelpTopic* target = file.topic(number);
        QString label = m.captured(2);
        if (label.isEmpty())
            label = target ? target->title : m.captured(1);
        if (target)
            html += QStringLiteral("<a href=\"topic:%1\">%2</a>").arg(number).arg(label.toHtmlEscaped());
        else
            html += label.toHtmlEscaped();
        pos = m.capturedEnd();
    }
    html += text.mid(pos).toHtmlEscaped();
    return html;
}

}  // namespace

// The pointer leads into topics and holds only until that vector is changed.
const HelpTopic* HelpFile::topic(int number) const {
    for (const HelpTopic& t : topics) {
        if (t.number == number)
            return &t;
    }
    return nullptr;
}

std::vector<std::pair<QString, std::vector<int>>> HelpFile::index() const {
    // The case-folded key both merges and sorts. "Week" in topic 3 and "week" in topic 7 give one
    // entry, spelled "Week" as first met, with topics 3 and 7.
    QMap<QString, std::pair<QString, std::vector<int>>> byKey;
    for (const HelpTopic& t : topics) {
        for (const QString& k : t.keywords) {
            auto& entry = byKey[k.toCaseFolded()];
            if (entry.first.isEmpty())
                entry.first = k;
            if (std::find(entry.second.begin(), entry.second.end(), t.number) == entry.second.end())
                entry.second.push_back(t.number);
        }
    }
    std::vector<std::pair<QString, std::vector<int>>> out;
    out.reserve(static_cast<size_t>(byKey.size()));
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
        out.push_back(it.value());
    return out;
}

Result<HelpFile> ParseHelpFile(const QByteArray& data, const QString& name) {
    if (data.size() > kMaxHelpFileSize)
        return Error{QStringLiteral("Cannot read help file %1").arg(name),
                     QStringLiteral("The file is too large.")};
    HelpFile file;
    // ParseNumber yields nothing negative, so -1 can stand for "no @contents line". With several
    // such lines the last one counts.
    int contents = -1;
    int contentsLine = 0;
    QSet<int> numbers;
    const QStringList lines = QString::fromUtf8(data).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const int lineNo = i + 1;
        if (line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1String("= "))) {
            const QString rest = line.mid(2).trimmed();
            // For "= 76 New Schedule" rest is "76 New Schedule" and blank is 2, giving number 76
            // and title "New Schedule". With "= 76" alone blank is -1 and the title stays empty.
            const qsizetype blank = rest.indexOf(QLatin1Char(' '));
            HelpTopic t;
            if (!ParseNumber(blank < 0 ? rest : rest.left(blank), t.number))
                return LineError(name, lineNo, QStringLiteral("A topic needs a number."));
            if (numbers.contains(t.number))
                return LineError(name, lineNo, QStringLiteral("Topic %1 is there twice.").arg(t.number));
            numbers.insert(t.number);
            t.title = blank < 0 ? QString() : rest.mid(blank + 1).trimmed();
            file.topics.push_back(std::move(t));
            continue;
        }
        if (line.startsWith(QLatin1String("@contents"))) {
            if (!ParseNumber(line.mid(9).trimmed(), contents))
                return LineError(name, lineNo, QStringLiteral("@contents needs a topic number."));
            contentsLine = lineNo;
            continue;
        }
        if (line.startsWith(QLatin1String("@keywords"))) {
            if (file.topics.empty())
                return LineError(name, lineNo, QStringLiteral("Keywords outside a topic."));
            // Empty pieces, as from "new;;week", are skipped, and several @keywords lines of one
            // topic add up.
            for (const QString& k : line.mid(9).split(QLatin1Char(';'))) {
                if (!k.trimmed().isEmpty())
                    file.topics.back().keywords << k.trimmed();
            }
            continue;
        }
        if (file.topics.empty()) {
            if (!line.trimmed().isEmpty())
                return LineError(name, lineNo, QStringLiteral("Text before the first topic."));
            continue;
        }
        // Blank lines are kept too: TopicHtml needs them to tell where a paragraph or list ends.
        file.topics.back().lines << line;
    }
    if (file.topics.empty())
        return Error{QStringLiteral("Cannot read help file %1").arg(name),
                     QStringLiteral("It holds no topics.")};
    // Checked only after the loop, because @contents may stand above the topic it names;
    // contentsLine lets the error still point at the right line.
    if (contents >= 0 && !file.topic(contents))
        return LineError(name, contentsLine, QStringLiteral("There is no topic %1.").arg(contents));
    file.contents = contents >= 0 ? contents : file.topics.front().number;
    return file;
}

Result<HelpFile> ReadHelpFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("Cannot open help file %1").arg(path), f.errorString()};
    if (f.size() > kMaxHelpFileSize)
        return Error{QStringLiteral("Cannot read help file %1").arg(path),
                     QStringLiteral("The file is too large.")};
    // One byte beyond the limit is enough for ParseHelpFile to refuse a file that grew after the
    // size check, instead of parsing a cut-off text.
    const QByteArray data = f.read(kMaxHelpFileSize + 1);
    if (f.error() != QFileDevice::NoError)
        return Error{QStringLiteral("Cannot read help file %1").arg(path), f.errorString()};
    return ParseHelpFile(data, path);
}

QString TopicHtml(const HelpFile& file, const HelpTopic& topic) {
    QString html = QStringLiteral("<h2>%1</h2>\n").arg(topic.title.toHtmlEscaped());
    // Lines are joined here first and go through Inline as a whole, so a link whose label runs
    // over a line end is still found.
    QString paragraph;
    bool inList = false;
    auto endParagraph = [&] {
        if (!paragraph.isEmpty())
            html += QStringLiteral("<p>%1</p>\n").arg(Inline(file, paragraph));
        paragraph.clear();
    };
    auto endList = [&] {
        if (inList)
            html += QStringLiteral("</ul>\n");
        inList = false;
    };
    for (const QString& raw : topic.lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) {
            endParagraph();
            endList();
        } else if (line.startsWith(QLatin1String("* "))) {
            endParagraph();
            if (!inList)
                html += QStringLiteral("<ul>\n");
            inList = true;
            html += QStringLiteral("<li>%1</li>\n").arg(Inline(file, line.mid(2)));
        } else {
            // Text ends an open list and an item ends an open paragraph, so the two are never open
            // together. An item is therefore one line long; text below it starts a paragraph.
            endList();
            if (!paragraph.isEmpty())
                paragraph += QLatin1Char(' ');
            paragraph += line;
        }
    }
    // The last line need not be blank, so whatever is still open is closed here.
    endParagraph();
    endList();
    return html;
}

}  // namespace qv
