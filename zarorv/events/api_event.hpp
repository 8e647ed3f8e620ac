#pragma once

#include "zarorv/events/device_identity.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace zarorv {

// One report of the library: a code from a fixed vocabulary, a severity, the time and the device.
class APIEvent {
public:
    enum class Type : uint32_t {
        InvalidDeviceDescriptor = 0x1000,
        RequiredParameterNull = 0x1001,
        BufferInsufficient = 0x1002,
        OutputTruncated = 0x1003,
        ParameterOutOfRange = 0x1004,
        DeviceCurrentlyOpen = 0x1005,
        DeviceCurrentlyClosed = 0x1006,
        DeviceCurrentlyOnline = 0x1007,
        DeviceCurrentlyOffline = 0x1008,
        DeviceCurrentlyPolling = 0x1009,
        DeviceNotCurrentlyPolling = 0x1010,
        UnsupportedTXNetwork = 0x1011,
        MessageTooLong = 0x1012,
        ValueNotYetPresent = 0x1013,
        Timeout = 0x1014,
        WirelessNotSupported = 0x1015,
        RestrictedEntryFlag = 0x1016,
        NotSupported = 0x1017,
        FixedPointOverflow = 0x1018,
        FixedPointPrecision = 0x1019,
        SyscallError = 0x1020,
        SecYLimitExceeded = 0x1021,
        SALimitExceeded = 0x1022,
        RuleLimitExceeded = 0x1023,
        InvalidSecYIndex = 0x1024,
        InvalidSAIndex = 0x1025,
        InvalidRuleIndex = 0x1026,
        RekeyNotEnabled = 0x1027,
        MACsecNotSupported = 0x1028,
        MACsecConfigMismatch = 0x1029,

        PollingMessageOverflow = 0x2000,
        NoDeviceResponse = 0x2001,
        IncorrectSerialNumber = 0x2002,
        SettingsReadError = 0x2003,
        SettingsVersionError = 0x2004,
        SettingsLengthError = 0x2005,
        SettingsChecksumError = 0x2006,
        SettingsNotAvailable = 0x2007,
        SettingsReadOnly = 0x2008,
        CANSettingsNotAvailable = 0x2009,
        CANFDSettingsNotAvailable = 0x2010,
        LSFTCANSettingsNotAvailable = 0x2011,
        SWCANSettingsNotAvailable = 0x2012,
        BaudrateNotFound = 0x2013,
        UnexpectedNetworkType = 0x2014,
        DeviceFirmwareOutOfDate = 0x2015,
        SettingsStructureMismatch = 0x2016,
        SettingsStructureTruncated = 0x2017,
        NoResponseFound = 0x2018,
        MessageFormattingError = 0x2019,
        CANFDNotSupported = 0x2020,
        RTRNotSupported = 0x2021,
        DeviceDisconnected = 0x2022,
        OnlineNotSupported = 0x2023,
        TerminationNotSupportedDevice = 0x2024,
        TerminationNotSupportedNetwork = 0x2025,
        AnotherInTerminationGroupEnabled = 0x2026,
        NoDeviceResponseUnpowered = 0x2027,
        NoDeviceResponse12V = 0x2028,
        NoDeviceResponseUnpowered12V = 0x2029,
        EthPhyRegisterControlNotAvailable = 0x2030,
        DiskNotSupported = 0x2031,
        EndOfDiskReached = 0x2032,
        SettingsDefaultsUsed = 0x2033,
        AtomicOperationRetried = 0x2034,
        AtomicOperationCompletedNonatomically = 0x2035,
        WirelessCommunicationError = 0x2036,
        WirelessUploadOverflow = 0x2037,
        I2CMessageTooLong = 0x2038,
        A2BMessageIncompleteFrame = 0x2039,
        KinletVersionMismatch = 0x2040,
        DiskNotConnected = 0x2041,
        UnexpectedResponse = 0x2042,
        LiveDataInvalidHandle = 0x2043,
        LiveDataInvalidCommand = 0x2044,
        LiveDataInvalidArgument = 0x2045,
        LiveDataVersionMismatch = 0x2046,
        LiveDataNoDeviceResponse = 0x2047,
        LiveDataMaxSignalsReached = 0x2048,
        LiveDataCommandFailed = 0x2049,
        LiveDataEncoderError = 0x2050,
        LiveDataDecoderError = 0x2051,
        LiveDataNotSupported = 0x2052,
        LINSettingsNotAvailable = 0x2053,
        ModeNotFound = 0x2054,
        AppErrorParsingFailure = 0x2055,
        GPTPNotSupported = 0x2056,
        SettingNotAvailable = 0x2057,
        DiskFormatNotSupported = 0x2058,
        DiskFormatInvalidCount = 0x2059,

        FailedToRead = 0x3000,
        FailedToWrite = 0x3001,
        DriverFailedToOpen = 0x3002,
        DriverFailedToClose = 0x3003,
        PacketChecksumError = 0x3004,
        TransmitBufferFull = 0x3005,
        DeviceInUse = 0x3006,
        PCAPCouldNotStart = 0x3102,
        PCAPCouldNotFindDevices = 0x3103,
        PacketDecodingError = 0x3104,
        SocketFailedToOpen = 0x3105,
        FailedToBind = 0x3106,
        ErrorSettingSocketOption = 0x3107,
        GetIfAddrsError = 0x3108,
        SendToError = 0x3109,
        MDIOMessageTooLong = 0x3110,

        QLRDataCorrupted = 0x5000,
        QLRNoValidTimestamp = 0x5001,
        QLRBufferFormatError = 0x5002,
        QLRMaxReadAttempts = 0x5003,
        QLRRecordParseFailure = 0x5004,
        QLRExtendedSequenceParseFailure = 0x5005,
        QLRUnknownError = 0x5006,

        MobrelSocketBindError = 0x6000,
        MobrelNonBlockingError = 0x6001,
        MobrelIOError = 0x6002,
        MobrelVersionTooLow = 0x6003,
        MobrelUnexpectedResponse = 0x6004,
        MobrelMutexError = 0x6005,
        MobrelSendError = 0x6006,
        MobrelReceiveError = 0x6007,
        MobrelPollError = 0x6008,
        MobrelNoData = 0x6009,
        MobrelMulticastJoinError = 0x600A,
        MobrelUnreachable = 0x600B,
        DXXSystemError = 0x6100,
        DXXInterrupted = 0x6101,
        DXXOverflow = 0x6102,
        DXXIOFailure = 0x6103,
        DXXInvalidArgument = 0x6104,

        NoErrorFound = 0xFFFFFFFD,
        TooManyEvents = 0xFFFFFFFE,
        UnknownError = 0xFFFFFFFF,
    };

    enum class Severity : uint8_t {
        Any = 0x00, // filters only: matches every severity
        Info = 0x10,
        Warning = 0x20,
        Error = 0x30,
    };

    // The serial field holds at most this many characters and a terminating zero.
    static constexpr size_t serialFieldLength = 7;

    APIEvent(Type type, Severity severity, std::weak_ptr<const DeviceIdentity> device = {});
    // Reported by the device itself, which is alive while it reports: its serial is read from it
    // directly, so the reporting thread (often one of the device's own) never owns the device.
    APIEvent(Type type, Severity severity, std::weak_ptr<const DeviceIdentity> device, const DeviceIdentity& reporter);

    // The fixed text of a code; unknown codes share one text.
    static const char* textForType(Type type);

    // The event as one line, such as "API Error: A write operation failed.".
    std::string describe() const;
    // True when the device is still alive and its serial number equals the non-empty `serial`.
    bool matchesSerial(std::string serial) const;
    // The device when it is still alive.
    std::shared_ptr<const DeviceIdentity> lockDevice() const { return device.lock(); }
    // True when the event concerns `identity` and that device is still alive. Takes no reference,
    // so a filter can never end up destroying the device while the manager's locks are held.
    bool isAbout(const DeviceIdentity* identity) const { return identity == deviceAddress && !device.expired(); }

    Type getType() const { return type; }
    Severity getSeverity() const { return severity; }
    const char* getDescription() const { return description; }
    int64_t getTimestamp() const { return timestamp; }
    std::chrono::system_clock::time_point getTimePoint() const { return timePoint; }
    const char* getSerial() const { return serial; }
    const std::string& getSerialText() const { return serialText; }

    // The event manager turns errors of threads that asked for it into warnings.
    void downgradeToWarning() { severity = Severity::Warning; }

private:
    void takeIdentity(const DeviceIdentity& identity);

    const char* description;
    int64_t timestamp; // seconds since 1970-01-01 UTC
    Type type;
    Severity severity;
    char serial[serialFieldLength + 1] = {};
    std::string serialText;
    std::string deviceText; // the device's own description, shown while it lives
    std::chrono::system_clock::time_point timePoint;
    std::weak_ptr<const DeviceIdentity> device;
    const DeviceIdentity* deviceAddress = nullptr; // compared only, never followed
};

} // namespace zarorv
