#include "RecordingServices.h"

using panel::Word;

namespace vandrel_test {
namespace {

// Takes exactly as many words as the service it stands for, as the callee
// cleans the stack.
template <int Table, Word Offset, typename... Words>
Word PANEL_CALL record(Words... arguments) {
    const ServiceCall call{Table, Offset, {arguments...}};
    call_log().calls.push_back(call);
    if (call_log().on_call) call_log().on_call(call);
    return call_log().key_event_result;
}

template <int Table>
gaugehost::ServiceTable recording_table() {
    gaugehost::ServiceTable table = gaugehost::trapping_service_table();
    table.set(0x60, &record<Table, 0x60, Word>);
    table.set(0x64, &record<Table, 0x64, Word, Word>);
    table.set(0x68, &record<Table, 0x68, Word>);
    table.set(0x6C, &record<Table, 0x6C, Word>);
    table.set(0x70, &record<Table, 0x70, Word, Word>);
    table.set(0x74, &record<Table, 0x74, Word>);
    table.set(0x7C, &record<Table, 0x7C, Word>);
    table.set(0x80, &record<Table, 0x80, Word, Word, Word>);
    table.set(0x84, &record<Table, 0x84, Word, Word>);
    table.set(0x88, &record<Table, 0x88, Word, Word>);
    table.set(0x90, &record<Table, 0x90, Word, Word>);
    return table;
}

}  // namespace

CallLog& call_log() {
    static CallLog log;
    return log;
}

RecordingServices::RecordingServices() : tables_{recording_table<0>(), recording_table<1>()} {
    call_log() = CallLog{};
}

}  // namespace vandrel_test
