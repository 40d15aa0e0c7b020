#pragma once

#include "qv8/widgets/plot/editor/vEditorForm.h"

namespace qv8::plot {

// An editor form that counts the user changes its widgets report.
class EditorFormSpy : public TvCustomEditorForm {
public:
    void UserChange() override { ++UserChanges; }
    int UserChanges = 0;
};

}  // namespace qv8::plot
