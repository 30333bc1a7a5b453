/*
 * Publishes one week as a web page with calendars: the session opens WEEK.sch, then PublishCommand
 * has the folder written and reports the result or the reason it failed.
 */
#include "shell/command_publish.h"

#include "program/context.h"
#include "reports/week_publish.h"
#include "shell/command_line.h"

#include <QFileInfo>
#include <QTextStream>
#include <QTimeZone>

namespace qv {

int PublishCommand(Context& ctx, const QString& folder, QTextStream& out, QTextStream& err) {
    // The folder is made absolute against the working directory, and the system's time zone goes
    // along by its ID, which Qt gives as bytes.
    const Result<PublishedWeek> published =
        PublishWeek(ctx.t, ctx.regional, QFileInfo(folder).absoluteFilePath(),
                    QString::fromUtf8(QTimeZone::systemTimeZoneId()));
    if (!published) {
        err << "quorvant: " << OneLine(published.error().message()) << Qt::endl;
        return kExitFailed;
    }
    out << PublishedText(*published) << Qt::endl;
    return kExitOk;
}

CommandSpec PublishSpec() {
    return {.name = "publish",
            .files = 1,
            .fileName = "WEEK.sch",
            .options = {{"-o", true, true}},
            .usage = {"publish WEEK.sch -o FOLDER"},
            .help = {"the week as a web page, FOLDER/index.html, with", "each employee's calendar beside it"},
            .run = [](CommandSession& s) {
                // The week has to be open first, as PublishCommand works on the tables in the
                // Context.
                if (!s.openWeek(s.inv().files.value(0)))
                    return kExitFailed;
                return PublishCommand(s.ctx(), s.inv().value(QStringLiteral("-o")), s.out(), s.err());
            }};
}

}  // namespace qv
