#pragma once
#include <string>

/// The reflection table as text or Markdown: every component, field, type and default, every
/// operation and static.
class ComponentDocs final {
 public:
  static std::string Generate(bool markdown);
};
