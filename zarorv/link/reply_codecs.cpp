/*
 * Fills the reply slots of a MessageReaders table and two slots of a MessageWriters table with the
 * functions that handle single message types. Both tables are taken by value, changed and
 * returned, so the caller has to use the result, and slots not assigned here keep what they held.
 * Some readers take only the payload and others a report function as well; two adapter templates
 * bring them to one signature.
 */
#include "zarorv/link/reply_codecs.hpp"

#include "zarorv/messages/all_mac_addresses_message.hpp"
#include "zarorv/messages/app_error_message.hpp"
#include "zarorv/messages/component_versions_message.hpp"
#include "zarorv/messages/device_status_messages.hpp"
#include "zarorv/messages/eth_phy_codec.hpp"
#include "zarorv/messages/ethernet_status_message.hpp"
#include "zarorv/messages/fenwa_response_message.hpp"
#include "zarorv/messages/flexray_control_message.hpp"
#include "zarorv/messages/generic_api_messages.hpp"
#include "zarorv/messages/gptp_status.hpp"
#include "zarorv/messages/hardware_info.hpp"
#include "zarorv/messages/live_data_replies.hpp"
#include "zarorv/messages/live_data_requests.hpp"
#include "zarorv/messages/log_data_message.hpp"
#include "zarorv/messages/logical_disk_info_message.hpp"
#include "zarorv/messages/protobuf/reply.hpp"
#include "zarorv/messages/reset_status_message.hpp"
#include "zarorv/messages/script_status_message.hpp"
#include "zarorv/messages/serial_number_message.hpp"
#include "zarorv/messages/supported_features_message.hpp"
#include "zarorv/messages/version_message.hpp"

namespace zarorv {
namespace {

// Most readers report nothing themselves; the decoder reports their refusals.
template <auto read>
std::shared_ptr<Message> withoutReport(wire::Bytes payload, const ReportFunction&)
{
    return read(payload);
}

// Passes the report function on, for readers that take it as a second argument. The reader is a
// template argument, so each instantiation is a separate function without captured state. A reader
// put into the wrong adapter does not compile, since the argument count differs.
template <auto read>
std::shared_ptr<Message> withReport(wire::Bytes payload, const ReportFunction& report)
{
    return read(payload, report);
}

} // namespace

// A slot the caller filled before is overwritten if it is assigned here, so a reader meant to
// replace one of these has to be set on the returned table.
MessageReaders withReplyReaders(MessageReaders readers)
{
    readers.ethernetStatus = withoutReport<&EthernetStatusMessage::read>;
    readers.serialNumber = withoutReport<&SerialNumberMessage::read>;
    readers.version = withoutReport<&VersionMessage::read>;
    readers.hardwareInfo = withoutReport<&HardwareInfo::read>;
    readers.resetStatus = withoutReport<&ResetStatusMessage::read>;
    readers.appError = withReport<&AppErrorMessage::read>;
    readers.logData = withoutReport<&LogDataMessage::read>;
    readers.logicalDiskInfo = withoutReport<&LogicalDiskInfoMessage::read>;
    readers.fenwaResponse = withoutReport<&Fenwa::ResponseMessage::read>;
    readers.scriptStatus = withoutReport<&ScriptStatusMessage::read>;
    readers.ethPhy = withReport<&readEthPhy>;
    readers.flexRayControl = withoutReport<&FlexRayControlMessage::read>;
    readers.supportedFeatures = withoutReport<&SupportedFeaturesMessage::read>;
    readers.gptpStatus = withoutReport<&GPTPStatus::read>;
    readers.componentVersions = withoutReport<&ComponentVersionsMessage::read>;
    readers.genericAPIStatus = withoutReport<&GenericAPIStatusMessage::read>;
    readers.genericAPIData = withoutReport<&GenericAPIDataMessage::read>;
    readers.genericBinaryStatus = withoutReport<&GenericBinaryStatusMessage::read>;
    readers.liveData = withReport<&readLiveData>;
    readers.spiPortKey = withoutReport<&SPIPortKeyMessage::read>;
    readers.tc10Status = withoutReport<&TC10StatusMessage::read>;
    readers.allMACAddresses = withoutReport<&AllMACAddressesMessage::read>;
    readers.protobuf = withoutReport<&protobuf::readReply>;
    return readers;
}

MessageWriters withReplyWriters(MessageWriters writers)
{
    // No adapter stands between these writers and their slots, so their signatures have to fit the
    // slots as they are.
    writers.ethPhy = writeEthPhy;
    writers.liveData = writeLiveData;
    return writers;
}

} // namespace zarorv
