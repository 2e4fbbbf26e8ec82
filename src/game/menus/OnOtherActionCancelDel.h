#pragma once
#include <functional>
#include <map>

/// An event of callbacks without arguments; a subscriber keeps the id it got to unsubscribe.
class OnOtherActionCancelDel final {
 public:
  int Subscribe(std::function<void()> callback);
  void Unsubscribe(int id);
  void Invoke() const;
  int subscriberCount() const { return static_cast<int>(callbacks_.size()); }

 private:
  std::map<int, std::function<void()>> callbacks_;
  int nextId_ = 1;
};
