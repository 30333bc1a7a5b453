/*
 * Plays back answers that a test queued beforehand and records the calls made, so code that
 * prompts, prints or draws runs with no user and no printer. A dialog method notes the call, then
 * takes the front of its queue; an empty queue adds a gtest failure without stopping the test and
 * returns a fallback. Open, save and folder dialogs share one queue, so paths must be queued in
 * the order the dialogs appear.
 */
#include "support/scripted.h"

#include <gtest/gtest.h>

namespace qv::test {

int ScriptedPrompts::messageBox(const QString& text, int style, const QString& title) {
    asked.push_back({text, style, title});
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected message box: " << text.toStdString();
        switch (Msg::Buttons(style)) {
            case Msg::OkCancel:
                return Msg::DefaultButton(style) == 1 ? Msg::IdCancel : Msg::IdOk;
            case Msg::YesNoCancel:
            case Msg::YesNo:
                return Msg::DefaultButton(style) == 1 ? Msg::IdNo : Msg::IdYes;
            default:
                return Msg::IdOk;
        }
    }
    const int reply = answers_.front();
    answers_.pop_front();
    return reply;
}

std::optional<QString> ScriptedPrompts::openFile(const FileDialogOptions& options) {
    fileDialogs.push_back(options);
    if (files_.empty()) {
        ADD_FAILURE() << "unexpected open dialog";
        return std::nullopt;
    }
    // A queued nullopt is used up like a path and, unlike an empty queue, does not fail the test.
    auto f = files_.front();
    files_.pop_front();
    return f;
}

std::optional<QString> ScriptedPrompts::saveFile(const FileDialogOptions& options) {
    fileDialogs.push_back(options);
    if (files_.empty()) {
        ADD_FAILURE() << "unexpected save dialog";
        return std::nullopt;
    }
    auto f = files_.front();
    files_.pop_front();
    return f;
}

std::optional<int> ScriptedPrompts::printDialog() {
    ++printDialogs;
    if (prints_.empty()) {
        ADD_FAILURE() << "unexpected print dialog";
        return std::nullopt;
    }
    auto p = prints_.front();
    prints_.pop_front();
    return p;
}

double FixedRandom::next() {
    if (values_.empty())
        return 0;
    // With two values the third call has pos_ 2, capped to index 1. The empty case has to return
    // first, since size() - 1 would wrap around.
    const double v = values_[std::min(pos_, values_.size() - 1)];
    ++pos_;
    return v;
}

void RecordingPrintTarget::setFont(const QString& face, double points, bool bold) {
    calls << QStringLiteral("font %1 %2%3")
                 .arg(face)
                 .arg(points)
                 .arg(bold ? QStringLiteral(" bold") : QString());
}

void RecordingPrintTarget::drawText(int x, int y, const QString& text) {
    calls << QStringLiteral("text %1 %2 %3").arg(x).arg(y).arg(text);
}

void RecordingPrintTarget::drawLine(int x1, int y1, int x2, int y2) {
    calls << QStringLiteral("line %1 %2 %3 %4").arg(x1).arg(y1).arg(x2).arg(y2);
}

Status RecordingPrintTarget::endDoc() {
    // Recorded before failWith is looked at, so a failing job is still closed for jobs().
    calls << QStringLiteral("end");
    if (failWith.isEmpty())
        return {};
    return Error{QStringLiteral("Cannot print"), failWith};
}

std::vector<QStringList> RecordingPrintTarget::jobs() const {
    std::vector<QStringList> out(1);
    for (const QString& c : calls) {
        out.back() << c;
        if (c == QLatin1String("end"))
            out.emplace_back();
    }
    // The last list is the one opened after the latest end, so it is dropped: text, end, text
    // gives one job of two lines, and no calls give no job.
    out.pop_back();
    return out;
}

std::optional<PrintChoice> ScriptedPrinter::printDialog() {
    ++dialogs;
    if (choices_.empty()) {
        ADD_FAILURE() << "unexpected print dialog";
        return std::nullopt;
    }
    auto c = choices_.front();
    choices_.pop_front();
    return c;
}

bool ScriptedPrinter::preview(const PrintLayout& layout) {
    layout(previewed, [](int) { return true; });
    if (previewAnswers_.empty()) {
        ADD_FAILURE() << "unexpected preview";
        return false;
    }
    const bool print = previewAnswers_.front();
    previewAnswers_.pop_front();
    return print;
}

void ScriptedPrinter::abortDoc() {
    ++aborts;
    // This is not an end, so jobs() counts it, and what was drawn since the last end, towards the
    // next job that ends.
    target_.calls << QStringLiteral("abort");
}

Status ScriptedPrinter::finish() {
    ++finishes;
    return {};
}

bool ScriptedPrinter::progress(int percent) {
    progressSeen.push_back(percent);
    // With stopAt 3 the first two calls answer true, the third and later ones false.
    return stopAt == 0 || static_cast<int>(progressSeen.size()) < stopAt;
}

}  // namespace qv::test
