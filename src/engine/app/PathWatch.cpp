/*
 * Serves repeated reads of one path from a remembered address, looking it up again when the tree
 * version changes.
 */
#include "engine/app/PathWatch.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ValueCodec.h"

bool PathWatch::Get(nlohmann::json& value, std::string& error) {
  if (!looked_ || tree_ != GameObject::treeVersion()) {
    // A refusal is remembered too; such a path then goes through PathEvaluator::Get, which also
    // supplies the error text.
    fixed_ = paths_.FixedPlace(path_, place_);
    tree_ = GameObject::treeVersion();
    looked_ = true;
  }
  if (!fixed_) return paths_.Get(path_, value, error);
  value = ValueCodec::ToJson(*place_.type, place_.ptr, &paths_.paths());
  return true;
}
