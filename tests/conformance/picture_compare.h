// Two pictures of the same screen compared pixel by pixel: the share of identical pixels,
// the box around the differences and a difference image (identical pixels faded to a light
// copy of the platform's picture, differing ones in full red, uncompared ones as they are).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/conformance/backend.h"

namespace conformance {

struct PictureComparison {
    bool same_size = false;
    long long pixels = 0; // compared: those inside the areas
    long long identical = 0;
    int left = 0, top = 0, right = 0, bottom = 0; // box around the differences, empty when none
    Pixels difference;

    double share() const { return pixels ? 100.0 * static_cast<double>(identical) / static_cast<double>(pixels) : 0.0; }
    std::string describe() const
    {
        if (!same_size)
            return "the pictures differ in size";
        char text[160];
        std::snprintf(text, sizeof text, "%.3f %% identical (%lld of %lld pixels); differences within %d,%d - %d,%d", share(),
            identical, pixels, left, top, right, bottom);
        return text;
    }
};

// The part of a picture inside `area` (clipped to the picture).
inline Pixels crop(const Pixels& picture, const win16::RECT& area)
{
    const int left = std::max<int>(area.left, 0), top = std::max<int>(area.top, 0);
    const int right = std::min<int>(area.right, picture.width), bottom = std::min<int>(area.bottom, picture.height);
    Pixels part { std::max(right - left, 0), std::max(bottom - top, 0), {} };
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            part.colors.push_back(picture.at(x, y));
    return part;
}

// The box around a set of rectangles.
inline win16::RECT bounding_box(const std::vector<win16::RECT>& rects)
{
    win16::RECT box = rects.empty() ? win16::RECT {} : rects.front();
    for (const win16::RECT& r : rects) {
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    return box;
}

// Compares the pixels that lie in one of `areas` (in the pictures' coordinates); pixels
// outside them are neither counted nor marked.
inline PictureComparison compare_pictures(const Pixels& seen, const Pixels& expected, const std::vector<win16::RECT>& areas)
{
    PictureComparison result;
    result.same_size = seen.width == expected.width && seen.height == expected.height;
    if (!result.same_size)
        return result;
    result.difference = { seen.width, seen.height, std::vector<std::uint32_t>(seen.colors.size()) };
    result.left = seen.width;
    result.top = seen.height;
    for (int y = 0; y < seen.height; ++y) {
        for (int x = 0; x < seen.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * seen.width + x;
            const bool counted = std::any_of(areas.begin(), areas.end(), [x, y](const win16::RECT& r) {
                return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            });
            if (!counted) {
                result.difference.colors[i] = expected.colors[i];
                continue;
            }
            ++result.pixels;
            if (seen.colors[i] == expected.colors[i]) {
                ++result.identical;
                // A light copy: each channel three quarters of the way to white.
                const std::uint32_t c = expected.colors[i];
                std::uint32_t faded = 0;
                for (int shift = 0; shift < 24; shift += 8)
                    faded |= ((((c >> shift) & 0xFF) + 3 * 255) / 4) << shift;
                result.difference.colors[i] = faded;
            } else {
                result.difference.colors[i] = 0x0000FF;
                result.left = std::min(result.left, x);
                result.top = std::min(result.top, y);
                result.right = std::max(result.right, x + 1);
                result.bottom = std::max(result.bottom, y + 1);
            }
        }
    }
    if (result.identical == result.pixels)
        result.left = result.top = 0;
    return result;
}

} // namespace conformance
