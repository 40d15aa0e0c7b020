#include "controls/ResponseCurve.h"

namespace qv8 {

namespace {

// The points of every curve not yet written. Held here for the whole run, so
// they are always shared and never written in place.
const std::shared_ptr<ResponseCurve::Points>& FlatPoints() {
    static const std::shared_ptr<ResponseCurve::Points> flat = std::make_shared<ResponseCurve::Points>();
    return flat;
}

}  // namespace

ResponseCurve::ResponseCurve() : FPoints(FlatPoints()) {}

double* ResponseCurve::MutableData() {
    if (Shared()) FPoints = std::make_shared<Points>(*FPoints);
    return FPoints->data();
}

double* ResponseCurve::OverwriteData() {
    if (Shared()) FPoints = std::make_shared_for_overwrite<Points>();
    return FPoints->data();
}

}  // namespace qv8
