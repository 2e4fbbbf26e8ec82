#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/app/PathEvaluator.h"

/// A value read by its path again and again, as PathEvaluator::Get reads it: a solver hint's
/// condition, read every frame. Finding the path's object (by type, over the whole tree) and its
/// field costs far more than reading the value, so where the value was found is kept while the
/// object tree stays as it was (GameObject::treeVersion: nothing made, destroyed, moved, activated,
/// deactivated, enabled, disabled) and the path leads to a place that cannot change otherwise
/// (PathEvaluator::FixedPlace). Any other path is located afresh on every read.
class PathWatch final {
 public:
  PathWatch(PathEvaluator& paths, std::string path) : paths_(paths), path_(std::move(path)) {}

  bool Get(nlohmann::json& value, std::string& error);
  const std::string& path() const { return path_; }

 private:
  PathEvaluator& paths_;
  std::string path_;
  /// The tree the place was looked for in.
  std::uint64_t tree_ = 0;
  bool looked_ = false;
  bool fixed_ = false;
  PathEvaluator::Place place_;
};
