/*
 * Splits a total by rounding one shared quotient up or down at each position, while the iterator
 * counts down the larger parts.
 */
#include "game/common/DistributeInteger.h"

#include <cmath>

namespace game {

IntegerParts::IntegerParts(std::int32_t total, std::int32_t divider) noexcept {
  if (divider == 0) {
    zeroDivider_ = true;
    count_ = 1;
    return;
  }
  if (divider < 0) {
    return;
  }
  remainder_ = total % divider;
  quotient_ = static_cast<double>(total) / static_cast<double>(divider);
  count_ = divider;
}

std::int32_t IntegerParts::iterator::operator*() const noexcept {
  if (parts_->zeroDivider_) {
    return 0;
  }
  // For (7, 3) the quotient is 2.33 and the remainder 1: the first part rounds up to 3, the other
  // two down to 2.
  const double part = remainder_ > 0 ? std::ceil(parts_->quotient_) : std::floor(parts_->quotient_);
  return static_cast<std::int32_t>(part);
}

IntegerParts::iterator& IntegerParts::iterator::operator++() noexcept {
  --left_;
  --remainder_;  // lowered at every position, as the split has always done
  return *this;
}

}  // namespace game
