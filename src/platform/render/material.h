#pragma once
// Named colour properties of a renderer's material ("_Color", "_Color2" for gradients).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/math.h"

namespace engine {

/// A renderer's own material: a handful of named colours and floats. A sprite whose material
/// has "_Color" is filled with a vertical gradient from "_Color" (bottom) to "_Color2" (top).
class Material {
  public:
    /// Sets (or adds) a colour property.
    void setColor(std::string_view name, Color c);
    /// The colour property, or white when the material has none by that name.
    Color getColor(std::string_view name) const;
    /// Sets (or adds) a float property.
    void setFloat(std::string_view name, float v);
    /// The float property, or 0 when absent.
    float getFloat(std::string_view name) const;
    /// True when a colour or float property of this name was set.
    bool hasProperty(std::string_view name) const;
    /// Drops every property.
    void clear();

  private:
    std::vector<std::pair<std::string, Color>> colors_;
    std::vector<std::pair<std::string, float>> floats_;
};

}  // namespace engine
