#pragma once

#include <QString>

namespace qv {

struct Context;

// The grid row of the next employee of the week, after row afterRow and
// round to the first again, whose name cell contains text (case, blanks
// around it and the other-department "*" aside); -1 when none does or text
// is blank.
int FindEmployeeRow(const Context& ctx, const QString& text, int afterRow);

}  // namespace qv
