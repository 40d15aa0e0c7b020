#pragma once

namespace qv8 {

// The horizontal alignment of a control's text.
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

}  // namespace qv8
