#pragma once

namespace zar::core {
class value;
}

namespace zar::zel {

// The Sennet's MISC IO fields; null where the layout has none.
struct tesksennet_misc_io_values {
    // Two bits per pin: bits 0 and 1 for MISC 1, bits 2 and 3 for MISC 2.
    core::value* pin_modes = nullptr;
    // Bit n set: analog output n + 1 is on.
    core::value* analog_enable = nullptr;
    // Whole volts: bits 8 to 11 for analog output 1, bits 12 to 15 for analog output 2.
    core::value* voltages = nullptr;
};

} // namespace zar::zel
