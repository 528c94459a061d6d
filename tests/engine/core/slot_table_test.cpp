#include "engine/core/slot_table.h"

#include <gtest/gtest.h>

namespace cb::test {
namespace {

struct Entry {
  SlotId id;
};

TEST(SlotTable, AnOldIdNeverNamesTheEntryThatReusesItsSlot) {
  SlotTable<Entry> table;
  Entry first, second, third;
  first.id = table.Insert(&first);
  second.id = table.Insert(&second);
  EXPECT_EQ(table.Get(first.id), &first);
  EXPECT_EQ(table.Get(second.id), &second);

  // Vacated: absent at once, while the slot is not yet given out again.
  table.Vacate(first.id);
  EXPECT_EQ(table.Get(first.id), nullptr);
  EXPECT_EQ(table.Get(second.id), &second);
  table.Remove(first.id);

  third.id = table.Insert(&third);
  EXPECT_EQ(third.id.index, first.id.index) << "a freed slot is reused";
  EXPECT_NE(third.id.generation, first.id.generation);
  EXPECT_EQ(table.Get(first.id), nullptr);
  EXPECT_EQ(table.Get(third.id), &third);

  // Many rounds through one slot: every earlier id stays absent.
  SlotId earlier = third.id;
  for (int round = 0; round < 100; ++round) {
    table.Remove(third.id);
    third.id = table.Insert(&third);
    EXPECT_EQ(table.Get(earlier), nullptr);
    earlier = third.id;
  }
  EXPECT_EQ(table.Get(SlotId{}), nullptr);
  EXPECT_EQ(table.Get(SlotId{99, 1}), nullptr) << "an index past the table";
}

}  // namespace
}  // namespace cb::test
