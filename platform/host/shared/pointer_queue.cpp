// pointer_queue: queued pointer changes, taken poll by poll.
#include "platform/host/shared/pointer_queue.h"

#include <cstddef>

namespace {

// Only button changes make the queue grow (motion merges into the last
// entry); this bounds it while the program draws for a long time and does
// not poll.
constexpr std::size_t kMostPending = 64;

}  // namespace

void PointerQueue::push(PointerState state) {
  // A change of position alone needs no entry of its own: the program can
  // only tell positions apart at its polls.
  if (!pending_.empty() && pending_.back().buttons == state.buttons) {
    pending_.back() = state;
    return;
  }
  pending_.push_back(state);
  if (pending_.size() > kMostPending) pending_.pop_front();
}

void PointerQueue::moved(int x, int y) {
  live_.x = x;
  live_.y = y;
  push(live_);
}

void PointerQueue::button(int x, int y, unsigned mask, bool down) {
  live_.x = x;
  live_.y = y;
  live_.buttons = down ? (live_.buttons | mask) : (live_.buttons & ~mask);
  push(live_);
}

void PointerQueue::warped(int x, int y) {
  live_.x = reported_.x = x;
  live_.y = reported_.y = y;
  for (PointerState& state : pending_) {
    state.x = x;
    state.y = y;
  }
}

void PointerQueue::release_all() {
  live_.buttons = 0;
  pending_.clear();
  reported_.buttons = 0;
}

// A poll takes the first change waiting, and after it further presses
// only: presses close together read as one combined mask, while every
// release gets a poll of its own, so a click between two polls reads as
// pressed, then released, and two clicks never merge into one long press.
PointerState PointerQueue::report() {
  bool first = true;
  while (!pending_.empty()) {
    const PointerState& next = pending_.front();
    const bool releases = (reported_.buttons & ~next.buttons) != 0;
    if (releases && !first) break;
    reported_ = next;
    pending_.pop_front();
    if (releases) break;
    first = false;
  }
  return reported_;
}
