#pragma once

#include "devsim/sim/device_profile.hpp"

namespace zar::test_support {

// A device that answers every request of a link: serial, versions of two chips, component
// versions, a settings block, a logical disk and a client id.
devsim::device_profile sample_profile();

} // namespace zar::test_support
