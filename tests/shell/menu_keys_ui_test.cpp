#include "shell/MDIMain.h"

#include "support/UiTestApp.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

#include <gtest/gtest.h>

#include <map>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;

// Two items of one menu with one access key take turns under it instead of
// running. "Print &Employee List..." and "&Exit" are both the program's own
// texts, which stand as they are.
TEST(MenuKeysUi, NoMenuHasTwoItemsWithOneAccessKey) {
    test::UiTestApp ui;
    const QSet<QString> shared{u"Print &Employee List...|&Exit"_s};
    std::vector<QMenu*> menus;
    QStringList bar;
    for (QAction* a : ui.main.menuBar()->actions()) {
        bar << a->text();
        if (a->menu())
            menus.push_back(a->menu());
    }
    const auto clashes = [&shared](const QString& where, const QList<QAction*>& actions) {
        std::map<QKeySequence, QString> seen;
        for (QAction* a : actions) {
            if (a->isSeparator())
                continue;
            const QKeySequence key = QKeySequence::mnemonic(a->text());
            if (key.isEmpty())
                continue;
            const auto [at, fresh] = seen.emplace(key, a->text());
            if (!fresh && !shared.contains(at->second + u'|' + a->text()))
                ADD_FAILURE() << where.toStdString() << ": " << at->second.toStdString() << " and "
                              << a->text().toStdString();
        }
    };
    clashes(u"the menu bar"_s, ui.main.menuBar()->actions());
    ASSERT_EQ(menus.size(), 6u) << bar.join(u' ').toStdString();
    for (QMenu* menu : menus)
        clashes(menu->title(), menu->actions());
}

}  // namespace
}  // namespace qv
