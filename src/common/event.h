#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// What a subsystem raises and any number of others answer, in the order they
// connected. A listener stays connected while the handle `connect` returned
// lives; whoever answers keeps that handle, so what an event finally does is
// read in the one place each listener connects, not in a chain of wrappers.
class Connection {
 public:
  Connection() = default;
  explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
  Connection(Connection&& other) noexcept : disconnect_(std::exchange(other.disconnect_, {})) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      disconnect();
      disconnect_ = std::exchange(other.disconnect_, {});
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { disconnect(); }

  void disconnect() {
    if (auto undo = std::exchange(disconnect_, {})) undo();
  }

 private:
  std::function<void()> disconnect_;
};

template <typename... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  // A copied event would share or lose its listeners unseen.
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] Connection connect(Listener listener) {
    const std::uint64_t id = slots_->nextId++;
    slots_->list.push_back({id, std::make_shared<Listener>(std::move(listener))});
    // The handle may outlive the event; then it has nothing left to undo.
    return Connection([weak = std::weak_ptr<Slots>(slots_), id] {
      if (auto held = weak.lock()) held->remove(id);
    });
  }

  // Runs every listener connected when the raise began and still connected
  // when its turn comes; one connected meanwhile waits for the next raise.
  void raise(Args... args) const {
    const std::shared_ptr<Slots> held = slots_;
    ++held->raising;
    const std::size_t count = held->list.size();
    for (std::size_t i = 0; i < count; ++i) {
      // Held here, so a listener that disconnects itself finishes its run.
      const std::shared_ptr<Listener> listener = held->list[i].listener;
      if (listener) (*listener)(args...);
    }
    if (--held->raising == 0) held->compact();
  }

 private:
  struct Slot {
    std::uint64_t id;
    std::shared_ptr<Listener> listener;
  };
  struct Slots {
    std::vector<Slot> list;
    std::uint64_t nextId = 1;
    int raising = 0;

    // During a raise a removed listener is only emptied, so the positions
    // the raise walks stay where they were.
    void remove(std::uint64_t id) {
      for (Slot& s : list)
        if (s.id == id) s.listener.reset();
      if (raising == 0) compact();
    }
    void compact() {
      std::erase_if(list, [](const Slot& s) { return !s.listener; });
    }
  };

  std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
};
