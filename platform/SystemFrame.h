#pragma once
// A top-level window's frame as the system itself measures it. On Windows
// that is the outer rectangle against the client area (GetWindowRect and
// GetClientRect), the size and place the system's own programs are laid out
// by; Qt's idea of the frame leaves out the side and bottom borders there.
// Elsewhere the window manager draws the frame, and only the toolkit knows it.
#include <cstdint>
#include <optional>

namespace orbel {

struct TFrameWidths {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The frame of the native top-level window `window` (an HWND on Windows), in
// device pixels; nothing where the system does not measure it.
std::optional<TFrameWidths> SystemFrameWidths(std::uintptr_t window);

}  // namespace orbel
