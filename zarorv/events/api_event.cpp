/*
 * Turns an event code into fixed text and snapshots the identity of the device behind it, so that
 * the event can still be printed and filtered later without calling into the device. Both
 * constructors look the text up in one sorted table and stamp the time, then copy the serial and
 * description if a live device is given. After that the event holds only a weak reference.
 * Printing and serial matching test whether that reference has expired, so the same event can read
 * differently once its device is gone.
 */
#include "zarorv/events/api_event.hpp"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <utility>

namespace zarorv {
namespace {

using Type = APIEvent::Type;

// Shared by every code without a table entry. describe() recognises such events by this pointer's
// address, not by its characters, so textForType must return this very constant and no table entry
// may use it.
constexpr const char* invalidTypeText = "An invalid internal error occurred.";

// Sorted by code, so a lookup is a binary search.
constexpr std::pair<Type, const char*> typeTexts[] = {
    {Type::InvalidDeviceDescriptor, "The provided orvdevice_t object was invalid."},
    {Type::RequiredParameterNull, "A required parameter was NULL."},
    {Type::BufferInsufficient, "The provided buffer was insufficient. No data was written."},
    {Type::OutputTruncated, "The output was too large for the provided buffer and has been truncated."},
    {Type::ParameterOutOfRange, "A parameter was out of range."},
    {Type::DeviceCurrentlyOpen, "The device is currently open."},
    {Type::DeviceCurrentlyClosed, "The device is currently closed."},
    {Type::DeviceCurrentlyOnline, "The device is currently online."},
    {Type::DeviceCurrentlyOffline, "The device is currently offline."},
    {Type::DeviceCurrentlyPolling, "The device is currently polling for messages."},
    {Type::DeviceNotCurrentlyPolling, "The device is not currently polling for messages."},
    {Type::UnsupportedTXNetwork, "Message network is not a supported TX network."},
    {Type::MessageTooLong, "The message was too long."},
    {Type::ValueNotYetPresent, "The value is not yet present."},
    {Type::Timeout, "The timeout was reached."},
    {Type::WirelessNotSupported, "Wireless Orvix functions are not supported on this device."},
    {Type::RestrictedEntryFlag, "Attempted to set a restricted flag in a Root Directory entry."},
    {Type::NotSupported, "The requested feature is not supported."},
    {Type::FixedPointOverflow, "Value is too large to convert to fixed point."},
    {Type::FixedPointPrecision, "Value is too small for fixed point precision."},
    {Type::SyscallError, "Error returned from syscall, check errno/GetLastError()."},
    {Type::SecYLimitExceeded, "Attempted to exceed the limit of SecY additions to this port"},
    {Type::SALimitExceeded, "Attempted to exceed the limit of SA additions to this port"},
    {Type::RuleLimitExceeded, "Attempted to exceed the limit of rule additions to this port"},
    {Type::InvalidSecYIndex, "Attempted to access an invalid SecY index"},
    {Type::InvalidSAIndex, "Attempted to access an invalid SA index"},
    {Type::InvalidRuleIndex, "Attempted to access an invalid rule index"},
    {Type::RekeyNotEnabled, "Attempted to set rekey SA when rekey was not enabled"},
    {Type::MACsecNotSupported, "MACsec is not supported on this device"},
    {Type::MACsecConfigMismatch, "Attempted to configure device with a macsec configuration for a different device"},

    {Type::PollingMessageOverflow,
     "Too many messages have been recieved for the polling message buffer, some have been lost!"},
    {Type::NoDeviceResponse,
     "Communication could not be established with the device. Perhaps it is not powered or requires a "
     "firmware update using Harkle."},
    {Type::IncorrectSerialNumber, "The device did not return the expected serial number!"},
    {Type::SettingsReadError, "The device settings could not be read."},
    {Type::SettingsVersionError, "The settings version is incorrect, please update your firmware with ZAR Zel."},
    {Type::SettingsLengthError, "The settings length is incorrect, please update your firmware with ZAR Zel."},
    {Type::SettingsChecksumError,
     "The settings checksum is incorrect, attempting to set defaults may remedy this issue."},
    {Type::SettingsNotAvailable, "Settings are not available for this device."},
    {Type::SettingsReadOnly, "Settings are read-only for this device."},
    {Type::CANSettingsNotAvailable, "CAN settings are not available for this device."},
    {Type::CANFDSettingsNotAvailable, "CANFD settings are not available for this device."},
    {Type::LSFTCANSettingsNotAvailable, "LSFTCAN settings are not available for this device."},
    {Type::SWCANSettingsNotAvailable, "SWCAN settings are not available for this device."},
    {Type::BaudrateNotFound, "The baudrate was not found."},
    {Type::UnexpectedNetworkType, "The network type was not found."},
    {Type::DeviceFirmwareOutOfDate, "The device firmware is out of date. New API functionality may not be supported."},
    {Type::SettingsStructureMismatch, "Unexpected settings structure for this device."},
    {Type::SettingsStructureTruncated, "Settings structure is longer than the device supports and will be truncated."},
    {Type::NoResponseFound, "Expected a response from the device but none were found."},
    {Type::MessageFormattingError, "The message was not properly formed."},
    {Type::CANFDNotSupported, "This device does not support CANFD."},
    {Type::RTRNotSupported, "RTR is not supported with CANFD."},
    {Type::DeviceDisconnected, "The device was disconnected."},
    {Type::OnlineNotSupported, "This device does not support going online."},
    {Type::TerminationNotSupportedDevice, "This device does not support software selectable termination."},
    {Type::TerminationNotSupportedNetwork,
     "This network does not support software selectable termination on this device."},
    {Type::AnotherInTerminationGroupEnabled, "A mutually exclusive network already has termination enabled."},
    {Type::NoDeviceResponseUnpowered,
     "Communication could not be established with the device. Perhaps it is not powered?"},
    {Type::NoDeviceResponse12V,
     "Communication could not be established with the device. Perhaps it is not powered with 12 volts or "
     "requires a firmware update using Harkle."},
    {Type::NoDeviceResponseUnpowered12V,
     "Communication could not be established with the device. Perhaps it is not powered with 12 volts?"},
    {Type::EthPhyRegisterControlNotAvailable, "Ethernet PHY register control is not available for this device."},
    {Type::DiskNotSupported, "This device does not support accessing the specified disk."},
    {Type::EndOfDiskReached, "The requested length exceeds the available data from this disk."},
    {Type::SettingsDefaultsUsed, "The device settings could not be loaded, the default settings have been applied."},
    {Type::AtomicOperationRetried, "An operation failed to be atomically completed, but will be retried."},
    {Type::AtomicOperationCompletedNonatomically, "An ideally-atomic operation was completed nonatomically."},
    {Type::WirelessCommunicationError, "The Wireless Orvix stack encountered a communication error."},
    {Type::WirelessUploadOverflow, "The Wireless Orvix upload stack has encountered an overflow condition."},
    {Type::I2CMessageTooLong, "The I2C message was too long."},
    {Type::A2BMessageIncompleteFrame,
     "At least one of the frames of the A2B message does not contain samples for each channel and stream."},
    {Type::KinletVersionMismatch,
     "The version of the kinlet engine on the device and the script uploaded are not the same."},
    {Type::DiskNotConnected, "The program tried to access a disk that is not connected."},
    {Type::UnexpectedResponse, "Received an unexpected or invalid response from the device."},
    {Type::LiveDataInvalidHandle, "The live data handle was invalid."},
    {Type::LiveDataInvalidCommand, "The live data command was invalid."},
    {Type::LiveDataInvalidArgument, "The live data argument was invalid."},
    {Type::LiveDataVersionMismatch, "The live data version between libzarorv and firmware are not the same."},
    {Type::LiveDataNoDeviceResponse, "Expected a response from the device for live data but none were found."},
    {Type::LiveDataMaxSignalsReached, "The max amound of signals to subscribe to for live data has been reached."},
    {Type::LiveDataCommandFailed, "The live data command failed."},
    {Type::LiveDataEncoderError, "Failure to encode live data message."},
    {Type::LiveDataDecoderError, "Failure to decode live data message."},
    {Type::LiveDataNotSupported, "Live data is not supported on this device."},
    {Type::LINSettingsNotAvailable, "LIN settings are not available for this device."},
    {Type::ModeNotFound, "The mode was not found."},
    {Type::AppErrorParsingFailure, "Failure to decode app error message."},
    {Type::GPTPNotSupported, "GPTP clock synchronization is not supported on this device."},
    {Type::SettingNotAvailable, "Requested a setting that is not available on this device"},
    {Type::DiskFormatNotSupported, "Disk formatting is not supported on this device."},
    {Type::DiskFormatInvalidCount, "Disk format config disk count is mismatched with device disk count."},

    {Type::FailedToRead, "A read operation failed."},
    {Type::FailedToWrite, "A write operation failed."},
    {Type::DriverFailedToOpen, "The device driver encountered a low-level error while opening the device."},
    {Type::DriverFailedToClose, "The device driver encountered a low-level error while closing the device."},
    {Type::PacketChecksumError, "There was a checksum error while decoding a packet. The packet was dropped."},
    {Type::TransmitBufferFull, "The transmit buffer is full and the device is set to non-blocking."},
    {Type::DeviceInUse, "The device is currently in use by another program."},
    {Type::PCAPCouldNotStart, "The PCAP driver could not be started. Ethernet devices will not be found."},
    {Type::PCAPCouldNotFindDevices, "The PCAP driver failed to find devices. Ethernet devices will not be found."},
    {Type::PacketDecodingError, "There was an error decoding a packet from the device."},
    {Type::SocketFailedToOpen, "Unable to open new socket."},
    {Type::FailedToBind, "Unable to bind socket."},
    {Type::ErrorSettingSocketOption, "A call to setsockopt() failed."},
    {Type::GetIfAddrsError, "A call to getifaddrs() failed."},
    {Type::SendToError, "A call to sendto() failed."},
    {Type::MDIOMessageTooLong, "The MDIO message was too long."},

    {Type::QLRDataCorrupted, "QLR data in record buffer is corrupted."},
    {Type::QLRNoValidTimestamp, "Unable to find a QLR record with a valid timestamp."},
    {Type::QLRBufferFormatError, "QLR record buffer is formatted incorrectly."},
    {Type::QLRMaxReadAttempts, "Reached max attempts to read QLR records before exit."},
    {Type::QLRRecordParseFailure, "Failure to parse record bytes from QLR buffer."},
    {Type::QLRExtendedSequenceParseFailure, "Failure to parse extended message record sequence"},
    {Type::QLRUnknownError, "Unknown error in QLR read API."},

    {Type::MobrelSocketBindError, "Error binding socket for Mobrel communication"},
    {Type::MobrelNonBlockingError, "Error setting non-blocking mode for Mobrel socket"},
    {Type::MobrelIOError, "Error while sending to or receiving from Mobrel"},
    {Type::MobrelVersionTooLow, "Mobrel version is lower than client (libzarorv) version, update Mobrel"},
    {Type::MobrelUnexpectedResponse, "Unexpected response from Mobrel"},
    {Type::MobrelMutexError, "Error locking Mobrel mutex"},
    {Type::MobrelSendError, "Error sending to Mobrel"},
    {Type::MobrelReceiveError, "Error receiving from Mobrel"},
    {Type::MobrelPollError, "Error polling on Mobrel socket"},
    {Type::MobrelNoData, "No data received from Mobrel"},
    {Type::MobrelMulticastJoinError, "Error joining Mobrel multicast group"},
    {Type::MobrelUnreachable, "Could not reach Mobrel; ensure it is installed and running"},
    {Type::DXXSystemError, "System error, check errno/GetLastError()"},
    {Type::DXXInterrupted, "DXX interrupt called"},
    {Type::DXXOverflow, "Overflow in DXX"},
    {Type::DXXIOFailure, "I/O failure in DXX"},
    {Type::DXXInvalidArgument, "Invalid arg passed to DXX"},

    {Type::NoErrorFound, "No errors were found."},
    {Type::TooManyEvents, "Too many events have occurred. The list has been truncated."},
    {Type::UnknownError, "An unknown internal error occurred."},
};

// Compares the codes as unsigned 32-bit values, so an entry put in the wrong place stops the build
// instead of making lookups miss. Equal neighbours would pass, and the lookup would then find the
// first of them. A code of the enumeration that has no entry is not noticed here either; it gets
// the invalid-type text at run time.
static_assert(std::ranges::is_sorted(typeTexts, {}, &std::pair<Type, const char*>::first));

// The word carries its own leading space and trailing colon and space, because describe() puts it
// between the device name and the description with no separators of its own.
const char* severityText(APIEvent::Severity severity)
{
    switch (severity) {
    case APIEvent::Severity::Info:
        return " Info: ";
    case APIEvent::Severity::Warning:
        return " Warning: ";
    case APIEvent::Severity::Error:
        return " Error: ";
    // Severity::Any ends here, and so does a number cast to Severity that matches no enumerator,
    // so the caller gets a printable string for every value.
    default:
        return " Any: ";
    }
}

} // namespace

// Members are initialised in the order the class declares them, not in the order of this list. The
// timestamp comes before timePoint there, so it starts at zero and is worked out in the body, once
// timePoint holds the clock reading. Inside the list, `type` means the parameter, which is why the
// text lookup may run before the member of that name is set.
APIEvent::APIEvent(Type type, Severity severity, std::weak_ptr<const DeviceIdentity> device)
    : description(textForType(type)), timestamp(0), type(type), severity(severity),
      timePoint(std::chrono::system_clock::now()), device(std::move(device))
{
    // Both times come from one clock reading and so cannot disagree. The cast drops the fraction:
    // a reading 1700000000.9 seconds after the epoch gives 1700000000.
    timestamp = std::chrono::duration_cast<std::chrono::seconds>(timePoint.time_since_epoch()).count();
    // `this->` is needed because the parameter of the same name has been moved from and is empty
    // by now. The shared pointer from lock() keeps the device alive while its identity is copied
    // and is released right after. With no device, or one already gone, the identity fields stay
    // empty and deviceAddress stays null.
    if (const auto alive = this->device.lock())
        takeIdentity(*alive);
}

// Delegates without passing the device, so the other constructor finds nothing to lock and takes
// no shared ownership, not even briefly. Were the device passed on, this thread could end up
// holding the last reference and would run the device's destructor itself.
APIEvent::APIEvent(Type type, Severity severity, std::weak_ptr<const DeviceIdentity> device,
                   const DeviceIdentity& reporter)
    : APIEvent(type, severity)
{
    // Must come before the test below, which reads the member; until this line the member is the
    // empty pointer left by the delegated constructor.
    this->device = std::move(device);
    // Expired while the device is built or destroyed: such events carry no device, as above.
    if (!this->device.expired())
        takeIdentity(reporter);
}

// Copies everything later calls need, so describe() and matchesSerial() don't call the device
// again. It runs at most once per event and relies on that: the serial array must still be all
// zeros when it is filled.
void APIEvent::takeIdentity(const DeviceIdentity& identity)
{
    // Kept for isAbout(), which also checks that the device has not expired, since a new object
    // may later occupy the same address.
    deviceAddress = &identity;
    serialText = identity.getSerial();
    deviceText = identity.describe();
    // string::copy writes no terminating zero; the last of the array's eight bytes is never
    // written and keeps its initial zero. A longer serial is cut here but stays whole in
    // serialText: "AB1234567" is stored as "AB12345". A shorter or empty one leaves the remaining
    // bytes zero.
    serialText.copy(serial, serialFieldLength);
}

// Returns a pointer to a string literal, which lives as long as the program, so events can store
// it without owning it and callers may keep it after the event is destroyed.
const char* APIEvent::textForType(Type type)
{
    // Gives the first entry whose code is not below the one sought, which need not be a match. The
    // codes have gaps: 0x100A falls between 0x1009 and 0x1010, so the search stops at the entry
    // for 0x1010.
    const auto* found = std::ranges::lower_bound(typeTexts, type, {}, &std::pair<Type, const char*>::first);
    // The end test has to come first, since the end pointer must not be dereferenced. The second
    // test rejects a neighbour found in place of a missing code, as with 0x100A above.
    if (found == std::end(typeTexts) || found->first != type)
        return invalidTypeText;
    return found->second;
}

// Builds the line from the state at the time of the call: an event downgraded after it was made
// prints as a warning, and one whose device has gone since then starts with "API" instead of the
// device's description.
std::string APIEvent::describe() const
{
    std::ostringstream out;
    out << (device.expired() ? "API" : deviceText) << severityText(severity) << description;
    // Codes without an entry share one text, so the number is added to tell them apart. A warning
    // with code 0x100A and no device reads "API Warning: An invalid internal error occurred.
    // (0x100a)". The cast is needed because a scoped enumeration has no stream output of its own.
    if (description == invalidTypeText)
        out << " (0x" << std::hex << static_cast<uint32_t>(type) << ')';
    return out.str();
}

// The parameter hides the member array of the same name, so the comparison is between the argument
// and the full serialText. A serial longer than seven characters therefore matches only when given
// whole, not in the shortened form that getSerial() returns.
bool APIEvent::matchesSerial(std::string serial) const
{
    // The empty check keeps an empty argument from matching a device whose own serial is empty.
    return !serial.empty() && !device.expired() && serialText == serial;
}

} // namespace zarorv
