/*
 * Loads templates from JSON files under the resources folder and keeps each one, in a scene of its
 * own, for later requests. load answers from the kept templates or kept build failures first, then
 * checks the path, reads the text and builds. The builder receives this object in its context, so
 * load can be entered again for a nested template; the set of paths being loaded is what stops
 * loops. forget drops a kept result so that the next load starts afresh.
 */
#include "platform/data/Resources.h"

#include "platform/core/Scene.h"
#include "platform/data/SceneBuilder.h"
#include "platform/data/SceneLoader.h"

namespace platform {

namespace {

// A template that holds an instance of one that holds another... this deep is a loop.
constexpr std::size_t kMaxNesting = 16;

/// Why `path` cannot name a template, or empty when it can.
std::string checkPath(std::string_view path) {
  if (path.empty()) {
    return "an empty path names no template";
  }
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
    return "a template path uses '/' between folders and nothing else";
  }
  if (path.size() > 5 && path.substr(path.size() - 5) == ".json") {
    return "a template path leaves out \".json\"";
  }
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string_view segment = path.substr(start, slash - start);
    // Leading, trailing and doubled slashes all show up here as an empty part. Refusing them keeps
    // "a//b" from becoming a second cache key for the file of "a/b", and refusing ".." keeps the
    // path below the resources folder.
    if (segment.empty() || segment == "." || segment == "..") {
      return "a template path is folder and file names from the resources folder down, "
             "without empty parts, \".\" or \"..\"";
    }
    start = slash + 1;
  }
  return {};
}

}  // namespace

Resources::Resources(std::filesystem::path assetsRoot, AssetLibrary* assets)
    : root_(std::move(assetsRoot)), assets_(assets), objectLimit_(SceneBuilder::kMaxObjects) {}

Resources::~Resources() = default;

std::filesystem::path Resources::fileOf(std::string_view path) const {
  return root_ / "resources" / (std::string(path) + ".json");
}

TemplateLoad Resources::load(std::string_view path) {
  TemplateLoad result;
  if (const auto it = templates_.find(path); it != templates_.end()) {
    result.object = it->second.root;
    return result;
  }
  if (const auto it = failed_.find(path); it != failed_.end()) {
    result.report = it->second;
    return result;
  }
  const std::string fileName = "resources/" + std::string(path) + ".json";
  const auto fail = [&](std::string message) {
    DataError error;
    error.file = fileName;
    error.message = std::move(message);
    result.report.add(std::move(error));
    return std::move(result);
  };
  if (const std::string problem = checkPath(path); !problem.empty()) {
    return fail("\"" + std::string(path) + "\" names no template: " + problem);
  }
  // A path still in loading_ has a build in progress further up the call chain, and building it
  // again would never end.
  if (loading_.contains(path)) {
    return fail("the template \"" + std::string(path) + "\" holds an instance of itself");
  }
  // With 16 builds under way, the seventeenth is refused here.
  if (loading_.size() >= kMaxNesting) {
    return fail("templates hold instances of templates more than " + std::to_string(kMaxNesting) +
                " deep");
  }
  const std::filesystem::path file = fileOf(path);
  std::string text;
  // Kept apart from the result's report, so that a missing file gets the clearer message below in
  // place of the reader's own.
  LoadReport read;
  if (!readTextFile(file, fileName, text, read)) {
    // Asked only when the read fails: a start reads dozens of templates.
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
      // Neither this failure nor a failed read is put in failed_, so a file added later is found
      // by the next load.
      return fail("there is no template \"" + std::string(path) + "\": no file " + file.string());
    }
    result.report = std::move(read);
    return result;
  }
  auto scene = std::make_unique<Scene>(Scene::Mode::Templates);
  const DataContext context{this, assets_, &layerNames_};
  const std::string key(path);
  // Must precede the build, since nested loads test this set, and be undone after it, or a later
  // load following forget would be taken for a loop.
  loading_.insert(key);
  Object* root = buildTemplate(text, fileName, *scene, context, result.report);
  loading_.erase(key);
  if (root != nullptr) {
    // The scene moves into the entry beside its root, so it outlives this call. The report is not
    // kept, so later hits return only the object.
    templates_.emplace(key, Template{std::move(scene), root});
    result.object = root;
  } else {
    // The report is copied, so repeated requests get the same errors without building again.
    failed_.emplace(key, result.report);
  }
  return result;
}

// Clears both outcomes; a path with neither is left alone. A kept template's scene goes with its
// entry.
void Resources::forget(std::string_view path) {
  if (const auto it = templates_.find(path); it != templates_.end()) {
    templates_.erase(it);
  }
  if (const auto it = failed_.find(path); it != failed_.end()) {
    failed_.erase(it);
  }
}

// Compares addresses, so only a kept template's root itself matches; other objects, its children
// included, give an empty string.
std::string Resources::pathOf(const Object& templateRoot) const {
  for (const auto& [path, entry] : templates_) {
    if (entry.root == &templateRoot) {
      return path;
    }
  }
  return {};
}

}  // namespace platform
