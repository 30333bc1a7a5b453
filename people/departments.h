#pragma once

namespace qv {

struct Context;

// DeptNames[i] := settings entry "Dept" + number form of i + 1 ("Dept 1"),
// "Main" when missing, for i = 0 .. DeptCount - 1.
void LoadDepartments(Context& ctx);

}  // namespace qv
