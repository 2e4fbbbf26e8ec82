/*
 * Stores a shot as a compact JSON array: angle, pull, variant, in that order.
 */
#include "engine/app/Shot.h"

#include <nlohmann/json.hpp>

nlohmann::json Shot::ToJson() const { return {angle, pull, variant}; }

Shot Shot::FromJson(const nlohmann::json& j) {
  return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<int>()};
}
