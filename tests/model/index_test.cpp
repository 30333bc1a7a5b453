#include "model/index.h"

#include <gtest/gtest.h>

#include <QString>

#include <vector>

namespace qv {
namespace {

// Counts read from a file may be negative or larger than the tables that
// were read: the rows used are those both allow.
TEST(TableIndex, CountsAndIndexesStayInsideTheTable) {
    const std::vector<int> three{10, 20, 30};
    const struct {
        int count;
        size_t size;
    } counts[] = {{-5, 0}, {0, 0}, {2, 2}, {3, 3}, {32767, 3}};
    for (const auto& c : counts) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(SizeIn(three, c.count), c.size);
        EXPECT_EQ(RowsIn(three, c.count), static_cast<int>(c.size));
    }
    for (int i : {-1, 3, 100})
        EXPECT_FALSE(Has(three, i)) << i;
    EXPECT_TRUE(Has(three, 0));
    EXPECT_EQ(ValueAt(three, 2, 0), 30);
    EXPECT_EQ(ValueAt(three, -1, 7), 7);
    EXPECT_EQ(ValueAt(std::vector<QString>{QStringLiteral("Main")}, 1, QString()), QString());
}

}  // namespace
}  // namespace qv
