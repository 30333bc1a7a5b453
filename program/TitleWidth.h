#pragma once

class QDialog;

namespace qv {

// Keeps dialog at least as wide as its caption needs in a window manager's
// title bar: the text in the title font and room for the frame's icon and
// buttons. Fixed dialogs grow to that width too. It holds from the first
// show on, through later layout changes and new captions.
void FitTitle(QDialog* dialog);

}  // namespace qv
