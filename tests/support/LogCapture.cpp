/*
 * Routes the engine's log output into this capture for as long as it lives. The constructor
 * installs the static Sink with this object as context, the destructor clears the sink, and Count
 * matches lines by substring.
 */
#include "tests/support/LogCapture.h"

#include <algorithm>

#include "engine/core/AGLog.h"

LogCapture::LogCapture() { AGSetLogSink(&LogCapture::Sink, this); }

LogCapture::~LogCapture() { AGSetLogSink(nullptr, nullptr); }

bool LogCapture::Contains(const std::string& text) const { return Count(text) > 0; }

size_t LogCapture::Count(const std::string& text) const {
    return size_t(std::count_if(m_lines.begin(), m_lines.end(),
                                [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

void LogCapture::Sink(void* context, const char* line) {
    static_cast<LogCapture*>(context)->m_lines.emplace_back(line);
}
