#pragma once

#include <gtest/gtest.h>

#include <QMetaEnum>

#include <string>

#include "qv8/widgets/panels/PbCmboBx.h"

namespace qv8 {

// Names a test case of a table of combo box styles by its style, without
// the "cs": "DropDownList".
inline std::string ComboStyleName(const testing::TestParamInfo<TPbCustomComboBox::TComboBoxStyle>& param) {
    const QMetaEnum styles = QMetaEnum::fromType<TPbCustomComboBox::TComboBoxStyle>();
    return std::string(styles.valueToKey(static_cast<int>(param.param))).substr(2);
}

}  // namespace qv8
