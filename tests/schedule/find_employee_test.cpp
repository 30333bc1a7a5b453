/*
 * Fills a grid with four employee names and checks which row FindEmployeeRow returns for a search
 * text and a row to start after, or -1 when no name matches.
 */
#include "schedule/find_employee.h"

#include "model/tables.h"
#include "program/schedule_grid.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(FindEmployee, NextRowWhoseNameHoldsTheTextRoundToTheFirst) {
    test::TestApp app;
    app.t.SchedEmpCount = 4;
    app.grid.setRowCount(14);
    const QStringList names{u"Smith, Ann B"_s, u"*Jones, Bob "_s, u"Smithers, Cy"_s, u"Brown, Di"_s};
    for (int e = 0; e < names.size(); ++e)
        app.grid.setText(5 + e, 0, names[e]);
    // This text holds "smith" too, so the search from row 7 has to stop at the last of the four
    // employee rows, 8, and come round to 5.
    app.grid.setText(10, 0, u"Smith, Not An Employee Row"_s);  // below the week

    struct Case {
        const char* text;
        int after, row;
    };
    const Case cases[] = {
        {"smith", 0, 5}, {"smith", 5, 7},   {"SMITH", 7, 5},  // round to the first again
        {"jones", 0, 6}, {" Jones ", 6, 6},                   // the only one, found again
        {"*", 0, 6},     {"nobody", 0, -1}, {"", 0, -1},
        {"   ", 0, -1},  {"brown", 99, 8},  // from past the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindEmployeeRow(app.ctx, QLatin1String(c.text), c.after), c.row)
            << c.text << " " << c.after;

    // The names are still in the grid, so it is the count alone that rules them out.
    app.t.SchedEmpCount = 0;
    EXPECT_EQ(FindEmployeeRow(app.ctx, u"smith"_s, 0), -1);
}

}  // namespace
}  // namespace qv
