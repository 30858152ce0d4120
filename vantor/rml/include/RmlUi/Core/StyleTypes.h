// Enumerations of style values that appear in the public interface.
#pragma once

#include <cstdint>

namespace Rml {
namespace Style {

enum class FontWeight : uint16_t { Auto = 0, Normal = 400, Bold = 700 };
enum class FontStyle : uint8_t { Normal, Italic };

}  // namespace Style
}  // namespace Rml
