#pragma once

#include <cstdint>
#include <iterator>

namespace game {

/// `total` split into `divider` whole parts, larger parts first, produced one
/// at a time as the sequence is walked: (7, 3) gives 3, 2, 2; (2, 3) gives
/// 1, 1, 0. A divider of 0 gives the single part 0; a negative one gives none.
class IntegerParts {
 public:
  IntegerParts(std::int32_t total, std::int32_t divider) noexcept;

  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = std::int32_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::int32_t*;
    using reference = std::int32_t;

    iterator() = default;
    std::int32_t operator*() const noexcept;
    iterator& operator++() noexcept;
    iterator operator++(int) noexcept {
      iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const iterator& a, const iterator& b) noexcept {
      return a.left_ == b.left_;
    }

   private:
    friend class IntegerParts;
    iterator(const IntegerParts* parts, std::int64_t left, std::int64_t remainder) noexcept
        : parts_(parts), left_(left), remainder_(remainder) {}

    const IntegerParts* parts_ = nullptr;
    std::int64_t left_ = 0;
    std::int64_t remainder_ = 0;
  };

  [[nodiscard]] iterator begin() const noexcept { return {this, count_, remainder_}; }
  [[nodiscard]] iterator end() const noexcept { return {this, 0, 0}; }
  [[nodiscard]] std::int64_t size() const noexcept { return count_; }

 private:
  double quotient_ = 0.0;
  std::int64_t remainder_ = 0;
  std::int64_t count_ = 0;
  bool zeroDivider_ = false;
};

}  // namespace game
