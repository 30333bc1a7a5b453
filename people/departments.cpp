#include "people/departments.h"

#include "model/number_text.h"
#include "model/tables.h"
#include "program/context.h"
#include "program/settings_file.h"

#include <algorithm>

namespace qv {

void LoadDepartments(Context& ctx) {
    Tables& t = ctx.t;
    t.DeptNames.assign(static_cast<size_t>(std::max(t.DeptCount, 0)), QString());
    for (int i = 0; i < t.DeptCount; ++i)
        t.DeptNames[static_cast<size_t>(i)] =
            ctx.settings.ReadINIString(QStringLiteral("Dept") + NumberForm(i + 1), QStringLiteral("Main"));
}

}  // namespace qv
