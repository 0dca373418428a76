/*
 * Checks how serial device entries become a port map whose index n is COM n+1: index 0 prints as
 * COM1 and index 2 as COM3. orderedPortMap puts the entries flagged true first and the rest after,
 * each group by the number in its name, and keeps at most 18. portMapFromList takes a comma list
 * in its given order, with empty fields leaving numbers unused. describePortMap prints only the
 * used numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/port_map.h"

using platform::PortMap;
using platform::SerialDeviceEntry;

TEST(PortMap, AUsbCableIsCom1EvenBehindThirtyTwoSerialNodes) {
  std::vector<SerialDeviceEntry> found;
  // The nodes go in from ttyS31 down to ttyS0, so the order must come from the numbers and not
  // from arrival; only 18 fit, so ttyS17 to ttyS31 are dropped once the adapter takes COM1.
  for (int n = 31; n >= 0; --n) found.push_back({"/dev/ttyS" + std::to_string(n), false});
  found.push_back({"/dev/ttyUSB0", true});
  const PortMap map = platform::orderedPortMap(found);
  ASSERT_EQ(map.size(), 18u);
  EXPECT_EQ(map[0], "/dev/ttyUSB0");
  EXPECT_EQ(map[1], "/dev/ttyS0");
  EXPECT_EQ(map[17], "/dev/ttyS16");
}

TEST(PortMap, AdaptersFirstThenTheRestEachInNumberOrder) {
  struct Case {
    const char* what;
    std::vector<SerialDeviceEntry> found;
    PortMap expected;
  };
  const Case cases[] = {
      {"nothing", {}, {}},
      {"numbers count, not text",
       {{"/dev/ttyUSB10", true}, {"/dev/ttyS1", false}, {"/dev/ttyUSB2", true}},
       {"/dev/ttyUSB2", "/dev/ttyUSB10", "/dev/ttyS1"}},
      {"ACM and USB adapters before the serial ports",
       {{"/dev/ttyS0", false}, {"/dev/ttyACM0", true}, {"/dev/ttyUSB0", true}},
       {"/dev/ttyACM0", "/dev/ttyUSB0", "/dev/ttyS0"}},
      {"a device without a number",
       {{"/dev/rfcomm", false}, {"/dev/ttyS3", false}},
       {"/dev/rfcomm", "/dev/ttyS3"}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::orderedPortMap(c.found), c.expected) << c.what;
}

TEST(PortMap, AListGivesTheNumbersInItsOrder) {
  EXPECT_EQ(platform::portMapFromList("/dev/ttyUSB1,,/dev/pts/4"),
            (PortMap{"/dev/ttyUSB1", "", "/dev/pts/4"}));
  // Thirty commas make 31 empty fields, cut to 18 like the ordered map.
  EXPECT_EQ(platform::portMapFromList(std::string(30, ',')).size(), 18u);
}

TEST(PortMap, DescriptionNamesEachUsedNumber) {
  EXPECT_EQ(platform::describePortMap({"/dev/ttyUSB0", "", "/dev/ttyS0"}),
            "COM1  /dev/ttyUSB0\nCOM3  /dev/ttyS0\n");
  EXPECT_EQ(platform::describePortMap({}), "No serial device found.\n");
}
