#include "platform/window/SdlKeyMap.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

using platform::window::VirtualKeyFromSdl;

namespace {

// Keys take the virtual key of their place on a US layout: every key of the runs, and a sample of
// the keys mapped one by one (the table itself is not copied here).
TEST(SdlKeyMap, KeysTakeTheVirtualKeyOfTheirUsPlaceAndLettersTheirLayouts) {
    // The key and its virtual key.
    std::vector<std::pair<SDL_Scancode, uint32_t>> keys = {
        {SDL_SCANCODE_ESCAPE, 27},  {SDL_SCANCODE_RETURN, 13}, {SDL_SCANCODE_BACKSPACE, 8},
        {SDL_SCANCODE_TAB, 9},      {SDL_SCANCODE_SPACE, 32},  {SDL_SCANCODE_DELETE, 46},
        {SDL_SCANCODE_LEFT, 37},    {SDL_SCANCODE_DOWN, 40},   {SDL_SCANCODE_LSHIFT, 16},
        {SDL_SCANCODE_LALT, 18},    {SDL_SCANCODE_MENU, 93},   {SDL_SCANCODE_NONUSHASH, 220},
        {SDL_SCANCODE_KP_PLUS, 107}};
    // Keys in runs: the first, its virtual key, and how many follow on from both.
    for (auto [first, vk, count] : {std::tuple{SDL_SCANCODE_F1, 112, 12},
                                    {SDL_SCANCODE_F13, 124, 12},
                                    {SDL_SCANCODE_1, int('1'), 9},
                                    {SDL_SCANCODE_0, int('0'), 1},
                                    {SDL_SCANCODE_KP_1, 97, 9},
                                    {SDL_SCANCODE_A, int('A'), 26}})
        for (int i = 0; i < count; ++i)
            keys.push_back({SDL_Scancode(first + i), uint32_t(vk + i)});
    for (auto [scancode, vk] : keys)
        EXPECT_EQ(VirtualKeyFromSdl(scancode, SDL_GetKeyFromScancode(scancode)), vk) << scancode;
    // Letters follow the layout (the key in the US 'Q' place types 'a' on a French one); a
    // non-letter keycode on a letter key falls back to the key's place.
    EXPECT_EQ(std::vector({VirtualKeyFromSdl(SDL_SCANCODE_Q, SDLK_a), VirtualKeyFromSdl(SDL_SCANCODE_Y, SDLK_z),
                           VirtualKeyFromSdl(SDL_SCANCODE_M, SDLK_SEMICOLON)}),
              (std::vector<uint32_t>{'A', 'Z', 'M'}));
}

}  // namespace
