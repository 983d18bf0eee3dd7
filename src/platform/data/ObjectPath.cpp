/*
 * Turns paths into objects and objects back into paths by comparing sibling names one level at a
 * time. findByPath goes down from the given roots, one segment per level, and stops with an error
 * at the first segment that fits no object or several. pathOf climbs from the object to its root,
 * counting namesakes in sibling order as findByPath does.
 */
#include "platform/data/ObjectPath.h"

#include <charconv>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace platform {

namespace {

/// `"text"`, built by appending: GCC 12 warns wrongly about a short literal put
/// in front of a string at -O3.
std::string quoted(std::string_view text) {
  std::string out(1, '"');
  out += text;
  out += '"';
  return out;
}

std::span<Object* const> siblingsOf(const Object& object) {
  return object.parent() != nullptr ? object.parent()->children() : object.scene().roots();
}

/// "Name[3]" -> ("Name", 3); false when the segment has no such ending.
bool splitIndex(std::string_view segment, std::string_view& name, std::size_t& index) {
  if (segment.size() < 3 || segment.back() != ']') {
    return false;
  }
  const std::size_t open = segment.rfind('[');
  // Something must stand between the brackets: "A[]" has open 1 and size 3, and 1 + 2 > 2 refuses
  // it.
  if (open == std::string_view::npos || open + 2 > segment.size() - 1) {
    return false;
  }
  const char* first = segment.data() + open + 1;
  const char* last = segment.data() + segment.size() - 1;
  const auto [end, failure] = std::from_chars(first, last, index);
  // A number too large sets failure, while "2x" stops early and leaves end short of last.
  if (failure != std::errc() || end != last) {
    return false;
  }
  name = segment.substr(0, open);
  return true;
}

}  // namespace

PathLookup findByPath(std::span<Object* const> roots, std::string_view path) {
  PathLookup lookup;
  if (path.empty()) {
    lookup.error = "an empty path names no object";
    return lookup;
  }
  std::span<Object* const> level = roots;
  std::size_t start = 0;
  Object* found = nullptr;
  while (start <= path.size()) {
    // Without a further '/', slash becomes the size and start then passes it, which ends the loop;
    // "A/" still yields a last, empty segment.
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string_view segment = path.substr(start, slash - start);
    const std::string_view sofar = path.substr(0, slash);
    found = nullptr;
    std::size_t matches = 0;
    for (Object* candidate : level) {
      if (candidate->name() == segment) {
        found = matches == 0 ? candidate : found;
        ++matches;
      }
    }
    if (matches > 1) {
      lookup.error = quoted(sofar) + " names " + std::to_string(matches) +
                     " objects; add [n] to pick one, as in " + quoted(std::string(segment) + "[0]");
      return lookup;
    }
    std::string_view name;
    std::size_t index = 0;
    // Exact names were tried first, so an object really named "A[1]" wins over the index reading.
    if (matches == 0 && splitIndex(segment, name, index)) {
      for (Object* candidate : level) {
        // matches moves on only for namesakes, so it is their position here and their total in the
        // message below.
        if (candidate->name() == name && matches++ == index) {
          found = candidate;
        }
      }
      if (found == nullptr) {
        lookup.error = quoted(sofar) + " names no object: there are " + std::to_string(matches) +
                       " named " + quoted(name);
        return lookup;
      }
    }
    if (found == nullptr) {
      lookup.error = quoted(sofar) + " names no object";
      return lookup;
    }
    level = found->children();
    start = slash + 1;
  }
  lookup.object = found;
  return lookup;
}

std::string pathOf(const Object& object) {
  std::string segment = object.name();
  std::size_t same = 0;
  std::size_t index = 0;
  for (const Object* sibling : siblingsOf(object)) {
    if (sibling == &object) {
      // Only earlier namesakes are counted by now: the second A among A, B, A gets index 1, hence
      // "A[1]".
      index = same;
    }
    same += sibling->name() == object.name() ? 1u : 0u;
  }
  if (same > 1) {
    segment += '[';
    segment += std::to_string(index);
    segment += ']';
  }
  return object.parent() != nullptr ? pathOf(*object.parent()) + "/" + segment : segment;
}

}  // namespace platform
