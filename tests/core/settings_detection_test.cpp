/*
 * Tests decodeDetection and slotCode on built replies. reply() lays slot bytes after three fixed
 * leading bytes in a zero-filled buffer of kDetectionReplyLength. detected() decodes it, failing
 * the test and returning a default Detection when a fault comes back. Each slot is a bit mask of
 * the cylinders fired at that step, with bit 0 as cylinder 1. The tests check the type entry,
 * order string, cylinder count, firing order and the 19 values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "config/injection_detection.h"

using namespace config;

namespace {

// A reply with the given slots after three leading bytes, twelve bytes long.
std::vector<std::uint8_t> reply(std::vector<std::uint8_t> slots) {
  std::vector<std::uint8_t> bytes(kDetectionReplyLength, 0);
  bytes[0] = 0x29;
  bytes[1] = 0x79;
  bytes[2] = 0x1F;
  // Slots past the buffer's end are dropped, and missing ones stay 0, which ends the record.
  std::copy_n(slots.begin(), std::min(slots.size(), bytes.size() - 3), bytes.begin() + 3);
  return bytes;
}

Detection detected(std::vector<std::uint8_t> slots) {
  const auto bytes = reply(std::move(slots));
  const auto outcome = decodeDetection(bytes);
  // EXPECT rather than ASSERT because the helper returns a value; a failed decode still yields a
  // default Detection.
  EXPECT_TRUE(std::holds_alternative<Detection>(outcome));
  return std::holds_alternative<Detection>(outcome) ? std::get<Detection>(outcome) : Detection{};
}

using Values = std::array<double, kDetectionValues>;

}  // namespace

TEST(SettingsDetection, SlotCodesListCylindersInAscendingOrder) {
  struct Case {
    std::uint8_t slot;
    long code;
  };
  // Each set bit becomes its cylinder's digit, lowest first: 0x09 has bits 0 and 3, so 14; 0x80
  // gives 8 and 0 gives 0.
  for (const Case& c : {Case{0x09, 14}, Case{0x06, 23}, Case{0x0F, 1234}, Case{0x00, 0},
                        Case{0x80, 8}, Case{0xFF, 12345678}})
    EXPECT_EQ(slotCode(c.slot), c.code) << int{c.slot};
}

TEST(SettingsDetection, SequentialFourCylinders) {
  const Detection d = detected({0x01, 0x04, 0x08, 0x02, 0x00});
  EXPECT_EQ(d.typeEntry, 0);
  EXPECT_EQ(d.order, "1-3-4-2");
  EXPECT_EQ(d.cylinderCount, 4);
  EXPECT_EQ(d.firingOrder, (std::vector<int>{1, 3, 4, 2}));
  // Values 0-7 are 255 minus the mask of the cylinder that fires next (cylinder 1 before cylinder
  // 3: 255 - 4 = 251), and unused ones are 255. Values 8-11 are 32768 plus twice each cylinder's
  // own mask (32770 for cylinder 1).
  const Values expected{251,   254,   247, 253, 255, 255, 255, 255,  32770, 32772,
                        32776, 32784, 0,   0,   0,   0,   0,   6336, 35200};
  EXPECT_EQ(d.values, expected);
}

TEST(SettingsDetection, PairsAndAllTogether) {
  const Detection pairs = detected({0x09, 0x06, 0x00});
  EXPECT_EQ(pairs.typeEntry, 1);
  EXPECT_EQ(pairs.order, "14-23");
  EXPECT_EQ(pairs.cylinderCount, 4);
  const Values pairValues{253, 254, 255, 255, 255, 255, 255, 255,  18, 12,
                          0,   0,   0,   0,   0,   0,   0,   6272, 128};
  EXPECT_EQ(pairs.values, pairValues);

  const Detection all = detected({0x0F, 0x00});
  EXPECT_EQ(all.typeEntry, 2);
  EXPECT_EQ(all.order, "1234");
  EXPECT_EQ(all.cylinderCount, 4);
  const Values allValues{255, 0, 0, 0, 0, 0, 0, 0, 16414, 0, 0, 0, 0, 0, 0, 0, 0, 2176, 0};
  EXPECT_EQ(all.values, allValues);
}

TEST(SettingsDetection, RecordStartingAtAnotherCylinderKeepsTheWholeOrder) {
  // The same engine as 1-3-4-2, recorded from cylinder 3 on.
  const Detection d = detected({0x04, 0x08, 0x02, 0x01, 0x00});
  EXPECT_EQ(d.order, "3-4-2-1");
  EXPECT_EQ(d.firingOrder, (std::vector<int>{3, 4, 2, 1}));
  const Detection fromOne = detected({0x01, 0x04, 0x08, 0x02, 0x00});
  // Rotating the record leaves each cylinder's successor unchanged, so every value matches the
  // record from cylinder 1.
  EXPECT_EQ(d.values, fromOne.values);

  const Detection pairs = detected({0x06, 0x09, 0x00});
  EXPECT_EQ(pairs.typeEntry, 1);
  EXPECT_EQ(pairs.values[0], 253);
  EXPECT_EQ(pairs.values[1], 254);
  EXPECT_EQ(pairs.values[8], 18);
}

TEST(SettingsDetection, EightFullSlotsEndAfterTheEighth) {
  // Eight cylinders, 1-8-4-3-6-5-7-2: the last wraps round to the first.
  const Detection eight = detected({0x01, 0x80, 0x08, 0x04, 0x20, 0x10, 0x40, 0x02});
  EXPECT_EQ(eight.order, "1-8-4-3-6-5-7-2");
  EXPECT_EQ(eight.cylinderCount, 8);
  EXPECT_EQ(eight.values[1], 254);        // 2 -> 1
  EXPECT_EQ(eight.values[0], 255 - 128);  // 1 -> 8
  EXPECT_EQ(eight.values[15], 32768 + 0x80 * 2);

  // Four cylinders recorded twice over: each cylinder counts once, so the
  // sums stay what one turn of the order gives.
  const Detection twice = detected({0x01, 0x04, 0x08, 0x02, 0x01, 0x04, 0x08, 0x02});
  EXPECT_EQ(twice.order, "1-3-4-2-1-3-4-2");
  EXPECT_EQ(twice.values, detected({0x01, 0x04, 0x08, 0x02, 0x00}).values);

  // An empty eighth slot is shown as a final 0.
  const Detection seven = detected({0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x00});
  EXPECT_EQ(seven.order, "1-2-3-4-5-6-7-0");
  EXPECT_EQ(seven.values[6], 254);  // 7 -> 1
}

TEST(SettingsDetection, NoResultKeepsThePreviousOne) {
  // An empty record gives NoCylinder and a five-byte reply gives ShortReply. Bytes past the reply
  // length are ignored, so the longer reply still decodes.
  EXPECT_EQ(std::get<DetectionFault>(decodeDetection(reply({}))), DetectionFault::NoCylinder);
  const std::vector<std::uint8_t> shortReply{0x29, 0x79, 0x1F, 0x01, 0x04};
  EXPECT_EQ(std::get<DetectionFault>(decodeDetection(shortReply)), DetectionFault::ShortReply);
  std::vector<std::uint8_t> longReply = reply({0x09, 0x06});
  longReply.push_back(0xFF);
  EXPECT_EQ(std::get<Detection>(decodeDetection(longReply)).order, "14-23");
}
