// object.h stands on its own: included first, its ids compare and order.
#include "engine/core/object.h"

#include <gtest/gtest.h>

namespace cb {
namespace {

TEST(SlotId, OrdersByIndexThenGeneration) {
  EXPECT_LT((SlotId{1, 5}), (SlotId{2, 1}));
  EXPECT_LT((SlotId{2, 1}), (SlotId{2, 3}));
  EXPECT_FALSE(SlotId{}.valid());
}

}  // namespace
}  // namespace cb
