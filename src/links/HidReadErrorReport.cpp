/*
 * Gives message text for the first failed read of an episode and swallows repeats.
 */
#include "HidReadErrorReport.h"

#include <system_error>

namespace qv8 {

std::optional<std::string> HidReadErrorReport::OnReadError(int systemError) {
    if (FInEpisode) return std::nullopt;
    FInEpisode = true;
    return "READ ERROR: " + std::system_category().message(systemError);
}

}  // namespace qv8
