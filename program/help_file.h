#pragma once

#include "model/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace qv {

// The program's help pages, kept in one UTF-8 text file:
//
//   ; a comment line
//   @contents 1                 (optional: the contents topic, else the first)
//   = 76 New Schedule           (a topic: number and title)
//   @keywords new schedule; week, new
//   Paragraph text, which may link to [[53]] or [[53|another topic]].
//   * a list item
//
// Paragraphs are separated by blank lines.
struct HelpTopic {
    int number = 0;
    QString title;
    QStringList keywords;
    QStringList lines;  // the body as written, blank lines included
};

struct HelpFile {
    std::vector<HelpTopic> topics;
    int contents = 0;

    const HelpTopic* topic(int number) const;
    // Every keyword with the topics that list it, sorted without regard to
    // case; topics in file order.
    std::vector<std::pair<QString, std::vector<int>>> index() const;
};

inline constexpr qint64 kMaxHelpFileSize = qint64{4} * 1024 * 1024;

// Reads a help file; name is used in error messages.
Result<HelpFile> ParseHelpFile(const QByteArray& data, const QString& name);
Result<HelpFile> ReadHelpFile(const QString& path);

// A topic as HTML for the viewer: the title as a heading, paragraphs, lists,
// links as "topic:N" anchors (a link to a missing topic is plain text).
QString TopicHtml(const HelpFile& file, const HelpTopic& topic);

}  // namespace qv
