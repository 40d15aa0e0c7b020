/*
 * Holds the pointer to the services in use and lets scoped overrides swap it.
 */
#include "qv8/platform/SystemServices.h"

#include <QApplication>

namespace qv8 {
namespace {

// Returns the pointer itself by reference, so an override can reseat it; local statics make it
// usable even during static initialisation.
const TSystemServices*& ServicesInForce() {
    static const TSystemServices defaults;
    static const TSystemServices* current = &defaults;
    return current;
}

}  // namespace

void TSystemServices::Beep() const { QApplication::beep(); }

const TSystemServices& SystemServices() { return *ServicesInForce(); }

TSystemServicesOverride::TSystemServicesOverride(const TSystemServices& services) : FPrevious(ServicesInForce()) {
    ServicesInForce() = &services;
}

TSystemServicesOverride::~TSystemServicesOverride() { ServicesInForce() = FPrevious; }

}  // namespace qv8
