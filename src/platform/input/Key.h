/*
 * Numbers the keys from 0 without gaps, so a Key cast to an integer is also its index in the input
 * system's key table. kKeyCount sizes that table, and the name list at the end ties each key to
 * its text. A new key therefore needs an enumerator before Count and an entry in the name list.
 */
#pragma once
// Key: the keys the game and the desktop controls ask about. Escape is the phone's back key.

#include "platform/object/EnumTraits.h"

#include <cstdint>

namespace engine {

enum class Key : std::uint8_t {
    // Zero, and the default of InputEvent::key. It has a slot in the key table, but the input
    // system ignores events that carry it.
    None,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    LeftShift,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    // Letters run without gaps from 11 (A) to 36 (Z), and the digits follow from 37 (Alpha0) to 46
    // (Alpha9). Inserting a key earlier shifts all of these values.
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    Count  // NOTE: keep last; sizes the key tables
};

// Currently 51, for valid indices 0 (None) to 50 (F4).
constexpr int kKeyCount = static_cast<int>(Key::Count);

}  // namespace engine

// Stands outside the namespace, hence the full qualification. Count is left out because it is a
// size, not a key. Keys are read by name through this list, so changing a string changes the text
// that is accepted.
LANES_ENUM_NAMES(engine::Key, {"None", engine::Key::None}, {"Escape", engine::Key::Escape},
                 {"Return", engine::Key::Return}, {"Space", engine::Key::Space}, {"Backspace", engine::Key::Backspace},
                 {"Tab", engine::Key::Tab}, {"LeftShift", engine::Key::LeftShift}, {"UpArrow", engine::Key::UpArrow},
                 {"DownArrow", engine::Key::DownArrow}, {"LeftArrow", engine::Key::LeftArrow},
                 {"RightArrow", engine::Key::RightArrow}, {"A", engine::Key::A}, {"B", engine::Key::B},
                 {"C", engine::Key::C}, {"D", engine::Key::D}, {"E", engine::Key::E}, {"F", engine::Key::F},
                 {"G", engine::Key::G}, {"H", engine::Key::H}, {"I", engine::Key::I}, {"J", engine::Key::J},
                 {"K", engine::Key::K}, {"L", engine::Key::L}, {"M", engine::Key::M}, {"N", engine::Key::N},
                 {"O", engine::Key::O}, {"P", engine::Key::P}, {"Q", engine::Key::Q}, {"R", engine::Key::R},
                 {"S", engine::Key::S}, {"T", engine::Key::T}, {"U", engine::Key::U}, {"V", engine::Key::V},
                 {"W", engine::Key::W}, {"X", engine::Key::X}, {"Y", engine::Key::Y}, {"Z", engine::Key::Z},
                 {"Alpha0", engine::Key::Alpha0}, {"Alpha1", engine::Key::Alpha1}, {"Alpha2", engine::Key::Alpha2},
                 {"Alpha3", engine::Key::Alpha3}, {"Alpha4", engine::Key::Alpha4}, {"Alpha5", engine::Key::Alpha5},
                 {"Alpha6", engine::Key::Alpha6}, {"Alpha7", engine::Key::Alpha7}, {"Alpha8", engine::Key::Alpha8},
                 {"Alpha9", engine::Key::Alpha9}, {"F1", engine::Key::F1}, {"F2", engine::Key::F2},
                 {"F3", engine::Key::F3}, {"F4", engine::Key::F4});
