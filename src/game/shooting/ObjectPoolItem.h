#pragma once

#include <cstdint>

#include "platform/core/FieldDescription.h"

namespace game {

/// One entry of the object pool: which template to copy, how many copies to
/// make up front, and whether a request that finds none free may make another.
/// The template's tag is the key the entry answers to.
struct ObjectPoolItem {
  platform::Ref<platform::Object> objectToPool;
  std::int32_t amountToPool = 0;
  bool shouldExpand = false;

  static void describeRecord(platform::RecordBuilder<ObjectPoolItem>& record) {
    record.field("objectToPool", &ObjectPoolItem::objectToPool);
    record.field("amountToPool", &ObjectPoolItem::amountToPool);
    record.field("shouldExpand", &ObjectPoolItem::shouldExpand);
  }
};

}  // namespace game
