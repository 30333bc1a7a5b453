#include "shell/command_publish.h"

#include "program/context.h"
#include "reports/week_publish.h"
#include "shell/command_line.h"

#include <QFileInfo>
#include <QTextStream>
#include <QTimeZone>

namespace qv {

int PublishCommand(Context& ctx, const QString& folder, QTextStream& out, QTextStream& err) {
    const Result<PublishedWeek> published =
        PublishWeek(ctx.t, ctx.regional, QFileInfo(folder).absoluteFilePath(),
                    QString::fromUtf8(QTimeZone::systemTimeZoneId()));
    if (!published) {
        QString message = published.error().message();
        message.replace(u'\n', u' ');
        err << "quorvant: " << message << Qt::endl;
        return kExitFailed;
    }
    out << PublishedText(*published) << Qt::endl;
    return kExitOk;
}

}  // namespace qv
