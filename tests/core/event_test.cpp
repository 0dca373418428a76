/*
 * Tests for Event and the Connection handle that connect returns: a raise reaches each connected
 * listener in the order they connected, with the raised arguments, and a listener lives only as
 * long as its handle. Destroying, overwriting or resetting a Connection ends its listener, and
 * moving one keeps it. A handle may still disconnect after its Event is gone. The last test is
 * table-driven: listeners change the connections from inside a running raise, and each case raises
 * twice and compares what was heard.
 */
#include "common/event.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(Event, RaiseWithoutListenersDoesNothing) {
  Event<int> e;
  e.raise(3);
  Event<> plain;
  plain.raise();
}

TEST(Event, ListenersRunInTheOrderTheyConnectedWithTheRaisedValue) {
  Event<int, const std::string&> e;
  std::vector<std::string> heard;
  Connection a =
      e.connect([&](int n, const std::string& s) { heard.push_back("a" + s + std::to_string(n)); });
  Connection b =
      e.connect([&](int n, const std::string& s) { heard.push_back("b" + s + std::to_string(n)); });
  Connection c =
      e.connect([&](int n, const std::string& s) { heard.push_back("c" + s + std::to_string(n)); });
  e.raise(7, "-");
  EXPECT_EQ(heard, (std::vector<std::string>{"a-7", "b-7", "c-7"}));
}

TEST(Event, AHandleDisconnectsItsListenerWhenItGoes) {
  Event<> e;
  std::vector<char> heard;
  Connection kept = e.connect([&] { heard.push_back('k'); });
  {
    Connection gone = e.connect([&] { heard.push_back('g'); });
    e.raise();
  }
  e.raise();
  EXPECT_EQ(heard, (std::vector<char>{'k', 'g', 'k'}));
}

TEST(Event, AMovedHandleKeepsTheListenerAndAnOverwrittenOneDropsIt) {
  Event<> e;
  int first = 0, second = 0;
  Connection h = e.connect([&] { ++first; });
  Connection moved = std::move(h);
  e.raise();
  // Assigning over `moved` drops the first listener, so the second raise runs only the new one:
  // first stays 1 and second becomes 1.
  moved = e.connect([&] { ++second; });
  e.raise();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST(Event, AHandleOutlivingItsEventIsHarmless) {
  Connection h;
  {
    Event<> e;
    h = e.connect([] {});
  }
  // Must do no harm even though the Event it came from has already been destroyed.
  h.disconnect();
}

// A listener may end its own or another's connection while the event runs:
// the one that ends itself finishes, one ended before its turn does not run,
// and one connected meanwhile waits for the next raise.
struct DuringRaise {
  const char* name;
  char disconnects;  // 0, 'a', 'b' or 'c', done by b during the raise
  bool connectsD;
  std::vector<char> firstRaise;
  std::vector<char> secondRaise;
};

TEST(Event, ListenersMayChangeTheConnectionsDuringARaise) {
  const std::vector<DuringRaise> cases = {
      {"b ends itself", 'b', false, {'a', 'b', 'c'}, {'a', 'c'}},
      {"b ends an earlier one", 'a', false, {'a', 'b', 'c'}, {'b', 'c'}},
      {"b ends a later one", 'c', false, {'a', 'b'}, {'a', 'b'}},
      {"b connects another", 0, true, {'a', 'b', 'c'}, {'a', 'b', 'c', 'd'}},
  };
  for (const DuringRaise& c : cases) {
    SCOPED_TRACE(c.name);
    Event<> e;
    std::vector<char> heard;
    std::optional<Connection> a, b, cc, d;
    // Maps 'a' and 'b' to their own handles; any other character, here 'c', selects cc.
    auto handle = [&](char which) -> std::optional<Connection>& {
      return which == 'a' ? a : which == 'b' ? b : cc;
    };
    bool done = false;
    a = e.connect([&] { heard.push_back('a'); });
    b = e.connect([&] {
      heard.push_back('b');
      // Only the first raise changes connections; the second raise only records who ran.
      if (done) return;
      done = true;
      // Resetting the optional destroys the Connection, which disconnects its listener. In "b ends
      // a later one", c is gone before its turn, so c does not run in either raise.
      if (c.disconnects) handle(c.disconnects).reset();
      if (c.connectsD) d = e.connect([&] { heard.push_back('d'); });
    });
    cc = e.connect([&] { heard.push_back('c'); });
    e.raise();
    EXPECT_EQ(heard, c.firstRaise);
    heard.clear();
    e.raise();
    EXPECT_EQ(heard, c.secondRaise);
  }
}

}  // namespace
