/*
 * Copies one enumeration record into the members the accessors return.
 */
#include "links/hid/THidPnPInfo.h"

namespace qv8 {

THidPnPInfo::THidPnPInfo(const HidDeviceInfo& info)
    : FInfo(info), FDeviceID(info.deviceId), FDevicePath(info.path), FProperties(info.pnp) {}

}  // namespace qv8
