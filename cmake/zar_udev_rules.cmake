# The udev rules that give the user access to the maker's devices, written from
# res/udev/70-zar-devices.rules.in with the maker's USB vendor id. Included, this file defines
# zar_write_udev_rules; run as a script it writes the rules for the id it is given:
#   cmake -DZAR_USB_VENDOR_ID=0x1234 -DZAR_UDEV_RULES=<file> -P cmake/zar_udev_rules.cmake

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

set(ZAR_UDEV_TEMPLATE "${CMAKE_CURRENT_LIST_DIR}/../res/udev/70-zar-devices.rules.in")

# Writes the rules for `vendor_id` (0x and four hexadecimal digits) to `output`.
function(zar_write_udev_rules vendor_id output)
  if(NOT vendor_id MATCHES "^0x([0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f])$")
    message(FATAL_ERROR "ZAR_USB_VENDOR_ID must be four hexadecimal digits after 0x, not '${vendor_id}'")
  endif()
  # udev compares attributes as text, and sysfs writes ids in lower case.
  string(TOLOWER "${CMAKE_MATCH_1}" ZAR_UDEV_VENDOR)
  configure_file("${ZAR_UDEV_TEMPLATE}" "${output}" @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  zar_write_udev_rules("${ZAR_USB_VENDOR_ID}" "${ZAR_UDEV_RULES}")
endif()
