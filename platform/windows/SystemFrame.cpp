/*
 * Measures how wide a window's frame is on each side, by comparing its outer rectangle with its
 * client area placed on screen.
 */
#include "platform/SystemFrame.h"

#include <windows.h>

namespace orbel {

std::optional<TFrameWidths> SystemFrameWidths(std::uintptr_t window) {
    const HWND handle = reinterpret_cast<HWND>(window);
    RECT outer;
    RECT client;
    POINT corner = {0, 0};
    if (!::GetWindowRect(handle, &outer) || !::GetClientRect(handle, &client) || !::ClientToScreen(handle, &corner))
        return std::nullopt;
    // The client rectangle starts at zero, so its right and bottom are its width and height; for
    // example, an outer left of 100 and a corner at 108 give a left width of 8.
    return TFrameWidths{corner.x - outer.left, corner.y - outer.top, outer.right - (corner.x + client.right),
                        outer.bottom - (corner.y + client.bottom)};
}

}  // namespace orbel
