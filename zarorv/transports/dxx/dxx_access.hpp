#pragma once

#include <cstddef>
#include <cstdint>

// The USB interface chip access layer: finds the maker's chips of three kinds (0 USB-serial chip,
// 1 USB 3 FIFO chip, 2 HID device) and moves their bytes. A plain C surface, so callers outside the
// transport can use it as it is. Every function answers one of the codes below.

inline constexpr int dxx_ok = 0;
inline constexpr int dxx_system_error = 1; // errno tells why
inline constexpr int dxx_aborted = 2;      // the transfer was ended by dxx_close
inline constexpr int dxx_timed_out = 3;    // nothing arrived within the time given
inline constexpr int dxx_invalid_argument = 5;

inline constexpr uint32_t dxx_kind_serial = 0;
inline constexpr uint32_t dxx_kind_fifo = 1;
inline constexpr uint32_t dxx_kind_hid = 2;

// The size of a HID feature report, report id included.
inline constexpr size_t dxx_feature_size = 64;

struct dxx_filter {
    uint32_t kind;
    uint16_t vid;
    uint16_t pid;
};
static_assert(sizeof(dxx_filter) == 8);

struct dxx_found_device {
    char path[512];  // the device node, UTF-8, zero-terminated
    char serial[16]; // UTF-8, zero-terminated; all zero when the device names none
    uint16_t vid;
    uint16_t pid;
    uint32_t kind;
};
static_assert(sizeof(dxx_found_device) == 536);

// An open device; made by dxx_open, freed by dxx_close.
struct dxx_handle;

extern "C" {

// Lists the present devices matching a filter entry; release the list with dxx_free_list.
int dxx_find(const dxx_filter* filters, size_t filterCount, dxx_found_device*** list, size_t* count);
int dxx_free_list(dxx_found_device** list);
int dxx_get_serial(const dxx_found_device* device, char serial[16]);
// Writes the vendor id, then the product id.
int dxx_get_ids(const dxx_found_device* device, uint16_t ids[2]);
int dxx_get_kind(const dxx_found_device* device, uint32_t* kind);
int dxx_open(const dxx_found_device* device, dxx_handle** handle);
// `*size` holds the capacity on entry and the bytes read on success. `feature` 1 reads a HID feature
// report: kind 2 only, `*size` 64 and the report id in buffer[0], not 0.
int dxx_read(dxx_handle* handle, uint8_t* buffer, size_t* size, int feature);
// dxx_read of the data stream that gives up with dxx_timed_out when nothing arrives within
// `timeoutMs` (0 looks once without waiting).
int dxx_read_timeout(dxx_handle* handle, uint8_t* buffer, size_t* size, uint32_t timeoutMs);
// `*size` holds the bytes to write on entry and the bytes written on success. `feature` 1 writes a
// HID feature report: kind 2 only, `*size` 64. On kind 2 the report id, buffer[0], is never 0.
int dxx_write(dxx_handle* handle, const uint8_t* buffer, size_t* size, int feature);
// Ends the transfers in progress on the handle (a read returns 2), waits until every caller has left
// them, then frees the handle.
int dxx_close(dxx_handle* handle);

} // extern "C"
