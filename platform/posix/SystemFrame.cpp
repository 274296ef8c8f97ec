// X11 and Wayland leave the frame to the window manager.
#include "platform/SystemFrame.h"

namespace orbel {

std::optional<TFrameWidths> SystemFrameWidths(std::uintptr_t /*window*/) {
    return std::nullopt;
}

}  // namespace orbel
