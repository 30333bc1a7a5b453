#pragma once

#include <QProcessEnvironment>

namespace qv {

// Puts the program's filter in front of the handler of Qt's messages for the
// whole run: Qt's note that XDG_RUNTIME_DIR is not set is dropped (Qt Gui
// looks there for a sandbox's mark at every start, and the folder it falls
// back on serves), every other message goes on as before.
void FilterQtMessages();

// While it lives, Qt's messages are held back. A fatal one, which Qt gives
// when no platform can show the windows (no display, or one that cannot be
// reached), ends the program with exit status 1 and one line on standard
// error saying why, in place of Qt's abort and its page of advice. At its
// end the messages held go on in their order. Needs FilterQtMessages first.
class HeldStartMessages {
public:
    explicit HeldStartMessages(const QProcessEnvironment& env);
    ~HeldStartMessages();
    HeldStartMessages(const HeldStartMessages&) = delete;
    HeldStartMessages& operator=(const HeldStartMessages&) = delete;
};

}  // namespace qv
