/*
 * Stands in for the panel's services: a call through either table is logged with its table number,
 * offset and arguments, then runs the test's hook, if one is set. Both tables share one log, so
 * the order of calls across them is kept. Offsets without a recorder keep what
 * TrappingServiceTable put there. Constructing a RecordingServices also resets hook and result, so
 * tests set those afterwards.
 */
#include "RecordingServices.h"

using panel::Word;

namespace vandrel_test {
namespace {

// Takes exactly as many words as the service it stands for, as the callee
// cleans the stack.
template <int Table, Word Offset, typename... Words>
Word PANEL_CALL Record(Words... arguments) {
    const ServiceCall call{Table, Offset, {arguments...}};
    Calls().calls.push_back(call);
    if (Calls().onCall) Calls().onCall(call);
    // Read after the hook, which may therefore still change it; every recorded service returns
    // this value, whatever its offset.
    return Calls().keyEventResult;
}

template <int Table>
gaugehost::ServiceTable RecordingTable() {
    gaugehost::ServiceTable table = gaugehost::TrappingServiceTable();
    table.Set(0x60, &Record<Table, 0x60, Word>);
    table.Set(0x64, &Record<Table, 0x64, Word, Word>);
    table.Set(0x68, &Record<Table, 0x68, Word>);
    table.Set(0x6C, &Record<Table, 0x6C, Word>);
    table.Set(0x70, &Record<Table, 0x70, Word, Word>);
    table.Set(0x74, &Record<Table, 0x74, Word>);
    table.Set(0x7C, &Record<Table, 0x7C, Word>);
    table.Set(0x80, &Record<Table, 0x80, Word, Word, Word>);
    table.Set(0x84, &Record<Table, 0x84, Word, Word>);
    table.Set(0x88, &Record<Table, 0x88, Word, Word>);
    table.Set(0x90, &Record<Table, 0x90, Word, Word>);
    return table;
}

}  // namespace

CallLog& Calls() {
    static CallLog log;
    return log;
}

RecordingServices::RecordingServices() : tables_{RecordingTable<0>(), RecordingTable<1>()} {
    Calls() = CallLog{};
}

}  // namespace vandrel_test
