#include "engine/app/ContentRules.h"

std::vector<ContentRules::Rule>& ContentRules::Rules() {
  static std::vector<Rule> rules;
  return rules;
}

bool ContentRules::Add(Rule rule) {
  if (rule) Rules().push_back(rule);
  return true;
}

void ContentRules::Run(const Subject& subject, std::vector<std::string>& warnings) {
  for (Rule rule : Rules()) rule(subject, warnings);
}
