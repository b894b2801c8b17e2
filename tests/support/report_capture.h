// tests/support/report_capture.h -- collects the report lines made while it lives.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "log/message_log.h"

namespace testsupport {

// Registers itself as the report sink for its lifetime and clears the sink at the end, without
// putting an earlier one back. The sink is given this object's address, hence no copying. The
// mutex guards the captured lines, so they can be read while another thread reports.
class ReportCapture {
public:
    ReportCapture() { setReportSink(&ReportCapture::sink, this); }
    ~ReportCapture() { setReportSink(nullptr, nullptr); }
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> lock(mutex);
        return captured;
    }
    // Counts lines that begin with the prefix: "warn" matches "warning: x" but not "a warn". A
    // line shorter than the prefix does not match, and an empty prefix counts every line.
    size_t count(const std::string& prefix) const {
        std::lock_guard<std::mutex> lock(mutex);
        size_t n = 0;
        for (const auto& line : captured)
            n += line.compare(0, prefix.size(), prefix) == 0;
        return n;
    }

private:
    // Static, so that it can be passed as a plain function; the object comes back through user.
    static void sink(const std::string& line, void* user) {
        auto* self = static_cast<ReportCapture*>(user);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->captured.push_back(line);
    }
    mutable std::mutex mutex;
    std::vector<std::string> captured;
};

}  // namespace testsupport
