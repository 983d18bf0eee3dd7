/*
 * Serves shared assets from a map keyed by kind and path, and fills it on demand through the
 * loader registered for the kind. get looks in the map first; only successful loads are stored, so
 * a failed path runs its loader again on the next call.
 */
#include "platform/data/AssetLibrary.h"

#include <exception>

namespace platform {

namespace {
using View = std::pair<std::string_view, std::string_view>;
}

void AssetLibrary::setLoader(std::string kind, Loader loader) {
  loaders_.insert_or_assign(std::move(kind), std::move(loader));
}

void AssetLibrary::add(std::string path, std::shared_ptr<Asset> asset) {
  if (asset == nullptr) {
    return;
  }
  asset->setPath(path);
  assets_.insert_or_assign(Key(std::string(asset->assetKind()), std::move(path)), std::move(asset));
}

std::shared_ptr<Asset> AssetLibrary::find(std::string_view kind, std::string_view path) const {
  // KeyLess compares views, so the lookup builds no strings.
  const auto it = assets_.find(View(kind, path));
  return it != assets_.end() ? it->second : nullptr;
}

AssetLibrary::Result AssetLibrary::get(std::string_view kind, std::string_view path) {
  if (auto found = find(kind, path)) {
    return {std::move(found), {}};
  }
  const auto loader = loaders_.find(kind);
  if (loader == loaders_.end()) {
    return {nullptr, "no " + std::string(kind) + " named \"" + std::string(path) +
                         "\" is known, and " + std::string(kind) + "s are not loaded from files"};
  }
  Result result;
  // A loader that throws a standard exception is reported like one that returns null.
  try {
    result.asset = loader->second(path, result.error);
  } catch (const std::exception& failure) {
    result.asset = nullptr;
    result.error = failure.what();
  }
  if (result.asset == nullptr) {
    if (result.error.empty()) {
      result.error = "the " + std::string(kind) + " \"" + std::string(path) + "\" cannot be loaded";
    }
    return result;
  }
  // The map key must agree with the asset's own kind, or find would hand out an asset of another
  // kind under this one.
  if (result.asset->assetKind() != kind) {
    return {nullptr, "the loader for " + std::string(kind) + "s made a " +
                         std::string(result.asset->assetKind())};
  }
  result.asset->setPath(std::string(path));
  assets_.insert_or_assign(Key(std::string(kind), std::string(path)), result.asset);
  return result;
}

}  // namespace platform
