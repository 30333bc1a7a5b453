#pragma once

#include "model/result.h"

#include <QString>

#include <optional>

namespace qv {

// Message box styles and answers, as the platform numbers them.
namespace Msg {
inline constexpr int OkOnly = 0;
inline constexpr int OkCancel = 1;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int Stop = 16;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
inline constexpr int DefaultButton2 = 256;
inline constexpr int DefaultButton3 = 512;

inline constexpr int IdOk = 1;
inline constexpr int IdCancel = 2;
inline constexpr int IdYes = 6;
inline constexpr int IdNo = 7;

inline int Buttons(int style) {
    return style & 0x0F;
}
inline int Icon(int style) {
    return style & 0xF0;
}
inline int DefaultButton(int style) {
    return (style & 0xF00) >> 8;
}  // 0-based
}  // namespace Msg

// What a file dialog is set up with. The filter is in the old "text|pattern"
// pairs form, e.g. "Schedules (*.sch)|*.SCH|All Files (*.*)|*.*".
struct FileDialogOptions {
    QString title;
    QString filter;
    QString defaultExt;  // without the dot
    QString fileName;    // the name the dialog starts with
    QString folder;      // where it starts; empty for the last folder used
};

// The questions and choices put to the user. The UI implements it with real
// dialogs; tests answer from a script.
class Prompts {
public:
    virtual ~Prompts() = default;
    // Shows text (lines separated by "\r") with the style's buttons and icon;
    // an empty title shows the program title. Returns Msg::IdOk, IdYes ...
    virtual int messageBox(const QString& text, int style, const QString& title = {}) = 0;
    // A path, or nothing when the user cancelled.
    virtual std::optional<QString> openFile(const FileDialogOptions& options) = 0;
    virtual std::optional<QString> saveFile(const FileDialogOptions& options) = 0;
    // A folder to write into (its title and starting folder from options),
    // or nothing when the user cancelled; there is none to choose by default.
    virtual std::optional<QString> chooseFolder(const FileDialogOptions& options) {
        (void)options;
        return std::nullopt;
    }
    // The number of copies, or nothing when the user cancelled.
    virtual std::optional<int> printDialog() = 0;
};

// How every window and command shows an error: its message with the warning
// sign. The file commands break the lines with "\r", as their own messages do.
inline void ShowError(Prompts& prompts, const Error& error, QChar lineBreak = u'\n') {
    prompts.messageBox(error.message(lineBreak), Msg::Exclamation);
}

}  // namespace qv
