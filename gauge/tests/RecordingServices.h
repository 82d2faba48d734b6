// Panel services tables that record every call the gauge makes through them.
// Two tables, told apart in the record, show which table a call went through.
#pragma once

#include <functional>
#include <vector>

#include "PanelInterface.h"
#include "ServiceTable.h"

namespace vandrel_test {

struct ServiceCall {
    int table;
    panel::Word offset;
    std::vector<panel::Word> arguments;

    bool operator==(const ServiceCall& other) const {
        return table == other.table && offset == other.offset && arguments == other.arguments;
    }
};

struct CallLog {
    std::vector<ServiceCall> calls;
    std::function<void(const ServiceCall&)> onCall;  // runs inside the service, before it returns
    panel::Word keyEventResult = 0;
};

// The log that both tables write into; cleared by every RecordingServices.
CallLog& Calls();

class RecordingServices {
public:
    RecordingServices();
    const gaugehost::ServiceTable& Table(int index) const { return tables_[index]; }

private:
    gaugehost::ServiceTable tables_[2];
};

}  // namespace vandrel_test
