#pragma once

#include <string_view>
#include <vector>

#include "game/shooting/ObjectPoolItem.h"
#include "platform/core/Behaviour.h"

namespace game {

/// Ready-made, inactive copies of bullets and effects, so that firing and
/// effects during play make no new scene objects. A caller takes a free copy
/// by key, places it and turns it active; the copy comes back by turning itself
/// inactive. Nothing is ever removed.
class ObjectPooler final : public platform::Behaviour {
  SR_COMPONENT(ObjectPooler, platform::Behaviour)

 public:
  /// The pool created last.
  static inline platform::Ref<ObjectPooler> SharedInstance;

  std::vector<ObjectPoolItem> itemsToPool;

  static void describe(platform::TypeBuilder<ObjectPooler>& type);

  /// A free (inactive) copy whose tag is `tag`, still inactive, or null when
  /// none is free and no entry of that key may grow.
  [[nodiscard]] platform::Object* GetPooledObject(std::string_view tag);

  [[nodiscard]] const std::vector<platform::Ref<platform::Object>>& pooledObjects() const noexcept {
    return pooledObjects_;
  }

 protected:
  void onCreate() override;
  void onFirstRun() override;

 private:
  platform::Object* makeCopy(const platform::Object& original);

  std::vector<platform::Ref<platform::Object>> pooledObjects_;
};

}  // namespace game
