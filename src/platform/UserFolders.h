#pragma once

#include <QString>

namespace qv8 {

// The folders a program keeps its files in, on the XDG directories:
// - UserAppDataRoaming: $XDG_CONFIG_HOME, else ~/.config;
// - UserAppDataLocal: $XDG_DATA_HOME, else ~/.local/share;
// - UserDocuments: the XDG documents folder (~/Documents unless the user's
//   folder settings name another);
// - CommonAppData: the first of $XDG_CONFIG_DIRS, else /etc/xdg;
// - Temp: $TMPDIR, else /tmp.
enum class TSpecialFolder { UserAppDataRoaming, UserAppDataLocal, UserDocuments, CommonAppData, Temp };

// The folder's absolute path without a trailing separator; empty when it
// cannot be determined. The folder need not exist.
QString SpecialFolderPath(TSpecialFolder folder);

}  // namespace qv8
